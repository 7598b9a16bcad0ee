#pragma once

#include <string>
#include <string_view>

namespace sorvek::test {

// Makes `depth` nested folders called `name` below `base` (created relative to descriptors, so
// the paths may exceed PATH_MAX) and, when `fileName` is given, a file with `contents` in the
// deepest one.
void makeChain(const std::string& base, std::string_view name, int depth,
               std::string_view fileName = {}, std::string_view contents = {});

// Removes a folder and everything below it, however deep, with a constant number of open
// descriptors. Folders that refuse to be read are made readable first.
void removeTree(const std::string& path);

// Removes a folder at the end of a scope: declared after a TempDir, it clears out what the
// temporary folder's own removal cannot (names that are not UTF-8, paths beyond PATH_MAX).
struct RemoveTreeOnExit {
    std::string path;
    ~RemoveTreeOnExit() { removeTree(path); }
};

} // namespace sorvek::test
