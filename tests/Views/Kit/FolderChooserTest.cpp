#include "Views/Kit/FolderChooser.h"

#include "ViewModels/JobPools.h"
#include "support/ChildRole.h"
#include "support/SilentFileSystem.h"
#include "support/SystemCallFaults.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIcon>
#include <QLineEdit>
#include <QLockFile>
#include <QMimeDatabase>
#include <QMimeType>
#include <QPointer>
#include <QSettings>
#include <QShortcut>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

// Look-ups of a file's kind and of a kind's description and icon, counted on the thread that
// makes them (these definitions come before the libraries'), each passed on to the library's own.
// A chooser's model asks for kinds on a thread of its own as well.
namespace chooserlookups {
thread_local int byName = 0, byType = 0, themeIcons = 0;

template <typename Function> Function next(const char* symbol) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, symbol));
}
} // namespace chooserlookups

QMimeType QMimeDatabase::mimeTypeForFile(const QString& fileName, MatchMode mode) const {
    ++chooserlookups::byName;
    static const auto real =
        chooserlookups::next<QMimeType (*)(const QMimeDatabase*, const QString&, MatchMode)>(
            "_ZNK13QMimeDatabase15mimeTypeForFileERK7QStringNS_9MatchModeE");
    return real(this, fileName, mode);
}

QMimeType QMimeDatabase::mimeTypeForName(const QString& nameOrAlias) const {
    ++chooserlookups::byType;
    static const auto real =
        chooserlookups::next<QMimeType (*)(const QMimeDatabase*, const QString&)>(
            "_ZNK13QMimeDatabase15mimeTypeForNameERK7QString");
    return real(this, nameOrAlias);
}

QIcon QIcon::fromTheme(const QString& name, const QIcon& fallback) {
    ++chooserlookups::themeIcons;
    static const auto real = chooserlookups::next<QIcon (*)(const QString&, const QIcon&)>(
        "_ZN5QIcon9fromThemeERK7QStringRKS_");
    return real(name, fallback);
}

namespace sorvek {
namespace {

// Every event waiting on the non-blocking `watch`, to `each`.
template <typename Each> void readEvents(int watch, Each each) {
    alignas(inotify_event) char buffer[8192];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (char* at = buffer; at < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            each(*event);
            at += sizeof(inotify_event) + event->len;
        }
}

// The files in `folder` that were opened or read since `watch` was set on it (folders, which
// listing opens, left out).
std::vector<std::string> filesOpened(int watch) {
    std::vector<std::string> out;
    readEvents(watch, [&](const inotify_event& event) {
        if (event.len > 0 && !(event.mask & IN_ISDIR))
            out.emplace_back(event.name);
    });
    return out;
}

// The chooser names the kinds of what a folder holds from their names alone: it opens none of
// them, so a file whose read waits for good (/proc/kmsg as the superuser, a stalled network
// disk) or a pipe nobody writes cannot hold the window. Qt's own provider reads the first bytes
// of a file whose name says nothing (the script and the data here).
TEST(FolderChooserTest, NamesKindsFromNamesAndOpensNoFile) {
    test::TempDir tmp;
    const std::string folder = tmp.makeDir("shown");
    tmp.makeDir("shown/sub");
    tmp.writeFile("shown/script", "#!/bin/sh\necho hello\n");
    tmp.writeFile("shown/data", std::string("\x89PNG\r\n\x1a\n", 8));
    tmp.writeFile("shown/photo.jpg", "not really");
    ASSERT_EQ(::mkfifo((folder + "/pipe").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((folder + "/waiting.txt").c_str(), 0600), 0);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, folder.c_str(), IN_OPEN | IN_ACCESS), 0);

    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    FolderChooser::prepare(dialog);
    auto* files = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(files, nullptr);
    QSignalSpy loaded(files, &QFileSystemModel::directoryLoaded);
    dialog.setDirectory(QString::fromStdString(folder));
    dialog.show();
    // Typed, as a user types a path: the completer looks the entries up as well.
    if (auto* typed = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        typed->setText(QString::fromStdString(folder + "/"));
    // Loaded once every entry's kind and icon were asked for.
    ASSERT_TRUE(test::waitUntil(
        [&] {
            for (const QList<QVariant>& call : loaded)
                if (call.value(0).toString() == QString::fromStdString(folder))
                    return true;
            return false;
        },
        10000));

    // Asked directly too, as the model asks for a path typed on the window's thread.
    const QAbstractFileIconProvider* kinds = dialog.iconProvider();
    ASSERT_NE(kinds, nullptr);
    for (const char* name : {"script", "data", "photo.jpg", "pipe", "sub", "waiting.txt"}) {
        SCOPED_TRACE(name);
        const QFileInfo info(QString::fromStdString(folder + "/" + name));
        EXPECT_FALSE(kinds->type(info).isEmpty());
        (void)kinds->icon(info);
    }
    EXPECT_EQ(filesOpened(watch), std::vector<std::string>());
    ::close(watch);

    // A file named for its kind is named as Qt names it.
    const QFileInfo photo(QString::fromStdString(folder + "/photo.jpg"));
    EXPECT_EQ(kinds->type(photo), QFileIconProvider().type(photo));
}

// The ending of a kind that no case of this process asked the chooser for: one with an ending of
// its own, never the same twice.
QString kindNotAskedBefore() {
    static std::set<QString> given;
    const QMimeDatabase types;
    const QList<QMimeType> all = types.allMimeTypes();
    // From the end of the list: kinds the other cases' files are not likely to be.
    for (auto type = all.rbegin(); type != all.rend(); ++type) {
        const QString ending = type->preferredSuffix();
        if (ending.isEmpty() || given.contains(type->name()) ||
            types.mimeTypeForFile(QStringLiteral("x.") + ending, QMimeDatabase::MatchExtension) !=
                *type)
            continue;
        given.insert(type->name());
        return ending;
    }
    return {};
}

// While a folder's files change, the model asks for the icon and the kind of each of them again
// at every change, on the window's thread. A name whose ending the database does not know is
// tried against each of its wildcard patterns, each compiled anew, and a kind's description and
// icon are looked up on the disk: asked again, the chooser gives the same kinds without looking
// any of them up again (before: every look-up again, seconds for a few thousand files at every
// change).
TEST(FolderChooserTest, TheKindsOfAChangingFolderAreNotLookedUpAgain) {
    test::TempDir tmp;
    constexpr int kFiles = 1000;
    // The chooser remembers kinds for the whole process: each run of this case (--gtest_repeat)
    // asks for names and a kind no earlier one asked for.
    static int run = 0;
    const std::string tag = std::to_string(++run);
    const QString kind = kindNotAskedBefore();
    ASSERT_FALSE(kind.isEmpty()) << "no kind left to ask for";
    std::vector<QFileInfo> files;
    // Names whose endings the database does not know, and a few of a kind no other case asks
    // for, so that its description and icon are looked up here.
    for (int i = 0; i < kFiles; ++i) {
        const std::string number = tag + "-" + std::to_string(i);
        const std::string name = i % 100 == 0 ? "layer-" + number + "." + kind.toStdString()
                                              : "chunk-" + number + ".part-" + number;
        files.emplace_back(QString::fromStdString(tmp.writeFile("changing/" + name, "x")));
        ASSERT_TRUE(files.back().isFile());
    }
    QFileDialog dialog;
    FolderChooser::prepare(dialog);
    const QAbstractFileIconProvider* kinds = dialog.iconProvider();
    ASSERT_NE(kinds, nullptr);
    struct LookUps {
        int byName, byType, themeIcons;
    };
    auto ask = [&](QStringList& answers) {
        const LookUps before{chooserlookups::byName, chooserlookups::byType,
                             chooserlookups::themeIcons};
        for (const QFileInfo& file : files) {
            answers << kinds->type(file);
            (void)kinds->icon(file);
        }
        return LookUps{chooserlookups::byName - before.byName,
                       chooserlookups::byType - before.byType,
                       chooserlookups::themeIcons - before.themeIcons};
    };
    QStringList first, again;
    const LookUps firstLookUps = ask(first);
    const LookUps againLookUps = ask(again);
    EXPECT_EQ(again, first);
    // The first asking looks each name up (so the counting sees the chooser's look-ups), and
    // the new kind's description and icon.
    EXPECT_EQ(firstLookUps.byName, kFiles);
    EXPECT_GE(firstLookUps.byType, 1);
    EXPECT_GE(firstLookUps.themeIcons, 1);
    EXPECT_EQ(againLookUps.byName, 0);
    EXPECT_EQ(againLookUps.byType, 0);
    EXPECT_EQ(againLookUps.themeIcons, 0);
}

// Qt's own settings (QtProject.conf) kept in a folder of the test's while it lasts.
class QtSettingsHere {
public:
    QtSettingsHere() {
        before_ = QFileInfo(QSettings(QSettings::UserScope, kName).fileName()).absolutePath();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(dir_.path()));
        file_ = QSettings(QSettings::UserScope, kName).fileName();
    }
    ~QtSettingsHere() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, before_);
    }
    bool ok() const { return file_.startsWith(QString::fromStdString(dir_.path())); }
    const QString& file() const { return file_; }

