#pragma once

#include <QString>
#include <QUuid>

#include <string>

namespace sorvek {

// One item that could not be moved to the Trash or deleted.
struct CleanupFailure {
    QUuid id;
    QString name;
    std::string path; // absolute; inside the Trash for a deletion; empty for a summary entry
    QString reason;
};

} // namespace sorvek
