/*
 * Builds and tears down folder chains too deep for ordinary paths by working through directory
 * descriptors and names relative to them. makeChain descends one level at a time and closes each
 * descriptor once the next is open. removeTree walks down through the first subfolder it finds,
 * deleting files on the way. On the way back up it removes each emptied folder from its parent.
 */
#include "support/DeepTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace sorvek::test {

void makeChain(const std::string& base, std::string_view name, int depth, std::string_view fileName,
               std::string_view contents) {
    int at = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (at < 0)
        throw std::runtime_error("cannot open " + base);
    std::string n(name);
    for (int i = 0; i < depth; ++i) {
        ::mkdirat(at, n.c_str(), 0755);
        int next = ::openat(at, n.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(at);
        if (next < 0)
            throw std::runtime_error("cannot make the chain below " + base);
        at = next;
    }
    if (!fileName.empty()) {
        int fd = ::openat(at, std::string(fileName).c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            if (!contents.empty() && ::write(fd, contents.data(), contents.size()) < 0) {
            }
            ::close(fd);
        }
    }
    ::close(at);
}

void removeTree(const std::string& path) {
    ::chmod(path.c_str(), 0755);
    // With O_NOFOLLOW a file or symbolic link fails to open as a folder and is unlinked as itself,
    // never followed.
    int cur = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (cur < 0) {
        ::unlink(path.c_str());
        return;
    }
    std::vector<std::string> names; // the way down from `path`
    for (;;) {
        std::string sub;
        // The listing gets a separate descriptor because closedir closes the one that fdopendir
        // took, and cur must stay open.
        int listFd = ::openat(cur, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (DIR* d = listFd >= 0 ? ::fdopendir(listFd) : nullptr) {
            while (struct dirent* e = ::readdir(d)) {
                std::string n = e->d_name;
                if (n == "." || n == "..")
                    continue;
                struct stat st;
                // Links are not followed, so a link to a folder is unlinked like a file.
                if (::fstatat(cur, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                    S_ISDIR(st.st_mode)) {
                    // Only the first subfolder is kept. The folder is listed again once that
                    // subfolder is gone, so a/b and a/c are removed one after the other.
                    if (sub.empty())
                        sub = n;
                } else {
                    ::unlinkat(cur, n.c_str(), 0);
                }
            }
            ::closedir(d);
        } else if (listFd >= 0) {
            ::close(listFd);
        }
        if (!sub.empty()) {
            ::fchmodat(cur, sub.c_str(), 0755, 0);
            int next = ::openat(cur, sub.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (next >= 0) {
                ::close(cur);
                cur = next;
                names.push_back(sub);
                continue;
            }
            // A subfolder that cannot be entered is removed directly if it is empty.
            if (::unlinkat(cur, sub.c_str(), AT_REMOVEDIR) != 0) {
                ::close(cur); // cannot be entered nor removed: give up
                return;
            }
            continue;
        }
        if (names.empty())
            break;
        // Going back up through "..", the emptied folder is removed by the name it was entered
        // with.
        int parent = ::openat(cur, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(cur);
        if (parent < 0)
            return;
        ::unlinkat(parent, names.back().c_str(), AT_REMOVEDIR);
        names.pop_back();
        cur = parent;
    }
    ::close(cur);
    ::rmdir(path.c_str());
}

} // namespace sorvek::test