private:
    static inline const QString kName = QStringLiteral("QtProject");
    test::TempDir dir_;
    QString before_;
    QString file_;
};

// Qt's lock on its settings, held by a thread of its own, as another program would hold it.
// Should the main thread wait for it after all, the holder lets go after 20 s and says so: the
// test fails instead of hanging.
class HeldSettingsLock {
public:
    explicit HeldSettingsLock(const QString& settings)
        : path_(settings + QStringLiteral(".lock")) {}
    ~HeldSettingsLock() { release(); }

    bool take() {
        holder_ = std::thread([this] {
            QLockFile lock(path_);
            std::unique_lock waiting(mutex_);
            held_ = lock.tryLock(0);
            answered_ = true;
            changed_.notify_all();
            forcedOff_ =
                !changed_.wait_for(waiting, std::chrono::seconds(20), [this] { return released_; });
        });
        std::unique_lock waiting(mutex_);
        changed_.wait(waiting, [this] { return answered_; });
        return held_;
    }

    // Lets go; answers whether the holder had to let go on its own first.
    bool release() {
        if (!holder_.joinable())
            return forcedOff_;
        {
            const std::lock_guard done(mutex_);
            released_ = true;
        }
        changed_.notify_all();
        holder_.join();
        return forcedOff_;
    }

private:
    const QString path_;
    std::thread holder_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool answered_ = false;
    bool held_ = false;
    bool released_ = false;
    bool forcedOff_ = false;
};

QFileDialog* shownChooser() {
    auto* chooser = new QFileDialog;
    FolderChooser::prepare(*chooser);
    chooser->show();
    return chooser;
}

// A closed chooser's going writes Qt's own settings under Qt's lock file, which Qt waits for
// without end while another program holds it (or a full disk keeps Qt from clearing a stale
// one). Closed, a chooser leaves the main thread at once and goes only while the lock is free;
// held, whether from before the close or from just after the look off the main thread found it
// free, it keeps the chooser hidden and never holds the main thread.
TEST(FolderChooserTest, AClosedChooserNeverWaitsForQtsLockOnItsSettings) {
    enum class Taken { beforeTheClose, afterTheLookFoundItFree };
    for (const Taken taken : {Taken::beforeTheClose, Taken::afterTheLookFoundItFree}) {
        SCOPED_TRACE(taken == Taken::beforeTheClose ? "held from before the close"
                                                    : "taken after the look found it free");
        QtSettingsHere settings;
        ASSERT_TRUE(settings.ok()) << settings.file().toStdString();
        HeldSettingsLock held(settings.file());
        const QPointer<QFileDialog> kept(shownChooser());
        if (taken == Taken::beforeTheClose) {
            ASSERT_TRUE(held.take());
        }
        QElapsedTimer closing;
        closing.start();
        FolderChooser::dismiss(kept);
        EXPECT_LT(closing.elapsed(), FolderChooser::kSettingsLockPatienceMs)
            << "the main thread waited for the lock";
        // The look off the main thread is done and has posted its answer, which the main thread
        // has not read yet.
        ASSERT_TRUE(JobPools::shared().waitForDone(60'000));
        if (taken == Taken::afterTheLookFoundItFree) {
            ASSERT_TRUE(held.take());
        }
        QCoreApplication::sendPostedEvents();
        EXPECT_FALSE(held.release()) << "the main thread waited for the lock";
        ASSERT_TRUE(kept) << "it went while the lock was held";
        EXPECT_FALSE(kept->isVisible());

        // Once the lock is free, the next chooser closed goes, and the one kept with it.
        const QPointer<QFileDialog> gone(shownChooser());
        FolderChooser::dismiss(gone);
        EXPECT_TRUE(test::waitUntil([&] { return !gone && !kept; }));
        EXPECT_TRUE(QFile::exists(settings.file())) << "Qt did not save the choosers' settings";
    }
}

// The inotify instances this process holds.
int inotifyInstances() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
        count += !error && target == "anon_inode:inotify" ? 1 : 0;
    }
    return count;
}

