#include "Platform/RuntimeFolders.h"

#include "Platform/FileOwner.h"
#include "Platform/UniqueFd.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvek::RuntimeFolders {

namespace {

// A folder of this run's alone: not a link, owned by the run, closed to group and others.
bool privateOfMine(const std::string& path) {
    UniqueFd fd(::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    return fd && ::fstat(fd.get(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

bool absolute(const char* path) {
    return path && path[0] == '/';
}

// The environment's run-time folder, made where missing, when nobody else could have changed
// the way to it.
bool takenAsItIs(const char* runtime) {
    if (!absolute(runtime) || !FileOwner::ownWay(runtime))
        return false;
    struct stat st {};
    if (::lstat(runtime, &st) != 0 && !FileOwner::makeFolders(runtime, 0700))
        return false;
    return privateOfMine(runtime);
}

// The system's run-time folder of this user, or a private one made in the temporary folder:
// under a fixed name where that is this run's, else under a fresh one.
std::string ownFolder(const Places& places) {
    if (FileOwner::ownWay(places.userRuntime) && privateOfMine(places.userRuntime))
        return places.userRuntime;
    const std::string fixed = places.temporary + "/sorvek-runtime-" + std::to_string(::geteuid());
    (void)::mkdir(fixed.c_str(), 0700);
    if (FileOwner::ownWay(fixed) && privateOfMine(fixed))
        return fixed;
    std::string fresh = fixed + "-XXXXXX";
    if (::mkdtemp(fresh.data()))
        return fresh;
    return {};
}

void replace(const char* variable, const char* given, const std::string& by) {
    if (by.empty())
        ::unsetenv(variable);
    else
        ::setenv(variable, by.c_str(), 1);
    if (given && *given)
        std::fprintf(stderr,
                     "Sorvek: running as another user, this run does not use %s=%s, which is not "
                     "its own; it uses %s\n",
                     variable, given, by.empty() ? "the system's default" : by.c_str());
}

} // namespace

Places Places::ofSystem() {
    return {"/run/user/" + std::to_string(::geteuid()), "/tmp"};
}

void settle(const Places& places) {
    if (!FileOwner::isPrivileged())
        return;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const bool runtimeKept = takenAsItIs(runtime);
    std::string own;
    if (!runtimeKept) {
        own = ownFolder(places);
        replace("XDG_RUNTIME_DIR", runtime, own);
    }
    const char* tmp = std::getenv("TMPDIR");
    if (tmp && *tmp && !(absolute(tmp) && FileOwner::ownWay(tmp)))
        replace("TMPDIR", tmp, runtimeKept ? std::string(std::getenv("XDG_RUNTIME_DIR")) : own);
}

} // namespace sorvek::RuntimeFolders
