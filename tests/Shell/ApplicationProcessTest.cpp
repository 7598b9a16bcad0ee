// The real application as a process on a virtual X display, with private XDG folders: one
// instance takes a folder handed over by a later start (a later start with a path that names
// nothing, or against an instance that does not answer, says so itself), its stores are on disk
// when it is terminated, a quit ends it at once also during a scan and saves once, and closing
// its window ends it when there is no tray icon to keep it.
#include "Models/PersistentStores.h"
#include "support/ClockSettings.h"
#include "support/MountChanges.h"
#include "support/StoppedLockHolder.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sorvek::test {
namespace {

// The Xlib types the test needs (the calls are loaded at run time).
using XWindow = unsigned long;
using XAtom = unsigned long;
struct XClientMessage {
    int type;
    unsigned long serial;
    int sendEvent;
    XDisplay* display;
    XWindow window;
    XAtom messageType;
    int format;
    long l[5];
};
union XEventBuffer {
    XClientMessage xclient;
    long pad[24];
};
constexpr int kClientMessage = 33;

// A connection to a display and its top-level windows at the moment it was made.
class TopLevelWindows {
public:
    explicit TopLevelWindows(const QString& display) {
        auto open = x.fn<XDisplay* (*)(const char*)>("XOpenDisplay");
        auto rootOf = x.fn<XWindow (*)(XDisplay*)>("XDefaultRootWindow");
        auto query = x.fn<int (*)(XDisplay*, XWindow, XWindow*, XWindow*, XWindow**, unsigned*)>(
            "XQueryTree");
        if (!open || !rootOf || !query || !closeDisplay || !xfree)
            return;
        // A window the program destroys between two calls is no error of the test's (Xlib's own
        // handler would end the test process).
        if (auto onError = x.fn<void* (*)(int (*)(XDisplay*, void*))>("XSetErrorHandler"))
            onError([](XDisplay*, void*) { return 0; });
        d = open(display.toLocal8Bit().constData());
        if (!d)
            return;
        root = rootOf(d);
        XWindow rootReturn = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (query(d, root, &rootReturn, &parent, &children, &count) && children) {
            windows.assign(children, children + count);
            xfree(children);
        }
    }
    ~TopLevelWindows() {
        if (d)
            closeDisplay(d);
    }
    TopLevelWindows(const TopLevelWindows&) = delete;
    TopLevelWindows& operator=(const TopLevelWindows&) = delete;

    Xlib x;
    int (*closeDisplay)(XDisplay*) = x.fn<int (*)(XDisplay*)>("XCloseDisplay");
    int (*xfree)(void*) = x.fn<int (*)(void*)>("XFree");
    XDisplay* d = nullptr;
    XWindow root = 0;
    std::vector<XWindow> windows;
};

// The top-level windows named "Sorvek…".
std::vector<XWindow> sorvekWindows(TopLevelWindows& top) {
    auto fetchName = top.x.fn<int (*)(XDisplay*, XWindow, char**)>("XFetchName");
    std::vector<XWindow> ours;
    if (!top.d || !fetchName)
        return ours;
    for (XWindow window : top.windows) {
        char* name = nullptr;
        if (!fetchName(top.d, window, &name) || !name)
            continue;
        if (QByteArray(name).startsWith("Sorvek"))
            ours.push_back(window);
        top.xfree(name);
    }
    return ours;
}

bool showsASorvekWindow(const QString& display) {
    TopLevelWindows top(display);
    return !sorvekWindows(top).empty();
}

// Asks every top-level window named "Sorvek…" to close, as a window manager's close button
// does (WM_DELETE_WINDOW). Answers how many were asked.
int closeSorvekWindows(const QString& display) {
    TopLevelWindows top(display);
    auto intern = top.x.fn<XAtom (*)(XDisplay*, const char*, int)>("XInternAtom");
    auto send = top.x.fn<int (*)(XDisplay*, XWindow, int, long, XEventBuffer*)>("XSendEvent");
    auto flush = top.x.fn<int (*)(XDisplay*)>("XFlush");
    if (!top.d || !intern || !send || !flush)
        return -1;
    XDisplay* d = top.d;
    int asked = 0;
    const XAtom protocols = intern(d, "WM_PROTOCOLS", 0);
    const XAtom del = intern(d, "WM_DELETE_WINDOW", 0);
    for (XWindow window : sorvekWindows(top)) {
        XEventBuffer e{};
        e.xclient.type = kClientMessage;
        e.xclient.window = window;
        e.xclient.messageType = protocols;
        e.xclient.format = 32;
        e.xclient.l[0] = long(del);
        e.xclient.l[1] = 0; // CurrentTime
        send(d, window, 0, 0, &e);
        ++asked;
    }
    flush(d);
    return asked;
}

// Whether a top-level window covers the whole screen of `display` (the screen-wipe covers).
bool coversTheScreen(const QString& display) {
    TopLevelWindows top(display);
    auto geometry = top.x.fn<int (*)(XDisplay*, XWindow, XWindow*, int*, int*, unsigned*, unsigned*,
                                     unsigned*, unsigned*)>("XGetGeometry");
    if (!top.d || !geometry)
        return false;
    auto size = [&](XWindow w) {
        XWindow root = 0;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        geometry(top.d, w, &root, &x, &y, &width, &height, &border, &depth);
        return std::pair(width, height);
    };
    const auto screen = size(top.root);
    return std::any_of(top.windows.begin(), top.windows.end(),
                       [&](XWindow w) { return size(w) == screen; });
}

// An X11 tray as a panel runs it, reduced to what a program sees: a window owning the tray
// selection of screen 0, announced to everyone with a MANAGER message; it counts the requests
// to dock an icon. It goes, as a panel that ends, when the object does.
class FakeTray {
public:
    explicit FakeTray(const QString& display) {
        auto open = x.fn<XDisplay* (*)(const char*)>("XOpenDisplay");
        auto rootOf = x.fn<XWindow (*)(XDisplay*)>("XDefaultRootWindow");
        auto create = x.fn<XWindow (*)(XDisplay*, XWindow, int, int, unsigned, unsigned, unsigned,
                                       unsigned long, unsigned long)>("XCreateSimpleWindow");
        auto own = x.fn<int (*)(XDisplay*, XAtom, XWindow, unsigned long)>("XSetSelectionOwner");
        if (!open || !rootOf || !create || !own || !intern || !send || !flush || !closeDisplay ||
            !pending || !next)
            return;
        d = open(display.toLocal8Bit().constData());
        if (!d)
            return;
        const XWindow root = rootOf(d);
        const XAtom selection = intern(d, "_NET_SYSTEM_TRAY_S0", 0);
        opcode = intern(d, "_NET_SYSTEM_TRAY_OPCODE", 0);
        window = create(d, root, 0, 0, 1, 1, 0, 0, 0);
        own(d, selection, window, 0);
        XEventBuffer e{};
        e.xclient.type = kClientMessage;
        e.xclient.window = root;
        e.xclient.messageType = intern(d, "MANAGER", 0);
        e.xclient.format = 32;
        e.xclient.l[1] = long(selection);
        e.xclient.l[2] = long(window);
        send(d, root, 0, 1L << 17 /* StructureNotifyMask */, &e);
        flush(d);
    }
    ~FakeTray() {
        if (d)
            closeDisplay(d);
    }
    FakeTray(const FakeTray&) = delete;
    FakeTray& operator=(const FakeTray&) = delete;

