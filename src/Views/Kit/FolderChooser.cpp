#include "Views/Kit/FolderChooser.h"

#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Utilities/PostToMain.h"
#include "ViewModels/JobPools.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHash>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QLockFile>
#include <QMetaMethod>
#include <QMimeDatabase>
#include <QPointer>
#include <QSettings>
#include <QTimer>
#include <QTreeView>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <dirent.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvek {

namespace {

// The file system model's columns of names, kinds and modification dates.
constexpr int kNameColumn = 0;
constexpr int kKindColumn = 2;
constexpr int kDateColumn = 3;

// Qt's file system model with the kind of a folder and every date in the program's words. What
// it reads is the model's own record of the file: no file system call here.
class ChooserColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files)
            return QIdentityProxyModel::data(index, role);
        if (index.column() == kKindColumn && files->isDir(mapToSource(index)))
            return L("文件夹");
        if (index.column() == kDateColumn) {
            const QDateTime modified = files->lastModified(mapToSource(index));
            if (modified.isValid())
                return Formatting::date(
                    Date(std::chrono::milliseconds(modified.toMSecsSinceEpoch())));
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Kinds and icons of files from their names alone. Qt's own provider reads a file whose name says
// nothing to find its type, and such a read can wait for good (/proc/kmsg, a stalled network
// disk), on the thread that shows the chooser. Folders, pipes and devices are named from what
// the model's stat said, as Qt does, without a read.
class KindsByName : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo& info) const override {
        if (!info.isFile())
            return QFileIconProvider::icon(info);
        return kindOf(info).icon;
    }

    QString type(const QFileInfo& info) const override {
        if (!info.isFile())
            return QFileIconProvider::type(info);
        return kindOf(info).text;
    }

private:
    struct Kind {
        QString text;
        QIcon icon;
    };

    // The model asks for the icon and the kind of every file of a folder on the window's thread
    // each time the folder changes: a folder of a few thousand files changing quickly held the
    // window for seconds. A name whose ending the database does not know is tried against each of
    // its wildcard patterns, every one compiled anew (about 0.4 ms a name); a type's description
    // is looked up in its catalogue, and its icon in the theme's folders on the disk, at every
    // asking. So the kind of a name is found once in a language (remembered up to a bound), the
    // description and the icon of a type once.
    Kind kindOf(const QFileInfo& info) const {
        const QString name = info.fileName();
        const std::lock_guard lock(kindsLock_);
        if (const QLocale language; language != kindsLanguage_) {
            byName_.clear();
            byType_.clear();
            kindsLanguage_ = language;
        }
        if (const auto known = byName_.constFind(name); known != byName_.cend())
            return *known;
        const QString type =
            QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension).name();
        auto kind = byType_.constFind(type);
        if (kind == byType_.cend()) {
            const QMimeType mime = QMimeDatabase().mimeTypeForName(type);
            kind = byType_.insert(
                type, {mime.comment().isEmpty() ? mime.name() : mime.comment(),
                       QIcon::fromTheme(mime.iconName(), QFileIconProvider::icon(File))});
        }
        if (byName_.size() >= kRemembered)
            byName_.clear();
        return *byName_.insert(name, *kind);
    }

    static constexpr qsizetype kRemembered = 65'536;
    mutable std::mutex kindsLock_;
    mutable QHash<QString, Kind> byName_;
    mutable QHash<QString, Kind> byType_;
    mutable QLocale kindsLanguage_;
};

// What Qt's file system model is told by its own watcher, told by ours instead: the entries of a
// folder as read (name and what stat said), and the names the folder holds now (what is not
// among them goes). Private slots of Qt 6's model, looked up by name: where they are missing,
// the chooser keeps Qt's own watcher.
using Entries = QList<std::pair<QString, QFileInfo>>;

QMetaMethod modelSlot(const char* signature) {
    const QMetaObject& model = QFileSystemModel::staticMetaObject;
    const int index = model.indexOfMethod(QMetaObject::normalizedSignature(signature).constData());
    return index < 0 ? QMetaMethod() : model.method(index);
}

const QMetaMethod& entriesRead() {
    static const QMetaMethod slot =
        modelSlot("_q_fileSystemChanged(QString,QList<std::pair<QString,QFileInfo>>)");
    return slot;
}

