#include "Platform/RuntimeFolders.h"

#include "Platform/FileOwner.h"
#include "Platform/UniqueFd.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// Why the environment's folder is not taken.
enum class Why { notAbsolute, notAFolder, othersCouldChange, cannotMake, notPrivate };

// Why the way to the environment's folder will not do, where it will not. A way that ends at,
// or runs through, what is not a folder is not followed to its end: that is why, not who could
// have changed it.
std::optional<Why> wayNotTaken(const std::string& path) {
    if (!absolute(path))
        return Why::notAbsolute;
    if (FileOwner::ownWay(path))
        return std::nullopt;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 ? !S_ISDIR(st.st_mode) : errno == ENOTDIR)
        return Why::notAFolder;
    return Why::othersCouldChange;
}

// The environment's run-time folder, made where missing, when nobody else could have changed
// the way to it; otherwise why not.
std::optional<Why> notTaken(const std::string& runtime) {
    if (const std::optional<Why> why = wayNotTaken(runtime))
        return why;
    struct stat st {};
    if (::lstat(runtime.c_str(), &st) != 0 && !FileOwner::makeFolders(runtime, 0700))
        return Why::cannotMake;
    if (!privateOfMine(runtime))
        return Why::notPrivate;
    return std::nullopt;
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

std::string whyText(Why why, bool both) {
    switch (why) {
    case Why::notAbsolute:
        return both ? "not absolute paths" : "not an absolute path";
    case Why::notAFolder:
        return both ? "not folders" : "not a folder";
    case Why::othersCouldChange:
        return both ? "other users could change the way to them"
                    : "other users could change the way to it";
    case Why::cannotMake:
        return "it cannot be made";
    case Why::notPrivate:
        return "not a private folder of this run's";
    }
    return {};
}

struct Replaced {
    const char* variable;
    std::string given;
    Why why;
};

// Who this run is, and on whose home where that is another user's: a superuser run on its own
// home is not running as anyone else.
std::string whoRuns() {
    std::string who = ::geteuid() == 0 ? "the superuser"
                                       : "user " + std::to_string(::geteuid()) +
                                             " with the power to override file permissions";
    struct stat st {};
    if (const std::string home = valueOf("HOME");
        !home.empty() && ::stat(home.c_str(), &st) == 0 && st.st_uid != ::geteuid())
        who += " on the home of user " + std::to_string(st.st_uid);
    return who;
}

// One line for all the variables replaced (none where the environment named nothing).
void report(const std::vector<Replaced>& replaced, const std::string& used) {
    if (replaced.empty())
        return;
    std::string line = "Sorvek: running as " + whoRuns() + ", this run does not use ";
    const bool sameWhy = replaced.size() == 2 && replaced[0].why == replaced[1].why;
    for (size_t i = 0; i < replaced.size(); ++i) {
        if (i > 0)
            line += " or ";
        line += std::string(replaced[i].variable) + "=" + replaced[i].given;
        if (!sameWhy)
            line += " (" + whyText(replaced[i].why, false) + ")";
    }
    if (sameWhy)
        line += " (" + whyText(replaced[0].why, true) + ")";
    line +=
        "; it uses " + (used.empty() ? std::string("the system's defaults") : used) + " instead";
    std::fprintf(stderr, "%s\n", line.c_str());
}

void replace(const char* variable, const std::string& by) {
    if (by.empty())
        ::unsetenv(variable);
    else
        ::setenv(variable, by.c_str(), 1);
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
    std::vector<Replaced> replaced;
    const std::string runtime = valueOf("XDG_RUNTIME_DIR");
    const std::optional<Why> runtimeWhy = notTaken(runtime);
    const std::string own = runtimeWhy ? ownFolder(places) : runtime;
    if (runtimeWhy) {
        replace("XDG_RUNTIME_DIR", own);
        if (!runtime.empty())
            replaced.push_back({"XDG_RUNTIME_DIR", runtime, *runtimeWhy});
    }
    const std::string tmp = valueOf("TMPDIR");
    if (const std::optional<Why> tmpWhy = tmp.empty() ? std::nullopt : wayNotTaken(tmp)) {
        replace("TMPDIR", own);
        replaced.push_back({"TMPDIR", tmp, *tmpWhy});
    }
    report(replaced, own);
    const std::string home = valueOf("HOME");
    if (valueOf("DBUS_SESSION_BUS_ADDRESS").empty() && !home.empty() && !FileOwner::ownWay(home))
        ::setenv("DBUS_SESSION_BUS_ADDRESS", sessionBusOf(own).c_str(), 1);
}

} // namespace sorvek::RuntimeFolders
