#pragma once

#include "Utilities/LocalText.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sorvek {

// What became of one trashed item that was to be deleted for good.
struct PermanentDeletionOutcome {
    enum Kind {
        deleted,
        failed,
        partlyDeleted, // some of a folder went before the deletion stopped; the rest stays
        missing,       // no longer at its place in the Trash (restored or removed meanwhile)
        replaced,      // another item stands at its place in the Trash; nothing was touched
    };

    Kind kind = failed;
    // failed, partlyDeleted, missing and replaced: why, and for partlyDeleted what is left
    LocalText reason;
    int64_t removedBytes = 0; // partlyDeleted, and deleted when measured: what did go
    bool measured = false;    // deleted: removedBytes was measured while deleting
    // partlyDeleted: what is still in the Trash, measured when the deletion stopped.
    std::optional<int64_t> leftBytes;
    // The item's place in the Trash when a deletion that stopped left it under another name.
    std::optional<std::string> url;

    // What went, as measured while it went; without a measure, the item's own figure counts.
    static PermanentDeletionOutcome makeDeleted(std::optional<int64_t> removedBytes = {}) {
        return {deleted, {}, removedBytes.value_or(0), removedBytes.has_value(), {}, {}};
    }
    static PermanentDeletionOutcome makeFailed(LocalText reason) {
        return {failed, std::move(reason), 0, false, {}, {}};
    }
    static PermanentDeletionOutcome makeMissing(LocalText reason) {
        return {missing, std::move(reason), 0, false, {}, {}};
    }
    static PermanentDeletionOutcome makeReplaced(LocalText reason) {
        return {replaced, std::move(reason), 0, false, {}, {}};
    }
    static PermanentDeletionOutcome makePartlyDeleted(int64_t removedBytes, LocalText reason,
                                                      std::optional<int64_t> leftBytes = {}) {
        return {partlyDeleted, std::move(reason), removedBytes, false, leftBytes, {}};
    }
    bool isDeleted() const { return kind == deleted; }
};

} // namespace sorvek