const QMetaMethod& namesNow() {
    static const QMetaMethod slot = modelSlot("_q_directoryChanged(QString,QStringList)");
    return slot;
}

// The folders a chooser shows, kept up to date by folders alone. Qt's model watches the folder it
// shows and, at every change in it, reads every entry again and hands each one to the window's
// thread, which looks at its dates and kinds: a folder where another program creates and deletes
// a thousand files a second took two thirds of the window thread. Here a thread of our own reads
// the folder's changes (inotify), drops every one that is not a folder's, and only when a folder
// came or went reads the folder's sub-folders (off the window's thread) and hands those to the
// model. Its reads are at least kPauseMs apart, so files coming and going wake it a few times a
// second at most and the window not at all. A link to a folder made while the chooser shows is
// no folder event: it shows with the next folder that comes or goes, or when the folder is
// entered again.
class FolderWatch : public QObject {
public:
    static constexpr int kPauseMs = 100;

    FolderWatch(QFileSystemModel* files, QFileDialog* dialog) : QObject(dialog), files_(files) {
        dialog->installEventFilter(this);
        connect(files, &QFileSystemModel::rootPathChanged, this, [this](const QString& folder) {
            if (running_)
                follow(folder);
        });
    }
    ~FolderWatch() override { stop(); }

    // Whether Qt's model can be told what we read; else Qt's own watcher stays.
    static bool canTell() { return entriesRead().isValid() && namesNow().isValid(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Show)
            start();
        else if (watched == parent() && event->type() == QEvent::Hide)
            stop();
        return false;
    }

private:
    // What the window's thread and the reading thread share. The descriptors go with the last of
    // the two to let go of it: the window's thread never waits for the reader, which may be held
    // by a file system that does not answer.
    struct Shared {
        Shared(int changes, int wake) : changes(changes), wake(wake) {}
        ~Shared() {
            ::close(changes);
            ::close(wake);
        }
        Shared(const Shared&) = delete;
        Shared& operator=(const Shared&) = delete;

        const int changes;
        const int wake;
        std::mutex lock;
        std::string folder; // to follow; the thread takes it
        bool moved = false;
        std::atomic<bool> stopping = false;
    };

    void start() {
        if (running_)
            return;
        const int changes = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        const int wake = changes < 0 ? -1 : ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (changes < 0 || wake < 0) {
            // No instance left (the per-user limit): Qt's own watcher stays, which then looks
            // at the folder at intervals.
            if (changes >= 0)
                ::close(changes);
            files_->setOption(QFileSystemModel::DontWatchForChanges, false);
            return;
        }
        files_->setOption(QFileSystemModel::DontWatchForChanges, true);
        shared_ = std::make_shared<Shared>(changes, wake);
        running_ = true;
        std::thread([shared = shared_, files = QPointer<QFileSystemModel>(files_)] {
            read(*shared, files);
        }).detach();
        follow(files_->rootPath());
    }

    // Tells the thread to end and lets it go without waiting: it may be in a call that a dead
    // network mount never answers. Its inotify instance goes when the thread ends.
    void stop() {
        if (!running_)
            return;
        shared_->stopping = true;
        nudge();
        running_ = false;
        shared_.reset();
    }

    void follow(const QString& folder) {
        {
            const std::lock_guard hold(shared_->lock);
            shared_->folder = QFile::encodeName(folder).toStdString();
            shared_->moved = true;
        }
        nudge();
    }

    void nudge() const {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(shared_->wake, &one, sizeof one);
    }

