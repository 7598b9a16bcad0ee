#include "Models/AppDetailsStore.h"

#include "Platform/AppBundle.h"
#include "Platform/AppMetadataProvider.h"
#include "Utilities/PoolsAtExit.h"
#include "Utilities/RunOnPool.h"
#include "Utilities/SharedCache.h"

#include <QHash>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QThreadPool>

#include <array>
#include <functional>
#include <string>
#include <sys/stat.h>

namespace sorvek {

namespace {

// Keyed by the path exactly as given, so two spellings of one bundle are cached and loaded
// separately.
SharedCache<std::string, AppDetails>& detailsCache() {
    // Never destroyed: pool jobs may still use it while the process exits.
    static auto* instance = new SharedCache<std::string, AppDetails>;
    return *instance;
}

// Made on first use and registered with PoolsAtExit; its thread count is left at Qt's default.
QThreadPool& queue() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool();
        p->setObjectName("app.sorvek.app-details");
        return PoolsAtExit::add(p);
    }();
    return *pool;
}

// Tabs and Unicode space separators count; line breaks do not, unlike QString::trimmed.
bool isSpaceOrTab(QChar c) {
    return c == '\t' || c.category() == QChar::Separator_Space;
}

// Drops matching characters from both ends only; when every character matches, start meets end and
// the result is empty.
QString trimmed(const QString& text, const std::function<bool(QChar)>& drop) {
    qsizetype start = 0, end = text.size();
    while (start < end && drop(text[start]))
        ++start;
    while (end > start && drop(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

QString trimSpaces(const QString& text) {
    return trimmed(text, isSpaceOrTab);
}

QString trimCharacters(const QString& text, const QString& characters) {
    return trimmed(text, [&](QChar c) { return characters.contains(c); });
}

// The Unicode line terminators: LF, VT, FF, CR, NEL, line separator and paragraph separator.
bool isLineBreak(char32_t c) {
    return c == '\n' || c == 0x0B || c == 0x0C || c == '\r' || c == 0x85 || c == 0x2028 ||
           c == 0x2029;
}

// Counts user-perceived characters, so a letter built from two code points counts once toward the
// 60 limit below.
qsizetype graphemeCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

// Works on whole code points, so letters outside the Basic Multilingual Plane are recognised too.
bool hasLetter(const QString& text) {
    for (uint c : text.toUcs4())
        if (QChar::isLetter(char32_t(c)))
            return true;
    return false;
}

// Lower-case last words whose final period marks an abbreviation and is kept: "Example N.V." ends
// in "n.v" once its period is removed, so it stays whole.
const std::array<const char*, 27> kCorporateSuffixes = {
    "inc", "ltd",  "ltda", "co", "corp", "llc", "llp", "plc", "pte",
    "pty", "gmbh", "ag",   "nv", "n.v",  "bv",  "b.v", "sa",  "s.a",
    "as",  "a.s",  "sp",   "kk", "k.k",  "sas", "srl", "oy",  "ab"};

// An authority that starts with none of these kinds yields no vendor.
const std::array<const char*, 5> kSigningPrefixes = {
    "Developer ID Application: ", "3rd Party Mac Developer Application: ", "Mac Developer: ",
    "Apple Development: ", "Apple Distribution: "};

} // namespace

QFuture<std::optional<AppDetails>> AppDetailsStore::details(const std::string& path) {
    if (auto hit = cached(path))
        return QtFuture::makeReadyFuture(std::optional<AppDetails>(*hit));
    // The load runs to its end even when nobody waits any more; its result is cached.
    return runOnPool(queue(), [path] { return load(path); });
}

std::optional<AppDetails> AppDetailsStore::cached(const std::string& path) {
    return detailsCache().find(path);
}

// Checked again because another job for the same path may have filled the cache after details()
// looked.
std::optional<AppDetails> AppDetailsStore::load(const std::string& path) {
    if (auto hit = cached(path))
        return hit;
    struct stat st {};
    // An empty path or one that stat cannot reach gives no record and caches nothing, so a later
    // request tries again.
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    auto metadata = AppMetadataProvider::current();
    auto bundle = AppBundle::open(path);

    AppDetails details;
    details.vendor = vendor(path, bundle ? &*bundle : nullptr, *metadata);
    if (bundle) {
        if (auto raw = bundle->infoString("CFBundleShortVersionString")) {
            // A version that is empty after trimming leaves the field unset rather than empty.
            QString version = QString::fromUtf8(raw->data(), qsizetype(raw->size())).trimmed();
            if (!version.isEmpty())
                details.version = version;
        }
    }
    details.lastUsed = metadata->lastUsed(path).dateIfUsed();
    details.fromAppStore = metadata->hasStoreReceipt(path);

    // Cached even when every field is empty, so an existing path is loaded once per process.
    detailsCache().insert(path, details);
    return details;
}

std::optional<QString> AppDetailsStore::vendor(const std::string& path, const AppBundle* bundle,
                                               const AppMetadataProvider& metadata) {
    if (auto signer = signingVendor(path, metadata))
        return signer;
    if (bundle) {
        if (auto notice = bundle->infoString("NSHumanReadableCopyright"))
            return copyrightHolder(QString::fromUtf8(notice->data(), qsizetype(notice->size())));
    }
    return std::nullopt;
}

std::optional<QString> AppDetailsStore::signingVendor(const std::string& bundlePath,
                                                      const AppMetadataProvider& metadata) {
    auto authority = metadata.signingAuthority(bundlePath);
    if (!authority)
        return std::nullopt;
    return vendorName(QString::fromUtf8(authority->data(), qsizetype(authority->size())));
}

std::optional<QString> AppDetailsStore::vendorName(const QString& authority) {
    QString rest;
    bool found = false;
    for (const char* prefix : kSigningPrefixes) {
        QString p = QString::fromUtf8(prefix);
        if (authority.startsWith(p)) {
            rest = authority.mid(p.size());
            found = true;
            break;
        }
    }
    if (!found)
        return std::nullopt;
    // Only a trailing team in parentheses is cut, at the last '(': "Developer ID Application:
    // Example (UK) Ltd (TEAM1)" gives "Example (UK) Ltd".
    if (rest.endsWith(')')) {
        qsizetype open = rest.lastIndexOf('(');
        if (open >= 0)
            rest = rest.left(open);
    }
    rest = trimSpaces(rest);
    if (rest.isEmpty())
        return std::nullopt;
    return rest;
}

std::optional<QString> AppDetailsStore::copyrightHolder(const QString& notice) {
    // 1. The first non-empty line.
    QString line = notice;
    {
        // Takes the first non-empty run between line breaks; with an empty notice or one of only
        // breaks, the line stays the whole notice and no marker is found below.
        const QList<uint> chars = notice.toUcs4();
        std::u32string piece;
        for (uint c : chars) {
            if (isLineBreak(c)) {
                if (!piece.empty())
                    break;
                continue;
            }
            piece.push_back(char32_t(c));
        }
        if (!piece.empty())
            line = QString::fromUcs4(piece.data(), qsizetype(piece.size()));
    }

    // 2. The marker, the first search that succeeds deciding.
    qsizetype markerEnd = -1;
    if (qsizetype at = line.indexOf(QChar(0x00A9)); at >= 0)
        markerEnd = at + 1;
    else if (qsizetype at = line.indexOf("(c)", 0, Qt::CaseInsensitive); at >= 0)
        markerEnd = at + 3;
    else if (qsizetype at = line.indexOf("copyright", 0, Qt::CaseInsensitive); at >= 0)
        markerEnd = at + 9;
    if (markerEnd < 0)
        return std::nullopt;

    // 3. to 5.
    QString holder = trimSpaces(line.mid(markerEnd));
    // Strips one year per pass: "2019–2023 Example Ltd. All rights reserved." loses "2019–", then
    // "2023 ". Cutting at the phrase and trimming leave "Example Ltd.", whose period stays because
    // "ltd" is a corporate suffix.
    static const QRegularExpression leadingYear(QStringLiteral("^[0-9]{4}\\s*[-–—,]?\\s*"),
                                                QRegularExpression::UseUnicodePropertiesOption);
    for (;;) {
        QRegularExpressionMatch match = leadingYear.match(holder);
        if (!match.hasMatch())
            break;
        holder = holder.mid(match.capturedLength());
    }
    holder = trimCharacters(holder, QStringLiteral(" ,，"));

    // 6. Cut at the rights phrase.
    for (const char* phrase : {"All rights reserved", "保留所有权利", "版权所有"}) {
        // Each phrase found cuts the text before it, so the earliest of the phrases present
        // decides.
        qsizetype at = holder.indexOf(QString::fromUtf8(phrase), 0, Qt::CaseInsensitive);
        if (at >= 0)
            holder = holder.left(at);
    }

    // 7. and 8.
    holder = trimCharacters(holder, QStringLiteral(" ,，。;；-"));
    holder = strippingSentencePeriod(holder);

    // 9.
    if (holder.isEmpty() || graphemeCount(holder) > 60 || !hasLetter(holder))
        return std::nullopt;
    // Reached only for 1 to 60 graphemes holding at least one letter; all-digit or
    // punctuation-only holders were refused above.
    return holder;
}

// The last space-separated word is compared in lower case, so "Example Inc." keeps its period
// while "Example Software." becomes "Example Software".
QString AppDetailsStore::strippingSentencePeriod(const QString& text) {
    if (!text.endsWith('.'))
        return text;
    QString rest = text.left(text.size() - 1);
    const QStringList words = rest.split(' ', Qt::SkipEmptyParts);
    // An empty or all-space rest leaves last empty, which matches no suffix, so "." becomes "".
    QString last = words.isEmpty() ? QString() : words.last().toLower();
    for (const char* suffix : kCorporateSuffixes)
        if (last == QLatin1String(suffix))
            return text;
    return rest;
}

} // namespace sorvek