// A chooser kept hidden by Qt's lock watches nothing from its closing on: each one watching held
// an inotify instance (a user has 128) and woke the window at every change in the folders it had
// shown. Once the lock is free it goes by itself, no other chooser opened or closed.
TEST(FolderChooserTest, AChooserKeptByTheLockWatchesNothingAndGoesOnceTheLockIsFree) {
    QtSettingsHere settings;
    ASSERT_TRUE(settings.ok()) << settings.file().toStdString();
    test::TempDir tmp;
    const QString folder = QString::fromStdString(tmp.makeDir("shown"));
    tmp.makeDir("shown/inside");
    const int before = inotifyInstances();
    auto* chooser = new QFileDialog;
    chooser->setOption(QFileDialog::DontUseNativeDialog);
    FolderChooser::prepare(*chooser);
    chooser->setDirectory(folder);
    chooser->show();
    ASSERT_TRUE(test::waitUntil([&] { return inotifyInstances() > before; }))
        << "the open chooser watched nothing";
    // Its activation is over: the program's next one would look for the lock again as well.
    ASSERT_TRUE(QTest::qWaitForWindowActive(chooser));

    HeldSettingsLock held(settings.file());
    ASSERT_TRUE(held.take());
    const QPointer<QFileDialog> kept(chooser);
    FolderChooser::dismiss(chooser);
    // The watch's thread lets its instance go as it ends, the window never waiting for it.
    EXPECT_TRUE(test::waitUntil([&] { return inotifyInstances() == before; }))
        << "the closed chooser still watches";
    // The first look found the lock held.
    ASSERT_TRUE(JobPools::shared().waitForDone(60'000));
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(kept) << "it went while the lock was held";
    EXPECT_EQ(inotifyInstances(), before);

    EXPECT_FALSE(held.release()) << "the main thread waited for the lock";
    EXPECT_TRUE(test::waitUntil([&] { return !kept; })) << "it waits for another chooser";
    EXPECT_TRUE(QFile::exists(settings.file())) << "Qt did not save the chooser's settings";
}

// A window with a shortcut of its own, active, and a chooser opened over it while another program
// holds Qt's lock on the chooser's settings: a chooser answered meanwhile waits hidden.
struct ChooserOverAWindow {
    QtSettingsHere settings;
    QWidget window;
    int settingsOpened = 0;
    HeldSettingsLock held{settings.file()};
    QFileDialog* chooser = nullptr;

    // What went wrong, or empty.
    std::string open() {
        if (!settings.ok())
            return settings.file().toStdString();
        QObject::connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma), &window),
                         &QShortcut::activated, [this] { ++settingsOpened; });
        window.resize(600, 400);
        window.show();
        if (!QTest::qWaitForWindowActive(&window))
            return "the window never became active";
        if (!held.take())
            return "the lock could not be taken";
        chooser = new QFileDialog(&window);
        chooser->setOption(QFileDialog::DontUseNativeDialog);
        FolderChooser::prepare(*chooser);
        return {};
    }

    // The window's shortcut, typed into it, reached it once.
    bool shortcutWorks() {
        QTest::keyClick(window.windowHandle(), Qt::Key_Comma, Qt::ControlModifier);
        return settingsOpened == 1;
    }
};

// A name typed into the chooser opens its completion list, a window of its own that takes every
// key while it shows. The chooser answered meanwhile waits hidden while another program holds
// Qt's lock on its settings: the list goes with it at once, and the window it came from takes
// the keys again, its shortcuts too.
TEST(FolderChooserTest, AClosedChoosersCompletionListGoesWithIt) {
    test::TempDir tmp;
    const QString folder = QString::fromStdString(tmp.makeDir("typed"));
    tmp.makeDir("typed/inside");
    ChooserOverAWindow over;
    ASSERT_EQ(over.open(), "");
    QFileDialog* chooser = over.chooser;
    chooser->setDirectory(folder);
    const QPointer<QFileDialog> kept(chooser);
    QPointer<QAbstractItemView> list;
    QTimer::singleShot(0, chooser, [&] {
        auto* typed = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!typed || !typed->completer()) {
            ADD_FAILURE() << "no line to type a path in";
            chooser->reject();
            return;
        }
        list = typed->completer()->popup();
        // A folder's name typed a key at a time, as a user types, until the list offers it.
        typed->setFocus(Qt::OtherFocusReason);
        typed->clear();
        QTest::keyClicks(typed, QStringLiteral("inside"));
        if (!test::waitUntil([&] {
                if (list->isVisible())
                    return true;
                QTest::keyClick(typed, Qt::Key_Backspace);
                QTest::keyClicks(typed, QStringLiteral("e"));
                return false;
            })) {
            ADD_FAILURE() << "the completion list never opened";
            chooser->reject();
            return;
        }
        // Answered while the list shows, as Return typed on it answers it on a desktop (the
        // offscreen keys reach the list without its grab, and it closes first).
        static_cast<QDialog*>(chooser)->accept();
    });
    ASSERT_EQ(FolderChooser::exec(*chooser), QDialog::Accepted);
    FolderChooser::dismiss(chooser);
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->isVisible()) << "the completion list stayed on the screen";
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    EXPECT_TRUE(over.shortcutWorks()) << "the window's shortcut did not work";
    EXPECT_FALSE(over.held.release()) << "the main thread waited for the lock";
    ASSERT_TRUE(kept) << "it went while the lock was held";
    EXPECT_FALSE(kept->isVisible());
    // Let go once the lock is free, with the next chooser closed.
    FolderChooser::dismiss(shownChooser());
    EXPECT_TRUE(test::waitUntil([&] { return !kept; }));
}