    // The reading thread: waits for a change or a nudge, takes the folder's changes as they come,
    // and pauses after each batch so that the kernel gathers the next one.
    static void read(Shared& shared, const QPointer<QFileSystemModel>& files) {
        const int changes = shared.changes;
        const int wake = shared.wake;
        std::string folder;
        int watch = -1;
        for (;;) {
            pollfd waits[2] = {{wake, POLLIN, 0}, {changes, POLLIN, 0}};
            if (::poll(waits, 2, -1) < 0 && errno != EINTR)
                return;
            bool foldersChanged = false;
            uint64_t nudges = 0;
            [[maybe_unused]] const ssize_t taken = ::read(wake, &nudges, sizeof nudges);
            if (shared.stopping)
                return;
            {
                const std::lock_guard hold(shared.lock);
                if (std::exchange(shared.moved, false)) {
                    if (watch >= 0)
                        ::inotify_rm_watch(changes, watch);
                    folder = shared.folder;
                    watch = !folder.starts_with('/')
                                ? -1
                                : ::inotify_add_watch(changes, folder.c_str(),
                                                      IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                                          IN_MOVED_TO | IN_ONLYDIR);
                    // What came between the model's reading and the watch.
                    foldersChanged = watch >= 0;
                }
            }
            alignas(inotify_event) char buffer[16384];
            for (ssize_t n; (n = ::read(changes, buffer, sizeof buffer)) > 0;)
                for (char* at = buffer; at < buffer + n;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(at);
                    if (event->mask & IN_Q_OVERFLOW)
                        foldersChanged = true; // what was lost may have been a folder
                    else if (event->wd == watch && (event->mask & IN_ISDIR))
                        foldersChanged = true;
                    at += sizeof(inotify_event) + event->len;
                }
            if (foldersChanged && !tell(shared, files, folder))
                return;
            pollfd pause{wake, POLLIN, 0};
            ::poll(&pause, 1, kPauseMs);
        }
    }

    // Reads the folder's sub-folders and hands them to the model; false once stopping.
    static bool tell(Shared& shared, const QPointer<QFileSystemModel>& files,
                     const std::string& folder) {
        DIR* dir = ::opendir(folder.c_str());
        if (!dir)
            return true;
        const QString path = QFile::decodeName(QByteArray::fromStdString(folder));
        Entries entries;
        QStringList names;
        while (const dirent* entry = ::readdir(dir)) {
            if (shared.stopping) {
                ::closedir(dir);
                return false;
            }
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            const std::string full = folder + (folder.ends_with('/') ? "" : "/") + entry->d_name;
            struct stat st {};
            // A link to a folder is shown as a folder, as Qt shows it.
            const bool maybeFolder = entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN;
            if (entry->d_type != DT_DIR &&
                (!maybeFolder || ::stat(full.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))
                continue;
            const QString shown = QFile::decodeName(entry->d_name);
            QFileInfo info(QFile::decodeName(QByteArray::fromStdString(full)));
            info.stat();
            entries.append({shown, info});
            names.append(shown);
        }
        ::closedir(dir);
        if (shared.stopping)
            return false;
        postToMain(files, [path, entries = std::move(entries),
                           names = std::move(names)](QFileSystemModel& model) {
            // A folder left meanwhile: the model reads the one entered itself.
            if (model.rootPath() != path)
                return;
            entriesRead().invoke(&model, Qt::DirectConnection, Q_ARG(QString, path),
                                 QGenericArgument("Entries", &entries));
            namesNow().invoke(&model, Qt::DirectConnection, Q_ARG(QString, path),
                              Q_ARG(QStringList, names));
        });
        return true;
    }

    QFileSystemModel* files_;
    std::shared_ptr<Shared> shared_;
    bool running_ = false;
};

// Closed choosers waiting to go, and how many are open (main thread). One goes only while none is
// open: a chooser deleted while another runs its loop can end that loop, or worse.
std::vector<QPointer<QFileDialog>>& closedChoosers() {
    static auto* closed = new std::vector<QPointer<QFileDialog>>;
    return *closed;
}
int openChoosers = 0;

// Lets the closed choosers go, each only while Qt's lock on its settings (`settings`) is free:
// the lock is tried here without waiting and let go just before the chooser's own going takes
// it again, so a holder that came since the look off the main thread keeps the rest hidden
// instead of holding the main thread. Answers whether the lock kept some of them.
bool letClosedChoosersGo(const QString& settings) {
    std::vector<QPointer<QFileDialog>>& closed = closedChoosers();
    while (openChoosers == 0 && !closed.empty()) {
        QLockFile lock(settings + QStringLiteral(".lock"));
        if (!lock.tryLock(0))
            return true;
        lock.unlock();
        const QPointer<QFileDialog> going = closed.back();
        closed.pop_back();
        delete going.data();
    }
    return false;
}

// The lock's release sends no signal a program can wait for (its holder may be a stale file
// that nobody removes), and an idle window must not poll. So a lock still held is looked for
// again after pauses that double from 1 s, kLockLooks times in all (about two minutes), and no
// more; after that the next activation of the program, or the next chooser closed, looks again.
constexpr int kLockLooks = 8;
constexpr int kFirstPauseMs = 1000;
int lockLooksBeforeActivation = kLockLooks;
// The chain of looks under way: a newer chain makes an older one's pending look do nothing.
int lockLooks = 0;
bool looking = false;

void lookForTheLock(int chain, int attempt) {
    JobPools::shared().run(JobPools::Priority::utility, [chain, attempt] {
        const QString settings =
            QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
        QLockFile lock(settings + QStringLiteral(".lock"));
        const bool free = lock.tryLock(FolderChooser::kSettingsLockPatienceMs);
        if (free)
            lock.unlock();
        postToMain([free, settings, chain, attempt] {
            if (chain != lockLooks)
                return;
            // An open chooser's own closing looks again for every closed one.
            const bool held = !free || letClosedChoosersGo(settings);
            looking = held && openChoosers == 0 && !closedChoosers().empty() &&
                      attempt + 1 < lockLooksBeforeActivation;
            if (looking)
                QTimer::singleShot(kFirstPauseMs << attempt, qApp, [chain, attempt] {
                    if (chain == lockLooks)
                        lookForTheLock(chain, attempt + 1);
                });
        });
    });
}

void startLooking() {
    looking = true;
    lookForTheLock(++lockLooks, 0);
}

} // namespace

