#include "Views/Kit/FolderChooser.h"

#include "ViewModels/JobPools.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QLockFile>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace sorvek {
namespace {

// The files in `folder` that were opened or read since `watch` was set on it (folders, which
// listing opens, left out).
std::vector<std::string> filesOpened(int watch) {
    std::vector<std::string> out;
    alignas(inotify_event) char buffer[8192];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len > 0 && !(event->mask & IN_ISDIR))
                out.emplace_back(event->name);
            at += sizeof(inotify_event) + event->len;
        }
    }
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

// A closed chooser's going writes Qt's own settings under Qt's lock file, which Qt waits for
// without end while another program holds it (or a full disk keeps Qt from clearing a stale one;
// a lock held here turns stale for Qt after 30 s). Closed, a chooser leaves the main thread at
// once; it goes only once the lock could be had, and stays hidden while it cannot.
TEST(FolderChooserTest, AClosedChooserNeverWaitsForQtsLockOnItsSettings) {
    test::TempDir dir;
    const QString qtSettings = QStringLiteral("QtProject");
    const QString before =
        QFileInfo(QSettings(QSettings::UserScope, qtSettings).fileName()).absolutePath();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(dir.path()));
    const QString file = QSettings(QSettings::UserScope, qtSettings).fileName();
    ASSERT_TRUE(file.startsWith(QString::fromStdString(dir.path()))) << file.toStdString();

    QLockFile held(file + QStringLiteral(".lock"));
    ASSERT_TRUE(held.tryLock(0));
    auto* chooser = new QFileDialog;
    FolderChooser::prepare(*chooser);
    chooser->show();
    const QPointer<QFileDialog> kept(chooser);
    // Should the main thread wait for the lock after all, it is let go after a while, so that
    // the test fails instead of hanging.
    std::mutex lock;
    std::condition_variable changed;
    bool back = false;
    std::thread holder([&] {
        std::unique_lock waiting(lock);
        if (!changed.wait_for(waiting, std::chrono::seconds(10), [&] { return back; }))
            held.unlock();
    });
    QElapsedTimer closing;
    closing.start();
    FolderChooser::dismiss(chooser);
    const qint64 closedMs = closing.elapsed();
    {
        const std::lock_guard done(lock);
        back = true;
    }
    changed.notify_all();
    holder.join();
    EXPECT_LT(closedMs, FolderChooser::kSettingsLockPatienceMs)
        << "the main thread waited for the lock";
    ASSERT_TRUE(JobPools::shared().waitForDone(60'000));
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(kept) << "it went while the lock was held";
    EXPECT_FALSE(kept->isVisible());

    // Once the lock is free, the next chooser closed goes, and the one kept with it.
    held.unlock();
    auto* another = new QFileDialog;
    FolderChooser::prepare(*another);
    const QPointer<QFileDialog> gone(another);
    FolderChooser::dismiss(another);
    EXPECT_TRUE(test::waitUntil([&] { return !gone && !kept; }));
    EXPECT_TRUE(QFile::exists(file)) << "Qt did not save the choosers' settings";

    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, before);
}

} // namespace
} // namespace sorvek
