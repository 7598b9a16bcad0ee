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
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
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

// Whether a watch is over: set on the window's thread, and looked at there before anything its
// threads read reaches the model, so nothing reaches a model whose chooser has closed or left
// the folder.
using Stop = std::shared_ptr<std::atomic<bool>>;

// Hands what was read of `folder` to the model: the entries, and where `names` is given, the
// names the folder holds now.
void handOver(const QPointer<QFileSystemModel>& files, const Stop& stop, const QString& folder,
              Entries entries, std::optional<QStringList> names) {
    if (entries.isEmpty() && !names)
        return;
    postToMain(files, [stop, folder, entries = std::move(entries),
                       names = std::move(names)](QFileSystemModel& model) {
        // A folder left meanwhile: the model reads the one entered itself.
        if (*stop || model.rootPath() != folder)
            return;
        if (!entries.isEmpty())
            entriesRead().invoke(&model, Qt::DirectConnection, Q_ARG(QString, folder),
                                 QGenericArgument("Entries", &entries));
        if (names)
            namesNow().invoke(&model, Qt::DirectConnection, Q_ARG(QString, folder),
                              Q_ARG(QStringList, *names));
    });
}

// The paths a look is held on now, in the whole process: a folder read again while a look waits
// in one of its entries sends no other look to wait behind it. Never destroyed: a held look may
// come back at any time.
struct HeldPaths {
    std::mutex lock;
    std::set<std::string> paths;
};
HeldPaths& heldPaths() {
    static auto* held = new HeldPaths;
    return *held;
}

// One reading of which entries of a folder are folders. Each takes a stat, and a stat can wait for
// good: an entry that is a link into, or the mount point of, a network disk that no longer
// answers. So the stats are made by looks of their own, one entry after another; where the look
// at work has waited kPatienceMs, what is known so far goes to the model and a new look takes up
// the entries after it, up to kMostHeld held looks. A held look that comes back hands its entry
// over itself and ends. The folders that answer show, whatever their neighbours do.
class FolderReading : public std::enable_shared_from_this<FolderReading> {
public:
    static constexpr int kPatienceMs = 200;
    static constexpr int kMostHeld = 16;

    FolderReading(std::string folder, std::vector<std::string> names, Stop stop,
                  QPointer<QFileSystemModel> files)
        : folder_(std::move(folder)), path_(QFile::decodeName(QByteArray::fromStdString(folder_))),
          names_(std::move(names)), stop_(std::move(stop)), files_(std::move(files)) {}

    // Reads until every entry answered, or none has for kPatienceMs and kMostHeld looks are held,
    // then hands the folder's sub-folders to the model; false once the watch is over.
    bool run() {
        std::unique_lock hold(lock_);
        startLook();
        for (;;) {
            if (*stop_)
                break;
            if (next_ == names_.size() && !looking_)
                break;
            if (looking_ && Clock::now() - since_ >= std::chrono::milliseconds(kPatienceMs)) {
                relieve();
                handOver(files_, stop_, path_, std::exchange(found_, {}), std::nullopt);
                if (held_ >= kMostHeld || next_ == names_.size())
                    break;
                startLook();
                continue;
            }
            answered_.wait_until(hold, (looking_ ? since_ : Clock::now()) +
                                           std::chrono::milliseconds(kPatienceMs));
        }
        over_ = true;
        if (*stop_)
            return false;
        // What is not known stays as the model has it.
        QStringList names = folderNames_ + heldNames_;
        for (size_t at = next_; at < names_.size(); ++at)
            names << nameOf(at);
        handOver(files_, stop_, path_, std::exchange(found_, {}), names);
        return true;
    }

private:
    using Clock = std::chrono::steady_clock;

    // Lock held.
    void startLook() {
        const int self = ++look_;
        std::thread([reading = shared_from_this(), self] { reading->look(self); }).detach();
    }

    // Lock held: the look at work has waited too long; from now on it is held, and ends when
    // it comes back.
    void relieve() {
        ++look_;
        looking_ = false;
        ++held_;
        heldNames_ << nameOf(looked_);
        const std::lock_guard paths(heldPaths().lock);
        heldPaths().paths.insert(pathOf(looked_));
    }

    QString nameOf(size_t at) const {
        return QFile::decodeName(QByteArray::fromStdString(names_[at]));
    }

    std::string pathOf(size_t at) const {
        return folder_ + (folder_.ends_with('/') ? "" : "/") + names_[at];
    }