void FolderChooser::prepare(QFileDialog& dialog) {
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setProxyModel(new ChooserColumns(&dialog));
    // Never destroyed: the model's gatherer thread may still ask it while a dialog goes.
    static auto* const kinds = new KindsByName;
    dialog.setIconProvider(kinds);
    // Folders alone kept up to date, by a watcher of our own: Qt's reads every file again at
    // every change of one. Qt's watches until ours has started: where ours cannot, it stays.
    if (auto* files = dialog.findChild<QFileSystemModel*>(); files && FolderWatch::canTell())
        new FolderWatch(files, &dialog);
    // Our dates are longer than Qt's short ones: shown whole, not cut to "2026年…午9:15", with
    // the names taking the room that is left.
    if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        list->header()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
        list->header()->setSectionResizeMode(kDateColumn, QHeaderView::ResizeToContents);
    }
}

int FolderChooser::exec(QFileDialog& dialog) {
    ++openChoosers;
    const int answer = dialog.exec();
    --openChoosers;
    return answer;
}

void FolderChooser::dismiss(QFileDialog* dialog) {
    // Its pop-ups are windows of their own (the completion list of a typed path among them):
    // left open over the window, one would take every key until a click.
    for (QCompleter* completer : dialog->findChildren<QCompleter*>())
        completer->popup()->hide();
    for (QWidget* popup : QApplication::topLevelWidgets())
        for (QObject* owner = popup->parent(); owner; owner = owner->parent())
            if (owner == dialog && popup->windowType() == Qt::Popup) {
                popup->hide();
                break;
            }
    dialog->hide();
    // Kept apart from its window, which could otherwise take it along when it goes.
    dialog->setParent(nullptr, dialog->windowFlags());
    // Hidden, it stops watching the folders it showed at once (one inotify instance each, and
    // wake-ups on every change in them), whenever it may go.
    for (QFileSystemModel* files : dialog->findChildren<QFileSystemModel*>())
        files->setOption(QFileSystemModel::DontWatchForChanges);
    closedChoosers().emplace_back(dialog);
    [[maybe_unused]] static const QMetaObject::Connection activations = QObject::connect(
        qApp, &QGuiApplication::applicationStateChanged, qApp, [](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive && !looking && openChoosers == 0 &&
                !closedChoosers().empty())
                startLooking();
        });
    startLooking();
}

void FolderChooser::setLockLooksForTesting(int looks) {
    lockLooksBeforeActivation = looks > 0 ? looks : kLockLooks;
}

} // namespace sorvek
