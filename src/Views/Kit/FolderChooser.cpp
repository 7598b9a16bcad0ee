#include "Views/Kit/FolderChooser.h"

#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Utilities/PostToMain.h"
#include "ViewModels/JobPools.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDateTime>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QHash>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QLockFile>
#include <QMimeDatabase>
#include <QPointer>
#include <QSettings>
#include <QTimer>
#include <QTreeView>

#include <mutex>
#include <vector>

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
            looking =
                held && openChoosers == 0 && !closedChoosers().empty() && attempt + 1 < kLockLooks;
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

} // namespace sorvek
