#include "Platform/FileOwner.h"

#include "Platform/PlatformLayout.h"
#include "Platform/UniqueFd.h"
#include "Utilities/SayOnce.h"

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

namespace {

bool isBelow(const std::string& path, const std::string& folder) {
    return !folder.empty() && path.size() > folder.size() + 1 && path.starts_with(folder) &&
           path[folder.size()] == '/';
}

// Once per entry: every store's write would say it again.
void reportForeign(const std::string& path, const std::string& home) {
    sayOnce("Sorvek: " + path + " leads to something the owner of " + home +
            " does not own; running as another user, this run leaves it as it is and saves "
            "nothing there");
}

} // namespace

bool mayWrite(const std::string& path) {
    const auto layout = PlatformLayout::current();
    struct stat home {};
    if (layout->home.empty() || ::stat(layout->home.c_str(), &home) != 0 ||
        home.st_uid == ::geteuid())
        return true;
    // The entries below the home on the way to `path`; or an XDG folder outside the home and
    // those below it.
    std::vector<std::string> entries;
    size_t slash = std::string::npos;
    if (isBelow(path, layout->home)) {
        slash = layout->home.size();
    } else {
        for (const std::string& folder : {layout->xdgDataHome, layout->xdgConfigHome}) {
            if (path == folder || isBelow(path, folder)) {
                entries.push_back(folder);
                slash = folder.size();
                break;
            }
        }
    }
    while (slash < path.size()) {
        slash = path.find('/', slash + 1);
        entries.push_back(path.substr(0, slash));
    }
    for (const std::string& entry : entries) {
        struct stat st {};
        if (::stat(entry.c_str(), &st) != 0)
            return true; // what is missing from here on this run makes, owned like its folder
        if (st.st_uid != home.st_uid) {
            reportForeign(entry, layout->home);
            return false;
        }
    }
    return true;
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