    // A look: the entries one after another while it is the look at work.
    void look(int self) {
        std::unique_lock hold(lock_);
        while (look_ == self && next_ < names_.size()) {
            // Before each entry and its stat: a look of a closed chooser ends at the entry in hand.
            if (*stop_)
                break;
            const size_t at = next_++;
            const std::string path = pathOf(at);
            const QString name = nameOf(at);
            {
                const std::lock_guard paths(heldPaths().lock);
                if (heldPaths().paths.contains(path)) {
                    heldNames_ << name;
                    continue;
                }
            }
            looking_ = true;
            looked_ = at;
            since_ = Clock::now();
            hold.unlock();
            // A link to a folder is shown as a folder, as Qt shows it.
            QFileInfo info(QFile::decodeName(QByteArray::fromStdString(path)));
            info.stat();
            hold.lock();
            const bool relieved = look_ != self;
            if (relieved) {
                heldNames_.removeOne(name);
                const std::lock_guard paths(heldPaths().lock);
                heldPaths().paths.erase(path);
            } else {
                looking_ = false;
            }
            if (info.isDir()) {
                if (over_)
                    handOver(files_, stop_, path_, {{name, info}}, std::nullopt);
                else {
                    found_.append({name, info});
                    folderNames_ << name;
                }
            }
            answered_.notify_all();
        }
        answered_.notify_all();
    }

    const std::string folder_;
    const QString path_;
    const std::vector<std::string> names_; // the entries that may be folders
    const Stop stop_;
    const QPointer<QFileSystemModel> files_;

    std::mutex lock_; // held for what follows, never across a stat
    std::condition_variable answered_;
    size_t next_ = 0;      // the entry the next look takes
    int look_ = 0;         // the look at work; an earlier one is held
    bool looking_ = false; // the look at work is in a stat
    size_t looked_ = 0;    // at which entry
    Clock::time_point since_;
    int held_ = 0;
    Entries found_;           // not yet handed over
    QStringList folderNames_; // the entries found to be folders
    QStringList heldNames_;   // the entries a held look waits on: not known
    bool over_ = false;       // the reading has handed over; a look that comes back hands its own
};

