#pragma once

#include "Models/TrashEntry.h"
#include "Utilities/LocalText.h"

#include <optional>
#include <string>

namespace sorvek {

// The result of one attempted move to the Trash.
struct TrashOutcome {
    enum Kind {
        trashed,  // moved; `url` is its place in the Trash when known
        failed,   // the move was refused; `reason` says why
        missing,  // nothing stood at the snapshot's path; nothing was moved
        replaced, // another item stands at the snapshot's path; nothing was moved
    };

    Kind kind = failed;
    std::optional<std::string> url;    // trashed: absolute path (bytes) inside the Trash
    LocalText reason;                  // failed
    std::optional<TrashEntry> arrived; // trashed: the entry as it arrived in the Trash
    // trashed: what the user must know although it moved (a mount it took along); such an
    // item stays in the Trash and is never deleted for good from here.
    LocalText note;

    static TrashOutcome makeTrashed(std::optional<std::string> url,
                                    std::optional<TrashEntry> arrived = std::nullopt,
                                    LocalText note = {}) {
        return {trashed, std::move(url), {}, arrived, std::move(note)};
    }
    static TrashOutcome makeFailed(LocalText reason) {
        return {failed, {}, std::move(reason), {}, {}};
    }
    static TrashOutcome makeMissing() { return {missing, {}, {}, {}, {}}; }
    static TrashOutcome makeReplaced() { return {replaced, {}, {}, {}, {}}; }

    bool operator==(const TrashOutcome&) const = default;
};

} // namespace sorvek