    bool ok() const { return d != nullptr; }
    // Requests to dock an icon received so far.
    int dockRequests() {
        while (d && pending(d) > 0) {
            XEventBuffer e{};
            next(d, &e);
            if (e.xclient.type == kClientMessage && e.xclient.messageType == opcode &&
                e.xclient.l[1] == 0 /* SYSTEM_TRAY_REQUEST_DOCK */)
                ++docks;
        }
        return docks;
    }

private:
    Xlib x;
    XAtom (*intern)(XDisplay*, const char*,
                    int) = x.fn<XAtom (*)(XDisplay*, const char*, int)>("XInternAtom");
    int (*send)(XDisplay*, XWindow, int, long, XEventBuffer*) =
        x.fn<int (*)(XDisplay*, XWindow, int, long, XEventBuffer*)>("XSendEvent");
    int (*flush)(XDisplay*) = x.fn<int (*)(XDisplay*)>("XFlush");
    int (*closeDisplay)(XDisplay*) = x.fn<int (*)(XDisplay*)>("XCloseDisplay");
    int (*pending)(XDisplay*) = x.fn<int (*)(XDisplay*)>("XPending");
    int (*next)(XDisplay*, XEventBuffer*) = x.fn<int (*)(XDisplay*, XEventBuffer*)>("XNextEvent");
    XDisplay* d = nullptr;
    XWindow window = 0;
    XAtom opcode = 0;
    int docks = 0;
};

// The top-level windows named "Sorvek…" that are mapped (a window closed into the tray is not;
// nor are the toolkit's hidden helper windows).
size_t mappedSorvekWindows(const QString& display) {
    // XWindowAttributes up to map_state, as laid out on LP64.
    struct Attributes {
        int x, y, width, height, border, depth;
        void* visual;
        XWindow root;
        int klass, bitGravity, winGravity, backingStore;
        unsigned long backingPlanes, backingPixel;
        int saveUnder;
        unsigned long colormap;
        int mapInstalled, mapState;
        long pad[8];
    };
    static_assert(offsetof(Attributes, mapState) == 92);
    TopLevelWindows top(display);
    auto attributes = top.x.fn<int (*)(XDisplay*, XWindow, Attributes*)>("XGetWindowAttributes");
    if (!top.d || !attributes)
        return 0;
    size_t mapped = 0;
    for (XWindow window : sorvekWindows(top)) {
        Attributes a{};
        if (attributes(top.d, window, &a) && a.mapState == 2 /* IsViewable */)
            ++mapped;
    }
    return mapped;
}

bool showsAMappedSorvekWindow(const QString& display) {
    return mappedSorvekWindows(display) > 0;
}

// The value of a "Name:" line of a /proc status file; empty where there is none.
QByteArray statusLine(const QString& file, const QByteArray& name) {
    QFile status(file);
    if (!status.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed();
    return {};
}

// Voluntary context switches of a process's main thread: each time it slept and was woken.
long mainThreadWakeUps(qint64 pid) {
    const QByteArray value =
        statusLine(QStringLiteral("/proc/%1/task/%1/status").arg(pid), "voluntary_ctxt_switches");
    return value.isEmpty() ? -1 : value.toLong();
}

// Major page faults of a process's main thread: each waits for the disk, one sleep and wake-up
// of its own. On a machine short of memory the pages an idle program runs when it wakes are read
// back; such a wake-up is counted once, not once per page.
long mainThreadMajorFaults(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/task/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // "pid (name) state ppid pgrp session tty tpgid flags minflt cminflt majflt ...": the name
    // may hold spaces, so fields count from its end.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 9 ? fields[9].toLong() : -1;
}

// The other process's windows are looked at over the X connection: no need to ask often.
bool waitFor(const std::function<bool()>& done, int ms) {
    return test::waitUntil(done, ms, 50);
}

// Whether an instance's socket is in `folder` (for a run as root, named after its home).
bool listensIn(const QString& folder) {
    for (const QFileInfo& entry :
         QDir(folder).entryInfoList({QStringLiteral("sorvek*.socket")}, QDir::System)) {
        struct stat st {};
        if (::lstat(QFile::encodeName(entry.filePath()).constData(), &st) == 0 &&
            S_ISSOCK(st.st_mode))
            return true;
    }
    return false;
}

class ApplicationProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        program = QCoreApplication::applicationDirPath() + "/../src/sorvek";
        if (!QFileInfo(program).isExecutable() || !VirtualDisplay::isInstalled())
            GTEST_SKIP() << "needs the sorvek program beside the tests and Xvfb";
        // A display of its own: tests side by side never close each other's windows.
        ASSERT_TRUE(server.start()) << server.report();
        display = server.name();

        for (const char* sub : {"home", "config", "data", "cache", "state", "run", "A", "B"})
            QDir().mkpath(path(sub));
        ::chmod(path("run").toLocal8Bit().constData(), 0700);
        for (const char* f : {"A/one.bin", "B/two.bin"}) {
            QFile file(path(f));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(64 * 1024, 'x'));
        }
        env = QProcessEnvironment::systemEnvironment();
        env.remove("QT_QPA_PLATFORM");
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        env.remove("WAYLAND_DISPLAY");
        env.insert("DISPLAY", display);
        env.insert("HOME", path("home"));
        env.insert("XDG_CONFIG_HOME", path("config"));
        env.insert("XDG_DATA_HOME", path("data"));
        env.insert("XDG_CACHE_HOME", path("cache"));
        env.insert("XDG_STATE_HOME", path("state"));
        env.insert("XDG_RUNTIME_DIR", path("run"));
    }

    void TearDown() override {
        for (QProcess* p : {&first})
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
    }

    QString path(const char* sub) const { return QString::fromStdString(tmp / sub); }

    QStringList recentPaths() const {
        QFile file(path("data") + "/Sorvek/recent.json");
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
        QStringList out;
        const QJsonArray list = doc.isArray() ? doc.array() : doc.object().value("scans").toArray();
        for (const QJsonValue& v : list)
            out << v.toObject().value("path").toString();
        return out;
    }

    void start(QProcess& p, const QStringList& arguments) {
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(program, arguments);
        ASSERT_TRUE(p.waitForStarted(10000));
    }

    TempDir tmp;
    VirtualDisplay server;
    QString program, display;
    QProcess first;
    QProcessEnvironment env;
};

