#pragma once

#include "Layout/TextMeasurer.h"
#include "Layout/TreemapNode.h"
#include "Models/FileNode.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace sorvek::Treemap {

inline constexpr int64_t kNodeBudget = 5000;
inline constexpr int kShownChildren = 80;
inline constexpr double kHeaderHeight = 17;
inline constexpr double kContentInset = 1.5;
inline constexpr double kMinSide = 14; // content and children must be wider and higher

// How many more layout nodes one layout may create; shared by all of its steps.
struct Budget {
    int64_t remaining = kNodeBudget;
};

// Lays out `file` in (0, 0, size): rectangles with areas by size, folders showing their
// children below a header strip down to `depthLimit`, within a budget of 5000 nodes (the
// expansion that crosses it still adds all of its up to 81).
// Labels, when wanted, are measured with `measurer` (the system font when omitted). Runs on the
// caller's thread and keeps nothing.
std::shared_ptr<TreemapNode> layout(const NodeRef& file, QSizeF size, int depthLimit, bool labels);
std::shared_ptr<TreemapNode> layout(const NodeRef& file, QSizeF size, int depthLimit, bool labels,
                                    const TextMeasurer& measurer);

// Whether a child is listed and counted among a folder's items: it holds at least 1 byte (its
// own, or files counted at another link) and is no aggregate.
bool isListed(const FileNode& child);
// Whether the treemap gives a child an area: it counts at least 1 byte of its own.
bool hasArea(const FileNode& child);
// What a treemap shows inside a folder: its 80 largest children with an area (equal sizes
// in child order), then, when there are more, a new aggregate node standing for the rest.
std::vector<NodeRef> displayChildren(const NodeRef& folder);
// The children that displayChildren folds into its aggregate, largest first; empty when none.
std::vector<NodeRef> foldedChildren(const NodeRef& folder);

// The steps of a layout.
// The node tree of `file`, depth first, spending the budget largest subtrees first.
std::shared_ptr<TreemapNode> build(const NodeRef& file, int depth, int depthLimit, Budget& budget,
                                   const std::shared_ptr<TreemapNode>& parent);
// Places a node's children inside it, and theirs inside them; drops children that do not fit.
void layoutChildren(TreemapNode& node);
// Squarified placement of `nodes`, in their order, filling `rect`.
void squarify(const std::vector<std::shared_ptr<TreemapNode>>& nodes, const QRectF& rect);
// Fills the label texts and icon sides of a laid-out tree.
void walkLabels(TreemapNode& node, const TextMeasurer& measurer);
// `text`, or its longest prefix of whole characters followed by "…", that fits `maxWidth`.
std::optional<QString> truncated(const QString& text, double maxWidth, TreemapFont font,
                                 const TextMeasurer& measurer);

} // namespace sorvek::Treemap
