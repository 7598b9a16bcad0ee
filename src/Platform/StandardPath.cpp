/*
 * Handles paths two ways: pathComponents and standardizedPath work on the text alone, while
 * canonicalPath and throughLastLink ask the file system through realpath and lstat.
 */
#include "Platform/StandardPath.h"

#include "Utilities/TextSplit.h"

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace sorvek {

std::vector<std::string_view> pathComponents(std::string_view path) {
    std::vector<std::string_view> parts = splitNonEmpty(path, '/');
    std::erase(parts, ".");
    return parts;
}

std::string standardizedPath(std::string_view path) {
    const bool absolute = !path.empty() && path.front() == '/';
    std::vector<std::string_view> parts;
    for (std::string_view part : pathComponents(path)) {
        // A ".." drops the component before it unless there is none or that one is itself "..":
        // "a/../../b" gives "../b"; in an absolute path a ".." at the root is dropped, so "/../x"
        // gives "/x".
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
        // An absolute path gets a slash before every part, a relative one only between parts.
        if (absolute || !out.empty())
            out.push_back('/');
        out.append(part);
    }
    if (out.empty())
        return absolute ? "/" : ".";
    return out;
}

std::optional<std::string> canonicalPath(const std::string& path) {
    // realpath with a null buffer allocates the result, so it is released with free.
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                         &std::free);
    if (!resolved)
        return std::nullopt;
    return std::string(resolved.get());
}

std::string throughLastLink(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    return canonicalPath(path).value_or(path);
}

} // namespace sorvek