TEST_F(ApplicationProcessTest, HandOverScanAndQuitKeepBothRecentScans) {
    start(first, {path("A")});
    ASSERT_TRUE(waitFor([&] { return recentPaths().contains(path("A")); }, 60000))
        << "the first instance never recorded its scan; " << server.report();

    QProcess second;
    start(second, {path("B")});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    // The first instance scans B; its list is written by its store, and on quit for sure.
    ASSERT_TRUE(waitFor([&] { return recentPaths().contains(path("B")); }, 60000));
    first.terminate(); // SIGTERM: quits through the event loop, stores flushed
    ASSERT_TRUE(first.waitForFinished(20000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    const QStringList recent = recentPaths();
    EXPECT_TRUE(recent.contains(path("A")));
    EXPECT_TRUE(recent.contains(path("B")));
    EXPECT_EQ(recent.value(0), path("B")); // newest first
}

// A later start whose path names nothing has nothing to hand over; the running instance would
// never hear of it, so the later one says why and fails, whichever way the path was written.
TEST_F(ApplicationProcessTest, ALaterStartWithAMissingPathSaysWhyAndFails) {
    start(first, {});
    ASSERT_TRUE(waitFor([&] { return listensIn(path("run")); }, 30000))
        << "the first instance never listened; " << server.report();
    // Its window up, it answers: a slow start would be told as one that does not.
    ASSERT_TRUE(waitFor([&] { return showsAMappedSorvekWindow(display); }, 60000))
        << "the first instance never showed its window; " << server.report();

    const struct {
        QString argument, shown;
    } cases[] = {
        {path("missing"), path("missing")},
        {QStringLiteral("not-here"), path("home") + "/not-here"}, // against the working folder
    };
    for (const auto& c : cases) {
        QProcess second;
        second.setProcessEnvironment(env);
        second.setWorkingDirectory(path("home"));
        second.start(program, {c.argument});
        ASSERT_TRUE(second.waitForFinished(20000)) << c.argument.toStdString();
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 1) << c.argument.toStdString();
        const QString err = QString::fromUtf8(second.readAllStandardError());
        EXPECT_TRUE(err.contains(c.shown)) << err.toStdString();
    }
    EXPECT_EQ(first.state(), QProcess::Running);
}

// A run as root serves the home it is given (sudo -E, su without -): its instance is that home's.
// A root run on a second user's home opens a window of its own instead of handing over to the
// root run on the first user's; a root run on the same home hands over as any later start does.
TEST_F(ApplicationProcessTest, RootRunsOnTwoHomesKeepAnInstanceEach) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to run on users' homes";
    // Each user's home, with every XDG folder in it and the welcome already seen.
    const auto onHome = [&](const char* home, uid_t user) {
        const QString folder = path(home);
        QFile prefs(folder + "/.config/Sorvek/preferences.json");
        EXPECT_TRUE(QDir().mkpath(QFileInfo(prefs).path()));
        EXPECT_TRUE(prefs.open(QIODevice::WriteOnly));
        prefs.write(R"({"pref.hasCompletedOnboarding": true})");
        prefs.close();
        for (const QString& entry :
             {folder, folder + "/.config", folder + "/.config/Sorvek", prefs.fileName()})
            EXPECT_EQ(::chown(QFile::encodeName(entry).constData(), user, user), 0);
        QProcessEnvironment e = env;
        for (const char* name :
             {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            e.remove(name);
        e.insert("HOME", folder);
        return e;
    };
    const QProcessEnvironment homeA = onHome("homeA", 65534), homeB = onHome("homeB", 65533);
    const auto windows = [&] { return mappedSorvekWindows(display); };
    env = homeA;
    start(first, {});
    ASSERT_TRUE(waitFor([&] { return listensIn(path("run")) && windows() == 1; }, 30000))
        << "the first instance never showed its window; " << server.report();

    QProcess other;
    const auto end = qScopeGuard([&] {
        other.terminate();
        if (!other.waitForFinished(10000))
            other.kill();
    });
    env = homeB;
    start(other, {});
    EXPECT_TRUE(
        waitFor([&] { return windows() == 2 || other.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(windows(), 2u) << "the run on the second home showed no window of its own";
    ASSERT_EQ(other.state(), QProcess::Running)
        << "the run on the second home ended with " << other.exitCode();

    // The same home as the first: handed over, and scanned by the first.
    QProcess same;
    env = homeA;
    start(same, {path("B")});
    ASSERT_TRUE(same.waitForFinished(20000));
    EXPECT_EQ(same.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(same.exitCode(), 0);
    const auto recentOf = [&](const char* home) {
        QFile file(path(home) + "/.local/share/Sorvek/recent.json");
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    EXPECT_TRUE(waitFor([&] { return recentOf("homeA").contains(path("B")); }, 60000))
        << "the run on the first home never scanned what was handed over";
    EXPECT_FALSE(recentOf("homeB").contains(path("B")));
}

// A running instance that does not answer (stopped here) has been handed nothing: a later
// start, with a folder or without, says so and fails instead of reporting success or opening a
// second window beside it; nor does the instance act on those starts once it runs again.
TEST_F(ApplicationProcessTest, ALaterStartAgainstAnInstanceThatDoesNotAnswerSaysSoAndFails) {
    start(first, {});
    ASSERT_TRUE(waitFor([&] { return listensIn(path("run")); }, 30000))
        << "the first instance never listened; " << server.report();
    // Its own id: a process that has ended answers 0, which kill() takes for the whole group,
    // the tests running beside this one and their stopped lock holders among them.
    const pid_t stopped = pid_t(first.processId());
    ASSERT_GT(stopped, 0);
    ASSERT_EQ(::kill(stopped, SIGSTOP), 0);
    const auto resume = qScopeGuard([&] {
        if (first.state() == QProcess::Running)
            ::kill(stopped, SIGCONT);
    });

    QProcessEnvironment english = env;
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        english.remove(name);
    english.insert("LANG", "en_US.UTF-8");
    for (const QStringList& arguments : {QStringList{path("B")}, QStringList{}}) {
        const std::string what = arguments.join(' ').toStdString();
        QProcess second;
        second.setProcessEnvironment(english);
        second.start(program, arguments);
        // Once the check below fails, the later start has opened a window of its own: end it.
        const auto end = qScopeGuard([&] {
            second.kill();
            second.waitForFinished(5000);
        });
        ASSERT_TRUE(second.waitForFinished(30000)) << "still running: " << what;
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit) << what;
        EXPECT_EQ(second.exitCode(), 1) << what;
        const QString err = QString::fromUtf8(second.readAllStandardError());
        EXPECT_TRUE(err.contains(QStringLiteral("did not answer")))
            << what << ": " << err.toStdString();
    }
    EXPECT_EQ(first.state(), QProcess::Running);

    // Once it runs again, what those starts gave up on stays undone: a start that waits for the
    // answer is served after them, and only its folder is scanned.
    // A start against an instance that runs again but is slow (catching up on what came while it
    // was stopped, on a busy machine) waits for it while it runs, up to 30 s.
    ASSERT_EQ(::kill(stopped, SIGCONT), 0);
    QProcess later;
    start(later, {path("A")});
    ASSERT_TRUE(later.waitForFinished(60000));
    EXPECT_EQ(later.exitCode(), 0);
    ASSERT_TRUE(waitFor([&] { return recentPaths().contains(path("A")); }, 60000))
        << "the running instance never scanned what was handed over";
    EXPECT_EQ(recentPaths().join(u'\n').toStdString(), path("A").toStdString());
}

// How long after a quit the process may take to end when nothing holds it.
constexpr int kQuitEndsMs = 5000;

// Waits for `p` to end; the milliseconds it took, or -1 when it did not end within `ms`.
qint64 msUntilEnded(QProcess& p, int ms) {
    QElapsedTimer took;
    took.start();
    if (!p.waitForFinished(ms))
        return -1;
    return took.elapsed();
}

// A quit while a scan runs stops the scan as Cancel Scan does, and the process ends at once
// instead of scanning on without a window. The tree scanned: one folder of many names mounted
// over and over (overlays in a mount namespace of the program's own, so root only), which takes
// far longer to scan than the quit may take.
TEST_F(ApplicationProcessTest, QuitDuringAScanEndsTheProcessAtOnce) {
    const QString unshare = QStandardPaths::findExecutable("unshare");
    if (::geteuid() != 0 || unshare.isEmpty())
        GTEST_SKIP() << "needs root and unshare to mount the tree";
    const std::string lower = tmp / "lower";
    for (int d = 0; d < 4; ++d) {
        const std::string folder = lower + "/d" + std::to_string(d);
        QDir().mkpath(QString::fromStdString(folder));
        const std::string seed = folder + "/seed";
        QFile(QString::fromStdString(seed)).open(QIODevice::WriteOnly);
        for (int i = 0; i < 20000; ++i)
            ASSERT_EQ(::link(seed.c_str(), (folder + "/f" + std::to_string(i)).c_str()), 0);
    }
    QDir().mkpath(path("empty"));
    const QString script = QStringLiteral(
        "for i in $(seq 10 49); do mkdir -p \"$BIG/m$i\" && mount -t overlay overlay "
        "-o \"lowerdir=$LOWER:$EMPTY\" \"$BIG/m$i\" || exit 77; done; "
        "exec \"$0\" \"$@\"");
    QProcessEnvironment mounting = env;
    mounting.insert("BIG", path("big"));
    mounting.insert("LOWER", QString::fromStdString(lower));
    mounting.insert("EMPTY", path("empty"));
    first.setProcessEnvironment(mounting);
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(unshare,
                {"--mount", "--propagation", "private", "sh", "-c", script, program, path("big")});
    ASSERT_TRUE(first.waitForStarted(10000));
    ASSERT_TRUE(waitFor(
        [&] { return showsASorvekWindow(display) || first.state() == QProcess::NotRunning; },
        30000))
        << server.report();
    if (first.state() == QProcess::NotRunning && first.exitCode() == 77)
        GTEST_SKIP() << "overlay mounts are not available here";
    QTest::qWait(1500); // well into the scan
    ASSERT_EQ(first.state(), QProcess::Running);
    ASSERT_TRUE(recentPaths().isEmpty()) << "the scan ended before the quit";

    first.terminate(); // quits as Ctrl+Q does
    const qint64 took = msUntilEnded(first, 60000);
    EXPECT_GE(took, 0) << "the process did not end";
    EXPECT_LT(took, kQuitEndsMs) << "the process went on after the quit";
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_TRUE(recentPaths().isEmpty()); // a stopped scan is not recorded
}

// What the program says where the signals' thread ended it, not the window's own quit.
constexpr char kQuitCut[] = "the window did not answer the quit in time";

// The scheduler state of the process's main thread ('t': stopped by a tracer).
char mainThreadState(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && close + 2 < line.size() ? line.at(close + 2) : 0;
}

// Stops the process's main thread as a tracer does (its other threads run on): it runs nothing
// more until the tracer lets it. Empty when done, else why it could not be.
std::string stopMainThread(pid_t pid) {
    if (::ptrace(PTRACE_SEIZE, pid, nullptr, nullptr) != 0 ||
        ::ptrace(PTRACE_INTERRUPT, pid, nullptr, nullptr) != 0)
        return std::strerror(errno);
    if (!waitFor([&] { return mainThreadState(pid) == 't'; }, 10000))
        return "the main thread did not stop";
    return {};
}

// A termination signal while the window's thread is stuck for good (as in a read of a file that
// never answers) still ends the process within the quit's bound, and what the stores hold is
// saved on the way out: here the recent scans, whose write another process's lock held back
// until the signal came. The window's thread is held by tracing it: it runs nothing more, as a
// thread in a read that waits for good.
TEST_F(ApplicationProcessTest, TerminatedWhileTheWindowsThreadIsStuckItEndsWithinTheBoundAndSaves) {
    QDir().mkpath(path("data") + "/Sorvek");
    StoppedLockHolder holder((path("data") + "/Sorvek/recent.json.lock").toStdString());
    ASSERT_TRUE(holder.held());
    first.setProcessEnvironment(env);
    first.start(program, {path("A")});
    ASSERT_TRUE(first.waitForStarted(10000));
    // The scan of A is over and its change to the recent scans is held back.
    QByteArray err;
    ASSERT_TRUE(waitFor(
        [&] {
            err += first.readAllStandardError();
            return err.contains("being written by another process");
        },
        60000))
        << err.toStdString();

    const pid_t pid = pid_t(first.processId());
    ASSERT_GT(pid, 0);
    if (const std::string why = stopMainThread(pid); !why.empty())
        GTEST_SKIP() << "cannot trace the program here: " << why;

    holder.release();
    QElapsedTimer took;
    took.start();
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    ASSERT_TRUE(first.waitForFinished(30000)) << "SIGTERM did not end it";
    // The quit's bound of 6 s, and 2 s more for a busy machine.
    EXPECT_LT(took.elapsed(), 8000);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(recentPaths().join(u'\n').toStdString(), path("A").toStdString());
    // Ended from the signals' thread: the window's thread never ran the quit.
    err += first.readAllStandardError();
    EXPECT_TRUE(err.contains(kQuitCut)) << err.toStdString();
}

// Signals sent to the whole process and not yet taken by one of its threads.
quint64 processPendingSignals(pid_t pid) {
    return statusLine(QStringLiteral("/proc/%1/status").arg(pid), "ShdPnd")
        .toULongLong(nullptr, 16);
}

// A termination signal while the window's thread runs, but slowly, as a machine with far more
// work than cores runs it: the thread takes the quit in hand itself, late, and the process ends
// by the window's own quit within the bound, not cut short as a stuck one is. The thread is held
// a quarter of a second at each system call it makes for 3 s after the signal: it gets nowhere
// near the quit within the second a stuck thread is given.
TEST_F(ApplicationProcessTest, TerminatedWhileTheWindowsThreadRunsSlowlyItEndsByItsOwnQuit) {
    first.setProcessEnvironment(env);
    first.start(program, {path("A")});
    ASSERT_TRUE(first.waitForStarted(10000));
    ASSERT_TRUE(waitFor([&] { return recentPaths().contains(path("A")); }, 60000))
        << "the scan of A never ended";

    const pid_t pid = pid_t(first.processId());
    ASSERT_GT(pid, 0);
    if (const std::string why = stopMainThread(pid); !why.empty())
        GTEST_SKIP() << "cannot trace the program here: " << why;

    QElapsedTimer took;
    took.start();
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    // Taken by another thread (the held one cannot take it) before the held one runs again, so
    // that no step below passes it over.
    ASSERT_TRUE(waitFor([&] { return (processPendingSignals(pid) & (1ULL << (SIGTERM - 1))) == 0; },
                        10000));
    int steps = 0;
    qint64 endedAt = -1;
    while (took.elapsed() < 3000) {
        QTest::qWait(250);
        if (first.state() != QProcess::Running) {
            endedAt = took.elapsed();
            break;
        }
        // To its next system call; refused while it runs between two.
        if (::ptrace(PTRACE_SYSCALL, pid, nullptr, nullptr) == 0)
            ++steps;
    }
    EXPECT_EQ(endedAt, -1) << "ended while the window's thread still ran, " << steps
                           << " system calls on";
    // Let go: only a stopped thread can be left.
    while (first.state() == QProcess::Running &&
           ::ptrace(PTRACE_DETACH, pid, nullptr, nullptr) != 0) {
        ::ptrace(PTRACE_INTERRUPT, pid, nullptr, nullptr);
        first.waitForFinished(20);
    }

    ASSERT_TRUE(first.state() == QProcess::NotRunning || first.waitForFinished(30000))
        << "SIGTERM did not end it";
    // The quit's bound of 6 s, its 1 s of overrun and 3 s more for a busy machine.
    EXPECT_LT(took.elapsed(), 10000);
    EXPECT_EQ(first.exitCode(), 0);
    const QByteArray err = first.readAllStandardError();
    EXPECT_FALSE(err.contains(kQuitCut)) << err.toStdString();
    EXPECT_EQ(recentPaths().join(u'\n').toStdString(), path("A").toStdString());
}

// Every state file locked by a stopped process: the quit saves once, within the one bound for
// all stores, and says once that not everything could be saved.
TEST_F(ApplicationProcessTest, QuitWithEveryStoreLockedElsewhereSavesOnceWithinOneBound) {
    QDir().mkpath(path("data") + "/Sorvek");
    QDir().mkpath(path("config") + "/Sorvek");
    std::vector<std::unique_ptr<StoppedLockHolder>> holders;
    for (const char* data : {"recent.json", "usage.json", "cleanup.json", "cleanup-exclusions.json",
                             "largefiles.json"})
        holders.push_back(std::make_unique<StoppedLockHolder>(
            (path("data") + "/Sorvek/" + data + ".lock").toStdString()));
    for (const char* config : {"preferences.json", "window-state.json"})
        holders.push_back(std::make_unique<StoppedLockHolder>(
            (path("config") + "/Sorvek/" + config + ".lock").toStdString()));
    for (const auto& holder : holders)
        ASSERT_TRUE(holder->held());

    // The scan of A changes the recent scans, which cannot be written while the lock is held.
    first.setProcessEnvironment(env);
    first.start(program, {path("A")});
    ASSERT_TRUE(first.waitForStarted(10000));
    ASSERT_TRUE(waitFor([&] { return showsASorvekWindow(display); }, 30000)) << server.report();
    QTest::qWait(3000); // the scan of one small file is over long before

    first.terminate();
    const auto bound = PersistentStores::kQuitPatience; // every store, the frames too
    const qint64 took = msUntilEnded(first, 60000);
    EXPECT_GE(took, 0) << "the process did not end";
    EXPECT_LT(took, bound.count() + 3000);
    const QString err = QString::fromUtf8(first.readAllStandardError());
    EXPECT_EQ(err.count(QStringLiteral("not every change could be saved")), 1) << err.toStdString();
    EXPECT_EQ(first.exitCode(), 0);
}

TEST_F(ApplicationProcessTest, ClosingTheWindowWithoutTheTrayOptionEndsTheProcess) {
    QDir().mkpath(path("config") + "/Sorvek");
    QFile prefs(path("config") + "/Sorvek/preferences.json");
    ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
    prefs.write(R"({"pref.showInMenuBar": false, "pref.hasCompletedOnboarding": true})");
    prefs.close();

    start(first, {});
    int asked = 0;
    ASSERT_TRUE(waitFor([&] { return (asked = closeSorvekWindows(display)) > 0; }, 30000))
        << "no Sorvek window appeared (" << asked << "); " << server.report();
    // A close that reaches the window before it is up on a loaded machine is asked again, as a
    // user would click again.
    for (int i = 0; i < 20 && !first.waitForFinished(1000); ++i)
        closeSorvekWindows(display);
    ASSERT_EQ(first.state(), QProcess::NotRunning);
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
}

// A pipe where the preferences should be is named and left alone; it must not hold the launch
// in a read that waits for a writer.
TEST_F(ApplicationProcessTest, APipeInPlaceOfThePreferencesDoesNotBlockTheLaunch) {
    QDir().mkpath(path("config") + "/Sorvek");
    const QByteArray fifo = QFile::encodeName(path("config") + "/Sorvek/preferences.json");
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);

    start(first, {});
    EXPECT_TRUE(waitFor([&] { return showsASorvekWindow(display); }, 30000))
        << "no Sorvek window appeared; " << server.report();
    first.terminate();
    ASSERT_TRUE(first.waitForFinished(20000)) << "SIGTERM did not end it";
    EXPECT_EQ(first.exitCode(), 0);
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// The screen-wipe smoke run on a real display covers it with its windows, and passes there, also
// where the machine holds it up for a second as it enters the mode again (a loaded machine):
// the flicker it checks next must still fall inside the focus grace. A failure shows its steps.
TEST_F(ApplicationProcessTest, ScreenWipeSmokeCoversTheRealDisplay) {
    const struct {
        const char* name;
        QByteArray stopAt; // the start of the step's line after which it is held up
    } cases[] = {
        {"as it runs", {}},
        {"held up as it enters again", QByteArray("\n4  ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QProcess smoke;
        start(smoke, {"--smoke-screenwipe"});
        QByteArray output;
        const auto read = [&] {
            output += smoke.readAllStandardOutput();
            return false;
        };
        EXPECT_TRUE(waitFor([&] { return read() || coversTheScreen(display); }, 20000))
            << "no cover window on the display";
        if (!c.stopAt.isEmpty()) {
            ASSERT_TRUE(waitFor([&] { return read() || output.contains(c.stopAt); }, 30000))
                << output.constData();
            ::kill(pid_t(smoke.processId()), SIGSTOP);
            QElapsedTimer held;
            held.start();
            while (held.elapsed() < 1000)
                ::usleep(10'000);
            ::kill(pid_t(smoke.processId()), SIGCONT);
        }
        const bool ended =
            waitFor([&] { return read() || smoke.state() == QProcess::NotRunning; }, 60000);
        read();
        ASSERT_TRUE(ended) << output.constData();
        EXPECT_EQ(smoke.exitStatus(), QProcess::NormalExit) << output.constData();
        EXPECT_EQ(smoke.exitCode(), 0) << output.constData();
    }
}

TEST_F(ApplicationProcessTest, WithoutADisplayItSaysSoAndEnds) {
    QProcess p;
    QProcessEnvironment bare = env;
    bare.remove("DISPLAY");
    p.setProcessEnvironment(bare);
    p.start(program, {});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);
    const QByteArray err = p.readAllStandardError();
    EXPECT_TRUE(err.contains("--render-dashboard-real")) << err.constData();
    EXPECT_EQ(err.count('\n'), 1);
}

// A window left alone on a result sleeps, with a tray and without: no timer polls for a tray
// (the desktop's signals tell when one comes or goes) and none runs for what is not shown. An
// idle stretch of 20 s may wake the main thread at most 5 times (15 a minute: the minute's
// refresh of the tray icon and a few stragglers); polling every 2 s wakes it 10 to 20 times.
// What others on the machine do is told apart: the clock set, the mount table changed, pages
// read back from the disk on a machine short of memory.
class IdleWindowTest : public ApplicationProcessTest {
protected:
    // Main-thread wake-ups over 20 s of a window left alone on a result, its launch done.
    void expectAnIdleWindowSleeps(bool withTray);
};

void IdleWindowTest::expectAnIdleWindowSleeps(bool withTray) {
    QDir().mkpath(path("config") + "/Sorvek");
    QFile prefs(path("config") + "/Sorvek/preferences.json");
    ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
    prefs.write(R"({"pref.hasCompletedOnboarding": true})"); // the tray option as it comes
    prefs.close();
    std::unique_ptr<FakeTray> tray;
    if (withTray) {
        tray = std::make_unique<FakeTray>(display);
        ASSERT_TRUE(tray->ok());
    }

    start(first, {path("A")});
    ASSERT_TRUE(waitFor([&] { return recentPaths().contains(path("A")); }, 60000))
        << "the scan was never recorded; " << server.report();
    ASSERT_TRUE(waitFor([&] { return showsAMappedSorvekWindow(display); }, 30000));
    if (tray) {
        ASSERT_TRUE(waitFor([&] { return tray->dockRequests() > 0; }, 30000))
            << "the icon never asked the tray for a place";
    }

    // The wall clock set by others (something may set it many times a second) wakes the window
    // at most twice in each second it is set: the setting told, and its quiet second's end.
    ClockSettings settings;
    // A change of the mount table wakes it too (the free space it shows may have changed), as
    // often as others mount and unmount: the second it is seen in, and the next, are others'.
    MountChanges mounts;
    // The launch's last work is done once a whole second passes without a wake-up but those.
    long before = mainThreadWakeUps(first.processId());
    ASSERT_GE(before, 0);
    QElapsedTimer settling;
    settling.start();
    bool mountedBefore = false;
    for (;;) {
        QTest::qWait(1000);
        const long now = mainThreadWakeUps(first.processId());
        const bool mounted = mounts.changedSinceLastAsked();
        if (!mounted && !mountedBefore && now - before <= (settings.setSinceLastAsked() ? 2 : 0))
            break;
        mountedBefore = mounted;
        before = now;
        ASSERT_LT(settling.elapsed(), 60000) << "never a quiet second";
    }
    // The stretch measured, a second at a time: 20 seconds of its own, within a minute. A page
    // read back from the disk while the window does its own work is no wake-up of its own.
    constexpr int kSeconds = 20;
    int secondsMeasured = 0, secondsSet = 0, secondsMounted = 0;
    long wakeUps = 0, pagesRead = 0;
    mountedBefore = false;
    before = mainThreadWakeUps(first.processId());
    long faultsBefore = mainThreadMajorFaults(first.processId());
    for (int second = 0; second < 60 && secondsMeasured < kSeconds; ++second) {
        QTest::qWait(1000);
        const long now = mainThreadWakeUps(first.processId());
        const long faults = mainThreadMajorFaults(first.processId());
        const bool mounted = mounts.changedSinceLastAsked();
        const bool set = settings.setSinceLastAsked();
        if (mounted || mountedBefore) {
            ++secondsMounted;
        } else {
            ++secondsMeasured;
            secondsSet += set ? 1 : 0;
            // At least one wake-up of its own in a second it read pages in.
            const long read = std::min(faults - faultsBefore, std::max(0L, now - before - 1));
            pagesRead += read;
            wakeUps += now - before - read;
        }
        mountedBefore = mounted;
        before = now;
        faultsBefore = faults;
    }
    if (secondsMeasured < kSeconds / 2)
        GTEST_SKIP() << "the mount table changed in " << secondsMounted
                     << " seconds of a minute: no stretch to measure";
    EXPECT_LE(wakeUps, (5 * secondsMeasured + kSeconds - 1) / kSeconds + 2 * secondsSet)
        << "woken " << wakeUps << " times in " << secondsMeasured << " s, the clock set in "
        << secondsSet << " of them (left out: " << secondsMounted
        << " s of mount changes, waits for " << pagesRead << " pages read back)";
}

TEST_F(IdleWindowTest, WithoutATray) {
    expectAnIdleWindowSleeps(false);
}

TEST_F(IdleWindowTest, WithATray) {
    expectAnIdleWindowSleeps(true);
}

// A window closed into the tray is shown again when the tray goes (a panel that restarts or is
// removed): otherwise the process runs on with no way back in. A tray that comes back gets the
// icon again.
TEST_F(ApplicationProcessTest, AWindowClosedIntoTheTrayComesBackWhenTheTrayGoes) {
    QDir().mkpath(path("config") + "/Sorvek");
    QFile prefs(path("config") + "/Sorvek/preferences.json");
    ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
    prefs.write(R"({"pref.showInMenuBar": true, "pref.hasCompletedOnboarding": true})");
    prefs.close();

    auto tray = std::make_unique<FakeTray>(display);
    ASSERT_TRUE(tray->ok());
    // No folder: a scan names the window after it, and a window not named "Sorvek…" would pass
    // for closed while it is still open, so the tray would go before the close arrives.
    start(first, {});
    ASSERT_TRUE(waitFor([&] { return tray->dockRequests() > 0; }, 30000))
        << "the icon never asked the tray for a place; " << server.report();
    ASSERT_TRUE(waitFor([&] { return showsAMappedSorvekWindow(display); }, 30000));
    // A close that reaches the window before it is up on a loaded machine is asked again.
    ASSERT_TRUE(waitFor(
        [&] {
            closeSorvekWindows(display);
            return !showsAMappedSorvekWindow(display);
        },
        30000))
        << "the window never closed";
    ASSERT_EQ(first.state(), QProcess::Running) << "closing into the tray ended the process";

    tray.reset();
    EXPECT_TRUE(waitFor([&] { return showsAMappedSorvekWindow(display); }, 20000))
        << "the tray went and the window stayed hidden";
    ASSERT_EQ(first.state(), QProcess::Running)
        << "ended with " << first.exitCode()
        << (first.exitStatus() == QProcess::CrashExit ? ", crashed" : "");

    FakeTray again(display);
    ASSERT_TRUE(again.ok());
    EXPECT_TRUE(waitFor([&] { return again.dockRequests() > 0; }, 20000))
        << "the icon did not come back to a new tray";
}

} // namespace
} // namespace sorvek::test
