/*
 * Tears a node's subtree down with an explicit stack, so destructor calls never nest deeper than
 * one level whatever the tree's depth.
 */
#include "Layout/TreemapNode.h"

namespace sorvek {

// Takes the subtree apart without recursion.
TreemapNode::~TreemapNode() {
    std::vector<std::shared_ptr<TreemapNode>> pending = std::move(children);
    while (!pending.empty()) {
        std::shared_ptr<TreemapNode> node = std::move(pending.back());
        pending.pop_back();
        // A node still shared elsewhere keeps its children. Otherwise they are moved out first, so
        // its own destructor finds none.
        if (node.use_count() == 1) {
            for (auto& child : node->children)
                pending.push_back(std::move(child));
            node->children.clear();
        }
    }
}

} // namespace sorvek
