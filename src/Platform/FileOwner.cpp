#include "Platform/FileOwner.h"

#include "Platform/UniqueFd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sorvek::FileOwner {

void match(int fd, uid_t uid, gid_t gid) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && (st.st_uid != uid || st.st_gid != gid))
        (void)::fchown(fd, uid, gid);
}

void followFolder(int fd, int folderFd) {
    struct stat folder {};
    if (::fstat(folderFd, &folder) == 0 && folder.st_uid != ::geteuid())
        match(fd, folder.st_uid, folder.st_gid);
}

void followFolder(int folderFd, const char* name) {
    struct stat folder {};
    struct stat entry {};
    if (::fstat(folderFd, &folder) == 0 && folder.st_uid != ::geteuid() &&
        ::fstatat(folderFd, name, &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
        (entry.st_uid != folder.st_uid || entry.st_gid != folder.st_gid))
        (void)::fchownat(folderFd, name, folder.st_uid, folder.st_gid, AT_SYMLINK_NOFOLLOW);
}

bool makeFolders(const std::string& path, mode_t mode) {
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    std::vector<std::string> missing;
    struct stat st {};
    while (!folder.empty() && ::stat(folder.c_str(), &st) != 0) {
        if (errno != ENOENT)
            return false;
        missing.push_back(folder);
        const size_t slash = folder.rfind('/');
        folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), mode) != 0) {
            if (errno == EEXIST)
                continue; // made meanwhile, by someone else
            return false;
        }
        const size_t slash = it->rfind('/');
        const std::string parent = slash == std::string::npos ? "."
                                   : slash == 0               ? "/"
                                                              : it->substr(0, slash);
        if (UniqueFd above(::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)); above)
            followFolder(above.get(), it->substr(slash + 1).c_str());
    }
    return true;
}

} // namespace sorvek::FileOwner
