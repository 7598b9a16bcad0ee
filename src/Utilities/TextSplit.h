#pragma once

#include <string_view>
#include <vector>

namespace sorvek {

inline bool startsWith(std::string_view text, std::string_view prefix) {
    return text.starts_with(prefix);
}

// The pieces of `text` between separators, without empty ones ("a::b:" gives "a", "b").
inline std::vector<std::string_view> splitNonEmpty(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (start < text.size()) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos)
            at = text.size();
        if (at > start)
            pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    return pieces;
}

} // namespace sorvek
