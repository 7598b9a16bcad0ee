#include "Platform/FileManager.h"

#include "support/ChildRole.h"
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
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <vector>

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
        useOpenerEnding("exit " + std::to_string(status), seconds);
    }

    // The same, ending by the shell command `end`.
    void useOpenerEnding(const std::string& end, int seconds) {
        ::unlink((tmp / "ended").c_str());
        const std::string script =
            tmp.writeFile("opener", "#!/bin/sh\nprintf '%s' \"$1\" > '" + (tmp / "opened") +
                                        "'\nsleep " + std::to_string(seconds) + "\ntouch '" +
                                        (tmp / "ended") + "'\n" + end + "\n");
        ::chmod(script.c_str(), 0755);
        FileManager::setOpenerForTesting(QString::fromStdString(script));
    }

    // The failures told, in their order.
    std::vector<FileManager::When> told;
    FileManager::Failed recordFailure() {
        return [this](FileManager::When when) { told.push_back(when); };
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
        told.clear();
        FileManager::reveal("/home/ann/a b.txt", recordFailure());
        FileManager::showFolder("/srv/data", recordFailure());
        if (c.failed) {
            ASSERT_TRUE(test::waitUntil([&] { return told.size() == 2; }, 10000));
            EXPECT_EQ(told, std::vector(2, FileManager::When::withinBound));
        } else {
            ASSERT_TRUE(test::waitUntil([&] { return !opened().empty(); }, 10000));
            QTest::qWait(300); // both programs have ended
            EXPECT_EQ(told.size(), 0u);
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
    FileManager::reveal("/home/ann/a b.txt", recordFailure());
    FileManager::showFolder("/srv/data", recordFailure());
    ASSERT_TRUE(test::waitUntil([&] { return server->asked().size() == 2; }, 10000));
    EXPECT_EQ(server->asked(), (QStringList{"ShowItems file:///home/ann/a%20b.txt",
                                            "ShowFolders file:///srv/data"}));
    QTest::qWait(200);
    EXPECT_EQ(told.size(), 0u);
    EXPECT_EQ(opened(), "");
}

TEST_F(FileManagerChain, ABusWithoutAFileManagerFallsBackToTheOpener) {
    if (!startBus(OnTheBus::nothing))
        GTEST_SKIP() << "no dbus-daemon for a private bus";
    listFolderHandler(true);
    useOpener(0);
    FileManager::reveal("/home/ann/a b.txt", recordFailure());
    ASSERT_TRUE(test::waitUntil([&] { return !opened().empty(); }, 10000));
    EXPECT_EQ(opened(), "file:///home/ann");
    QTest::qWait(200);
    EXPECT_EQ(told.size(), 0u);
}

// Every wait on another program is bounded: a file manager on the bus that never answers gives
// way to the opener after the bound (it was 5 s, and the opener's seconds came on top).
TEST_F(FileManagerChain, AFileManagerThatDoesNotAnswerIsWaitedForOnlyUpToTheBound) {
    // The bound is 1 s; the rest is for a busy machine. A bound of 2.5 s would exceed it, also
    // as Qt's timers may end it, up to 5 % early.
    constexpr qint64 kOpenerRunsWithinMs = 2200;
    if (!startBus(OnTheBus::aFileManagerThatNeverAnswers))
        GTEST_SKIP() << "no dbus-daemon here for a private bus with a file manager on it";
    listFolderHandler(true);
    useOpener(0);
    QElapsedTimer clock;
    clock.start();
    FileManager::reveal("/home/ann/a b.txt", recordFailure());
    ASSERT_TRUE(test::waitUntil([&] { return !opened().empty(); }, 10000));
    EXPECT_LT(clock.elapsed(), kOpenerRunsWithinMs)
        << "the opener waited for the file manager's silence";
    EXPECT_EQ(opened(), "file:///home/ann");
    ASSERT_TRUE(test::waitUntil([&] { return ended(); }, 10000));
    QTest::qWait(300); // its end has reached the main thread
    EXPECT_EQ(told.size(), 0u);
}

// An opener still running at the bound is taken as showing the folder, and nothing is told
// then. Its end after the bound is told only where it failed, and as late: the caller tells it
// without taking the keys. An end by a signal is the user's or the session's, not a failure.
TEST_F(FileManagerChain, AnOpenerStillRunningAtTheBoundIsShowingItAndItsLaterFailureIsToldAsLate) {
    FileManager::setBusForTesting(QDBusConnection(QStringLiteral("not-connected")));
    listFolderHandler(true);
    // It ends 2 s after it starts: after the bound of 1 s with a second to spare, and before a
    // bound of 2.5 s would have passed.
    constexpr int kEndsAfterSeconds = 2;
    struct Case {
        const char* what;
        std::string end;
        std::vector<FileManager::When> told;
    } cases[] = {
        {"it fails", "exit 3", {FileManager::When::afterBound}},
        {"it ends well", "exit 0", {}},
        {"it is ended by a signal", "kill -TERM $$", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink((tmp / "opened").c_str());
        useOpenerEnding(c.end, kEndsAfterSeconds);
        told.clear();
        FileManager::showFolder("/srv/data", recordFailure());
        ASSERT_TRUE(test::waitUntil([&] { return !opened().empty(); }, 10000));
        EXPECT_EQ(opened(), "file:///srv/data");
        ASSERT_TRUE(test::waitUntil([&] { return ended(); }, 20000));
        // Its end reaches the main thread, which tells it now.
        if (c.told.empty())
            QTest::qWait(500);
        else
            ASSERT_TRUE(test::waitUntil([&] { return !told.empty(); }, 10000))
                << "its failure was not told";
        QTest::qWait(100); // and once only
        EXPECT_EQ(told, c.told);
    }
}

// A file manager the bus starts when it is called (its activation): it takes its name, writes
// each call it gets into the file its arguments name and answers it after the milliseconds they
// name, as one that answers once its window is up. It ends with its bus.
class FileManagerStartedByTheBus : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    FileManagerStartedByTheBus(QDBusConnection bus, QString record, int answerAfterMs)
        : bus_(std::move(bus)), record_(std::move(record)), answerAfterMs_(answerAfterMs) {}

public slots:
    void ShowItems(const QStringList& uris, const QString&, const QDBusMessage& call) {
        take("ShowItems", uris, call);
    }
    void ShowFolders(const QStringList& uris, const QString&, const QDBusMessage& call) {
        take("ShowFolders", uris, call);
    }

private:
    void take(const char* method, const QStringList& uris, const QDBusMessage& call) {
        QFile out(record_);
        if (out.open(QIODevice::Append))
            out.write(QByteArray(method) + ' ' + uris.join(u',').toUtf8() + '\n');
        out.close();
        call.setDelayedReply(true);
        QTimer::singleShot(answerAfterMs_, this, [this, reply = call.createReply()] {
            bus_.send(reply);
            QFile answered(record_ + QStringLiteral(".answered"));
            answered.open(QIODevice::WriteOnly);
        });
    }

    QDBusConnection bus_;
    QString record_;
    int answerAfterMs_;
};

constexpr char kStartedByTheBus[] = "file-manager-started-by-the-bus";

// Its arguments: the role, the file of calls, the milliseconds before each answer; a negative
// figure: the milliseconds before it ends without taking its name.
int fileManagerStartedByTheBus() {
    const QStringList arguments = QCoreApplication::arguments();
    const QString address = qEnvironmentVariable("DBUS_STARTER_ADDRESS");
    if (arguments.size() < 4 || address.isEmpty())
        return 2;
    if (const int endAfterMs = -arguments[3].toInt(); endAfterMs > 0) {
        QThread::msleep(endAfterMs);
        return 1;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(address, "started-by-the-bus");
    FileManagerStartedByTheBus manager(bus, arguments[2], arguments[3].toInt());
    if (!bus.registerObject("/org/freedesktop/FileManager1", &manager,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService("org.freedesktop.FileManager1"))
        return 1;
    QTimer busGone;
    QObject::connect(&busGone, &QTimer::timeout, [&bus] {
        if (!bus.isConnected())
            QCoreApplication::quit();
    });
    busGone.start(100);
    QTimer::singleShot(60'000, QCoreApplication::instance(), &QCoreApplication::quit);
    return QCoreApplication::exec();
}

const bool startedByTheBusRole =
    test::registerChildRole(kStartedByTheBus, &fileManagerStartedByTheBus);

// A file manager that the call itself starts has that call, however long it takes to start (a
// busy machine): it is called once, and nothing else is asked to show it, not the file manager
// again, not the opener. One that ends without taking its name after the bound is told as late.
TEST_F(FileManagerChain, AFileManagerTheCallStartsIsCalledOnceAndNothingElseShowsIt) {
    listFolderHandler(true);
    useOpener(0);
    struct Case {
        const char* what;
        int answerAfterMs; // negative: ends after that long without its name
        std::vector<FileManager::When> told;
    } cases[] = {
        {"it answers at once", 0, {}},
        {"it answers after the bound", 2000, {}},
        {"it ends without its name after the bound", -2000, {FileManager::When::afterBound}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = std::to_string(++n);
        const std::string record = tmp / ("asked" + name);
        const std::string services = tmp.makeDir("services" + name);
        tmp.writeFile("services" + name + "/org.freedesktop.FileManager1.service",
                      "[D-BUS Service]\nName=org.freedesktop.FileManager1\nExec='" +
                          QCoreApplication::applicationFilePath().toStdString() + "' '" +
                          test::childRoleArgument(kStartedByTheBus) + "' '" + record + "' " +
                          std::to_string(c.answerAfterMs) + "\n");
        test::PrivateBus bus(QString::fromStdString(services));
        if (!bus.ok())
            GTEST_SKIP() << "no dbus-daemon here for a private bus";
        FileManager::setBusForTesting(bus.connect(QString::fromStdString("asker" + name)));
        ::unlink((tmp / "opened").c_str());
        told.clear();
        FileManager::reveal("/home/ann/a b.txt", recordFailure());
        if (c.answerAfterMs >= 0) {
            ASSERT_TRUE(test::waitUntil(
                [&] { return QFile::exists(QString::fromStdString(record + ".answered")); }, 30000))
                << "the bus did not start the file manager, or it got no call";
            QFile asked(QString::fromStdString(record));
            ASSERT_TRUE(asked.open(QIODevice::ReadOnly));
            EXPECT_EQ(asked.readAll(), QByteArray("ShowItems file:///home/ann/a%20b.txt\n"));
        } else {
            ASSERT_TRUE(test::waitUntil([&] { return !told.empty(); }, 30000))
                << "the file manager's end was not told";
        }
        // An opener asked after the bound would have run by now; give its start a moment.
        QTest::qWait(300);
        EXPECT_EQ(opened(), "") << "the opener was asked too";
        EXPECT_EQ(told, c.told);
        FileManager::setBusForTesting(std::nullopt);
    }
}

} // namespace
} // namespace sorvek

#include "FileManagerTest.moc"
