#include "Models/TrashRequest.h"

#include "Models/FileNode.h"

namespace sorvek {

TrashRequest TrashRequest::fromNode(const FileNode& node, std::optional<Date> scanStarted) {
    TrashRequest r;
    r.url = node.path();
    r.isDirectory = node.isDirectory();
    r.fileID = node.fileID();
    r.size = node.size();
    r.modificationDate = node.modificationDate();
    r.isSymlink = node.isSymlink();
    // Device 0:0 belongs to no file system: a tree built without devices.
    if (auto dev = node.device(); dev && *dev != 0)
        r.device = dev;
    r.scanStarted = scanStarted;
    return r;
}

} // namespace sorvek
