#pragma once

#include "Models/FileNode.h"

namespace sorvek {

// A file or folder whose name matched a search, with its score (at least 1). Identified by its
// node's address.
struct SearchHit {
    NodeRef node;
    double score = 0;

    const FileNode* id() const { return node.get(); }
};

} // namespace sorvek