// The chooser's other pop-ups are windows of their own too: the menu of the line a path is typed
// in, opened by a right click, takes every key while it shows. The chooser answered meanwhile
// waits hidden while another program holds Qt's lock on its settings: the menu goes with it at
// once, and the window it came from takes the keys again, its shortcuts too.
TEST(FolderChooserTest, AClosedChoosersOtherPopUpsGoWithIt) {
    ChooserOverAWindow over;
    ASSERT_EQ(over.open(), "");
    QFileDialog* chooser = over.chooser;
    const QPointer<QFileDialog> kept(chooser);
    QPointer<QWidget> menu;
    QTimer::singleShot(0, chooser, [&] {
        auto* typed = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!typed || !QTest::qWaitForWindowExposed(chooser)) {
            ADD_FAILURE() << "no line to type a path in";
            chooser->reject();
            return;
        }
        // Through the window, as the window system delivers it: the press and the menu request.
        QTest::mouseClick(chooser->windowHandle(), Qt::RightButton, {},
                          typed->mapTo(chooser, typed->rect().center()));
        if (!test::waitUntil([&] { return QApplication::activePopupWidget(); })) {
            ADD_FAILURE() << "the line's menu never opened";
            chooser->reject();
            return;
        }
        menu = QApplication::activePopupWidget();
        // Answered while the menu shows.
        static_cast<QDialog*>(chooser)->accept();
    });
    ASSERT_EQ(FolderChooser::exec(*chooser), QDialog::Accepted);
    FolderChooser::dismiss(chooser);
    EXPECT_TRUE(!menu || !menu->isVisible()) << "the line's menu stayed on the screen";
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // The window manager gives the window its activation back from the menu, which had it.
    over.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&over.window));
    EXPECT_TRUE(over.shortcutWorks()) << "the window's shortcut did not work";
    EXPECT_FALSE(over.held.release()) << "the main thread waited for the lock";
    // Let go once the lock is free, with the next chooser closed.
    FolderChooser::dismiss(shownChooser());
    EXPECT_TRUE(test::waitUntil([&] { return !kept; }));
}

