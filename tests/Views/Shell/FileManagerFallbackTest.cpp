#include "Models/FinderService.h"
#include "Platform/DesktopBridge.h"
#include "Platform/DesktopEntry.h"
#include "Platform/FileManager.h"
#include "Views/Shell/WindowedInteraction.h"
#include "support/ModelTestKit.h"
#include "support/SourceLanguage.h"

#include <QDBusConnection>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace sorvek::test {
namespace {

// A desktop where nothing opens: it records the alerts and the clipboard. Its launcher answers
// that it started, as a launcher does whether or not anything took the location.
class RecordingBridge : public DesktopBridge {
public:
    std::vector<AlertRequest> alerts;
    QString clipboard;
    int runAlert(const AlertRequest& alert) override {
        alerts.push_back(alert);
        return 0;
    }
    bool openUrl(const QUrl&) override { return true; }
    void copyToClipboard(const QString& text) override { clipboard = text; }
    void quitApplication() override {}
};

class FileManagerFallbackTest : public ModelTest {
protected:
    std::shared_ptr<RecordingBridge> bridge = std::make_shared<RecordingBridge>();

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
        EXPECT_EQ(bridge->clipboard, path);
        QTest::qWait(50);
        EXPECT_EQ(bridge->alerts.size(), 1u); // told once
    }
}

} // namespace
} // namespace sorvek::test
