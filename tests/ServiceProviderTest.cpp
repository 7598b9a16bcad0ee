/*
 * Checks how paths reach the program and how it fits into the Linux desktop. It covers the
 * provider's signal and pending item, the quoting and installing of the desktop entry, and whether
 * the folder service counts as enabled. It also covers the settings button opening the entries
 * folder, the lookup of mail-link handlers, the feedback mail, and the clipboard fallback.
 * DesktopIntegrationTest points the platform layout, XDG_DATA_DIRS, XDG_CONFIG_DIRS, the app
 * folder and the desktop bridge at a temporary tree and a recording bridge in SetUp, and restores
 * each in TearDown. The recording bridge keeps the alerts, clipboard contents and opened URLs for
 * the checks.
 */
#include "ServiceProvider.h"

#include "Models/FinderService.h"
#include "Models/SupportContact.h"
#include "Platform/AppFolder.h"
#include "Platform/DesktopEntry.h"
#include "Platform/FileManager.h"
#include "Platform/MimeApps.h"
#include "Platform/PlatformLayout.h"
#include "Platform/SingleInstance.h"
#include "Utilities/L10n.h"

#include "support/TempDir.h"
#include "support/UpdateTestKit.h"

#include <QDBusConnection>
#include <QFile>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace sorvek {
namespace {

using test::kAppId;

// A private home, data and config folders, so that no entry of the machine counts.
class DesktopIntegrationTest : public ::testing::Test {
protected:
    test::TempDir tmp;
    std::shared_ptr<test::RecordingDesktopBridge> bridge =
        std::make_shared<test::RecordingDesktopBridge>();
    // Read when the fixture is built, before SetUp overwrites them, so TearDown can put the
    // caller's values back.
    QByteArray savedDataDirs = qgetenv("XDG_DATA_DIRS");
    QByteArray savedConfigDirs = qgetenv("XDG_CONFIG_DIRS");

    void SetUp() override {
        PlatformLayout::setCurrent(PlatformLayout::underHome(tmp / "home"));
        qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(tmp / "system/share"));
        qputenv("XDG_CONFIG_DIRS", QByteArray::fromStdString(tmp / "system/etc"));
        // Version 1.2.0 and build 42 given here are what FeedbackInfo::current() answers later.
        AppFolder::setMain(AppFolder{tmp / "Sorvek", kAppId, QString("1.2.0"), QString("42")});
        DesktopBridge::setCurrent(bridge);
        L10nOverride::set("zh-Hans"); // texts compare as their source keys
    }
    void TearDown() override {
        L10nOverride::followSystem();
        DesktopBridge::setCurrent(nullptr);
        AppFolder::setMain(std::nullopt);
        qputenv("XDG_DATA_DIRS", savedDataDirs);
        qputenv("XDG_CONFIG_DIRS", savedConfigDirs);
        PlatformLayout::setCurrent(PlatformLayout::fromEnvironment());
    }

    // The user's entry is named after the app id, the same name preferenceKey answers.
    std::string userEntry() const {
        return tmp / "home/.local/share/applications/app.sorvek.Sorvek.desktop";
    }
};

