#pragma once

#include <QString>

#include <optional>
#include <string_view>
#include <vector>

namespace sorvek::FuzzyMatch {

// A search query prepared once and scored against many names: an exact name scores 1000, a
// prefix about 800, a substring less the later it starts, and an in-order scattered match about
// 300; every score shrinks with the name's length and is at least 1. Case is ignored (full
// Unicode lower-casing); no Unicode normalisation.
class Pattern {
public:
    explicit Pattern(const QString& query);

    // Score of a file name given as the file system's raw bytes, or nothing when it does not
    // match. Invalid UTF-8 is repaired the way names are repaired for display.
    std::optional<double> score(std::string_view name) const;
    std::optional<double> score(const QString& name) const;

    bool isEmpty() const { return scalars_.empty(); }
    const std::vector<char32_t>& scalars() const { return scalars_; }
    bool isASCII() const { return isASCII_; }

private:
    std::vector<char32_t> scalars_;
    bool isASCII_ = true;
};

// Full lower-casing of one scalar, appended to `out` (one scalar, or two for U+0130).
void appendLowercased(char32_t scalar, std::vector<char32_t>& out);

} // namespace sorvek::FuzzyMatch
