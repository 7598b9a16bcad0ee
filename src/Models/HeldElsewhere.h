#pragma once

#include "Models/FileNode.h"

#include <QString>

namespace sorvek {

// What the screens say of a node whose files are counted at another hard link, beside the
// bytes it holds: empty for a node that counts all it holds.
struct HeldElsewhere {
    // "Its size is counted at another hard link: ~/…" for a file; how many files and bytes for
    // a folder.
    static QString note(const FileNode& node);
};

} // namespace sorvek