// A chooser closed while another is open (its own loop running) stays until that one closes:
// deleted meanwhile, it could end the open one's loop, or worse. The open one's closing lets
// both go.
TEST(FolderChooserTest, ClosedChoosersGoOnlyWhileNoChooserIsOpen) {
    QtSettingsHere settings;
    ASSERT_TRUE(settings.ok()) << settings.file().toStdString();
    const QPointer<QFileDialog> open(shownChooser());
    open->hide();
    const QPointer<QFileDialog> closed(shownChooser());
    bool closedWent = true;
    QTimer::singleShot(0, open, [&] {
        FolderChooser::dismiss(closed);
        // Everything the close set going has run, the open chooser's loop still running.
        EXPECT_TRUE(JobPools::shared().waitForDone(60'000));
        QCoreApplication::sendPostedEvents();
        closedWent = !closed;
        open->reject();
    });
    FolderChooser::exec(*open);
    EXPECT_FALSE(closedWent) << "a chooser went while another was open";
    ASSERT_TRUE(open);
    FolderChooser::dismiss(open);
    EXPECT_TRUE(test::waitUntil([&] { return !open && !closed; }));
}

// A chooser kept by the lock after its looks at doubling pauses are over is looked for again at
// the program's next activation, and goes once the lock is free.
TEST(FolderChooserTest, AChooserKeptByTheLockIsLookedForAgainAtTheNextActivation) {
    QtSettingsHere settings;
    ASSERT_TRUE(settings.ok()) << settings.file().toStdString();
    // One look, then the wait for an activation (the program's own: eight, about two minutes).
    FolderChooser::setLockLooksForTesting(1);
    struct Restore {
        ~Restore() { FolderChooser::setLockLooksForTesting(0); }
    } restore;
    HeldSettingsLock held(settings.file());
    ASSERT_TRUE(held.take());
    const QPointer<QFileDialog> kept(shownChooser());
    // Its activation is over: only the one below may look again.
    ASSERT_TRUE(QTest::qWaitForWindowActive(kept));
    FolderChooser::dismiss(kept);
    // The one look found the lock held and left nothing behind it to look again.
    ASSERT_TRUE(JobPools::shared().waitForDone(60'000));
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(kept) << "it went while the lock was held";
    EXPECT_FALSE(held.release()) << "the main thread waited for the lock";
    QCoreApplication::processEvents();
    ASSERT_TRUE(JobPools::shared().waitForDone(60'000));
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(kept) << "looked for again without an activation";

    // The program activated, as the desktop tells it.
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(test::waitUntil([&] { return !kept; })) << "the activation did not look again";
    EXPECT_TRUE(QFile::exists(settings.file())) << "Qt did not save the chooser's settings";
}

// The kinds the model asks for of files, on the window's thread, through the chooser's own
// provider.
// Made before the chooser, so that it outlasts the chooser's model and the thread that asks it.
class CountingKinds : public QAbstractFileIconProvider {
public:
    QIcon icon(IconType type) const override { return inner->icon(type); }
    QIcon icon(const QFileInfo& info) const override {
        count(info);
        return inner->icon(info);
    }
    QString type(const QFileInfo& info) const override {
        count(info);
        return inner->type(info);
    }
    const QAbstractFileIconProvider* inner = nullptr;
    mutable std::atomic<int> filesOnTheWindowsThread = 0;

private:
    void count(const QFileInfo& info) const {
        if (info.isFile() && QThread::currentThread() == qApp->thread())
            ++filesOnTheWindowsThread;
    }
};

// The names the chooser lists in the folder it shows.
std::set<QString> listedNames(QFileDialog& dialog) {
    std::set<QString> names;
    auto* files = dialog.findChild<QFileSystemModel*>();
    auto* proxy = dialog.proxyModel();
    const QModelIndex root = proxy->mapFromSource(files->index(files->rootPath()));
    for (int row = 0; row < proxy->rowCount(root); ++row)
        names.insert(proxy->index(row, 0, root).data().toString());
    return names;
}

// Prepares `dialog` as the program does, shows it on `folder`, and waits until it lists `names`.
bool listsOnShowing(QFileDialog& dialog, const std::string& folder,
                    const std::set<QString>& names) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    FolderChooser::prepare(dialog);
    dialog.setDirectory(QString::fromStdString(folder));
    dialog.show();
    return test::waitUntil([&] { return listedNames(dialog) == names; }, 10000);
}

// A chooser lists folders: files coming and going in the folder it shows cost the window's
// thread nothing (Qt's model read every entry again at every change and handed each to the
// window's thread: 648 ms a second with a thousand files made and deleted a second), while
// folders that come and go still show and go at once.
TEST(FolderChooserTest, FilesComingAndGoingCostTheWindowNothingAndFoldersStillShow) {
    test::TempDir tmp;
    const std::string folder = tmp.makeDir("churning");
    tmp.makeDir("churning/kept");
    tmp.makeDir("churning/going");
    for (int i = 0; i < 200; ++i)
        tmp.writeFile("churning/staying-" + std::to_string(i) + ".txt", "x");
    CountingKinds kinds;
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    FolderChooser::prepare(dialog);
    kinds.inner = dialog.iconProvider();
    dialog.setIconProvider(&kinds);
    auto* files = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(files, nullptr);
    QSignalSpy loaded(files, &QFileSystemModel::directoryLoaded);
    dialog.setDirectory(QString::fromStdString(folder));
    dialog.show();
    const std::set<QString> before{QStringLiteral("going"), QStringLiteral("kept")};
    // Everything Qt's first reading handed over is taken in: the folder is loaded once the last
    // of it has reached the window's thread.
    ASSERT_TRUE(test::waitUntil(
        [&] {
            for (const QList<QVariant>& call : loaded)
                if (call.value(0).toString() == QString::fromStdString(folder))
                    return listedNames(dialog) == before;
            return false;
        },
        10000));
    kinds.filesOnTheWindowsThread = 0;

    // 2,000 files made and deleted, 200 staying, then a folder made and one removed.
    std::thread churn([&] {
        for (int i = 0; i < 2000; ++i) {
            const std::string name = folder + "/passing-" + std::to_string(i % 50) + ".tmp";
            ::close(::open(name.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
            ::unlink(name.c_str());
        }
        ::mkdir((folder + "/new").c_str(), 0700);
        ::rmdir((folder + "/going").c_str());
    });
    const std::set<QString> after{QStringLiteral("kept"), QStringLiteral("new")};
    const bool shown = test::waitUntil([&] { return listedNames(dialog) == after; }, 10000);
    churn.join();
    ASSERT_TRUE(shown || test::waitUntil([&] { return listedNames(dialog) == after; }, 10000))
        << "the folders that came and went are not shown so";
    EXPECT_EQ(kinds.filesOnTheWindowsThread, 0) << "files were looked at on the window's thread";
}

// This process's inotify instances, by descriptor.
std::set<int> inotifyDescriptors() {
    std::set<int> out;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) == "anon_inode:inotify" && !error)
            out.insert(std::stoi(entry.path().filename().string()));
    }
    return out;
}

// The times `folder` itself was opened (listed) since `watch` was set on it with IN_OPEN.
int foldersListed(int watch) {
    int listed = 0;
    readEvents(watch, [&](const inotify_event& event) {
        listed += event.len == 0 && (event.mask & IN_OPEN) ? 1 : 0;
    });
    return listed;
}

// Files coming and going never reach the window's thread: the chooser's own watch reads the
// folder, and hands what it read to the window, only when a folder came or went. Counted by the
// folder's listings, each of which is handed over: rounds of files made and deleted, each taken
// in by the watch before the next, then one folder made.
TEST(FolderChooserTest, OnlyFoldersThatComeOrGoAreHandedToTheWindow) {
    test::TempDir tmp;
    const std::string folder = tmp.makeDir("churning");
    tmp.makeDir("churning/kept");
    const std::set<int> before = inotifyDescriptors();
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    FolderChooser::prepare(dialog);
    auto* files = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(files, nullptr);
    QSignalSpy loaded(files, &QFileSystemModel::directoryLoaded);
    dialog.setDirectory(QString::fromStdString(folder));
    dialog.show();
    ASSERT_TRUE(test::waitUntil(
        [&] { return listedNames(dialog) == std::set<QString>{QStringLiteral("kept")}; }, 10000));
    std::set<int> chooserWatches;
    for (const int fd : inotifyDescriptors())
        if (!before.contains(fd))
            chooserWatches.insert(fd);
    ASSERT_FALSE(chooserWatches.empty()) << "the chooser watches nothing";
    // Whatever the watch has not read yet.
    auto unread = [&] {
        int total = 0;
        for (const int fd : chooserWatches) {
            int pending = 0;
            if (::ioctl(fd, FIONREAD, &pending) == 0)
                total += pending;
        }
        return total;
    };

    const int listings = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(listings, 0);
    ASSERT_GE(::inotify_add_watch(listings, folder.c_str(), IN_OPEN), 0);
    constexpr int kRounds = 5;
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < 100; ++i) {
            const std::string name = folder + "/passing-" + std::to_string(i) + ".tmp";
            ::close(::open(name.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
            ::unlink(name.c_str());
        }
        ASSERT_TRUE(test::waitUntil([&] { return unread() == 0; }, 10000));
    }
    ASSERT_EQ(::mkdir((folder + "/new").c_str(), 0700), 0);
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return listedNames(dialog) ==
                   std::set<QString>{QStringLiteral("kept"), QStringLiteral("new")};
        },
        10000))
        << "the folder made is not shown";
    EXPECT_EQ(foldersListed(listings), 1) << "files coming and going were handed to the window";
    ::close(listings);
}

constexpr int kChooserNoFuse = 77;

// A chooser where this process can make no inotify instance (the per-user limit reached): it
// keeps Qt's own watcher, so a folder removed while it shows goes from the list and one made
// comes. Exit status 0 when both showed.
int chooserWithoutInotify() {
    const std::string folder = qEnvironmentVariable("SORVEK_TEST_FOLDER").toStdString();
    std::string whyNot;
    if (!test::failSystemCalls({{SYS_inotify_init1, EMFILE}, {SYS_inotify_init, EMFILE}},
                               &whyNot)) {
        std::printf("%s\n", whyNot.c_str());
        return kChooserNoFuse;
    }
    QFileDialog dialog;
    if (!listsOnShowing(dialog, folder,
                        std::set<QString>{QStringLiteral("going"), QStringLiteral("kept")})) {
        std::printf("the folder was never listed\n");
        return 3;
    }
    ::rmdir((folder + "/going").c_str());
    ::mkdir((folder + "/new").c_str(), 0700);
    if (!test::waitUntil(
            [&] {
                return listedNames(dialog) ==
                       std::set<QString>{QStringLiteral("kept"), QStringLiteral("new")};
            },
            20000)) {
        std::printf("the folders that came and went are not shown so\n");
        return 4;
    }
    return 0;
}
const bool withoutInotifyRegistered =
    test::registerChildRole("chooser-without-inotify", chooserWithoutInotify);

// Whether the thread `task` (of /proc/self/task) waits in a stat on a file system.
bool waitsInStat(const std::filesystem::path& task) {
    std::ifstream call(task / "syscall");
    long number = -1;
    return call >> number && (number == SYS_newfstatat || number == SYS_statx);
}

// Whether a thread of this process waits in a stat on a file system.
bool aThreadWaitsInStat() {
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        if (waitsInStat(task.path()))
            return true;
    return false;
}

// A chooser whose watch, reading the folder after a folder came, waits for good in the stat of a
// link into a network disk that no longer answers (a FUSE file system that never does). Closed
// then, the chooser leaves the window's thread at once. Exit status 0 when it did; the file
// system is let go after 20 s whatever happens, so a wait ends in a failure, not a hang.
int chooserClosedWhileItsWatchWaits() {
    const std::string folder = qEnvironmentVariable("SORVEK_TEST_FOLDER").toStdString();
    test::SilentMount mount = test::ownMountNamespace();
    if (mount.mounted())
        mount = test::mountSilentFileSystem(folder + "/away/dead", "dead");
    if (!mount.mounted()) {
        std::printf("cannot hold the watch on FUSE: %s\n", mount.why.c_str());
        return mount.absent() ? kChooserNoFuse : 3;
    }
    const std::string shown = folder + "/shown";
    auto* dialog = new QFileDialog;
    if (!listsOnShowing(*dialog, shown, std::set<QString>{QStringLiteral("kept")})) {
        std::printf("the folder was never listed\n");
        return 4;
    }
    // No folder event: the watch looks at it only when the next folder comes.
    ::symlink((folder + "/away/dead/disk").c_str(), (shown + "/link").c_str());
    ::mkdir((shown + "/new").c_str(), 0700);
    if (!test::waitUntil(aThreadWaitsInStat, 10000)) {
        std::printf("the watch never reached the link\n");
        return 5;
    }
    // Let go after 20 s should the window's thread wait, so that a wait fails instead of hanging.
    std::mutex closing;
    std::condition_variable closed;
    bool hidden = false, forced = false;
    std::thread watchdog([&] {
        std::unique_lock wait(closing);
        if (!closed.wait_for(wait, std::chrono::seconds(20), [&] { return hidden; })) {
            forced = true;
            ::close(mount.fuse);
        }
    });
    dialog->hide();
    {
        const std::lock_guard done(closing);
        hidden = true;
    }
    closed.notify_all();
    watchdog.join();
    if (forced)
        std::printf("the window's thread waited for the watch\n");
    else
        ::close(mount.fuse); // what waits on the file system fails with ENOTCONN
    delete dialog;
    const bool waited = forced;
    return waited ? 6 : 0;
}
const bool closedWhileWaitingRegistered = test::registerChildRole(
    "chooser-closed-while-its-watch-waits", chooserClosedWhileItsWatchWaits);

// How long the window's thread went without answering: a timer on it beats every 10 ms, and the
// longest time between two beats, less what the thread spent waiting for a processor (a busy
// machine's share, from the kernel's account where it keeps one), is the longest it was held.
// Should it not beat for 10 s, a watchdog thread calls `rescue` once, so that a held thread
// fails the case instead of hanging it.
class Pulse {
public:
    explicit Pulse(std::function<void()> rescue) : rescue_(std::move(rescue)) {
        restart();
        QObject::connect(&beat_, &QTimer::timeout, [this] { beat(); });
        beat_.start(10);
        watchdog_ = std::thread([this] { watch(); });
    }
    ~Pulse() {
        {
            const std::lock_guard done(lock_);
            over_ = true;
        }
        ended_.notify_all();
        watchdog_.join();
    }

    // Forgets what came before (window's thread).
    void restart() {
        longestNs_ = 0;
        last_ = Clock::now();
        lastQueuedNs_ = queuedNs();
        lastBeat_ = last_.time_since_epoch().count();
    }

    // The longest the window's thread was held since the restart (window's thread).
    long long longestMs() {
        beat();
        return longestNs_ / 1'000'000;
    }

private:
    using Clock = std::chrono::steady_clock;

    // The time this thread has waited for a processor, in ns; 0 where the kernel does not say.
    static long long queuedNs() {
        std::ifstream account("/proc/thread-self/schedstat");
        long long running = 0, queued = 0;
        return account >> running >> queued ? queued : 0;
    }

    void beat() {
        const Clock::time_point now = Clock::now();
        const long long queued = queuedNs();
        const long long held =
            std::chrono::nanoseconds(now - last_).count() - (queued - lastQueuedNs_);
        longestNs_ = std::max(longestNs_, held);
        last_ = now;
        lastQueuedNs_ = queued;
        lastBeat_ = now.time_since_epoch().count();
    }

    void watch() {
        std::unique_lock waiting(lock_);
        bool rescued = false;
        while (!ended_.wait_for(waiting, std::chrono::milliseconds(100), [this] { return over_; }))
            if (!rescued && Clock::now().time_since_epoch().count() - lastBeat_ >
                                std::chrono::nanoseconds(std::chrono::seconds(10)).count()) {
                rescued = true;
                rescue_();
            }
    }

    const std::function<void()> rescue_;
    QTimer beat_;
    Clock::time_point last_;
    long long lastQueuedNs_ = 0;
    long long longestNs_ = 0;
    std::atomic<long long> lastBeat_ = 0;
    std::mutex lock_;
    std::condition_variable ended_;
    bool over_ = false;
    std::thread watchdog_;
};

// Whether a thread of this process waits in the system call `number`.
bool aThreadWaitsIn(long number) {
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream call(task.path() / "syscall");
        long now = -1;
        if (call >> now && now == number)
            return true;
    }
    return false;
}