// The folders a chooser shows, kept up to date by folders alone. Qt's model watches the folder it
// shows and, at every change in it, reads every entry again and hands each one to the window's
// thread, which looks at its dates and kinds: a folder where another program creates and deletes
// a thousand files a second took two thirds of the window thread. Here a thread of our own reads
// the folder's changes (inotify), drops every one that is not a folder's, and only when a folder
// came or went reads the folder's sub-folders (off the window's thread, FolderReading) and hands
// those to the model. Its reads are at least kPauseMs apart, so files coming and going wake it a
// few times a second at most and the window not at all. A link to a folder made while the chooser
// shows is no folder event: it shows with the next folder that comes or goes, or when the folder
// is entered again.
//
// Each folder shown has a watch of its own, which the window's thread starts and lets go without
// waiting for it and without a lock: a path look-up of a folder on a disk that no longer answers
// can hold the watch for good, and the next folder's watch is not held by it.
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
    // What the window's thread and the watch's thread share. The descriptors go with the last of
    // the two to let go of it.
    struct Watch {
        Watch(int changes, int wake, std::string folder)
            : changes(changes), wake(wake), folder(std::move(folder)) {}
        ~Watch() {
            ::close(changes);
            ::close(wake);
        }
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;

        const int changes;
        const int wake;
        const std::string folder;
        const Stop stop = std::make_shared<std::atomic<bool>>(false);
    };

    void start() {
        if (running_)
            return;
        running_ = true;
        follow(files_->rootPath());
    }

    void stop() {
        running_ = false;
        letGo();
    }

    void follow(const QString& folder) {
        letGo();
        const int changes = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        const int wake = changes < 0 ? -1 : ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (changes < 0 || wake < 0) {
            // No instance left (the per-user limit): Qt's own watcher stands in, which then looks
            // at the folder at intervals.
            if (changes >= 0)
                ::close(changes);
            files_->setOption(QFileSystemModel::DontWatchForChanges, false);
            return;
        }
        files_->setOption(QFileSystemModel::DontWatchForChanges, true);
        watch_ = std::make_shared<Watch>(changes, wake, QFile::encodeName(folder).toStdString());
        std::thread([watch = watch_, files = QPointer<QFileSystemModel>(files_)] {
            read(*watch, files);
        }).detach();
    }

    // Tells the watch's thread to end and lets it go without waiting: it may be in a call that a
    // dead network mount never answers. Its inotify instance goes when the thread ends.
    void letGo() {
        if (!watch_)
            return;
        *watch_->stop = true;
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(watch_->wake, &one, sizeof one);
        watch_.reset();
    }

    // The watch's thread: reads the folder's sub-folders, waits for a change or the end, takes
    // the folder's changes as they come, and pauses after each batch so that the kernel gathers
    // the next one.
    static void read(const Watch& watch, const QPointer<QFileSystemModel>& files) {
        const int added = !watch.folder.starts_with('/')
                              ? -1
                              : ::inotify_add_watch(watch.changes, watch.folder.c_str(),
                                                    IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                                        IN_MOVED_TO | IN_ONLYDIR);
        // What came between the model's reading and the watch.
        bool foldersChanged = added >= 0;
        for (;;) {
            if (*watch.stop || (foldersChanged && !tell(watch, files)))
                return;
            pollfd pause{watch.wake, POLLIN, 0};
            ::poll(&pause, 1, kPauseMs);
            pollfd waits[2] = {{watch.wake, POLLIN, 0}, {watch.changes, POLLIN, 0}};
            if (::poll(waits, 2, -1) < 0 && errno != EINTR)
                return;
            uint64_t nudges = 0;
            [[maybe_unused]] const ssize_t taken = ::read(watch.wake, &nudges, sizeof nudges);
            if (*watch.stop)
                return;
            foldersChanged = false;
            alignas(inotify_event) char buffer[16384];
            for (ssize_t n; (n = ::read(watch.changes, buffer, sizeof buffer)) > 0;)
                for (char* at = buffer; at < buffer + n;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(at);
                    if (event->mask & IN_Q_OVERFLOW)
                        foldersChanged = true; // what was lost may have been a folder
                    else if (event->wd == added && (event->mask & IN_ISDIR))
                        foldersChanged = true;
                    at += sizeof(inotify_event) + event->len;
                }
        }
    }

    // Reads the folder's sub-folders and hands them to the model; false once the watch is over.
    static bool tell(const Watch& watch, const QPointer<QFileSystemModel>& files) {
        DIR* dir = ::opendir(watch.folder.c_str());
        if (!dir)
            return true;
        std::vector<std::string> names;
        while (const dirent* entry = ::readdir(dir)) {
            if (*watch.stop) {
                ::closedir(dir);
                return false;
            }
            const std::string_view name = entry->d_name;
            // Only a folder, a link or what the file system does not name may be a folder.
            if (name != "." && name != ".." &&
                (entry->d_type == DT_DIR || entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN))
                names.emplace_back(name);
        }
        ::closedir(dir);
        return std::make_shared<FolderReading>(watch.folder, std::move(names), watch.stop, files)
            ->run();
    }

    QFileSystemModel* files_;
    std::shared_ptr<Watch> watch_; // the folder shown's, while the chooser shows
    bool running_ = false;
};

// Qt's file system model reads folders on a thread of its own, and its going waits for that
// thread's reading to end: a read held by a disk that no longer answers held the window's thread
// as long. So when its chooser goes (closed, or with its window), the model is taken apart and
// goes off the window's thread, once its reading ends (or with the process). Made last among the
// chooser's children, it goes after the views that show the model.
class ModelApart : public QObject {
public:
    ModelApart(QFileSystemModel* files, QFileDialog* dialog) : QObject(dialog), files_(files) {
        // After this among the chooser's children.
        files->setParent(nullptr);
        files->setParent(dialog);
    }

    ~ModelApart() override {
        QFileSystemModel* files = files_;
        if (!files)
            return;
        files->setParent(nullptr);
        // Qt's watcher lives on this thread and goes with it here.
        files->setOption(QFileSystemModel::DontWatchForChanges);
        // It handles no event from now on, and nothing asks it anything more.
        files->moveToThread(nullptr);
        // Its sort timer, which what it handled last may have started on this thread, fires
        // before this one: the model's going stops it, which only an idle timer allows elsewhere.
        QTimer::singleShot(1, Qt::PreciseTimer, qApp,
                           [files] { std::thread([files] { delete files; }).detach(); });
    }

private:
    QPointer<QFileSystemModel> files_;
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
// instead of holding the main thread. Each one's model, which may still be reading, goes apart
// (ModelApart). Answers whether the lock kept some of them.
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
    // Last: its model goes apart from the chooser, off the window's thread.
    if (auto* files = dialog.findChild<QFileSystemModel*>())
        new ModelApart(files, &dialog);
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
