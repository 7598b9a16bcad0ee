#include "Models/TrashRequest.h"

#include "Models/FileNode.h"
#include "Models/FileTree.h"

namespace sorvek {

TrashRequest TrashRequest::fromNode(const FileNode& node, std::optional<Date> scanStarted) {
    TrashRequest r;
    r.url = node.path();
    r.isDirectory = node.isDirectory();
    r.fileID = node.fileID();
    // A file's own size, also where another of its links carries it in the tree.
    r.size = FileTree::fileBytes(node);
    r.modificationDate = node.modificationDate();
    r.isSymlink = node.isSymlink();
    // Device 0:0 belongs to no file system: a tree built without devices.
    if (auto dev = node.device(); dev && *dev != 0)
        r.device = dev;
    r.scanStarted = scanStarted;
    return r;
}

} // namespace sorvek