// This process's threads of its own (named as the process is: not Qt's, which are named for what
// they are), and those that read for Qt's file system models (QFileInfoGatherer, cut to the
// kernel's 15 characters).
int threadsNamed(const std::string& wanted, bool onlyInStat = false) {
    int named = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream name(task.path() / "comm");
        std::string line;
        named +=
            std::getline(name, line) && line == wanted && (!onlyInStat || waitsInStat(task.path()))
                ? 1
                : 0;
    }
    return named;
}
int ownThreads(bool onlyInStat = false) {
    std::ifstream name("/proc/self/comm");
    std::string process;
    std::getline(name, process);
    return threadsNamed(process, onlyInStat);
}
int modelReaders() {
    return threadsNamed("QFileInfoGather");
}

// Mounts of this process's own, and over `where` a file system that holds its look-ups (from the
// start or not): 0, or the exit status to give.
int mountHeld(std::optional<test::HeldFileSystem>& disk, const std::string& where, bool holding) {
    test::SilentMount mount = test::ownMountNamespace();
    if (mount.mounted()) {
        disk.emplace(where, holding);
        mount = disk->mount();
    }
    if (mount.mounted())
        return 0;
    std::printf("cannot mount a file system that does not answer: %s\n", mount.why.c_str());
    return mount.absent() ? kChooserNoFuse : 3;
}

