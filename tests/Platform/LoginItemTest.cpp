/*
 * Tests LoginItem: how an executable path is quoted for an autostart entry's Exec line, that
 * registering writes the entry under the temporary home's .config/autostart and unregistering
 * removes it, what unregistering answers in each state of that folder, and that the
 * launch-at-login preference registers the running executable. Each test runs in the home that
 * TempLayoutTest sets up, reached here as tmp.
 */
#include "Platform/LoginItem.h"

#include "Models/Pref.h"
#include "Models/TempLayout.h"

#include "support/SystemCallFaults.h"
#include "support/Unprivileged.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/syscall.h>
#include <unistd.h>

namespace sorvek {
namespace {

class LoginItemTest : public test::TempLayoutTest {};

TEST_F(LoginItemTest, QuotesTheExecutableForTheExecLine) {
    // Inside the double quotes, a quote, dollar, backquote or backslash gets a backslash, written
    // doubled as the entry's own string escape, and % is doubled; for example a"b becomes a\\"b. A
    // relative path, an empty path or one holding a newline gives no value.
    struct Case {
        QString path;
        std::optional<QString> exec;
    } cases[] = {
        {"/usr/bin/sorvek", R"("/usr/bin/sorvek")"},
        {"/opt/My Apps/sorvek", R"("/opt/My Apps/sorvek")"},
        {R"(/opt/a"b/sorvek)", R"("/opt/a\\"b/sorvek")"},
        {"/opt/$HOME/`x`/sorvek", R"("/opt/\\$HOME/\\`x\\`/sorvek")"},
        {R"(/opt/back\slash/sorvek)", R"("/opt/back\\\\slash/sorvek")"},
        {"/opt/100%/sorvek", R"("/opt/100%%/sorvek")"},
        {"/opt/it's;here&now/sorvek", R"("/opt/it's;here&now/sorvek")"},
        {"relative/sorvek", std::nullopt},
        {"", std::nullopt},
        {"/opt/new\nline", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoginItem::execValue(c.path), c.exec) << c.path.toStdString();
}

TEST_F(LoginItemTest, RegistersAndUnregistersAnAutostartEntry) {
    const std::string entry = tmp / ".config/autostart/sorvek.desktop";
    EXPECT_EQ(LoginItem::entryPath().toStdString(), entry);
    EXPECT_FALSE(LoginItem::isRegistered());
    // Unregistering with nothing to remove still answers true.
    EXPECT_TRUE(LoginItem::unregister()); // nothing to remove is no error

    ASSERT_TRUE(LoginItem::registerExecutable("/opt/My Apps/sorvek"));
    EXPECT_TRUE(LoginItem::isRegistered());
    const std::string text = contents(entry).value_or("");
    EXPECT_NE(text.find("[Desktop Entry]\n"), std::string::npos);
    EXPECT_NE(text.find("\nType=Application\n"), std::string::npos);
    EXPECT_NE(text.find("\nExec=\"/opt/My Apps/sorvek\"\n"), std::string::npos);

    EXPECT_TRUE(LoginItem::unregister());
    EXPECT_FALSE(exists(entry));
    // A relative path has no Exec value, so registering it fails and writes nothing.
    EXPECT_FALSE(LoginItem::registerExecutable("sorvek"));
    EXPECT_FALSE(exists(entry));
}

// Removing the entry answers what happened: done, or nothing there to remove (no entry, no
// autostart folder), or, where the entry could not even be looked at, a failure with its error
// and the entry left as it was. Run as an ordinary user owning the home, so permission bits
// apply.
TEST_F(LoginItemTest, UnregisteringAnswersWhetherTheEntryIsGone) {
    const std::string config = tmp / ".config";
    const std::string autostart = config + "/autostart";
    const std::string entry = autostart + "/sorvek.desktop";
    // Each case builds the config tree, then a child run as an unprivileged user calls unregister
    // and answers 0 on success or its errno; a fault, where given, is installed in that child
    // only.
    const struct Case {
        const char* what;
        std::function<void()> make;
        std::optional<test::SystemCallFault> fault; // in the child only
        int error;                                  // 0: answered "removed"
        bool entryStays;
    } cases[] = {
        {"the entry", [&] { tmp.writeFile(".config/autostart/sorvek.desktop", "x"); }, std::nullopt,
         0, false},
        {"no entry", [&] { tmp.makeDir(".config/autostart"); }, std::nullopt, 0, false},
        {"no autostart folder", [&] { tmp.makeDir(".config"); }, std::nullopt, 0, false},
        {"a file in the folder's place", [&] { tmp.writeFile(".config/autostart", "x"); },
         std::nullopt, 0, false},
        {"a folder that leads to itself",
         [&] {
             tmp.makeDir(".config");
             // autostart is a symlink to itself, so following it fails with ELOOP.
             ASSERT_EQ(::symlink("autostart", autostart.c_str()), 0);
         },
         std::nullopt, ELOOP, false},
        {"a folder its owner cannot search",
         [&] {
             tmp.writeFile(".config/autostart/sorvek.desktop", "x");
             // Mode 0600 takes away search permission, so the entry cannot be looked up: the
             // answer is EACCES and the entry stays.
             ASSERT_EQ(::chmod(autostart.c_str(), 0600), 0);
         },
         std::nullopt, EACCES, true},
        {"a disk that fails the entry's lookup",
         [&] { tmp.writeFile(".config/autostart/sorvek.desktop", "x"); },
         test::SystemCallFault{SYS_newfstatat, EIO, 3, 0, AT_SYMLINK_NOFOLLOW}, EIO, true},
    };
    test::makeReachable(tmp.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a home with no .config at all.
        std::filesystem::remove_all(config);
        c.make();
        // The home's folders are the child's own.
        for (const std::string& path : {config, autostart})
            if (::lchown(path.c_str(), test::kUnprivilegedId, test::kUnprivilegedId) != 0 &&
                errno != ENOENT && ::geteuid() == 0)
                FAIL() << path << ": " << std::strerror(errno);
        std::string whyNot;
        // The child's answer is text: the error number, or "skip: " with the reason when its fault
        // could not be installed.
        const auto answer = test::runUnprivileged(
            [&] {
                if (c.fault && !test::failSystemCalls({*c.fault}, &whyNot))
                    return "skip: " + whyNot;
                return std::to_string(LoginItem::unregister() ? 0 : errno);
            },
            &whyNot);
        ::chmod(autostart.c_str(), 0700);
        ASSERT_TRUE(answer) << whyNot;
        if (answer->starts_with("skip: "))
            GTEST_SKIP() << *answer;
        // On a mismatch, the message names the error the child answered.
        EXPECT_EQ(*answer, std::to_string(c.error)) << std::strerror(std::atoi(answer->c_str()));
        EXPECT_EQ(exists(entry), c.entryStays);
    }
}

TEST_F(LoginItemTest, ThePreferenceRegistersTheRunningExecutable) {
    // Turning the preference on registers the path of the running test binary, quoted as execValue
    // quotes it; turning it off removes the entry again.
    Pref::applyLaunchAtLogin(true);
    const std::string text = contents(LoginItem::entryPath().toStdString()).value_or("");
    const QString exec = *LoginItem::execValue(QCoreApplication::applicationFilePath());
    EXPECT_NE(text.find("\nExec=" + exec.toStdString() + "\n"), std::string::npos) << text;
    Pref::applyLaunchAtLogin(false);
    EXPECT_FALSE(LoginItem::isRegistered());
}

} // namespace
} // namespace sorvek
