#pragma once

#include "Models/IdentityCheck.h"
#include "Models/PermanentDeletionOutcome.h"
#include "Models/TrashOutcome.h"
#include "Models/TrashRequest.h"
#include "Models/TrashedItem.h"
#include "Platform/FileIdentity.h"
#include "Platform/MountTable.h"
#include "Platform/TrashDirectory.h"
#include "Platform/TrashFolders.h"
#include "Platform/UniqueFd.h"
#include "Utilities/LocalText.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace sorvek {

// The identity check and the two file operations built on it. They read and write no model
// state and block on the file system, so they run on background threads only. None throws.
class TrashOperations {
public:
    // Compares what stands at a path now (`entry`, nothing when it could not be read) with a
    // snapshot. A link's snapshot describes either the link itself (its own inode) or, as a
    // scan that follows links records it, its target: the entry must then still be a link,
    // made before the scan started, that resolves (`linkTarget`) to the scanned item.
    static IdentityCheck compare(const TrashRequest& snapshot,
                                 const std::optional<FileIdentity>& entry,
                                 const std::optional<FileIdentity>& linkTarget = std::nullopt);
    // Looks at the snapshot's path afresh through its folder and compares.
    static IdentityCheck verifyIdentity(const TrashRequest& request);
    // Moves the item to its Trash when it still is the one the snapshot describes; moves at
    // most this one item (a link as itself, never its target), and moves it back if another
    // item was swapped in under its name. Nothing that already lies in a Trash moves.
    static TrashOutcome trash(const TrashRequest& request);

    // Moves items to their Trash one after another, each exactly as trash() does, sharing what
    // the moves of one batch may share: each Trash is opened (the way to it checked) at its first
    // item and serves the rest while it stays in place, and the mount table and the Trash folders
    // an item may already lie in are read once, again when the mounts change. A batch runs on
    // one thread.
    class MoveBatch {
    public:
        MoveBatch();
        ~MoveBatch();
        MoveBatch(const MoveBatch&) = delete;
        MoveBatch& operator=(const MoveBatch&) = delete;

        TrashOutcome trash(const TrashRequest& request);

    private:
        const TrashFolders& trashFolders();

        TrashDirectories trashes_;
        MountTableWatch mounts_;
        std::optional<TrashFolders> folders_;
        uint64_t foldersAt_ = 0; // the mount table's generation they were read at
    };

    // Deletes for good an item that a cleanup moved to the Trash (`inTrash.url` is its place
    // there), after comparing it with its snapshot, together with its .trashinfo record. Acts
    // only inside this user's Trash folders. A folder whose deletion stops half way is partly
    // deleted: the outcome says how much went and how much stays. Another item found at its
    // place there is replaced, and left alone.
    static PermanentDeletionOutcome permanentlyDelete(const TrashRequest& inTrash);
    static PermanentDeletionOutcome permanentlyDelete(const TrashedItem& item);

    // Where an item a cleanup moved to the Trash is now, looked at without changing anything:
    // still at its place there (or where nothing can be told), back at its original place
    // (restored), or gone from both.
    enum class Whereabouts { inTrash, restored, gone };
    static Whereabouts whereabouts(const TrashedItem& item);
    // The same for the items of one look, which share the Trashes they open. `replaced`, where
    // given, tells an item at its Trash place that is no longer what arrived there (a deletion
    // refuses it).
    static Whereabouts whereabouts(const TrashedItem& item, TrashDirectories& trashes,
                                   bool* replaced = nullptr);
    // Whether an item found restored stands at its original place as the scan saw it: the
    // object that was moved (device and inode), of the same kind, with the scanned modification
    // time and the size its move measured (a file's length, a folder's files). Only then do the
    // scan's figures for it hold again. A link never does: its figures were its target's.
    static bool backAsScanned(const TrashedItem& item);
    // Why an item is no longer at its place in the Trash.
    static LocalText goneFromTrash();
    // Why an item another one stands in place of in the Trash is not deleted for good.
    static LocalText replacedInTrash();

    // Deletes items for good one after another, each exactly as permanentlyDelete does, sharing
    // what one deletion of many may share: a Trash's deletion lock is taken at its first item
    // and held until the batch goes (a files/ made anew there meanwhile is under it too), and
    // what an earlier deletion left half done there is finished then, once; the mount table is
    // read once, again when the mounts change. Where another holder kept the lock past the
    // wait, every item of that Trash fails at once. A batch runs on one thread.
    class DeletionBatch {
    public:
        // `stopped` ends a wait for a lock early (the items of that Trash then fail).
        explicit DeletionBatch(std::function<bool()> stopped = {});
        ~DeletionBatch();
        DeletionBatch(const DeletionBatch&) = delete;
        DeletionBatch& operator=(const DeletionBatch&) = delete;

        PermanentDeletionOutcome remove(const TrashRequest& inTrash);

    private:
        struct HeldTrash;
        std::function<bool()> stopped_;
        TrashDirectories trashes_;
        MountTableWatch mounts_;
        std::vector<std::unique_ptr<HeldTrash>> held_;
    };

    // The reason shown for a refused move or removal.
    static LocalText describeError(int error);

    // The points between the steps of a permanent deletion (tests only).
    enum class DeletionStep {
        recordFollowed, // the record has the private name too; the entry not yet
        removed,        // the entry is gone; its record not yet
    };
    static void setBetweenDeletionStepsForTesting(std::function<void(DeletionStep)> hook);
    // How long a deletion waits for another holder of a Trash's lock (tests only; 30 s).
    static void setDeletionLockPatienceForTesting(std::chrono::milliseconds patience);

    // Runs `hook` in every move just before the rename into the Trash (tests only: what may
    // happen between the checks and the rename).
    static void setBeforeMoveForTesting(std::function<void()> hook);
};

} // namespace sorvek
