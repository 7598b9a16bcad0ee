#pragma once

#include "Models/FileNode.h"

#include <string>

namespace sorvek {

// The folder record that every node listed in one folder shares. In a scanned tree it is the
// listed folder node itself, so it costs nothing per folder; its path never changes.
class DirectoryLocation {
public:
    explicit DirectoryLocation(FileNode* folder) : folder_(folder) {}
    FileNode* folder() const { return folder_; }
    std::string path() const { return folder_->path(); }

private:
    FileNode* folder_;
};

} // namespace sorvek
