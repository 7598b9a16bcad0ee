#include "Platform/RuntimeFolders.h"

#include "Platform/FileOwner.h"
#include "Platform/SingleInstance.h"
#include "Platform/UniqueFd.h"
#include "support/CapturedLines.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

#include <QDir>
#include <QDirIterator>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace sorvek {
namespace {

// The environment's value of `name`, put back as it was when the test ends.
class KeptVariable {
public:
    explicit KeptVariable(const char* name) : name_(name) {
        if (const char* v = std::getenv(name))
            value_ = v;
    }
    ~KeptVariable() {
        if (value_)
            ::setenv(name_, value_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    void set(const std::string& value) const { ::setenv(name_, value.c_str(), 1); }

private:
    const char* name_;
    std::optional<std::string> value_;
};

std::string variable(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Everything below `folder`, links not followed.
std::string treeOf(const std::string& folder) {
    QStringList out;
    QDirIterator it(QString::fromStdString(folder),
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    out.sort();
    return out.join(u'\n').toStdString();
}

bool isSocket(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

bool isPrivateFolderOfRoot(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == 0 &&
           (st.st_mode & 077) == 0;
}

// Run as the superuser with a user's environment, the run-time folder and the temporary folder
// are taken from it only where no other user could have changed the way to them; a run-time
// folder missing there is made only then. Otherwise the run uses its own run-time folder (the
// system's where it is there, else a private one it makes), and nothing is made through the
// user's link: the single-instance socket and its lock land in the folder chosen.
TEST(RuntimeFoldersTest, ARunAsTheSuperuserUsesTheEnvironmentsFoldersOnlyWhereNoUserLeadsTheWay) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to run as one with a user's environment";
    const uid_t user = test::kUnprivilegedId;
    struct Case {
        const char* what;
        const char* runtime; // below the test's folder; "" for none
        const char* tmp;     // below the test's folder; "" for none
        bool systemRuntimeThere;
        // Below the test's folder, where the run-time folder and TMPDIR end up.
        const char* runtimeUsed;
        const char* tmpUsed;
    };
    const Case cases[] = {
        {"the run-time folder missing, led through the user's link", "home/lnk/run", "", true,
         "system-run", ""},
        {"the same without the system's run-time folder: a private one is made", "home/lnk/run", "",
         false, "tmp/sorvek-runtime-0", ""},
        {"the run-time folder missing on a way only the superuser could change", "mine/run", "",
         true, "mine/run", ""},
        {"the user's own run-time folder (kept by sudo -E)", "userrun", "", true, "system-run", ""},
        {"a run-time folder others may read", "mine", "", true, "system-run", ""},
        {"no run-time folder at all", "", "", false, "tmp/sorvek-runtime-0", ""},
        {"TMPDIR led through the user's link", "mine/run", "home/lnk/tmp", true, "mine/run",
         "mine/run"},
        {"TMPDIR and the run-time folder both led through the user's link", "home/lnk/run",
         "home/lnk/tmp", true, "system-run", "system-run"},
        {"TMPDIR on a way only the superuser could change", "mine/run", "mine/tmp", true,
         "mine/run", "mine/tmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir top;
        if (!FileOwner::ownWay(top.path()))
            GTEST_SKIP() << "the temporary folder " << top.path() << " is not the superuser's own";
        // The superuser's folder the user's link leads to, with a temporary folder in it.
        const std::string target = top.makeDir("target");
        ASSERT_EQ(::chmod(target.c_str(), 0700), 0);
        top.makeDir("target/tmp");
        const std::string home = top.makeDir("home");
        ASSERT_EQ(::chown(home.c_str(), user, user), 0);
        ASSERT_EQ(::symlink(target.c_str(), (home + "/lnk").c_str()), 0);
        ASSERT_EQ(::lchown((home + "/lnk").c_str(), user, user), 0);
        const std::string userRun = top.makeDir("userrun");
        ASSERT_EQ(::chmod(userRun.c_str(), 0700), 0);
        ASSERT_EQ(::chown(userRun.c_str(), user, user), 0);
        top.makeDir("mine/tmp");
        const std::string temporary = top.makeDir("tmp");
        ASSERT_EQ(::chmod(temporary.c_str(), 01777), 0);
        const std::string systemRun = top / "system-run";
        if (c.systemRuntimeThere) {
            top.makeDir("system-run");
            ASSERT_EQ(::chmod(systemRun.c_str(), 0700), 0);
        }
        const std::string before = treeOf(target);

        const KeptVariable runtime("XDG_RUNTIME_DIR");
        const KeptVariable tmp("TMPDIR");
        if (*c.runtime)
            runtime.set(top / c.runtime);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        if (*c.tmp)
            tmp.set(top / c.tmp);
        else
            ::unsetenv("TMPDIR");
        const std::string said = test::standardErrorOf([&] {
            RuntimeFolders::settle({systemRun, temporary});
        });

        const std::string runtimeUsed = top / c.runtimeUsed;
        EXPECT_EQ(variable("XDG_RUNTIME_DIR"), runtimeUsed);
        EXPECT_EQ(variable("TMPDIR"), *c.tmpUsed ? top / c.tmpUsed : "");
        EXPECT_TRUE(isPrivateFolderOfRoot(runtimeUsed));
        // Said where the environment named a folder that is not taken.
        if (*c.runtime && runtimeUsed != top / c.runtime) {
            EXPECT_NE(said.find(top / c.runtime), std::string::npos) << said;
        }

        // As the toolkit asks for it, which makes a missing folder.
        EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).toStdString(),
                  runtimeUsed);
        const std::string socket = SingleInstance::defaultSocketPath();
        EXPECT_TRUE(socket.starts_with(runtimeUsed + "/")) << socket;
        SingleInstance channel(socket);
        EXPECT_EQ(channel.start(std::nullopt), SingleInstance::Role::primary);
        EXPECT_TRUE(isSocket(socket));
        channel.stopListening();
        EXPECT_EQ(treeOf(target), before) << "something was made through the user's link";
    }
}

// What a run as the superuser replaced is said in one line, with why and what it uses instead;
// "another user's home" only where the home is another user's: the superuser on its own home with
// a user's variables (sudo -E from a root shell) runs as no one else.
TEST(RuntimeFoldersTest, ARunAsTheSuperuserSaysInOneLineWhatItReplacedAndWhy) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to run as one with a user's environment";
    struct Case {
        const char* what;
        const char* runtime; // below the test's folder, "" for none, or a relative path as given
        const char* tmp;     // below the test's folder; "" for none
        // After "this run does not use ", <top> for the test's folder.
        const char* said;
    };
    const Case cases[] = {
        {"the run-time folder the user's", "userrun", "",
         "XDG_RUNTIME_DIR=<top>/userrun (other users could change the way to it); it uses "
         "<top>/system-run instead"},
        {"TMPDIR the user's", "mine/run", "usertmp",
         "TMPDIR=<top>/usertmp (other users could change the way to it); it uses <top>/mine/run "
         "instead"},
        {"both the user's", "userrun", "usertmp",
         "XDG_RUNTIME_DIR=<top>/userrun or TMPDIR=<top>/usertmp (other users could change the way "
         "to them); it uses <top>/system-run instead"},
        {"both, for reasons of their own", "relative/run", "usertmp",
         "XDG_RUNTIME_DIR=relative/run (not an absolute path) or TMPDIR=<top>/usertmp (other "
         "users could change the way to it); it uses <top>/system-run instead"},
        // Files of the superuser's own, as under /root: nobody else could change the way.
        {"the run-time folder a file", "file", "",
         "XDG_RUNTIME_DIR=<top>/file (not a folder); it uses <top>/system-run instead"},
        {"TMPDIR below a file", "mine/run", "file/tmp",
         "TMPDIR=<top>/file/tmp (not a folder); it uses <top>/mine/run instead"},
        {"both files", "file", "other-file",
         "XDG_RUNTIME_DIR=<top>/file or TMPDIR=<top>/other-file (not folders); it uses "
         "<top>/system-run instead"},
        {"a file and the user's", "file", "usertmp",
         "XDG_RUNTIME_DIR=<top>/file (not a folder) or TMPDIR=<top>/usertmp (other users could "
         "change the way to it); it uses <top>/system-run instead"},
    };
    const struct {
        const char* what;
        bool usersHome;
        const char* who;
    } homes[] = {
        {"on its own home", false, "Sorvek: running as the superuser, this run does not use "},
        {"on a user's home", true,
         "Sorvek: running as the superuser on the home of user 65534, this run does not use "},
    };
    for (const auto& home : homes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(home.what) + ", " + c.what);
            test::TempDir top;
            if (!FileOwner::ownWay(top.path()))
                GTEST_SKIP() << "the temporary folder " << top.path()
                             << " is not the superuser's own";
            for (const char* folder : {"userrun", "usertmp", "mine/run", "system-run", "home"}) {
                const std::string path = top.makeDir(folder);
                ASSERT_EQ(::chmod(path.c_str(), 0700), 0);
            }
            for (const char* file : {"file", "other-file"})
                ASSERT_EQ(::chmod(top.writeFile(file).c_str(), 0600), 0);
            std::vector<const char*> users = {"userrun", "usertmp"};
            if (home.usersHome)
                users.push_back("home");
            for (const char* folder : users) {
                ASSERT_EQ(
                    ::chown((top / folder).c_str(), test::kUnprivilegedId, test::kUnprivilegedId),
                    0);
            }

            const KeptVariable homeVar("HOME");
            const KeptVariable runtime("XDG_RUNTIME_DIR");
            const KeptVariable tmp("TMPDIR");
            const KeptVariable bus("DBUS_SESSION_BUS_ADDRESS");
            homeVar.set(top / "home");
            runtime.set(std::string(c.runtime).starts_with("relative") ? c.runtime
                                                                       : top / c.runtime);
            if (*c.tmp)
                tmp.set(top / c.tmp);
            else
                ::unsetenv("TMPDIR");
            const std::string said = test::standardErrorOf([&] {
                RuntimeFolders::settle({top / "system-run", top / "tmp"});
            });

            std::string expected = std::string(home.who) + c.said + "\n";
            for (auto at = expected.find("<top>"); at != std::string::npos;
                 at = expected.find("<top>"))
                expected.replace(at, 5, top.path());
            EXPECT_EQ(said, expected);
        }
    }
}

// A socket listening at `path`, closed with the test.
UniqueFd listeningAt(const std::string& path) {
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    if (!fd || ::bind(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(fd.get(), 1) != 0)
        return UniqueFd();
    return fd;
}

// With a display and no session bus named, libdbus launches a bus and writes its address below
// $HOME/.dbus: on a user's home, as the superuser. A run as the superuser there names the bus of
// its own run-time folder where one listens, else one that neither connects nor launches. On
// its own home, or with a bus named, the environment is left as it is.
TEST(RuntimeFoldersTest, ARunAsTheSuperuserOnAUsersHomeLaunchesNoSessionBus) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to run as one with a user's environment";
    struct Case {
        const char* what;
        bool homeOfTheUser;
        bool busListening; // in the run's own run-time folder
        const char* given; // DBUS_SESSION_BUS_ADDRESS; nullptr for none
        const char* used;  // "<bus>" for the run's own bus socket; nullptr for none
    };
    const Case cases[] = {
        {"the user's home, no bus of the run's", true, false, nullptr, "disabled:"},
        {"the user's home, the run's own bus listening", true, true, nullptr, "unix:path=<bus>"},
        {"the user's home, a bus named", true, false, "unix:path=/named/bus",
         "unix:path=/named/bus"},
        {"the superuser's own home", false, false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir top;
        if (!FileOwner::ownWay(top.path()))
            GTEST_SKIP() << "the temporary folder " << top.path() << " is not the superuser's own";
        const std::string home = top.makeDir("home");
        if (c.homeOfTheUser) {
            ASSERT_EQ(::chown(home.c_str(), test::kUnprivilegedId, test::kUnprivilegedId), 0);
        }
        const std::string runtime = top.makeDir("run");
        ASSERT_EQ(::chmod(runtime.c_str(), 0700), 0);
        const std::string bus = runtime + "/bus";
        UniqueFd listening;
        if (c.busListening) {
            listening = listeningAt(bus);
            ASSERT_TRUE(listening.valid()) << bus;
        }

        const KeptVariable homeVar("HOME");
        const KeptVariable runtimeVar("XDG_RUNTIME_DIR");
        const KeptVariable address("DBUS_SESSION_BUS_ADDRESS");
        homeVar.set(home);
        runtimeVar.set(runtime);
        if (c.given)
            address.set(c.given);
        else
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        RuntimeFolders::settle({top / "system-run", top / "tmp"});

        ASSERT_EQ(variable("XDG_RUNTIME_DIR"), runtime);
        std::string used = c.used ? c.used : "";
        if (const auto at = used.find("<bus>"); at != std::string::npos)
            used.replace(at, 5, bus);
        EXPECT_EQ(variable("DBUS_SESSION_BUS_ADDRESS"), used);
        EXPECT_EQ(std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr, c.used != nullptr);
    }
}

} // namespace
} // namespace sorvek
