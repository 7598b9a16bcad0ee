#include "ViewModels/TrashOperations.h"

#include "Platform/DirectoryListing.h"
#include "Platform/DirectoryRemover.h"
#include "Platform/EntrySize.h"
#include "Platform/LockFile.h"
#include "Platform/LongPath.h"
#include "Platform/MountTable.h"
#include "Platform/TrashDirectory.h"
#include "Platform/TrashFolders.h"
#include "Platform/UniqueFd.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>
#include <utility>
#include <vector>

namespace sorvek {

namespace {

// Beside files/ and info/ in each Trash this program deletes from.
constexpr const char* kDeletionLockName = ".sorvek-deletion.lock";
// How long a deletion waits for another holder; read from pool threads, never destroyed.
std::atomic<int64_t>& deletionLockPatienceMs() {
    static auto* patience = new std::atomic<int64_t>(30'000);
    return *patience;
}
// A wait that may be stopped goes in slices of this length.
constexpr std::chrono::milliseconds kLockWaitSlice{100};

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

// Errors that mean nothing stands at the path any more. A loop of links on the way is no
// proof of that: the item may well still be on disk.
bool isGone(int error) {
    return error == ENOENT || error == ENOTDIR;
}

// The same inside a Trash, where a link met where a folder was checked is a replacement.
bool isGoneFromTrash(int error) {
    return isGone(error) || error == ELOOP;
}

// Read on every move, from pool threads too, until the very end: never destroyed.
std::function<void()>& beforeMoveHook() {
    static auto* hook = new std::function<void()>();
    return *hook;
}

std::function<void(TrashOperations::DeletionStep)>& deletionStepHook() {
    static auto* hook = new std::function<void(TrashOperations::DeletionStep)>();
    return *hook;
}

void reachedStep(TrashOperations::DeletionStep step) {
    if (deletionStepHook())
        deletionStepHook()(step);
}

constexpr std::string_view kDeletingPrefix = ".sorvek-deleting-";
constexpr std::string_view kRemovingPrefix = ".sorvek-removing-";
constexpr std::string_view kInfoSuffix = ".trashinfo";

// A name only a deletion of ours gives an entry: one of our prefixes and hex digits.
bool isSetAsideName(std::string_view name) {
    for (std::string_view prefix : {kDeletingPrefix, kRemovingPrefix}) {
        if (!name.starts_with(prefix))
            continue;
        const std::string_view digits = name.substr(prefix.size());
        return !digits.empty() && digits.size() <= 16 &&
               std::all_of(digits.begin(), digits.end(),
                           [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
    }
    return false;
}

PermanentDeletionOutcome missingFromTrash() {
    return PermanentDeletionOutcome::makeMissing(TrashOperations::goneFromTrash());
}

// A deletion never enters another mount, so EXDEV means a mount point in the way.
LocalText deletionError(int error) {
    if (error == EXDEV)
        return lookedUp(LKey("这个项目中有挂载点，未永久删除。"));
    return TrashOperations::describeError(error);
}

// A folder's deletion that stopped: what went is gone for good; what stays in the Trash is
// measured there, under the name the entry has now (`movedTo`, when it could not get its name
// back).
PermanentDeletionOutcome stoppedDeletion(const TrashDirectory& trash, const std::string& name,
                                         const std::optional<std::string>& movedTo, int64_t removed,
                                         int error) {
    PermanentDeletionOutcome outcome = PermanentDeletionOutcome::makeFailed(deletionError(error));
    if (removed > 0) {
        const int64_t left = EntrySize::allocatedBytes(trash.filesFd(), movedTo.value_or(name));
        outcome = PermanentDeletionOutcome::makePartlyDeleted(
            removed, LocalText::built([removed, left, error] {
                return Lf("只删除了一部分：已永久删除 %@，其余 %@ 仍在废纸篓中。%@",
                          {Formatting::bytes(removed), Formatting::bytes(left),
                           deletionError(error).text()});
            }),
            left);
    }
    if (movedTo)
        outcome.url = trash.filesPath() + "/" + *movedTo;
    return outcome;
}

// Removes the entry `aside` of files/ (`id`), which only we know by that name: a folder is
// emptied through `heldFd`, opened and checked before, and then removed; anything else unlinked.
// `removed` grows by the blocks given back.
bool removeSetAside(int files, const std::string& aside, const FileIdentity& id, int heldFd,
                    int* error, int64_t* removed) {
    if (!id.isDirectory()) {
        if (::unlinkat(files, aside.c_str(), 0) != 0) {
            *error = errno;
            return false;
        }
        // The last link of a file gives its blocks back; a link frees nothing worth counting.
        if (!id.isSymlink() && id.linkCount <= 1)
            *removed += id.allocatedSize.value_or(0);
        return true;
    }
    if (!DirectoryRemover::removeContents(heldFd, id, error, removed))
        return false;
    if (::unlinkat(files, aside.c_str(), AT_REMOVEDIR) != 0) {
        // Something arrived in the folder meanwhile: it stays, and so does the folder.
        *error = errno == ENOTEMPTY || errno == EEXIST ? EBUSY : errno;
        return false;
    }
    // The folder removed must be the one held open: a removed folder has no links left.
    if (auto after = FileIdentity::ofDescriptor(heldFd); after && after->linkCount != 0) {
        *error = EBUSY;
        return false;
    }
    return true;
}

// The names in a folder open as `fd` (O_PATH will do), with their inodes.
std::vector<std::pair<std::string, uint64_t>> entriesOf(int fd) {
    std::vector<std::pair<std::string, uint64_t>> names;
    UniqueFd reading(::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (reading)
        DirectoryListing::forEachEntry(reading.get(), [&](const struct dirent64& entry) {
            names.emplace_back(entry.d_name, entry.d_ino);
            return true;
        });
    return names;
}

bool existsIn(int fd, const std::string& name) {
    struct stat st {};
    return ::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

TrashEntry entryOf(const FileIdentity& id) {
    TrashEntry entry;
    entry.device = id.device;
    entry.inode = id.inode;
    entry.mountID = id.mountID;
    entry.isDirectory = id.isDirectory();
    entry.isSymlink = id.isSymlink();
    entry.birthNs = id.birthNs;
    entry.changeNs = id.changeNs;
    if (!id.isDirectory())
        entry.logicalSize = id.logicalSize;
    return entry;
}

// Is `now` still the entry that arrived in the Trash? A reused inode has another birth time;
// without one, a link (which cannot change in place) keeps its change time.
IdentityCheck compareArrived(const TrashEntry& arrived, const std::optional<FileIdentity>& now) {
    if (!now)
        return IdentityCheck::missing;
    if (now->isSymlink() != arrived.isSymlink || now->isDirectory() != arrived.isDirectory ||
        now->inode == 0 || now->inode != arrived.inode || now->device != arrived.device)
        return IdentityCheck::replaced;
    if (now->mountID && arrived.mountID && *now->mountID != *arrived.mountID)
        return IdentityCheck::replaced;
    if (now->birthNs && arrived.birthNs)
        return *now->birthNs == *arrived.birthNs ? IdentityCheck::unchanged
                                                 : IdentityCheck::replaced;
    if (arrived.isSymlink &&
        (!now->changeNs || !arrived.changeNs || *now->changeNs != *arrived.changeNs))
        return IdentityCheck::replaced;
    return IdentityCheck::unchanged;
}

// An entry finishSetAside removed, and the blocks it gave back.
using FinishedEntry = std::pair<FileIdentity, int64_t>;

// What a deletion of ours left set aside when the process ended between its steps: the user
// chose to delete those entries for good, so they go now (never across a mount). Records under
// our names whose entry is gone go too, and so does a record left under an entry's old name
// that is another name of such a record. Answers the entries removed.
std::vector<FinishedEntry> finishSetAside(const TrashDirectory& trash, MountTableWatch& mounts) {
    const int files = trash.filesFd();
    const FileIdentity& filesId = trash.filesIdentity();
    std::vector<FinishedEntry> finished;
    for (const auto& [name, inode] : entriesOf(files)) {
        if (!isSetAsideName(name))
            continue;
        auto id = FileIdentity::of(files, name.c_str());
        if (!id || id->device != filesId.device || !id->sameMount(filesId))
            continue;
        UniqueFd held;
        if (id->isDirectory()) {
            if (mounts.hasMountBelow(trash.resolvedFilesPath() + "/" + name))
                continue;
            held.reset(
                ::openat(files, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            auto opened = held ? FileIdentity::ofDescriptor(held.get()) : std::nullopt;
            if (!opened || !opened->sameObject(*id) || !opened->sameMount(*id))
                continue;
        }
        int error = 0;
        int64_t removed = 0;
        if (!removeSetAside(files, name, *id, held.get(), &error, &removed))
            continue;
        finished.emplace_back(*id, removed);
    }
    if (trash.infoFd() < 0)
        return finished;
    std::vector<std::pair<std::string, uint64_t>> records;
    for (auto& [record, inode] : entriesOf(trash.infoFd()))
        if (record.size() > kInfoSuffix.size() && record.ends_with(kInfoSuffix))
            records.emplace_back(record.substr(0, record.size() - kInfoSuffix.size()), inode);
    std::unordered_set<uint64_t> dropped;
    for (const auto& [entry, inode] : records)
        if (isSetAsideName(entry) && !existsIn(files, entry)) {
            trash.dropInfo(entry);
            dropped.insert(inode);
        }
    for (const auto& [entry, inode] : records)
        if (!isSetAsideName(entry) && dropped.count(inode) && !existsIn(files, entry))
            trash.dropInfo(entry);
    return finished;
}

int64_t currentSize(const FileIdentity& now) {
    return now.allocatedSize.value_or(now.logicalSize.value_or(-1));
}

// The entry a snapshot names: its folder, opened once, and its name. Links on the way to the
// folder are followed as the scan followed them (the identity check judges what is reached);
// the entry itself never is.
struct Entry {
    UniqueFd folder;
    std::string name;
    int error = 0;
};

Entry openEntry(std::string_view path) {
    Entry at;
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    size_t slash = path.rfind('/');
    if (path.empty() || path.front() != '/' || slash == std::string_view::npos) {
        at.error = EINVAL;
        return at;
    }
    at.name = std::string(path.substr(slash + 1));
    if (at.name.empty() || at.name == "." || at.name == "..") {
        at.error = EINVAL;
        return at;
    }
    std::string folder = slash == 0 ? std::string("/") : std::string(path.substr(0, slash));
    at.folder.reset(LongPath::open(folder, O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!at.folder)
        at.error = errno;
    return at;
}

// Device and inode agree with the snapshot; is it still the item the scan saw?
IdentityCheck compareSameInode(const TrashRequest& snapshot, const FileIdentity& now) {
    if (snapshot.scanStarted) {
        // Born before the scan started: the inode was already this item's, so whatever changed
        // since (an edit in place) changed this same item.
        if (now.birthNs)
            return FileIdentity::stampedBefore(*now.birthNs, *snapshot.scanStarted)
                       ? IdentityCheck::unchanged
                       : IdentityCheck::replaced;
        // No birth time kept: an inode left untouched since before the scan is no reused one.
        if (now.changeNs && FileIdentity::stampedBefore(*now.changeNs, *snapshot.scanStarted))
            return IdentityCheck::unchanged;
    }
    // Nothing tells an edit in place from a reused inode: only an item that still has the
    // scanned modification time (and, for a file, size) passes.
    if (!snapshot.modificationDate || !now.modificationNs ||
        *now.modificationNs != unixNanoseconds(*snapshot.modificationDate))
        return IdentityCheck::replaced;
    if (!now.isDirectory() && currentSize(now) != snapshot.size)
        return IdentityCheck::replaced;
    return IdentityCheck::unchanged;
}

// The scanned item (a file or folder, or what a scanned link pointed to) against `now`.
IdentityCheck compareItem(const TrashRequest& snapshot, const FileIdentity& now, bool checkDevice) {
    if (now.isDirectory() != snapshot.isDirectory)
        return IdentityCheck::replaced;
    if (checkDevice && snapshot.device && now.device != *snapshot.device)
        return IdentityCheck::replaced;
    if (snapshot.fileID != 0 && now.inode != 0) {
        if (now.inode != snapshot.fileID)
            return IdentityCheck::replaced;
        return compareSameInode(snapshot, now);
    }
    // Without identifiers: folders pass, files keep size and (when both are known) date.
    if (now.isDirectory())
        return IdentityCheck::unchanged;
    if (currentSize(now) != snapshot.size)
        return IdentityCheck::replaced;
    if (!now.modificationNs || !snapshot.modificationDate)
        return IdentityCheck::unchanged;
    return *now.modificationNs == unixNanoseconds(*snapshot.modificationDate)
               ? IdentityCheck::unchanged
               : IdentityCheck::replaced;
}

// A link made before the scan started. Links cannot change in place, so such a link is the
// one that stood somewhere at scan time; a re-pointed link is a new one.
bool linkPredatesScan(const TrashRequest& snapshot, const FileIdentity& link) {
    return snapshot.scanStarted && link.birthNs &&
           FileIdentity::stampedBefore(*link.birthNs, *snapshot.scanStarted);
}

std::optional<FileIdentity> targetIfLink(int folderFd, const std::string& name,
                                         const std::optional<FileIdentity>& entry) {
    if (!entry || !entry->isSymlink())
        return std::nullopt;
    return FileIdentity::target(folderFd, name.c_str());
}

// Why a run on another user's home left an item where it was, in the current language.
LocalText describeRefusal(TrashDirectory::Refusal refusal) {
    using Refusal = TrashDirectory::Refusal;
    switch (refusal) {
    case Refusal::openWay:
        return lookedUp(LKey("以另一个用户的身份运行：其他用户可以改动通往主文件夹的路径，因此"
                             "不会移到那里的废纸篓。"));
    case Refusal::missing:
        return lookedUp(LKey("以另一个用户的身份运行：废纸篓所在的文件夹不存在，应由主文件夹的"
                             "所有者建立，因此未移动。"));
    case Refusal::notTheOwners:
        return lookedUp(LKey("以另一个用户的身份运行：通往废纸篓的路径上有不属于主文件夹所有者"
                             "的项目，因此未移动。"));
    case Refusal::cannotGiveAway:
        return lookedUp(LKey("以另一个用户的身份运行，却无法把建立的项目交给主文件夹的所有者，"
                             "因此未移动。"));
    case Refusal::otherMount:
    case Refusal::none:
        break;
    }
    return lookedUp(LKey("以另一个用户的身份运行：这个项目所在的磁盘不属于主文件夹的所有者，"
                         "那里也没有其废纸篓，因此未移动。"));
}

} // namespace

IdentityCheck TrashOperations::compare(const TrashRequest& snapshot,
                                       const std::optional<FileIdentity>& entry,
                                       const std::optional<FileIdentity>& linkTarget) {
    if (!entry)
        return IdentityCheck::missing;
    if (entry->isSymlink() != snapshot.isSymlink)
        return IdentityCheck::replaced;
    if (!entry->isSymlink())
        return compareItem(snapshot, *entry, true);
    // Recorded as the link itself (an application's leftover is): the usual rules, on the link.
    if (snapshot.fileID != 0 && entry->inode == snapshot.fileID &&
        (!snapshot.device || *snapshot.device == entry->device))
        return compareItem(snapshot, *entry, true);
    // Recorded as its target, as a scan that follows links records it. The link itself first: one
    // made since the scan started is another link.
    if (snapshot.scanStarted && entry->birthNs && !linkPredatesScan(snapshot, *entry))
        return IdentityCheck::replaced;
    // Then what it points to, which the scan recorded. A file behind a link may lie on
    // another device than the one recorded for the link's folder, so devices are not compared.
    if (!linkTarget)
        return IdentityCheck::replaced;
    return compareItem(snapshot, *linkTarget, false);
}

IdentityCheck TrashOperations::verifyIdentity(const TrashRequest& request) {
    Entry at = openEntry(request.url);
    if (!at.folder)
        return IdentityCheck::missing;
    auto entry = FileIdentity::of(at.folder.get(), at.name.c_str());
    return compare(request, entry, targetIfLink(at.folder.get(), at.name, entry));
}

TrashOutcome TrashOperations::trash(const TrashRequest& request) {
    return MoveBatch().trash(request);
}

TrashOperations::MoveBatch::MoveBatch() = default;

TrashOperations::MoveBatch::~MoveBatch() = default;

const TrashFolders& TrashOperations::MoveBatch::trashFolders() {
    mounts_.changed();
    if (!folders_ || foldersAt_ != mounts_.generation()) {
        folders_ = TrashFolders::current();
        foldersAt_ = mounts_.generation();
    }
    return *folders_;
}

TrashOutcome TrashOperations::MoveBatch::trash(const TrashRequest& request) {
    Entry at = openEntry(request.url);
    if (!at.folder)
        return isGone(at.error) ? TrashOutcome::makeMissing()
                                : TrashOutcome::makeFailed(describeError(at.error));
    int error = 0;
    auto now = FileIdentity::of(at.folder.get(), at.name.c_str(), &error);
    if (!now && !isGone(error))
        return TrashOutcome::makeFailed(describeError(error));
    switch (compare(request, now, targetIfLink(at.folder.get(), at.name, now))) {
    case IdentityCheck::missing:
        return TrashOutcome::makeMissing();
    case IdentityCheck::replaced:
        return TrashOutcome::makeReplaced();
    case IdentityCheck::unchanged:
        break;
    }
    // A mount point stays where it is (and no Trash is made inside the mounted file system).
    auto folder = FileIdentity::ofDescriptor(at.folder.get(), &error);
    if (!folder)
        return TrashOutcome::makeFailed(describeError(error));
    if (!folder->sameMount(*now))
        return TrashOutcome::makeFailed(describeError(EBUSY));
    if (folder->device != now->device)
        return TrashOutcome::makeFailed(describeError(EXDEV));

    // The record keeps the item's real place, however deep: a made-up one would restore it
    // elsewhere.
    auto folderPath = TrashDirectory::pathOf(at.folder.get());
    if (!folderPath)
        return TrashOutcome::makeFailed(
            lookedUp(LKey("无法确定这个项目的完整位置，未移到废纸篓。")));
    std::string original = *folderPath;
    if (original.back() != '/')
        original.push_back('/');
    original += at.name;
    if (trashFolders().holds(original))
        return TrashOutcome::makeFailed(lookedUp(LKey("这个项目已在废纸篓中。")));
    // A folder would take a mount point inside it along, and a deletion from the Trash could
    // not go through it: such a folder stays, like a mount point. (The table was looked at for
    // the Trash folders just now.)
    if (now->isDirectory() && MountTable::hasMountBelow(mounts_.mounts(), original))
        return TrashOutcome::makeFailed(lookedUp(LKey("这个文件夹中有挂载点，未移到废纸篓。")));

    TrashDirectory* trashDir = nullptr;
    std::optional<std::string> trashName;
    // A move that finds a folder of the Trash gone while the item still stands goes once more,
    // to the Trash its path names now.
    for (int attempt = 0; attempt < 2; ++attempt) {
        TrashDirectory::Refusal refusal = TrashDirectory::Refusal::none;
        trashDir = trashes_.forItem(at.folder.get(), *now, &error, &refusal);
        if (!trashDir)
            return TrashOutcome::makeFailed(refusal != TrashDirectory::Refusal::none
                                                ? describeRefusal(refusal)
                                                : describeError(error));
        if (attempt == 0 && beforeMoveHook())
            beforeMoveHook()();
        trashName = trashDir->moveIn(at.folder.get(), at.name, original, &error);
        if (trashName || !isGone(error))
            break;
        const auto still = FileIdentity::of(at.folder.get(), at.name.c_str());
        if (!still || !still->sameObject(*now))
            break;
        trashes_.forget(trashDir);
    }
    if (!trashName) {
        if (isGone(error)) // vanished between the look and the move
            return TrashOutcome::makeMissing();
        if (error == EINVAL) // a folder cannot go into a Trash inside itself
            return TrashOutcome::makeFailed(
                lookedUp(LKey("废纸篓位于这个文件夹之内，无法把它移到废纸篓。")));
        return TrashOutcome::makeFailed(describeError(error));
    }
    // The name could have been pointed at another item between the look and the move: what
    // arrived must be what was checked, or it goes back.
    auto moved = FileIdentity::of(trashDir->filesFd(), trashName->c_str());
    if (!moved || !moved->sameObject(*now)) {
        if (trashDir->moveBack(*trashName, at.folder.get(), at.name, &error))
            return TrashOutcome::makeReplaced();
        return TrashOutcome::makeFailed(
            lookedUp(LKey("移动时这个位置上的项目被换成了别的项目，它已留"
                          "在废纸篓中；请在 Finder 中检查。")));
    }
    const std::string url = trashDir->filesPath() + "/" + *trashName;
    // What really left: the item may have grown since the scan.
    TrashEntry arrived = entryOf(*moved);
    arrived.bytes = EntrySize::allocatedBytes(trashDir->filesFd(), *trashName, *moved);
    // A mount made between the look and the move came along; the deletion would refuse it,
    // but the user must hear that it lies in the Trash now.
    if (moved->isDirectory() &&
        mounts_.hasMountBelow(trashDir->resolvedFilesPath() + "/" + *trashName))
        return TrashOutcome::makeTrashed(
            url, arrived,
            lookedUp(LKey("移动时这个文件夹中出现了挂载点：它连同挂载点留在了废纸篓中，不会被永"
                          "久删除；清空废纸篓前请先卸载。")));
    return TrashOutcome::makeTrashed(url, arrived);
}

void TrashOperations::setBeforeMoveForTesting(std::function<void()> hook) {
    beforeMoveHook() = std::move(hook);
}

void TrashOperations::setBetweenDeletionStepsForTesting(std::function<void(DeletionStep)> hook) {
    deletionStepHook() = std::move(hook);
}

LocalText TrashOperations::goneFromTrash() {
    return lookedUp(LKey("项目已不在原废纸篓位置，可能已还原或移除；请在 Finder 中检查"));
}

LocalText TrashOperations::replacedInTrash() {
    return lookedUp(LKey("废纸篓中的项目已被替换，未永久删除；请在 Finder 中检查"));
}

TrashOperations::Whereabouts TrashOperations::whereabouts(const TrashedItem& item) {
    TrashDirectories trashes;
    return whereabouts(item, trashes);
}

TrashOperations::Whereabouts
TrashOperations::whereabouts(const TrashedItem& item, TrashDirectories& trashes, bool* replaced) {
    if (replaced)
        *replaced = false;
    const TrashRequest& inTrash = item.request;
    std::string name;
    int error = 0;
    std::optional<FileIdentity> now;
    // A look changes nothing: a Trash kept open is looked at again only where the entry is not
    // found in it.
    TrashDirectory* trashDir = trashes.holding(inTrash.url, &name, &error, false);
    if (trashDir) {
        now = FileIdentity::of(trashDir->filesFd(), name.c_str(), &error);
        if (!now && !trashDir->stillInPlace()) {
            trashes.forget(trashDir);
            trashDir = trashes.holding(inTrash.url, &name, &error);
            if (trashDir)
                now = FileIdentity::of(trashDir->filesFd(), name.c_str(), &error);
        }
    }
    if (trashDir && now) {
        // As a deletion judges it: only an item found missing has left; one replaced there is
        // for the deletion to report.
        IdentityCheck check =
            inTrash.arrived ? compareArrived(*inTrash.arrived, now) : IdentityCheck::unchanged;
        if (check == IdentityCheck::unchanged && !(inTrash.arrived && now->isSymlink()))
            check = compare(inTrash, now, targetIfLink(trashDir->filesFd(), name, now));
        if (replaced)
            *replaced = check == IdentityCheck::replaced;
        if (check != IdentityCheck::missing)
            return Whereabouts::inTrash;
    }
    if (!now && !isGoneFromTrash(error))
        return Whereabouts::inTrash; // nothing can be told: where it was put
    // A restore renames the entry back: the same object at its original place.
    if (item.originalPath.empty())
        return Whereabouts::gone;
    const auto back = FileIdentity::of(AT_FDCWD, item.originalPath.c_str());
    if (!back || back->inode == 0)
        return Whereabouts::gone;
    // Where the file system records births, an inode reused since is another item.
    const bool same =
        inTrash.arrived
            ? back->inode == inTrash.arrived->inode && back->device == inTrash.arrived->device &&
                  back->isDirectory() == inTrash.arrived->isDirectory &&
                  back->isSymlink() == inTrash.arrived->isSymlink &&
                  (!back->birthNs || !inTrash.arrived->birthNs ||
                   *back->birthNs == *inTrash.arrived->birthNs)
            : back->inode == inTrash.fileID && (!inTrash.device || *inTrash.device == back->device);
    return same ? Whereabouts::restored : Whereabouts::gone;
}

bool TrashOperations::backAsScanned(const TrashedItem& item) {
    const TrashRequest& snapshot = item.request;
    if (snapshot.isSymlink || item.originalPath.empty() || !snapshot.modificationDate)
        return false;
    const Entry at = openEntry(item.originalPath);
    if (!at.folder)
        return false;
    const auto now = FileIdentity::of(at.folder.get(), at.name.c_str());
    if (!now || now->isSymlink() || now->isDirectory() != snapshot.isDirectory || now->inode == 0)
        return false;
    const bool moved =
        snapshot.arrived
            ? now->inode == snapshot.arrived->inode && now->device == snapshot.arrived->device
            : now->inode == snapshot.fileID && snapshot.device && *snapshot.device == now->device;
    if (!moved || !now->modificationNs ||
        *now->modificationNs != unixNanoseconds(*snapshot.modificationDate))
        return false;
    if (!snapshot.arrived)
        return !now->isDirectory() && currentSize(*now) == snapshot.size;
    // Sizes as the move measured them: a file's length (its blocks may still be settling after
    // a write), a folder's files.
    if (!now->isDirectory())
        return snapshot.arrived->logicalSize && now->logicalSize == snapshot.arrived->logicalSize;
    return EntrySize::allocatedBytes(at.folder.get(), at.name) == snapshot.arrived->bytes;
}

void TrashOperations::setDeletionLockPatienceForTesting(std::chrono::milliseconds patience) {
    deletionLockPatienceMs() = patience.count();
}

PermanentDeletionOutcome TrashOperations::permanentlyDelete(const TrashedItem& item) {
    return permanentlyDelete(item.request);
}

namespace {

// Deletes the entry `name` of the Trash `trash` for good, record and all, after comparing it
// with its snapshot; the caller holds the Trash's deletion lock.
PermanentDeletionOutcome deleteEntry(const TrashDirectory& trash, const std::string& name,
                                     const TrashRequest& inTrash, MountTableWatch& mounts) {
    int error = 0;
    const int files = trash.filesFd();
    auto now = FileIdentity::of(files, name.c_str(), &error);
    if (!now && !isGoneFromTrash(error))
        return PermanentDeletionOutcome::makeFailed(deletionError(error));
    // The entry that arrived in the Trash decides first. A link is judged by it alone (a
    // relative link moved there may well point nowhere now); anything else must also still be
    // the item the scan saw.
    IdentityCheck check =
        inTrash.arrived ? compareArrived(*inTrash.arrived, now) : IdentityCheck::unchanged;
    if (check == IdentityCheck::unchanged && !(inTrash.arrived && now->isSymlink()))
        check = TrashOperations::compare(inTrash, now, targetIfLink(files, name, now));
    switch (check) {
    case IdentityCheck::missing:
        return missingFromTrash();
    case IdentityCheck::replaced:
        return PermanentDeletionOutcome::makeReplaced(TrashOperations::replacedInTrash());
    case IdentityCheck::unchanged:
        break;
    }
    const FileIdentity& filesId = trash.filesIdentity();
    if (now->device != filesId.device || !now->sameMount(filesId))
        return PermanentDeletionOutcome::makeFailed(deletionError(EXDEV));

    // A folder is held open, checked, from here on: its contents go through this descriptor.
    UniqueFd folder;
    if (now->isDirectory()) {
        // A mount point inside: nothing of the item is removed.
        if (mounts.hasMountBelow(trash.resolvedFilesPath() + "/" + name))
            return PermanentDeletionOutcome::makeFailed(deletionError(EXDEV));
        folder.reset(
            ::openat(files, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!folder)
            return isGoneFromTrash(errno)
                       ? missingFromTrash()
                       : PermanentDeletionOutcome::makeFailed(deletionError(errno));
        auto opened = FileIdentity::ofDescriptor(folder.get());
        if (!opened || !opened->sameObject(*now) || !opened->sameMount(*now))
            return PermanentDeletionOutcome::makeFailed(TrashOperations::replacedInTrash());
    }

    // The entry is set aside under a name of our own and checked there: only the checked item
    // can then be removed, whatever happens to its Trash name meanwhile. Its record takes that
    // name first (a second link, dropped under the old name once the entry has moved), so that
    // wherever the deletion stops, every entry of files/ has a record, and a later deletion
    // finds by the name what is left to finish.
    enum class Record { none, linked, renamed } record = Record::none;
    auto reserve = [&](const std::string& candidate) {
        int err = trash.linkInfo(name, candidate);
        Record way = Record::linked;
        if (err == EPERM || err == EOPNOTSUPP || err == EMLINK) { // no hard links here
            err = trash.renameInfo(name, candidate) ? 0 : EEXIST;
            way = Record::renamed;
        }
        if (err == 0) {
            record = way;
            reachedStep(TrashOperations::DeletionStep::recordFollowed);
        }
        return err == ENOENT ? 0 : err;
    };
    auto release = [&](const std::string& candidate) {
        if (record == Record::renamed)
            trash.renameInfo(candidate, name);
        else if (record == Record::linked)
            trash.dropInfo(candidate);
        record = Record::none;
    };
    auto aside = DirectoryRemover::setAside(files, name, kDeletingPrefix, &error, reserve, release);
    if (!aside)
        return isGoneFromTrash(error) ? missingFromTrash()
                                      : PermanentDeletionOutcome::makeFailed(deletionError(error));
    if (record == Record::linked)
        trash.dropInfo(name);
    // Back under its name, record and all; where it cannot go back, answers the name it keeps
    // (its record already has it).
    auto putBack = [&]() -> std::optional<std::string> {
        if (!trash.putBack(*aside, name, record != Record::none, nullptr))
            return *aside;
        return std::nullopt;
    };
    auto failed = [&](LocalText reason) {
        PermanentDeletionOutcome outcome = PermanentDeletionOutcome::makeFailed(std::move(reason));
        if (auto stranded = putBack())
            outcome.url = trash.filesPath() + "/" + *stranded;
        return outcome;
    };
    auto setAside = FileIdentity::of(files, aside->c_str());
    if (!setAside || !setAside->sameObject(*now))
        return failed(TrashOperations::replacedInTrash());
    if (!setAside->sameMount(*now))
        return failed(deletionError(EXDEV));
    int64_t removed = 0;
    if (!removeSetAside(files, *aside, *setAside, folder.get(), &error, &removed)) {
        if (!now->isDirectory())
            return failed(deletionError(error));
        return stoppedDeletion(trash, name, putBack(), removed, error);
    }
    reachedStep(TrashOperations::DeletionStep::removed);
    trash.dropInfo(*aside);
    return PermanentDeletionOutcome::makeDeleted(removed);
}

} // namespace

TrashOperations::DeletionBatch::DeletionBatch(std::function<bool()> stopped)
    : stopped_(std::move(stopped)) {}

TrashOperations::DeletionBatch::~DeletionBatch() = default;

// A Trash this batch deletes from: its lock, held from the first item on, and what the first
// look there finished of an earlier deletion.
struct TrashOperations::DeletionBatch::HeldTrash {
    FileIdentity files;
    // Shared by a files/ made again in the same Trash folder during the batch.
    std::shared_ptr<LockFile> lock;
    std::vector<FinishedEntry> finished;
    bool busy() const { return lock->state() == LockFile::State::busy; }
};

PermanentDeletionOutcome TrashOperations::permanentlyDelete(const TrashRequest& inTrash) {
    return DeletionBatch().remove(inTrash);
}

PermanentDeletionOutcome TrashOperations::DeletionBatch::remove(const TrashRequest& inTrash) {
    std::string name;
    int error = 0;
    TrashDirectory* trashDir = trashes_.holding(inTrash.url, &name, &error);
    if (!trashDir) {
        if (error == EINVAL)
            return PermanentDeletionOutcome::makeFailed(
                lookedUp(LKey("这个项目不在废纸篓中，未永久删除。")));
        return isGoneFromTrash(error) ? missingFromTrash()
                                      : PermanentDeletionOutcome::makeFailed(deletionError(error));
    }
    auto held = std::find_if(held_.begin(), held_.end(), [&](const auto& h) {
        return h->files.sameObject(trashDir->filesIdentity());
    });
    if (held == held_.end()) {
        // One deletion at a time in a Trash, so that none finishes what another has just set
        // aside (a process that ends lets go of the lock). The lock is a file of its own beside
        // files/, opened for writing, as a network home locks nothing else. Another copy that
        // keeps it (a stopped one) fails the items rather than holding the deletion, and quit,
        // up for ever; it is waited for once, not once per item.
        auto trash = std::make_unique<HeldTrash>();
        trash->files = trashDir->filesIdentity();
        UniqueFd trashFolder(
            ::openat(trashDir->filesFd(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        // A files/ made anew beside one this batch already deletes from (the old one renamed
        // away meanwhile) is under the lock this batch holds, or found busy: a second descriptor
        // of that lock file would only wait out the patience for this batch's own lock.
        if (trashFolder)
            for (const auto& other : held_)
                if (other->lock->isFile(trashFolder.get(), kDeletionLockName)) {
                    trash->lock = other->lock;
                    break;
                }
        const std::string shownPath = folderOf(trashDir->filesPath()) + "/" + kDeletionLockName;
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::milliseconds(deletionLockPatienceMs().load());
        while (!trash->lock) {
            const auto left = std::max(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           deadline - std::chrono::steady_clock::now()),
                                       std::chrono::milliseconds(0));
            const auto wait = stopped_ ? std::min(left, kLockWaitSlice) : left;
            auto lock = std::make_shared<LockFile>(trashFolder ? trashFolder.get() : -1,
                                                   kDeletionLockName, shownPath, wait);
            if (lock->state() != LockFile::State::busy || wait == left || stopped_())
                trash->lock = std::move(lock);
        }
        // What an earlier deletion left half done goes first, and what a move ended between
        // its two steps left.
        if (!trash->busy()) {
            trash->finished = finishSetAside(*trashDir, mounts_);
            trashDir->clearInterruptedMoves();
        }
        held = held_.insert(held_.end(), std::move(trash));
    }
    if ((*held)->busy())
        return PermanentDeletionOutcome::makeFailed(deletionError(EBUSY));
    // This item may have been one of those.
    std::vector<FinishedEntry>& finished = (*held)->finished;
    if (inTrash.arrived) {
        auto it = std::find_if(finished.begin(), finished.end(), [&](const FinishedEntry& entry) {
            return compareArrived(*inTrash.arrived, entry.first) == IdentityCheck::unchanged;
        });
        if (it != finished.end()) {
            const int64_t removed = it->second;
            finished.erase(it);
            return PermanentDeletionOutcome::makeDeleted(removed);
        }
    }
    return deleteEntry(*trashDir, name, inTrash, mounts_);
}

namespace {

// Why a move or removal was refused, in the current language.
QString errorText(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return L("没有权限移动或删除这个项目。");
    case EROFS:
        return L("这个项目所在的磁盘是只读的。");
    case EXDEV:
        return L("这个项目与它的废纸篓不在同一个磁盘上；移到那里需要复制，因此未移动。");
    case EBUSY:
        return L("这个项目正在使用中（例如是挂载点），或在操作时被改动。");
    case ENOSPC:
    case EDQUOT:
        return L("磁盘空间不足。");
    default:
        break;
    }
    char buffer[256];
    return QString::fromLocal8Bit(::strerror_r(error, buffer, sizeof buffer));
}

} // namespace

LocalText TrashOperations::describeError(int error) {
    return LocalText::built([error] { return errorText(error); });
}

} // namespace sorvek
