/*
 * Keeps a cleanup receipt current as its items leave the Trash, whether put back, deleted for good
 * or gone otherwise. markLeftTrash takes a restored item out of the totals, its detail row and the
 * jointly freed files it shared in, and keepFilesPutBack moves its links from moved to elsewhere
 * in sharedFiles. That lookup needs the ascending sharedFiles that countKeptFiles builds, so
 * countKeptFiles must run first. A permanent deletion is claimed by beginPermanentDeletion and
 * ended by applyPermanentDeletion, which matches outcomes to trashedItems by position. The count
 * and byte queries read trashedItems as they stand.
 */
#include "Models/CleanupResult.h"

#include "Utilities/L10n.h"

#include <algorithm>
#include <cstdint>

namespace sorvek {

bool CleanupResult::beginPermanentDeletion() {
    if (permanentDeletionRunning_ || itemsInTrash() == 0)
        return false;
    permanentDeletionRunning_ = true;
    return true;
}

int64_t CleanupResult::itemsInTrash() const {
    return std::count_if(trashedItems.begin(), trashedItems.end(),
                         [](const TrashedItem& item) { return !item.leftTrash; });
}

bool CleanupResult::markLeftTrash(size_t index, LocalText reason, bool restored) {
    // A second report for the same item returns false, so nothing is subtracted twice.
    if (index >= trashedItems.size() || trashedItems[index].leftTrash)
        return false;
    TrashedItem& item = trashedItems[index];
    item.leftTrash = std::move(reason);
    // Leaving the Trash any other way only marks the item; the totals keep it.
    if (!restored)
        return true;
    item.restored = true;
    item.bytesPutBack = std::max<int64_t>(item.movedBytes, 0);
    keepFilesPutBack(item);
    // Subtracts a non-negative amount and floors at zero: less(100, 150) is 0, and less(100, -5)
    // is 100.
    const auto less = [](int64_t from, int64_t by) {
        return std::max<int64_t>(from - std::max<int64_t>(by, 0), 0);
    };
    trashedBytes = less(trashedBytes, item.movedBytes);
    itemCount = less(itemCount, 1);
    fileCount = less(fileCount, item.fileCount);
    if (item.detail >= 0 && size_t(item.detail) < details.size()) {
        Detail& row = details[size_t(item.detail)];
        row.bytes = less(row.bytes, item.movedBytes);
        row.itemCount = less(row.itemCount, 1);
        row.putBack += 1;
    }
    // Each jointly freed group comes back with the first of its members put back; `back` keeps a
    // later member from subtracting it again.
    for (FreedTogether& files : together) {
        if (files.back || std::find(files.items.begin(), files.items.end(), index) ==
                              files.items.end())
            continue;
        files.back = true;
        if (files.carriedBy == index)
            continue; // its own moved bytes held them
        // Otherwise the bytes sat in the carrier's moved bytes. They leave the totals here, are
        // credited to this item's put-back, and below leave the carrier's figures and its row.
        trashedBytes = less(trashedBytes, files.bytes);
        // An overflowing sum saturates at INT64_MAX instead of wrapping.
        if (files.bytes > 0 &&
            __builtin_add_overflow(item.bytesPutBack, files.bytes, &item.bytesPutBack))
            item.bytesPutBack = INT64_MAX;
        if (!files.carriedBy || *files.carriedBy >= trashedItems.size())
            continue;
        TrashedItem& carrier = trashedItems[*files.carriedBy];
        carrier.movedBytes = less(carrier.movedBytes, files.bytes);
        if (carrier.detail >= 0 && size_t(carrier.detail) < details.size())
            details[size_t(carrier.detail)].bytes =
                less(details[size_t(carrier.detail)].bytes, files.bytes);
    }
    return true;
}

// Links of one file from several items are summed, and the largest linkCount seen is taken.
// Example: items A and B each move 1 link of a file with 3 links, so moved is 2 and elsewhere is
// 1, and the file is kept. With 2 links, elsewhere is 0, so its blocks were freed.
void CleanupResult::countKeptFiles(const std::vector<FreedSpace::ItemRef>& moved) {
    keptFiles = 0;
    sharedFiles.clear();
    struct Links {
        uint32_t group;
        uint32_t links;
        uint32_t linkCount;
    };
    std::vector<Links> links;
    for (const FreedSpace::ItemRef& item : moved) {
        if (!item)
            continue;
        keptFiles += item->keptFiles;
        for (const FreedSpace::Shared& file : item->shared)
            links.push_back({file.group, file.links, file.linkCount});
    }
    // Sorting by group makes each file one run, and leaves sharedFiles ascending as
    // keepFilesPutBack's lower_bound needs.
    std::sort(links.begin(), links.end(),
              [](const Links& a, const Links& b) { return a.group < b.group; });
    for (size_t i = 0; i < links.size();) {
        SharedFile file{links[i].group};
        uint32_t linkCount = 0;
        for (; i < links.size() && links[i].group == file.group; ++i) {
            file.moved += links[i].links;
            linkCount = std::max(linkCount, links[i].linkCount);
        }
        file.elsewhere = linkCount > file.moved ? linkCount - file.moved : 0;
        keptFiles += file.kept() ? 1 : 0;
        sharedFiles.push_back(file);
    }
}

void CleanupResult::keepFilesPutBack(const TrashedItem& item) {
    if (!item.space)
        return;
    // Its own files with a link elsewhere came back with it.
    keptFiles = std::max<int64_t>(keptFiles - item.space->keptFiles, 0);
    // A file it shares keeps a link outside now, where another item still holds one.
    for (const FreedSpace::Shared& links : item.space->shared) {
        const auto file =
            std::lower_bound(sharedFiles.begin(), sharedFiles.end(), links.group,
                             [](const SharedFile& f, uint32_t group) { return f.group < group; });
        if (file == sharedFiles.end() || file->group != links.group)
            continue;
        const bool wasKept = file->kept();
        // Capped at moved so the unsigned subtraction cannot wrap.
        const uint32_t back = std::min(links.links, file->moved);
        file->moved -= back;
        file->elsewhere += back;
        // Only a change in the file's kept state moves the count. Example: moved 2 and elsewhere 0
        // is not kept; putting back 1 link gives moved 1 and elsewhere 1, so keptFiles gains 1.
        keptFiles = std::max<int64_t>(keptFiles + (file->kept() ? 1 : 0) - (wasKept ? 1 : 0), 0);
    }
}

int64_t CleanupResult::itemsPutBack() const {
    return std::count_if(trashedItems.begin(), trashedItems.end(),
                         [](const TrashedItem& item) { return item.restored; });
}

int64_t CleanupResult::bytesPutBack() const {
    int64_t bytes = 0;
    for (const TrashedItem& item : trashedItems)
        if (item.restored && __builtin_add_overflow(bytes, item.bytesPutBack, &bytes))
            return INT64_MAX;
    return bytes;
}

bool CleanupResult::isAllPutBack() const {
    // An item deleted for good or never located is not back, so either count blocks a full
    // put-back.
    return !trashedItems.empty() && untrackedTrashCount == 0 && permanentlyDeletedCount == 0 &&
           itemsPutBack() == int64_t(trashedItems.size());
}

bool CleanupResult::detailLeftTrash(size_t index) const {
    if (index >= details.size())
        return false;
    // Restored items have left the row's count already.
    const int64_t gone =
        std::count_if(trashedItems.begin(), trashedItems.end(), [&](const TrashedItem& item) {
            return item.leftTrash && !item.restored && item.detail == int(index);
        });
    const Detail& row = details[index];
    // Restored items were already taken off itemCount, so only the other leavers are compared with
    // what remains. Example: 3 items, 1 restored leaves itemCount 2, and 2 deleted give gone 2, so
    // the row is true. A row with nothing gone and nothing put back stays false.
    return (gone >= 1 || row.putBack >= 1) && gone >= row.itemCount;
}

void CleanupResult::applyPermanentDeletion(const std::vector<PermanentDeletionOutcome>& outcomes) {
    permanentDeletionRunning_ = false;
    hasAttemptedPermanentDeletion = true;
    std::vector<CleanupFailure> newFailures;
    std::vector<TrashedItem> stayed;
    for (size_t i = 0; i < trashedItems.size(); ++i) {
        TrashedItem& item = trashedItems[i];
        // Back where it came from: nothing is left to do with it.
        if (item.restored)
            continue;
        // The outcome's URL replaces the request's before the item is counted or listed.
        if (i < outcomes.size() && outcomes[i].url)
            item.request.url = *outcomes[i].url;
        if (i < outcomes.size() && outcomes[i].isDeleted()) {
            // Measured removals count what actually went; otherwise the request's own estimate is
            // used.
            permanentlyDeletedBytes +=
                outcomes[i].measured ? outcomes[i].removedBytes : item.request.freedBytes();
            permanentlyDeletedCount += 1;
            continue;
        }
        // An item past the end of outcomes gets a looked-up fallback reason and stays for another
        // try.
        const LocalText reason =
            i < outcomes.size() ? outcomes[i].reason : lookedUp(LKey("操作未完成，请重试"));
        // Another item stands at its place in the Trash: no longer this cleanup's to delete.
        // Named once where it stands, it is neither deleted nor left to do.
        if (i < outcomes.size() && outcomes[i].kind == PermanentDeletionOutcome::replaced) {
            newFailures.push_back({QUuid::createUuid(), item.name, item.request.url, reason});
            continue;
        }
        if (i < outcomes.size() && outcomes[i].kind == PermanentDeletionOutcome::partlyDeleted) {
            // What went counts as deleted; the item stays for what is left of it.
            const int64_t removed = std::max<int64_t>(outcomes[i].removedBytes, 0);
            permanentlyDeletedBytes += removed;
            // Without a reported remainder, the estimate minus what went is used, floored at zero:
            // 500 freed and 200 removed leaves 300.
            const int64_t left = outcomes[i].leftBytes.value_or(
                std::max<int64_t>(item.request.freedBytes() - removed, 0));
            if (item.request.arrived)
                item.request.arrived->bytes = left;
            else
                item.request.size = std::max<int64_t>(item.request.size - removed, 0);
        }
        // Marking it as left makes its failure show originalPath instead of the Trash URL.
        if (i < outcomes.size() && outcomes[i].kind == PermanentDeletionOutcome::missing)
            item.leftTrash = reason;
        // Gone from the Trash, it is most likely back where it came from (restored): its Trash
        // place names nothing any more.
        const std::string& shownPath =
            item.leftTrash && !item.originalPath.empty() ? item.originalPath : item.request.url;
        newFailures.push_back({QUuid::createUuid(), item.name, shownPath, reason});
        stayed.push_back(std::move(item));
    }
    // Restored, deleted and replaced items drop out. deletionFailures is replaced, not appended
    // to, so it holds only this run's failures.
    trashedItems = std::move(stayed);
    deletionFailures = std::move(newFailures);
}

} // namespace sorvek
