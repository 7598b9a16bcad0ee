#include "Platform/FileManager.h"

#include "support/ModelTestKit.h"
#include "support/PrivateBus.h"
#include "support/TempDir.h"

#include <QDBusConnection>
#include <QMutex>
#include <QThread>

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace sorvek {
namespace {

TEST(FileManager, UriKeepsTheNameBytesAndParentFolderFallsBackToRoot) {
    EXPECT_EQ(FileManager::fileUri("/home/a b/c#d"), QByteArray("file:///home/a%20b/c%23d"));
    // A name that is not UTF-8 keeps its bytes.
    EXPECT_EQ(FileManager::fileUri(std::string("/tmp/\xff")), QByteArray("file:///tmp/%FF"));
    EXPECT_EQ(FileManager::parentFolder("/home/ann/file.txt"), "/home/ann");
    EXPECT_EQ(FileManager::parentFolder("/home/ann/dir/"), "/home/ann");
    EXPECT_EQ(FileManager::parentFolder("/top"), "/");
    EXPECT_EQ(FileManager::parentFolder("/"), "/");
}

// A file manager on the bus that records what it is asked to show.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList asked() {
        QMutexLocker lock(&mutex_);
        return asked_;
    }

public slots:
    void ShowItems(const QStringList& uris, const QString&) { record("ShowItems", uris); }
    void ShowFolders(const QStringList& uris, const QString&) { record("ShowFolders", uris); }

private:
    void record(const char* method, const QStringList& uris) {
        QMutexLocker lock(&mutex_);
        asked_ << QString::fromLatin1(method) + u' ' + uris.join(u',');
    }
    QMutex mutex_;
    QStringList asked_;
};

class FileManagerChain : public ::testing::Test {
protected:
    test::TempDir tmp;
    test::PrivateBus privateBus;
    QThread serverThread;
    FakeFileManager* server = nullptr;

    void TearDown() override {
        FileManager::setBusForTesting(std::nullopt);
        FileManager::setOpenerForTesting(std::nullopt);
        QDBusConnection::disconnectFromBus("file-manager");
        QDBusConnection::disconnectFromBus("asker");
        serverThread.quit();
        serverThread.wait();
        delete server;
    }

    // A private bus, with a file manager on it or not; false when no bus can be had here.
    bool startBus(bool withFileManager) {
        if (!privateBus.ok())
            return false;
        const QString address = privateBus.address();
        if (withFileManager) {
            // Made before its thread starts: the start is what the thread sanitizer sees.
            server = new FakeFileManager;
            server->moveToThread(&serverThread);
            serverThread.start();
            QDBusConnection bus = QDBusConnection::connectToBus(address, "file-manager");
            if (!bus.registerObject("/org/freedesktop/FileManager1", server,
                                    QDBusConnection::ExportAllSlots) ||
                !bus.registerService("org.freedesktop.FileManager1"))
                return false;
        }
        FileManager::setBusForTesting(QDBusConnection::connectToBus(address, "asker"));
        return true;
    }

    // An opener that writes what it got into "opened" and ends with `status`.
    void useOpener(int status) {
        const std::string script =
            tmp.writeFile("opener", "#!/bin/sh\nprintf '%s' \"$1\" > '" + (tmp / "opened") +
                                        "'\nexit " + std::to_string(status) + "\n");
        ::chmod(script.c_str(), 0755);
        FileManager::setOpenerForTesting(QString::fromStdString(script));
    }

    std::string opened() const {
        std::ifstream in(tmp / "opened");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(FileManagerChain, WithoutAFileManagerTheFolderGoesToTheOpenerAndItsFailureIsTold) {
    FileManager::setBusForTesting(QDBusConnection(QStringLiteral("not-connected")));
    struct Case {
        const char* what;
        std::optional<int> status; // nothing: no opener program at all
        bool failed;
    } cases[] = {
        {"the opener shows it", 0, false},
        {"the opener finds no handler", 3, true},
        {"no opener", std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink((tmp / "opened").c_str());
        if (c.status)
            useOpener(*c.status);
        else
            FileManager::setOpenerForTesting(QString::fromStdString(tmp / "no-such-program"));
        int failures = 0;
        FileManager::reveal("/home/ann/a b.txt", [&] { ++failures; });
        FileManager::showFolder("/srv/data", [&] { ++failures; });
        if (c.failed) {
            ASSERT_TRUE(test::waitUntil([&] { return failures == 2; }, 10000));
        } else {
            ASSERT_TRUE(test::waitUntil([&] { return !opened().empty(); }, 10000));
            QTest::qWait(300); // both programs have ended
            EXPECT_EQ(failures, 0);
        }
        if (c.status) {
            EXPECT_TRUE(opened() == "file:///srv/data" || opened() == "file:///home/ann")
                << opened();
        }
    }
}

TEST_F(FileManagerChain, AFileManagerOnTheBusShowsItAndNothingElseRuns) {
    if (!startBus(true))
        GTEST_SKIP() << "no dbus-daemon for a private bus";
    useOpener(0);
    int failures = 0;
    FileManager::reveal("/home/ann/a b.txt", [&] { ++failures; });
    FileManager::showFolder("/srv/data", [&] { ++failures; });
    ASSERT_TRUE(test::waitUntil([&] { return server->asked().size() == 2; }, 10000));
    EXPECT_EQ(server->asked(), (QStringList{"ShowItems file:///home/ann/a%20b.txt",
                                            "ShowFolders file:///srv/data"}));
    QTest::qWait(200);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(opened(), "");
}

TEST_F(FileManagerChain, ABusWithoutAFileManagerFallsBackToTheOpener) {
    if (!startBus(false))
        GTEST_SKIP() << "no dbus-daemon for a private bus";
    useOpener(0);
    int failures = 0;
    FileManager::reveal("/home/ann/a b.txt", [&] { ++failures; });
    ASSERT_TRUE(test::waitUntil([&] { return !opened().empty(); }, 10000));
    EXPECT_EQ(opened(), "file:///home/ann");
    QTest::qWait(200);
    EXPECT_EQ(failures, 0);
}

} // namespace
} // namespace sorvek

#include "FileManagerTest.moc"
