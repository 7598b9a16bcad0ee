#include "Models/FinderService.h"
#include "Platform/DesktopBridge.h"
#include "Platform/DesktopEntry.h"
#include "Platform/FileManager.h"
#include "Views/Shell/WindowedInteraction.h"
#include "support/ModelTestKit.h"
#include "support/SourceLanguage.h"
#include "support/UpdateTestKit.h"

#include <QDBusConnection>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace sorvek::test {
namespace {

class FileManagerFallbackTest : public ModelTest {
protected:
    // A desktop where nothing opens; its launcher answers that it started, as a launcher does
    // whether or not anything took the location.
    std::shared_ptr<test::RecordingDesktopBridge> bridge =
        std::make_shared<test::RecordingDesktopBridge>();

    void SetUp() override {
        ModelTest::SetUp();
        DesktopBridge::setCurrent(bridge);
        // No file manager on any bus, and no handler for folders.
        FileManager::setBusForTesting(QDBusConnection(QStringLiteral("not-connected")));
        FileManager::setOpenerForTesting(QStringLiteral("false"));
    }
    void TearDown() override {
        FileManager::setBusForTesting(std::nullopt);
        FileManager::setOpenerForTesting(std::nullopt);
        DesktopBridge::setCurrent(nullptr);
        ModelTest::TearDown();
    }
};

// Every "show it in the file manager" action either shows it or tells the user where it is.
TEST_F(FileManagerFallbackTest, ActionsThatShowAPlaceTellItsPathWhenNothingCanShowIt) {
    SourceLanguage source;
    auto windowed = std::make_shared<WindowedInteraction>();
    auto windowedModel = makeModel(false, windowed);
    const std::string trashFiles = tmp.makeDir(".local/share/Trash/files");

    struct Case {
        const char* what;
        std::function<void()> act;
        std::string path;
    } cases[] = {
        {"reveal an item", [&] { windowed->revealInFileManager(tmp / "a.txt"); }, tmp / "a.txt"},
        {"open a folder (the data folder)", [&] { windowed->openFolder(tmp / "data"); },
         tmp / "data"},
        {"show the Trash", [&] { windowedModel->openTrash(); }, trashFiles},
        {"show the Trash where the desktop lists a handler for it",
         [&] {
             tmp.writeFile(".config/mimeapps.list",
                           "[Default Applications]\nx-scheme-handler/trash=files.desktop\n");
             windowedModel->openTrash();
         },
         trashFiles},
        {"open the folder of desktop entries", [] { FinderService::openSystemSettings(); },
         QFile::encodeName(DesktopEntry::userApplicationsFolder()).toStdString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bridge->alerts.clear();
        c.act();
        ASSERT_TRUE(waitUntil([&] { return !bridge->alerts.empty(); }, 10000));
        const QString path = QString::fromStdString(c.path);
        EXPECT_EQ(bridge->alerts.front().title, QStringLiteral("没能打开文件管理器"));
        EXPECT_TRUE(bridge->alerts.front().message.contains(path))
            << bridge->alerts.front().message.toStdString();
        EXPECT_EQ(bridge->clipboard.value(bridge->clipboard.size() - 1), path);
        QTest::qWait(50);
        EXPECT_EQ(bridge->alerts.size(), 1u); // told once
        EXPECT_TRUE(bridge->notifications.empty());
    }
}

// A handler the desktop lists that is still running at the bound is taken as showing the place;
// when it fails after all, the user has gone on: a notification tells it, with the path on the
// clipboard, and no alert comes up to take the keys. The Trash's handler failing so leaves its
// folder unshown rather than brought up over whatever the user does by then.
TEST_F(FileManagerFallbackTest, AFailureAfterTheBoundIsToldByANotificationNotAnAlert) {
    SourceLanguage source;
    auto windowed = std::make_shared<WindowedInteraction>();
    auto windowedModel = makeModel(false, windowed);
    const std::string trashFiles = tmp.makeDir(".local/share/Trash/files");
    tmp.writeFile(".config/mimeapps.list", "[Default Applications]\n"
                                           "inode/directory=files.desktop\n"
                                           "x-scheme-handler/trash=files.desktop\n");
    // Fails 2 s after it starts, twice the bound; it counts its runs.
    const std::string opener = tmp.writeFile("opener", "#!/bin/sh\necho \"$1\" >> '" +
                                                           (tmp / "runs") + "'\nsleep 2\nexit 1\n");
    ::chmod(opener.c_str(), 0755);
    FileManager::setOpenerForTesting(QString::fromStdString(opener));

    struct Case {
        const char* what;
        std::function<void()> act;
        std::string path;
        std::string ranOn; // what the opener was given
    } cases[] = {
        {"reveal an item", [&] { windowed->revealInFileManager(tmp / "a.txt"); }, tmp / "a.txt",
         FileManager::fileUri(tmp.path()).toStdString()},
        {"show the Trash", [&] { windowedModel->openTrash(); }, trashFiles, "trash:///"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bridge->notifications.clear();
        bridge->clipboard.clear();
        ::unlink((tmp / "runs").c_str());
        c.act();
        ASSERT_TRUE(waitUntil([&] { return !bridge->notifications.empty(); }, 20000))
            << "the late failure was not told";
        const QString path = QString::fromStdString(c.path);
        EXPECT_EQ(bridge->notifications.front().first, QStringLiteral("没能打开文件管理器"));
        EXPECT_EQ(bridge->notifications.front().second, path);
        EXPECT_TRUE(bridge->clipboard.empty()) << "the clipboard was taken 2 s after the click";
        EXPECT_TRUE(bridge->alerts.empty()) << bridge->alerts.front().title.toStdString();
        QTest::qWait(200);
        EXPECT_EQ(bridge->notifications.size(), 1u); // told once
        QFile runs(QString::fromStdString(tmp / "runs"));
        ASSERT_TRUE(runs.open(QIODevice::ReadOnly));
        EXPECT_EQ(runs.readAll().toStdString(), c.ranOn + "\n")
            << "one run, and nothing else came up after its failure";
    }
}

} // namespace
} // namespace sorvek::test
