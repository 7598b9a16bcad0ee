#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

namespace sorvek {

// Paths of any length. The kernel refuses a path of PATH_MAX bytes or more in one call, yet
// folders can nest far deeper; such a path is walked in pieces relative to descriptors. Every
// piece resolves as the whole path would (links in it are followed); `flags` apply to the end.
class LongPath {
public:
    // open(2) of the path; -1 with errno set on failure.
    static int open(const std::string& path, int flags);
    // lstat(2) (or stat(2) with `follow`) of the path; false with errno set on failure.
    static bool stat(const std::string& path, struct stat& st, bool follow = true);
    // The absolute path an open folder has now: the kernel's answer when it fits one call,
    // else named folder by folder up through "..". Nothing when a name cannot be found (a
    // folder above that cannot be listed, or one moved away meanwhile) or when the name found
    // does not lead back to the folder (its mount is not in this thread's namespace).
    static std::optional<std::string> ofDescriptor(int folderFd);
};

} // namespace sorvek
