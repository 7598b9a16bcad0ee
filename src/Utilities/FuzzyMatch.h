#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace sorvek::FuzzyMatch {

// A search query prepared once and scored against many names.
class Pattern {
public:
    explicit Pattern(const QString& query);
    // Score of a file name (raw bytes, UTF-8 expected), or nothing when it does not match.
    std::optional<double> score(std::string_view name) const;
    std::optional<double> score(const QString& name) const;
    bool isEmpty() const { return scalars_.empty(); }
    const std::vector<char32_t>& scalars() const { return scalars_; }
    bool isASCII() const { return isASCII_; }

private:
    std::vector<char32_t> scalars_;
    bool isASCII_ = true;
};

} // namespace sorvek::FuzzyMatch
