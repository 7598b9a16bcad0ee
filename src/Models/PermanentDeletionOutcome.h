#pragma once

#include <QString>

namespace sorvek {

// What became of one trashed item that was to be deleted for good.
struct PermanentDeletionOutcome {
    enum Kind { deleted, failed };

    Kind kind = failed;
    QString reason; // when failed

    static PermanentDeletionOutcome makeDeleted() { return {deleted, {}}; }
    static PermanentDeletionOutcome makeFailed(QString reason) {
        return {failed, std::move(reason)};
    }
    bool isDeleted() const { return kind == deleted; }
};

} // namespace sorvek
