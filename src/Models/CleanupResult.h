#pragma once

#include "Models/CleanupFailure.h"
#include "Models/FreedSpace.h"
#include "Models/PermanentDeletionOutcome.h"
#include "Models/TrashedItem.h"
#include "Utilities/LocalText.h"

#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>
#include <vector>

namespace sorvek {

// The receipt of one cleanup.
struct CleanupResult {
    struct Detail {
        LocalText title; // looked up when shown
        int64_t bytes = 0;
        int64_t itemCount = 0; // the items moved in this group
        // Items of the group restored since: taken out of bytes and itemCount.
        int64_t putBack = 0;
        bool operator==(const Detail&) const = default;
    };

    QUuid id;
    int64_t trashedBytes = 0;
    int64_t fileCount = 0;
    // Files moved whose blocks stay: a link of theirs did not go (what the question said), then
    // as put-backs leave it: the files of the items not put back with a link out of the Trash.
    int64_t keptFiles = 0;
    int64_t itemCount = 0;
    double duration = 0;
    std::vector<Detail> details; // per group title, largest first
    int64_t usedBefore = 0;
    int64_t usedAfter = 0;
    int64_t totalCapacity = 0;
    bool isVolume = false;
    int64_t systemUsedAfter = 0;
    int64_t systemAvailableAfter = 0;
    std::vector<TrashedItem> trashedItems;
    std::vector<CleanupFailure> failures;
    std::vector<CleanupFailure> deletionFailures;
    int64_t permanentlyDeletedBytes = 0;
    int64_t permanentlyDeletedCount = 0;
    bool hasAttemptedPermanentDeletion = false;
    int64_t untrackedTrashCount = 0;
    // Files the items freed only together (a link in each of `items`, places in trashedItems):
    // counted in the moved bytes of the one that went last, `carriedBy` where it is listed. The
    // first of them put back brings the files back.
    struct FreedTogether {
        int64_t bytes = 0;
        std::vector<size_t> items;
        std::optional<size_t> carriedBy;
        bool back = false;
    };
    std::vector<FreedTogether> together;
    // The files with links in more than one moved item, by their group in the items' tree
    // (ascending): their links in the items not put back, and elsewhere. A put-back moves its
    // item's links from the first to the second.
    struct SharedFile {
        uint32_t group = 0;
        uint32_t moved = 0;
        uint32_t elsewhere = 0;
        bool kept() const { return moved > 0 && elsewhere > 0; }
    };
    std::vector<SharedFile> sharedFiles;

    // Sets keptFiles and sharedFiles from the linked files of every item that moved (as
    // FreedSpace measured them together; trashedItems hold theirs in `space`). A file shared by
    // several items counts once.
    void countKeptFiles(const std::vector<FreedSpace::ItemRef>& moved);

    // Claims the receipt for one permanent deletion over the current trashedItems. False when
    // one is already running (its outcomes are matched to trashedItems by position, so a second
    // one must not interleave) or when nothing is left to delete.
    bool beginPermanentDeletion();
    // The trashed items a permanent deletion can still reach: those not known to have left the
    // Trash.
    int64_t itemsInTrash() const;
    bool isPermanentDeletionRunning() const { return permanentDeletionRunning_; }

    // Marks trashedItems[index] as gone from the Trash, for `reason`. One `restored` (back where
    // it came from) was put back, not cleaned: it leaves the moved bytes, items and files and its
    // detail row's figures, with the files it had freed only together with others; the kept
    // files are those of the items not put back. The "after" estimate follows the scanned tree,
    // which gets the item back only where it is found as the scan saw it (the model's part).
    // False when it was already marked.
    bool markLeftTrash(size_t index, LocalText reason, bool restored);
    // The trashed items known to be back where they came from, and what came back of what
    // their moves freed (the files freed only together counted with the first of them back).
    int64_t itemsPutBack() const;
    int64_t bytesPutBack() const;
    // Every item this cleanup moved is back where it came from, none was deleted for good and
    // none was left unlocated: nothing of it is in the Trash.
    bool isAllPutBack() const;
    // Every item the detail row `index` moved is known to have left the Trash: nothing of it is
    // there any more.
    bool detailLeftTrash(size_t index) const;

    // outcomes[i] belongs to trashedItems[i]. Ends a running permanent deletion. A partly
    // deleted item adds what went to the deleted bytes and stays with the rest; a restored one
    // is done with, not a failure; one replaced in the Trash is done with too, as a failure.
    void applyPermanentDeletion(const std::vector<PermanentDeletionOutcome>& outcomes);

private:
    // What putting `item` back changes of keptFiles.
    void keepFilesPutBack(const TrashedItem& item);

    bool permanentDeletionRunning_ = false;
};

} // namespace sorvek