// A chooser on a folder of folders and of links into a disk that no longer answers (its look-ups
// held): the folders show while the links wait; closed then, the chooser leaves the window's
// thread at once although its model still reads; its model goes once the disk answers. Exit
// status 0 when so.
int chooserClosedWhileItsModelReads() {
    const std::string folder = qEnvironmentVariable("SORVEK_TEST_FOLDER").toStdString();
    std::optional<test::HeldFileSystem> disk;
    if (const int status = mountHeld(disk, folder + "/away", true))
        return status;
    const std::string shown = folder + "/shown";
    std::set<QString> folders;
    for (int i = 0; i < 8; ++i) {
        const std::string name = "folder-" + std::to_string(i);
        ::mkdir((shown + "/" + name).c_str(), 0700);
        folders.insert(QString::fromStdString(name));
    }
    for (int i = 0; i < 4; ++i)
        ::symlink((folder + "/away/disk-" + std::to_string(i)).c_str(),
                  (shown + "/link-" + std::to_string(i)).c_str());
    QtSettingsHere settings;
    Pulse pulse([&] { disk->hold(false); });
    auto* dialog = new QFileDialog;
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    FolderChooser::prepare(*dialog);
    dialog->setDirectory(QString::fromStdString(shown));
    dialog->show();
    const QPointer<QFileDialog> kept(dialog);
    if (!test::waitUntil([&] { return !disk->lookedUp().empty(); }, 10000)) {
        std::printf("the links were never looked at\n");
        return 4;
    }
    // Not listed is told, and the close is looked at all the same.
    const bool listed = test::waitUntil([&] { return listedNames(*dialog) == folders; }, 10000);
    if (!listed)
        std::printf("the folders that answer were not listed while the links waited\n");
    pulse.restart();
    FolderChooser::dismiss(dialog);
    if (!test::waitUntil([&] { return !kept; }, 30000)) {
        std::printf("the closed chooser never went\n");
        return 5;
    }
    if (const long long held = pulse.longestMs(); held >= 300) {
        std::printf("the window's thread was held %lld ms at the close\n", held);
        return 6;
    }
    if (modelReaders() != 1) {
        std::printf("the closed chooser's model did not read on (%d readers)\n", modelReaders());
        return 7;
    }
    disk->hold(false);
    if (!test::waitUntil([] { return modelReaders() == 0; }, 10000)) {
        std::printf("the closed chooser's model never went once the disk answered\n");
        return 8;
    }
    return listed ? 0 : 9;
}
const bool closedWhileReadingRegistered = test::registerChildRole(
    "chooser-closed-while-its-model-reads", chooserClosedWhileItsModelReads);

// A chooser that enters a link to a folder on a disk that stops answering (its look-ups held): its
// watch waits in the look-up of the folder, and the move to another folder then leaves the
// window's thread at once and lists that folder's sub-folders, Qt's own reader waiting in the
// first. Exit status 0 when so.
int chooserMovedWhileItsWatchWaits() {
    const std::string folder = qEnvironmentVariable("SORVEK_TEST_FOLDER").toStdString();
    std::optional<test::HeldFileSystem> disk;
    if (const int status = mountHeld(disk, folder + "/away", false))
        return status;
    const std::string shown = folder + "/shown";
    ::symlink((folder + "/away/deep").c_str(), (shown + "/link").c_str());
    Pulse pulse([&] { disk->hold(false); });
    QFileDialog dialog;
    if (!listsOnShowing(dialog, shown,
                        std::set<QString>{QStringLiteral("kept"), QStringLiteral("link")})) {
        std::printf("the folder was never listed\n");
        return 4;
    }
    // Held but for the window's thread: Qt's dialog looks the folder entered up on it, before the
    // chooser's watch follows.
    disk->hold(true, int(::gettid()));
    // Entered, as a double click on it enters it.
    dialog.setDirectory(QString::fromStdString(shown + "/link"));
    if (!test::waitUntil([] { return aThreadWaitsIn(SYS_inotify_add_watch); }, 10000)) {
        std::printf("the watch never looked the folder up\n");

        return 5;
    }
    pulse.restart();
    dialog.setDirectory(QString::fromStdString(shown + "/kept"));
    if (!test::waitUntil(
            [&] { return listedNames(dialog) == std::set<QString>{QStringLiteral("inner")}; },
            20000)) {
        std::printf("the folder moved to was not listed\n");
        return 6;
    }
    if (const long long held = pulse.longestMs(); held >= 300) {
        std::printf("the window's thread was held %lld ms at the move\n", held);
        return 7;
    }
    disk->hold(false);
    return 0;
}
const bool movedWhileWaitingRegistered =
    test::registerChildRole("chooser-moved-while-its-watch-waits", chooserMovedWhileItsWatchWaits);

