/*
 * Scores file names against a search query that is prepared once. The Pattern constructor trims
 * the query, lower-cases it into scalars and records whether every scalar is ASCII. score() then
 * chooses how to read the name. An all-ASCII name is lower-cased byte by byte in place. Any other
 * name is decoded into a per-thread buffer, and an ill-formed name goes through Qt's repairing
 * conversion instead. scoreName tries a contiguous match first (exact, prefix, substring) and then
 * an in-order scattered match.
 */
#include "Utilities/FuzzyMatch.h"

#include <QByteArray>
#include <QChar>
#include <QList>

#include <algorithm>
#include <cstdint>

namespace sorvek::FuzzyMatch {

namespace {

// Contiguous matches start from kExact, kPrefix or kSubstring, and scattered ones from kScattered.
// The smaller weights adjust scattered scores, and kLowest is the floor, so a match never scores
// zero or below.
constexpr double kExact = 1000;
constexpr double kPrefix = 800;
constexpr double kSubstring = 600;
constexpr double kScattered = 300;
constexpr double kWordStart = 12;
constexpr double kRun = 6;
constexpr double kGap = 4;
constexpr double kLowest = 1;

// A matched scalar right after one of these counts as a word start. Position 0 also counts, which
// scoreName checks separately.
bool isWordStartSeparator(char32_t c) {
    switch (c) {
    case U' ':
    case U'(':
    case U'-':
    case U'.':
    case U'/':
    case U'[':
    case U'_':
        return true;
    default:
        return false;
    }
}

// An ASCII name read in place, "A" to "Z" lower-cased on the fly.
struct AsciiName {
    std::string_view bytes;
    size_t size() const { return bytes.size(); }
    // Only ASCII letters are folded, so no decoding is needed and indices stay byte offsets.
    char32_t operator[](size_t i) const {
        auto b = static_cast<unsigned char>(bytes[i]);
        return (b >= 'A' && b <= 'Z') ? char32_t(b + ('a' - 'A')) : char32_t(b);
    }
};

struct ScalarName {
    const std::vector<char32_t>& scalars;
    size_t size() const { return scalars.size(); }
    char32_t operator[](size_t i) const { return scalars[i]; }
};

template <typename Name>
std::optional<double> scoreName(const Name& c, const std::vector<char32_t>& pattern) {
    const size_t m = pattern.size();
    const size_t n = c.size();
    if (m == 0 || n < m)
        return std::nullopt;
    // Half the name's length comes off every score except an exact one. For a prefix match in a
    // 10-scalar name that gives 800 - 5 = 795.
    const double half = double(n) * 0.5;

    const char32_t first = pattern[0];
    // The earliest contiguous occurrence decides the score. A substring starting at 3 in a
    // 10-scalar name scores 600 - 6 - 5 = 589.
    for (size_t start = 0; start + m <= n; ++start) {
        if (c[start] != first)
            continue;
        size_t k = 1;
        while (k < m && c[start + k] == pattern[k])
            ++k;
        if (k < m)
            continue;
        if (n == m)
            return kExact;
        if (start == 0)
            return std::max(kPrefix - half, kLowest);
        return std::max(kSubstring - 2.0 * double(start) - half, kLowest);
    }

    // The match is greedy: each pattern scalar takes the next matching position, not the best
    // alignment. For example, "fb" in "foo_bar" matches f at 0 and b at 4, giving 2 word starts, a
    // longest run of 1 and 1 gap. That scores 300 + 24 + 6 - 4 - 0 - 3.5 = 322.5.
    size_t k = 0;
    int64_t wordStarts = 0, longestRun = 0, run = 0, gaps = 0;
    size_t firstMatch = 0, lastMatch = 0;
    for (size_t p = 0; p < n && k < m; ++p) {
        if (c[p] != pattern[k])
            continue;
        if (k == 0) {
            run = 1;
            firstMatch = p;
        } else if (p == lastMatch + 1) {
            ++run;
        } else {
            ++gaps;
            run = 1;
        }
        longestRun = std::max(longestRun, run);
        // The p == 0 test comes first, so c[p - 1] is never read before the start.
        if (p == 0 || isWordStartSeparator(c[p - 1]))
            ++wordStarts;
        lastMatch = p;
        ++k;
    }
    if (k < m)
        return std::nullopt;
    double score = kScattered + kWordStart * double(wordStarts) + kRun * double(longestRun) -
                   kGap * double(gaps) - double(firstMatch) - half;
    return std::max(score, kLowest);
}

// Decodes well-formed UTF-8 into lower-cased scalars; false at the first ill-formed sequence.
bool decodeLowercased(std::string_view bytes, std::vector<char32_t>& out) {
    // Lead bytes 0x80–0xC1 and 0xF5–0xFF are rejected outright, which rules out two-byte overlongs
    // and values far past U+10FFFF.
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        unsigned char b0 = s[i];
        char32_t cp;
        size_t len;
        if (b0 < 0x80) {
            cp = b0;
            len = 1;
        } else if (b0 >= 0xC2 && b0 <= 0xDF) {
            cp = b0 & 0x1F;
            len = 2;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            cp = b0 & 0x0F;
            len = 3;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            cp = b0 & 0x07;
            len = 4;
        } else {
            return false;
        }
        // A multi-byte sequence cut off by the end of the name is ill-formed.
        if (i + len > n)
            return false;
        for (size_t k = 1; k < len; ++k) {
            unsigned char b = s[i + k];
            if ((b & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are ill-formed.
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        appendLowercased(cp, out);
        i += len;
    }
    return true;
}

void lowercasedScalars(const QString& text, std::vector<char32_t>& out) {
    const QList<uint> ucs4 = text.toUcs4();
    for (uint c : ucs4)
        appendLowercased(char32_t(c), out);
}

bool isTrimmed(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

} // namespace

void appendLowercased(char32_t scalar, std::vector<char32_t>& out) {
    if (scalar < 0x80) {
        out.push_back((scalar >= 'A' && scalar <= 'Z') ? scalar + ('a' - 'A') : scalar);
        return;
    }
    // The one scalar whose full lower-case mapping is longer than its simple one.
    if (scalar == 0x130) {
        out.push_back(0x69);
        out.push_back(0x307);
        return;
    }
    // Outside ASCII and U+0130, Qt's simple one-to-one lower-case mapping is used.
    out.push_back(QChar::toLower(scalar));
}

Pattern::Pattern(const QString& query) {
    // A query that is empty after trimming leaves scalars_ empty, so score() never matches.
    qsizetype begin = 0, end = query.size();
    while (begin < end && isTrimmed(query[begin]))
        ++begin;
    while (end > begin && isTrimmed(query[end - 1]))
        --end;
    lowercasedScalars(query.mid(begin, end - begin), scalars_);
    isASCII_ = std::all_of(scalars_.begin(), scalars_.end(), [](char32_t c) { return c < 0x80; });
}

std::optional<double> Pattern::score(std::string_view name) const {
    if (scalars_.empty())
        return std::nullopt;
    bool asciiName = std::all_of(name.begin(), name.end(),
                                 [](char b) { return static_cast<unsigned char>(b) < 0x80; });
    if (asciiName) {
        // An ASCII name lower-cases to ASCII, so a pattern with other scalars cannot match it.
        if (!isASCII_)
            return std::nullopt;
        return scoreName(AsciiName{name}, scalars_);
    }
    // The buffer is reused on each thread to avoid allocating per name. It is thread_local because
    // const score() may run on several threads at once.
    thread_local std::vector<char32_t> scalars;
    scalars.clear();
    // Decoding restarts from scratch through QString::fromUtf8, which puts U+FFFD in place of bad
    // sequences, as names are shown for display.
    if (!decodeLowercased(name, scalars)) {
        scalars.clear();
        lowercasedScalars(QString::fromUtf8(name.data(), qsizetype(name.size())), scalars);
    }
    return scoreName(ScalarName{scalars}, scalars_);
}

std::optional<double> Pattern::score(const QString& name) const {
    // The name is converted to UTF-8 so both overloads share the byte path, including its ASCII
    // fast path.
    const QByteArray bytes = name.toUtf8();
    return score(std::string_view(bytes.constData(), size_t(bytes.size())));
}

} // namespace sorvek::FuzzyMatch
