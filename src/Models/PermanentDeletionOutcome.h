#pragma once

#include <QString>

#include <cstdint>

namespace sorvek {

// What became of one trashed item that was to be deleted for good.
struct PermanentDeletionOutcome {
    enum Kind {
        deleted,
        failed,
        partlyDeleted, // some of a folder went before the deletion stopped; the rest stays
        missing,       // no longer at its place in the Trash (restored or removed meanwhile)
    };

    Kind kind = failed;
    QString reason; // failed, partlyDeleted and missing: why, and for partlyDeleted what is left
    int64_t removedBytes = 0; // partlyDeleted: what did go

    static PermanentDeletionOutcome makeDeleted() { return {deleted, {}, 0}; }
    static PermanentDeletionOutcome makeFailed(QString reason) {
        return {failed, std::move(reason), 0};
    }
    static PermanentDeletionOutcome makeMissing(QString reason) {
        return {missing, std::move(reason), 0};
    }
    static PermanentDeletionOutcome makePartlyDeleted(int64_t removedBytes, QString reason) {
        return {partlyDeleted, std::move(reason), removedBytes};
    }
    bool isDeleted() const { return kind == deleted; }
};

} // namespace sorvek