TEST(ServiceProviderTest, DeliversAndKeepsThePendingItem) {
    // The provider is shared across tests, so an item left pending by an earlier one is taken
    // first.
    SorvekServiceProvider& provider = SorvekServiceProvider::shared();
    provider.takePendingURL();
    std::vector<std::string> announced;
    QObject context;
    // With context as the receiver, the connection ends when context is destroyed at the test's
    // end, so the lambda never runs on dead locals.
    QObject::connect(&provider, &SorvekServiceProvider::sorvekAnalyze, &context,
                     [&](const std::string& p) { announced.push_back(p); });

    provider.deliver("/first");
    provider.deliver("/second");
    // Each delivery is announced, but only the last is kept, and taking it clears it.
    EXPECT_EQ(announced, std::vector<std::string>({"/first", "/second"}));
    EXPECT_EQ(provider.takePendingURL(), "/second");
    EXPECT_EQ(provider.takePendingURL(), std::nullopt);

    test::TempDir tmp;
    const std::string a = tmp.makeDir("a");
    const std::string b = tmp.writeFile("b.txt");
    announced.clear();
    struct Case {
        QStringList items;
        std::optional<std::string> delivered;
    } cases[] = {
        {{QString::fromStdString(a), QString::fromStdString(b)}, a}, // only the first
        {{QString::fromStdString(b)}, b},                            // a file is passed on
        {{QString::fromStdString(tmp / "gone"), QString::fromStdString(a)}, std::nullopt},
        {{"relative/path"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(provider.deliverFirst(c.items), c.delivered.has_value());
        EXPECT_EQ(provider.takePendingURL(), c.delivered) << c.items.join(',').toStdString();
    }

    // Items from the single-instance channel are delivered too.
    SingleInstance channel(tmp / "s.socket");
    // After install, items sent over the single-instance channel land as the pending item.
    provider.install(channel);
    emit channel.itemReceived(a);
    EXPECT_EQ(provider.takePendingURL(), a);
}

TEST(DesktopEntryTest, QuotesTheExecutable) {
    struct Case {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/opt/Sorvek/bin/sorvek", R"("/opt/Sorvek/bin/sorvek")"},
        {"/My Apps/bin/sorvek", R"("/My Apps/bin/sorvek")"},
        {R"(/a"b$c`d\e%f/sorvek)", R"("/a\\"b\\$c\\`d\\\\e%%f/sorvek")"},
    };
    for (const Case& c : cases) {
        auto text = DesktopEntry::contents(c.path);
        ASSERT_TRUE(text) << c.path;
        EXPECT_TRUE(text->contains(QByteArray("\nExec=") + c.exec + " %f\n"))
            << text->toStdString();
        EXPECT_TRUE(text->contains("\nMimeType=inode/directory;\n"));
    }
    // Relative paths, newlines, bytes that are not UTF-8 and the empty string yield no entry.
    for (const char* refused : {"relative/sorvek", "/a\nb/sorvek", "/bad\xff/sorvek", ""})
        EXPECT_FALSE(DesktopEntry::contents(refused)) << refused;
}

TEST_F(DesktopIntegrationTest, FinderServiceReadsTheInstalledEntry) {
    EXPECT_EQ(FinderService::preferenceKey(), "app.sorvek.Sorvek.desktop");
    EXPECT_EQ(FinderService::isEnabled(), false) << "not installed";

    ASSERT_TRUE(DesktopEntry::install(kAppId, "/opt/Sorvek/bin/sorvek"));
    EXPECT_EQ(FinderService::isEnabled(), true);
    // Installing an entry identical to the one present still succeeds.
    EXPECT_TRUE(DesktopEntry::install(kAppId, "/opt/Sorvek/bin/sorvek")) << "unchanged entry";

    struct Case {
        const char* what;
        std::string text;
        std::optional<bool> enabled;
    } cases[] = {
        {"hidden by the user",
         "[Desktop Entry]\nType=Application\nHidden=true\nMimeType=inode/directory;\n", false},
        {"no longer for folders", "[Desktop Entry]\nType=Application\nMimeType=text/plain;\n",
         false},
        {"among other types", "[Desktop Entry]\nMimeType=text/plain;inode/directory;\n", true},
        {"no entry group", "[Other]\nMimeType=inode/directory;\n", std::nullopt},
    };
    for (const Case& c : cases) {
        test::writeFileAt(userEntry(), c.text);
        EXPECT_EQ(FinderService::isEnabled(), c.enabled) << c.what;
    }

    // The user's hidden entry is never overwritten.
    test::writeFileAt(userEntry(), "[Desktop Entry]\nHidden=true\n");
    // Install refuses to replace the user's hidden entry, so the service stays off.
    EXPECT_FALSE(DesktopEntry::install(kAppId, "/opt/Sorvek/bin/sorvek"));
    EXPECT_EQ(FinderService::isEnabled(), false);

    // A system-wide entry counts when the user has none.
    QFile::remove(QString::fromStdString(userEntry()));
    // With the user's entry removed, the entry under the system data folder from XDG_DATA_DIRS
    // decides.
    test::writeFileAt(tmp / "system/share/applications/app.sorvek.Sorvek.desktop",
                      "[Desktop Entry]\nMimeType=inode/directory;\n");
    EXPECT_EQ(FinderService::isEnabled(), true);

    // Without an app id there is no entry name, so both answers are nullopt.
    AppFolder::setMain(AppFolder{tmp / "Sorvek", std::nullopt, {}, {}});
    EXPECT_EQ(FinderService::preferenceKey(), std::nullopt);
    EXPECT_EQ(FinderService::isEnabled(), std::nullopt);
}

TEST_F(DesktopIntegrationTest, SettingsButtonShowsTheEntriesFolder) {
    // No file manager on a bus: the folder goes to the opener, here one that writes it down,
    // as the desktop lists a handler for folders.
    FileManager::setBusForTesting(QDBusConnection(QStringLiteral("not-connected")));
    tmp.writeFile("home/.config/mimeapps.list",
                  "[Default Applications]\ninode/directory=files.desktop\n");
    // Written aside and renamed: the test waits for the file, which must be whole when it is there.
    const std::string opener = tmp.writeFile(
        "opener", "#!/bin/sh\nprintf '%s' \"$1\" > '" + (tmp / "opening") + "' && mv '" +
                      (tmp / "opening") + "' '" + (tmp / "opened") + "'\n");
    ::chmod(opener.c_str(), 0755);
    FileManager::setOpenerForTesting(QString::fromStdString(opener));
    FinderService::openSystemSettings();
    const bool opened =
        test::waitUntil([&] { return QFile::exists(QString::fromStdString(tmp / "opened")); });
    // The test hooks are reset before the assertion, so a failed wait does not leave them set for
    // later tests.
    FileManager::setBusForTesting(std::nullopt);
    FileManager::setOpenerForTesting(std::nullopt);
    ASSERT_TRUE(opened);
    QFile file(QString::fromStdString(tmp / "opened"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The opener received the applications folder of the private home as a file URL.
    EXPECT_EQ(QUrl::fromEncoded(file.readAll()).toLocalFile().toStdString(),
              tmp / "home/.local/share/applications");
    // The folder was opened through the opener, not through the desktop bridge.
    EXPECT_TRUE(bridge->opened.empty());
}

TEST_F(DesktopIntegrationTest, FindsHandlersOfMailLinks) {
    const QString mailto = "x-scheme-handler/mailto";
    EXPECT_FALSE(MimeApps::hasHandler(mailto));
    struct Case {
        std::string file;
        std::string text;
        bool found;
    } cases[] = {
        {"home/.config/mimeapps.list",
         "[Default Applications]\nx-scheme-handler/mailto=mail.desktop;\n", true},
        {"system/etc/mimeapps.list", "[Added Associations]\nx-scheme-handler/mailto=mail.desktop\n",
         true},
        {"home/.config/mimeapps.list",
         "[Default Applications]\nx-scheme-handler/http=web.desktop;\n", false},
        {"system/share/applications/mimeinfo.cache",
         "[MIME Cache]\nx-scheme-handler/mailto=mail.desktop;\n", true},
        {"system/share/applications/mail.desktop",
         "[Desktop Entry]\nMimeType=x-scheme-handler/mailto;\n", true},
        {"home/.local/share/applications/mail.desktop",
         "[Desktop Entry]\nHidden=true\nMimeType=x-scheme-handler/mailto;\n", false},
    };
    // Each case gets a fresh tree and layout, so files written by earlier cases do not count. A
    // handler is found through the user's or the system's mimeapps.list, the system's
    // mimeinfo.cache, or a desktop entry declaring the type. A handler is not found through a list
    // naming only another scheme, or through a hidden user entry.
    for (const Case& c : cases) {
        test::TempDir fresh;
        PlatformLayout::setCurrent(PlatformLayout::underHome(fresh / "home"));
        qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(fresh / "system/share"));
        qputenv("XDG_CONFIG_DIRS", QByteArray::fromStdString(fresh / "system/etc"));
        test::writeFileAt(fresh / c.file, c.text);
        EXPECT_EQ(MimeApps::hasHandler(mailto), c.found) << c.file << ": " << c.text;
    }
}

TEST_F(DesktopIntegrationTest, FeedbackMailCarriesTheProgramsFacts) {
    FeedbackInfo info{QString("1.2.0"), QString("42"), "Debian GNU/Linux 12 (linux 6.1)",
                      QString("zh-CN")};
    const QString body = FeedbackMail::body(info);
    // The body is the prompt, two empty lines, a rule of 12 U+2500 characters, then the version
    // with build, the system and the locale.
    EXPECT_EQ(body,
              "请在下方描述你的反馈或问题(可中英文均可):\n\n\n" + QString(12, QChar(0x2500)) +
                  "\nSorvek 1.2.0 (build 42)\nDebian GNU/Linux 12 (linux 6.1)\nLocale: zh-CN");
    // Missing version, build and locale are each shown as "?".
    EXPECT_TRUE(FeedbackMail::body(FeedbackInfo{std::nullopt, std::nullopt, "os", std::nullopt})
                    .endsWith("Sorvek ? (build ?)\nos\nLocale: ?"));

    // Characters that carry meaning in a query string must survive encoding, so the decoded body
    // equals the plain one.
    info.system = "a+b & c=d?";
    const QUrl url = FeedbackMail::url(info, "help@example.com");
    ASSERT_TRUE(url.isValid());
    EXPECT_EQ(url.scheme(), "mailto");
    EXPECT_EQ(url.path(), "help@example.com");
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), "Sorvek 反馈");
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), FeedbackMail::body(info));
    EXPECT_EQ(FeedbackInfo::current().version, "1.2.0");

    EXPECT_EQ(supportEmailURL().toString(), "mailto:" + SupportContact::address());
}

TEST_F(DesktopIntegrationTest, MailLinkFallsBackToTheClipboard) {
    // When the bridge opens URLs, no alert is raised and nothing is copied.
    SupportContact::open(supportEmailURL());
    EXPECT_TRUE(bridge->alerts.empty());
    EXPECT_TRUE(bridge->clipboard.isEmpty());

    // When no URL can be opened, the address goes to the clipboard, and a single alert says no
    // default mail client was found, with one OK button.
    bridge->urlsOpen = false;
    SupportContact::open(FeedbackMail::url());
    EXPECT_EQ(bridge->clipboard, QStringList({SupportContact::address()}));
    ASSERT_EQ(bridge->alerts.size(), 1u);
    EXPECT_EQ(bridge->alerts[0].title, "没找到默认邮件客户端");
    EXPECT_TRUE(bridge->alerts[0].message.contains(SupportContact::address()));
    EXPECT_EQ(bridge->alerts[0].buttons, QStringList({"好"}));
}

} // namespace
} // namespace sorvek
