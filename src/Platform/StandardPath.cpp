#include "Platform/StandardPath.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace sorvek {

std::vector<std::string_view> pathComponents(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos)
            slash = path.size();
        std::string_view part = path.substr(start, slash - start);
        start = slash + 1;
        if (!part.empty() && part != ".")
            parts.push_back(part);
    }
    return parts;
}

std::string standardizedPath(std::string_view path) {
    const bool absolute = !path.empty() && path.front() == '/';
    std::vector<std::string_view> parts;
    for (std::string_view part : pathComponents(path)) {
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part);
            continue;
        }
        parts.push_back(part);
    }
    std::string out;
    for (std::string_view part : parts) {
        if (absolute || !out.empty())
            out.push_back('/');
        out.append(part);
    }
    if (out.empty())
        return absolute ? "/" : ".";
    return out;
}

std::optional<std::string> canonicalPath(const std::string& path) {
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                         &std::free);
    if (!resolved)
        return std::nullopt;
    return std::string(resolved.get());
}

} // namespace sorvek
