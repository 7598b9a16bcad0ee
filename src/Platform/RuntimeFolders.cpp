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

bool absolute(const std::string& path) {
    return path.starts_with('/');
}

// The environment's run-time folder, made where missing, when nobody else could have changed
// the way to it.
bool takenAsItIs(const std::string& runtime) {
    if (!absolute(runtime) || !FileOwner::ownWay(runtime))
        return false;
    struct stat st {};
    if (::lstat(runtime.c_str(), &st) != 0 && !FileOwner::makeFolders(runtime, 0700))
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

// The variable's value, copied before it is replaced.
std::string valueOf(const char* variable) {
    const char* value = std::getenv(variable);
    return value ? value : "";
}

void replace(const char* variable, const std::string& given, const std::string& by) {
    if (by.empty())
        ::unsetenv(variable);
    else
        ::setenv(variable, by.c_str(), 1);
    if (!given.empty())
        std::fprintf(stderr,
                     "Sorvek: running as another user, this run does not use %s=%s, which is not "
                     "its own; it uses %s\n",
                     variable, given.c_str(), by.empty() ? "the system's default" : by.c_str());
}

// The session bus for a run on another user's home. Without an address libdbus, where there is a
// display, starts a bus of its own and writes its address below $HOME/.dbus as the superuser.
// An address of its own stops that: this run's own bus where it listens in the run-time folder,
// else one libdbus will not parse, so nothing connects and nothing is launched.
std::string sessionBusOf(const std::string& runtime) {
    if (!runtime.empty()) {
        const std::string socket = runtime + "/bus";
        struct stat st {};
        if (::lstat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid())
            return "unix:path=" + socket;
    }
    return "disabled:";
}

} // namespace

Places Places::ofSystem() {
    return {"/run/user/" + std::to_string(::geteuid()), "/tmp"};
}

void settle(const Places& places) {
    if (!FileOwner::isPrivileged())
        return;
    const std::string runtime = valueOf("XDG_RUNTIME_DIR");
    const bool runtimeKept = takenAsItIs(runtime);
    const std::string own = runtimeKept ? runtime : ownFolder(places);
    if (!runtimeKept)
        replace("XDG_RUNTIME_DIR", runtime, own);
    const std::string tmp = valueOf("TMPDIR");
    if (!tmp.empty() && !(absolute(tmp) && FileOwner::ownWay(tmp)))
        replace("TMPDIR", tmp, own);
    const std::string home = valueOf("HOME");
    if (valueOf("DBUS_SESSION_BUS_ADDRESS").empty() && !home.empty() && !FileOwner::ownWay(home))
        ::setenv("DBUS_SESSION_BUS_ADDRESS", sessionBusOf(own).c_str(), 1);
}

} // namespace sorvek::RuntimeFolders