// A chooser closed while its watch looks at the entries of a folder of links into a disk that no
// longer answers (look-ups held) looks at no entry after the ones in hand: each such look could
// wait for good. Qt's own reader waits meanwhile in a folder read before (a link into a file
// system that never answers), so every look-up below is the watch's. The entries in hand are
// those whose stats wait once the close is seen: one look each, held there while the disk holds
// (the kernel lets one look-up of the folder at a time reach the disk, the others wait before
// it, so what the disk was asked is no count of them). Exit status 0 when so.
int chooserClosedWhileItsLooksWait() {
    const std::string folder = qEnvironmentVariable("SORVEK_TEST_FOLDER").toStdString();
    std::optional<test::HeldFileSystem> disk;
    if (const int status = mountHeld(disk, folder + "/away/held", true))
        return status;
    test::SilentMount silent = test::mountSilentFileSystem(folder + "/away/silent");
    if (!silent.mounted()) {
        std::printf("cannot mount a file system that never answers: %s\n", silent.why.c_str());
        return silent.absent() ? kChooserNoFuse : 3;
    }
    ::symlink((folder + "/away/silent/gone").c_str(), (folder + "/blocked/gone").c_str());
    const std::string shown = folder + "/shown";
    constexpr int kLinks = 20;
    for (int i = 0; i < kLinks; ++i)
        ::symlink((folder + "/away/held/disk-" + std::to_string(i)).c_str(),
                  (shown + "/link-" + std::to_string(i)).c_str());
    QFileDialog dialog(nullptr, {}, QString::fromStdString(folder + "/blocked"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    FolderChooser::prepare(dialog);
    dialog.setDirectory(QString::fromStdString(shown));
    const int before = ownThreads();
    dialog.show();
    if (!test::waitUntil([&] { return !disk->lookedUp().empty(); }, 10000)) {
        std::printf("the watch never looked at the links\n");
        return 4;
    }
    dialog.hide();
    // The close seen: the watch's reading has ended, and every look it left waits in its stat.
    int inHand = 0;
    if (!test::waitUntil(
            [&] {
                inHand = ownThreads(true);
                return inHand > 0 && inHand == ownThreads() - before;
            },
            10000)) {
        std::printf("the closed chooser's looks never all waited in their stats (%d threads, %d "
                    "in a stat, %d before)\n",
                    ownThreads(), ownThreads(true), before);
        return 5;
    }
    disk->hold(false);
    if (!test::waitUntil([&] { return ownThreads() == before; }, 10000)) {
        std::printf("the closed chooser's watch never ended (%d threads, %d before)\n",
                    ownThreads(), before);
        return 5;
    }
    // A stat may look its name up more than once.
    const std::vector<std::string> asked = disk->lookedUp();
    const int looked = int(std::set<std::string>(asked.begin(), asked.end()).size());
    ::close(silent.fuse); // Qt's reader fails with ENOTCONN
    if (looked > inHand) {
        std::printf("the closed chooser's watch looked at %d more of %d entries than the %d in "
                    "hand\n",
                    looked - inHand, kLinks, inHand);
        return 6;
    }
    return 0;
}
const bool looksWaitRegistered =
    test::registerChildRole("chooser-closed-while-its-looks-wait", chooserClosedWhileItsLooksWait);

// Runs each role in a process of its own (a system call made to fail, mounts of its own), in a
// folder holding `folders`; skipped, with the reasons, where this machine cannot run a role.
struct ChildCase {
    const char* role;
    std::vector<const char*> folders;
};
void runInChildren(const std::vector<ChildCase>& cases) {
    std::string cannot;
    for (const ChildCase& c : cases) {
        SCOPED_TRACE(c.role);
        test::TempDir tmp;
        for (const char* sub : c.folders)
            tmp.makeDir(sub);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("SORVEK_TEST_FOLDER", QString::fromStdString(tmp.path()));
        const auto [status, output] = test::runChildRoleProcess(c.role, env);
        if (status == kChooserNoFuse) {
            cannot += std::string(c.role) + ": " + output;
            continue;
        }
        EXPECT_EQ(status, 0) << output;
    }
    if (!cannot.empty())
        GTEST_SKIP() << cannot;
}

// What a chooser watches where ours cannot watch, and a chooser closed while its watch waits on
// a file system that does not answer.
TEST(FolderChooserTest, TheWatchNeverHoldsTheWindowAndQtsWatcherStandsInWhereOursCannotStart) {
    runInChildren({
        {"chooser-without-inotify", {"going", "kept"}},
        {"chooser-closed-while-its-watch-waits", {"shown", "shown/kept", "away", "away/dead"}},
    });
}

// A disk that no longer answers, below a folder the chooser shows: the window's thread is held
// neither while the chooser is open nor at its close nor at a move to another folder, and the
// folders that answer are listed meanwhile.
TEST(FolderChooserTest, TheWindowAnswersWhileADiskBelowTheChooserDoesNot) {
    runInChildren({
        {"chooser-closed-while-its-model-reads", {"shown", "away"}},
        {"chooser-moved-while-its-watch-waits",
         {"shown", "shown/kept", "shown/kept/inner", "away"}},
    });
}

// A closed chooser's watch looks at no entry after the ones in hand.
TEST(FolderChooserTest, AClosedChoosersWatchLooksAtNoFurtherEntry) {
    runInChildren({{"chooser-closed-while-its-looks-wait",
                    {"blocked", "shown", "away", "away/held", "away/silent"}}});
}

} // namespace
} // namespace sorvek
