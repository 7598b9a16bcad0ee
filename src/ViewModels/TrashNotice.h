#pragma once

#include <QString>
#include <QUuid>

#include <cstdint>

namespace sorvek {

// The short-lived notice after a single move to the Trash; new id for every notice.
struct TrashNotice {
    QUuid id;
    QString name;
    int64_t size = 0;

    bool operator==(const TrashNotice&) const = default;
};

} // namespace sorvek
