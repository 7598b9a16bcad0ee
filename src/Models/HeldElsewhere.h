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
    // Where the files below `folder` counted at links outside it are counted: the deepest folder
    // holding every such link, each taken at the folder matching `folder` where the names below
    // it match (a snapshot's copy of it), else at the link's own folder. Null where no file
    // below it is counted outside it. Walks the links below it; read access.
    static const FileNode* countedIn(const FileNode& folder);
};

} // namespace sorvek
