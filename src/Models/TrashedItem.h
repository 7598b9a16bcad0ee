#pragma once

#include "Models/FileNode.h"
#include "Models/FreedSpace.h"
#include "Models/TrashRequest.h"
#include "Utilities/LocalText.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sorvek {

// An item a cleanup moved to the Trash whose place there is known (request.url).
struct TrashedItem {
    QString name;
    TrashRequest request;
    // Set once a deletion found it gone from its place in the Trash (restored or removed by
    // someone else): why. Deleting it again cannot succeed, so it is not tried again.
    std::optional<LocalText> leftTrash;
    // Where it was before the move (absolute): where a restored item is found again.
    std::string originalPath;
    // Its row among the receipt's details; -1: none.
    int detail = -1;
    // What its move added to the receipt's moved bytes (and its detail row's) and file count:
    // what they give back when it is restored.
    int64_t movedBytes = 0;
    int64_t fileCount = 0;
    // It left the Trash for where it came from (restored): put back, not a failure, and no
    // longer counted as cleaned.
    bool restored = false;
    // What its put-back took off the moved bytes: its own and the files it had freed only
    // together with others, where it brought them back.
    int64_t bytesPutBack = 0;
    // Its linked files as the cleanup measured them (null: none): which of them keep a link
    // elsewhere, and which it shares with other items. Its put-back changes which files the
    // receipt counts as kept.
    FreedSpace::ItemRef space;
    // The nodes its move took out of the scanned tree: put back where they were when it is
    // found restored as the scan saw it.
    std::vector<NodeRef> removedNodes;
    // The linked files those nodes hold links of (groups of their tree): settled again when
    // they come back.
    std::vector<uint32_t> linkGroups;
};

} // namespace sorvek
