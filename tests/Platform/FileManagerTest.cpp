#include "Platform/FileManager.h"

#include "support/ModelTestKit.h"
#include "support/PrivateBus.h"
#include "support/TempDir.h"
#include "support/TrashFixture.h"
#include "support/UpdateTestKit.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QFile>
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

// A file manager on the bus that takes every call and never answers, as one that hangs.
class SilentFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public slots:
    void ShowItems(const QStringList&, const QString&, const QDBusMessage& call) {
        call.setDelayedReply(true);
    }
    void ShowFolders(const QStringList&, const QString&, const QDBusMessage& call) {
        call.setDelayedReply(true);
    }
};

class FileManagerChain : public ::testing::Test {
protected:
    test::TempDir tmp;
    test::TempHome home; // where the desktop lists its handlers
    test::PrivateBus privateBus;
    QThread serverThread;
    FakeFileManager* server = nullptr;
    SilentFileManager* silent = nullptr;

    void TearDown() override {
        FileManager::setBusForTesting(std::nullopt);
        FileManager::setOpenerForTesting(std::nullopt);
        QDBusConnection::disconnectFromBus("file-manager");
        QDBusConnection::disconnectFromBus("asker");
        serverThread.quit();
        serverThread.wait();
        delete server;
        delete silent;
    }

    enum class OnTheBus { nothing, aFileManager, aFileManagerThatNeverAnswers };

    // A private bus, with a file manager on it or not; false when no bus can be had here.
    bool startBus(OnTheBus on) {
        if (!privateBus.ok())
            return false;
        const QString address = privateBus.address();
        if (on != OnTheBus::nothing) {
            // Made before its thread starts: the start is what the thread sanitizer sees.
            QObject* object = on == OnTheBus::aFileManager
                                  ? static_cast<QObject*>(server = new FakeFileManager)
                                  : static_cast<QObject*>(silent = new SilentFileManager);
            object->moveToThread(&serverThread);
            serverThread.start();
            QDBusConnection bus = QDBusConnection::connectToBus(address, "file-manager");
            if (!bus.registerObject("/org/freedesktop/FileManager1", object,
                                    QDBusConnection::ExportAllSlots) ||
                !bus.registerService("org.freedesktop.FileManager1"))
                return false;
        }
        FileManager::setBusForTesting(QDBusConnection::connectToBus(address, "asker"));
        return true;
    }

    // An opener that writes what it got into "opened", takes `seconds`, writes "ended" and ends
    // with `status`.
    void useOpener(int status, int seconds = 0) {
        ::unlink((tmp / "ended").c_str());
        const std::string script = tmp.writeFile(
            "opener", "#!/bin/sh\nprintf '%s' \"$1\" > '" + (tmp / "opened") + "'\nsleep " +
                          std::to_string(seconds) + "\ntouch '" + (tmp / "ended") + "'\nexit " +
                          std::to_string(status) + "\n");
        ::chmod(script.c_str(), 0755);
        FileManager::setOpenerForTesting(QString::fromStdString(script));
    }

    // The desktop lists a handler for folders, or none.
    void listFolderHandler(bool listed) {
        const std::string list = home.home() + "/.config/mimeapps.list";
        if (listed)
            test::writeFileAt(list, "[Default Applications]\ninode/directory=files.desktop\n");
        else
            ::unlink(list.c_str());
    }

    bool ended() const { return QFile::exists(QString::fromStdString(tmp / "ended")); }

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
        bool handlerListed;
        bool failed;
    } cases[] = {
        {"the opener shows it", 0, true, false},
        {"the opener finds no handler", 3, true, true},
        {"no opener", std::nullopt, true, true},
        // Not started: asked for a location nothing handles, it searches for seconds.
        {"the desktop lists no handler for folders", 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink((tmp / "opened").c_str());
        listFolderHandler(c.handlerListed);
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
        if (c.status && c.handlerListed) {
            EXPECT_TRUE(opened() == "file:///srv/data" || opened() == "file:///home/ann")
                << opened();
        } else if (c.status) {
            EXPECT_EQ(opened(), "") << "the opener ran without a handler to run";
        }
    }
}

TEST_F(FileManagerChain, AFileManagerOnTheBusShowsItAndNothingElseRuns) {
    if (!startBus(OnTheBus::aFileManager))
        GTEST_SKIP() << "no dbus-daemon for a private bus";
    listFolderHandler(true);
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
    if (!startBus(OnTheBus::nothing))
        GTEST_SKIP() << "no dbus-daemon for a private bus";
    listFolderHandler(true);
    useOpener(0);
    int failures = 0;
    FileManager::reveal("/home/ann/a b.txt", [&] { ++failures; });
    ASSERT_TRUE(test::waitUntil([&] { return !opened().empty(); }, 10000));
    EXPECT_EQ(opened(), "file:///home/ann");
    QTest::qWait(200);
    EXPECT_EQ(failures, 0);
}

// Every wait on another program is bounded: a file manager on the bus that never answers gives
// way to the opener after the bound (it was 5 s, and the opener's seconds came on top), and an
// opener still running at the bound is taken as showing the folder: its failure, later, is not
// told over whatever the user does by then.
TEST_F(FileManagerChain, AFileManagerOrOpenerThatDoesNotAnswerIsWaitedForOnlyUpToTheBound) {
    // A second for the bound, the rest for a busy machine; the file manager's old wait was 5 s.
    constexpr int kTold = FileManager::kAnswerBoundMs + 2500;
    listFolderHandler(true);
    {
        SCOPED_TRACE("a file manager that never answers");
        if (!startBus(OnTheBus::aFileManagerThatNeverAnswers))
            GTEST_SKIP() << "no dbus-daemon for a private bus";
        useOpener(0);
        QElapsedTimer clock;
        clock.start();
        int failures = 0;
        FileManager::reveal("/home/ann/a b.txt", [&] { ++failures; });
        ASSERT_TRUE(test::waitUntil([&] { return !opened().empty(); }, 10000));
        EXPECT_LT(clock.elapsed(), kTold) << "the opener waited for the file manager's silence";
        EXPECT_EQ(opened(), "file:///home/ann");
        ASSERT_TRUE(test::waitUntil([&] { return ended(); }, 10000));
    }
    {
        SCOPED_TRACE("an opener that fails after the bound");
        FileManager::setBusForTesting(QDBusConnection(QStringLiteral("not-connected")));
        ::unlink((tmp / "opened").c_str());
        useOpener(3, 3);
        int failures = 0;
        FileManager::showFolder("/srv/data", [&] { ++failures; });
        ASSERT_TRUE(test::waitUntil([&] { return ended(); }, 20000));
        // Its end reaches the main thread, which would tell it now.
        QTest::qWait(500);
        EXPECT_EQ(failures, 0) << "a failure told after the bound";
    }
}

} // namespace
} // namespace sorvek

#include "FileManagerTest.moc"
