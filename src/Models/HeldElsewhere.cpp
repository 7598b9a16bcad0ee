/*
 * Builds the screens' notes for nodes whose hard-linked files are counted elsewhere, and finds
 * where a folder's outside-counted files are counted. note reads the figures FileTree::held gives.
 * countedIn walks the folder depth-first and follows each file's link group to its carrier. It
 * climbs both paths while their names match and narrows one common ancestor over all the carriers.
 */
#include "Models/HeldElsewhere.h"

#include "Models/FileTree.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"

#include <vector>

namespace sorvek {

QString HeldElsewhere::note(const FileNode& node) {
    // Nodes that are neither linked nor holding links have nothing counted elsewhere.
    if (!node.isLinked() && !node.holdsLinks())
        return {};
    const FileTree::Held held = FileTree::held(node);
    if (held.elsewhereFiles < 1)
        return {};
    if (held.countedAt)
        return Lf("大小计在另一个硬链接处：%@", {Formatting::tildePath(held.countedAt->path())});
    return Lfn("其中 %lld 个文件（%@）已计在另一个硬链接处", {qlonglong(held.elsewhereFiles),
                                                          Formatting::bytes(held.elsewhereBytes)});
}

namespace {

bool isWithin(const FileNode* node, const FileNode* folder) {
    for (; node; node = node->parent())
        if (node == folder)
            return true;
    return false;
}

} // namespace

const FileNode* HeldElsewhere::countedIn(const FileNode& folder) {
    if (!folder.holdsLinks() || folder.isSymlink())
        return nullptr;
    const FileNode* common = nullptr;
    std::vector<const FileNode*> pending{&folder};
    while (!pending.empty()) {
        const FileNode* at = pending.back();
        pending.pop_back();
        for (const FileNode* child : at->children()) {
            if (child->holdsLinks() && !child->isSymlink()) {
                pending.push_back(child);
                continue;
            }
            const FileTree::LinkGroup* group = FileTree::linkGroupOf(*child);
            // A file without a carrier, or with one inside the folder, adds nothing.
            if (!group || !group->carrier || isWithin(group->carrier, &folder))
                continue;
            // Up from the file and its carrier while their names match.
            const FileNode* mine = child;
            const FileNode* place = group->carrier;
            // With folder/a/x carried at s/folder/a/x, the climb stops at folder and leaves place
            // at s/folder.
            while (mine != &folder && place->parent() && mine->name() == place->name()) {
                mine = mine->parent();
                place = place->parent();
            }
            // Where the names part, the folder holding the carrier.
            if (!place->isDirectory() && place->parent())
                place = place->parent();
            if (!common)
                common = place;
            // Climbs common until it holds place, so it stays the deepest folder over every
            // carrier seen.
            while (common && !isWithin(place, common))
                common = common->parent();
        }
    }
    return common;
}

} // namespace sorvek
