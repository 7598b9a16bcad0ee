/*
 * Computes treemap layouts from a file tree in four steps that layout runs in order. build makes
 * the node tree from each folder's displayChildren within a shared node budget. layout then gives
 * the root the whole size, which layoutChildren needs because it places children inside node.rect,
 * using squarify for each level. walkLabels runs last, when labels are wanted, and fills the label
 * texts through truncated. Each walk uses an explicit stack instead of recursion, so deep file
 * trees cannot exhaust the call stack.
 */
#include "Layout/Treemap.h"

#include "Layout/FontTextMeasurer.h"
#include "Models/FileTree.h"
#include "Utilities/BoundedTop.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"

#include <QByteArray>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <limits>

namespace sorvek::Treemap {

namespace {

constexpr double kLabelMargin = 14;   // room taken from a label's width
constexpr double kMinLabelWidth = 14; // narrower labels are not attempted
constexpr QChar kEllipsis = QChar(0x2026);
// How many children ahead displayChildren prefetches while scanning a folder.
constexpr size_t kPrefetchDistance = 16;

// Strict ordering by size, largest first; equal sizes compare as equivalent.
struct Larger {
    bool operator()(const FileNode* a, const FileNode* b) const { return a->size() > b->size(); }
};

// The root never gets a strip. A folder needs more than 42 pixels of height and 36 of width; a 100
// by 60 folder at depth 1 qualifies.
bool hasHeaderStrip(const TreemapNode& node) {
    return node.depth >= 1 && node.rect.height() > 42 && node.rect.width() > 36;
}

// The squarified measure of a row: its worst aspect ratio when `sum` is laid along `side`. For
// side 10, sum 50, smallest 20 and largest 30: max(100·30/2500, 2500/(100·20)) = max(1.2, 1.25) =
// 1.25, i.e. rectangles 5×6 and 5×4. Empty or degenerate input gives the largest double, and max
// compared with max is not "worse", so squarify keeps growing such a row.
double worst(double side, double sum, double smallest, double largest) {
    if (sum > 0 && side > 0 && smallest > 0) {
        double side2 = side * side;
        double sum2 = sum * sum;
        return std::max(side2 * largest / sum2, sum2 / (side2 * smallest));
    }
    return std::numeric_limits<double>::max();
}

} // namespace

// Measures with the shared system-font measurer, so a QGuiApplication must exist when labels are
// wanted.
std::shared_ptr<TreemapNode> layout(const NodeRef& file, QSizeF size, int depthLimit, bool labels) {
    return layout(file, size, depthLimit, labels, FontTextMeasurer::shared());
}

std::shared_ptr<TreemapNode> layout(const NodeRef& file, QSizeF size, int depthLimit, bool labels,
                                    const TextMeasurer& measurer) {
    // A fresh budget per call, so one layout never limits another.
    Budget budget;
    auto root = build(file, 0, depthLimit, budget, nullptr);
    root->rect = QRectF(0, 0, size.width(), size.height());
    layoutChildren(*root);
    if (labels)
        walkLabels(*root, measurer);
    return root;
}

// Sizes of 0 or below, and aggregates, get no rectangle.
bool hasArea(const FileNode& child) {
    return child.size() >= 1 && !child.isAggregate();
}

bool isListed(const FileNode& child) {
    if (child.isAggregate())
        return false;
    // A child with at least 1 byte of its own is listed. With no bytes and no links on either side
    // it is not listed. Only a zero-size child that is linked or holds links is judged by the
    // bytes FileTree counts for it.
    if (child.size() >= 1 || !(child.isLinked() || child.holdsLinks()))
        return child.size() >= 1;
    return FileTree::heldBytes(child) >= 1;
}

std::vector<NodeRef> displayChildren(const NodeRef& folder) {
    // Receives every child with an area. sorted() gives the kept ones, which are then the only
    // ones referenced by name.
    BoundedTop<FileNode*, Larger> top(kShownChildren, Larger{});
    int64_t total = 0;
    int64_t count = 0;
    const auto children = folder->children();
    for (size_t i = 0; i < children.size(); ++i) {
        // Sorted children lie all over the arena: fetch ahead so a huge folder costs bandwidth,
        // not a cache miss per child.
        if (i + kPrefetchDistance < children.size())
            __builtin_prefetch(children[i + kPrefetchDistance]);
        FileNode* child = children[i];
        if (!hasArea(*child))
            continue;
        total += child->size();
        ++count;
        top.insert(child);
    }
    std::vector<FileNode*> kept = top.sorted();
    std::vector<NodeRef> shown;
    shown.reserve(kept.size() + 1);
    int64_t keptSize = 0;
    for (FileNode* child : kept) {
        keptSize += child->size();
        shown.push_back(refInTree(folder, child));
    }
    // Counted children left out of `kept`. For example, 95 children with an area and 80 kept give
    // an aggregate of 15 items holding total minus keptSize bytes.
    int64_t rest = count - int64_t(kept.size());
    if (rest < 1)
        return shown;
    // The bytes stay in `name` for the whole makeAggregate call, which receives only a view of
    // them.
    const QByteArray name = Lfn("其他 (%lld 项)", {qlonglong(rest)}).toUtf8();
    shown.push_back(FileNode::makeAggregate(folder, std::string_view(name.constData(), name.size()),
                                            total - keptSize, rest));
    return shown;
}

std::vector<NodeRef> foldedChildren(const NodeRef& folder) {
    std::vector<FileNode*> eligible;
    for (FileNode* child : folder->children())
        if (hasArea(*child))
            eligible.push_back(child);
    // With 80 or fewer eligible children displayChildren adds no aggregate, so nothing is folded.
    if (eligible.size() <= size_t(kShownChildren))
        return {};
    // A scanned tree is already in this order; only edited or hand-made trees need the sort.
    if (!std::is_sorted(eligible.begin(), eligible.end(), Larger{}))
        std::stable_sort(eligible.begin(), eligible.end(), Larger{});
    std::vector<NodeRef> folded;
    folded.reserve(eligible.size() - kShownChildren);
    for (size_t i = kShownChildren; i < eligible.size(); ++i)
        folded.push_back(refInTree(folder, eligible[i]));
    return folded;
}

std::shared_ptr<TreemapNode> build(const NodeRef& file, int depth, int depthLimit, Budget& budget,
                                   const std::shared_ptr<TreemapNode>& parent) {
    auto root = std::make_shared<TreemapNode>(file, depth, parent);
    // Depth first in child order, as a recursion would go, so the budget goes to the largest
    // subtrees first; the stack holds nodes still to be expanded, next on top.
    std::vector<std::shared_ptr<TreemapNode>> pending{root};
    while (!pending.empty()) {
        std::shared_ptr<TreemapNode> node = std::move(pending.back());
        pending.pop_back();
        const FileNode& f = *node->file;
        // The budget is checked only before an expansion, so one expansion can overshoot. With 3
        // remaining, a folder with 81 shown children leaves −78. Packages and non-folders are
        // never expanded.
        if (node->depth >= depthLimit || !f.isDirectory() || f.isPackage() || budget.remaining < 1)
            continue;
        std::vector<NodeRef> kids = displayChildren(node->file);
        budget.remaining -= int64_t(kids.size());
        node->children.reserve(kids.size());
        for (NodeRef& kid : kids)
            node->children.push_back(
                std::make_shared<TreemapNode>(std::move(kid), node->depth + 1, node));
        // Pushed in reverse so that the first, largest, child is popped next.
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
            pending.push_back(*it);
    }
    return root;
}

void layoutChildren(TreemapNode& top) {
    std::vector<TreemapNode*> pending{&top};
    while (!pending.empty()) {
        TreemapNode& node = *pending.back();
        pending.pop_back();
        if (node.children.empty())
            continue;
        const QRectF& r = node.rect;
        double header = hasHeaderStrip(node) ? kHeaderHeight : 0;
        // A 100 by 60 folder at depth 1 at (0, 0) has a header strip, so its content is (1.5,
        // 18.5, 97, 40).
        QRectF content(r.x() + kContentInset, r.y() + header + kContentInset,
                       r.width() - 2 * kContentInset, r.height() - header - 2 * kContentInset);
        if (content.width() < 0 || content.height() < 0)
            content = QRectF();
        // Too small to hold children, so the node is drawn as a leaf.
        if (content.width() <= kMinSide || content.height() <= kMinSide) {
            node.children.clear(); // drawn as a leaf
            continue;
        }
        squarify(node.children, content);
        // Only folders that still have children and are larger than kMinSide both ways are placed
        // further. Every other child loses its children, which are freed here.
        for (auto& child : node.children) {
            if (child->file->isDirectory() && !child->children.empty() &&
                child->rect.width() > kMinSide && child->rect.height() > kMinSide)
                pending.push_back(child.get());
            else
                child->children.clear();
        }
    }
}

// Areas are proportional to the sizes, with negative sizes counted as 0. Each row is laid along
// the shorter side of the remaining free rectangle and grows while its worst ratio does not rise.
// In 100 by 50 with areas 2500, 1500 and 1000, the first row holds 2500 alone: adding 1500 would
// raise its worst from 1 to 4.27. That row becomes a 50 by 50 column at the left, leaving 50 by 50
// for the rest.
void squarify(const std::vector<std::shared_ptr<TreemapNode>>& nodes, const QRectF& rect) {
    const size_t k = nodes.size();
    if (k == 0)
        return;
    double total = 0;
    for (const auto& n : nodes)
        total += double(std::max<int64_t>(n->file->size(), 0));
    const double w = rect.width();
    const double h = rect.height();
    if (total <= 0 || w <= 0 || h <= 0) {
        for (const auto& n : nodes)
            n->rect = QRectF();
        return;
    }
    std::vector<double> area(k);
    for (size_t i = 0; i < k; ++i)
        area[i] = double(std::max<int64_t>(nodes[i]->file->size(), 0)) * (w * h) / total;

    double fx = rect.x(), fy = rect.y(), fw = w, fh = h;
    size_t i = 0;
    while (i < k) {
        const double side = std::min(fh, fw);
        double sum = area[i], smallest = area[i], largest = area[i];
        size_t end = i + 1;
        for (; end < k; ++end) {
            double a = area[end];
            double grownSum = sum + a;
            double grownSmallest = std::min(smallest, a);
            double grownLargest = std::max(largest, a);
            if (worst(side, grownSum, grownSmallest, grownLargest) >
                worst(side, sum, smallest, largest))
                break;
            sum = grownSum;
            smallest = grownSmallest;
            largest = grownLargest;
        }
        // A free rectangle used up before the nodes (only nodes of size 0 are left) gives them
        // a thickness of 0 rather than dividing by 0.
        const double t = side > 0 ? sum / side : 0;
        auto lengthOf = [&](size_t n) { return t > 0 ? area[n] / t : 0.0; };
        // A free rectangle at least as wide as high gets a column at its left edge, stacked
        // downwards; otherwise the row runs along its top edge.
        if (fh <= fw) {
            double cy = fy;
            for (size_t n = i; n < end; ++n) {
                // The row's last node takes whatever length is left, so rounding leaves no gap at
                // the far edge.
                double length = (n + 1 == end) ? (fy + fh) - cy : lengthOf(n);
                length = std::max(length, 0.0);
                nodes[n]->rect = QRectF(fx, cy, t, length);
                cy += length;
            }
            fx += t;
            fw -= t;
        } else {
            double cx = fx;
            for (size_t n = i; n < end; ++n) {
                double length = (n + 1 == end) ? (fx + fw) - cx : lengthOf(n);
                length = std::max(length, 0.0);
                nodes[n]->rect = QRectF(cx, fy, length, t);
                cx += length;
            }
            fy += t;
            fh -= t;
        }
        i = end;
    }
}

void walkLabels(TreemapNode& top, const TextMeasurer& measurer) {
    std::vector<TreemapNode*> pending{&top};
    while (!pending.empty()) {
        TreemapNode& node = *pending.back();
        pending.pop_back();
        const double w = node.rect.width();
        const double h = node.rect.height();
        // The root keeps whatever labels it had. Folders that still show children get a header
        // name only when they have a strip and are wider than 56 pixels, and they never get a size
        // text.
        if (node.depth == 0 || !node.children.empty()) {
            if (node.depth != 0) {
                node.displayName = (hasHeaderStrip(node) && w > 56)
                                       ? truncated(node.file->displayName(), w - kLabelMargin,
                                                   TreemapFont::containerHeader, measurer)
                                       : std::nullopt;
                node.displaySize.reset();
            }
            for (auto& child : node.children)
                pending.push_back(child.get());
            continue;
        }
        // Only a package leaf of at least 110 by 44 gets an icon. At 200 by 60 the side is min(52,
        // 44, 30) = 30, the reserve 37 and the room 149.
        node.iconSide = (node.file->isPackage() && w >= 110 && h >= 44)
                            ? std::min({w * 0.26, h - 16, 30.0})
                            : 0;
        const double reserve = node.iconSide > 0 ? node.iconSide + 7 : 0;
        const double room = w - kLabelMargin - reserve;
        // The name needs more than 54 by 26 and more than 24 pixels of room. The size line appears
        // only above 40 pixels of height.
        if (w > 54 && h > 26 && room > 24) {
            node.displayName =
                truncated(node.file->displayName(), room, TreemapFont::leafName, measurer);
            node.displaySize = h > 40 ? truncated(Formatting::bytes(node.file->size()), room,
                                                  TreemapFont::leafSize, measurer)
                                      : std::nullopt;
        } else {
            node.displayName.reset();
            node.displaySize.reset();
        }
    }
}

std::optional<QString> truncated(const QString& text, double maxWidth, TreemapFont font,
                                 const TextMeasurer& measurer) {
    // A width of kMinLabelWidth or less, or an empty text, gives no label at all.
    if (maxWidth <= kMinLabelWidth || text.isEmpty())
        return std::nullopt;
    if (measurer.width(text, font) <= maxWidth)
        return text;
    // Cut only between characters as the user sees them (grapheme clusters).
    std::vector<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // Each boundary after the start, in order; the last is the text's length.
    for (qsizetype at = finder.toNextBoundary(); at != -1; at = finder.toNextBoundary())
        ends.push_back(at);
    std::optional<QString> best;
    // Binary search over prefixes of 1 to all clusters. It relies on a longer prefix never
    // measuring narrower, and it gives no label when even one cluster plus the ellipsis does not
    // fit.
    int64_t lo = 1, hi = int64_t(ends.size());
    while (lo <= hi) {
        int64_t mid = (lo + hi) / 2;
        QString candidate = text.left(ends[size_t(mid - 1)]) + kEllipsis;
        if (measurer.width(candidate, font) <= maxWidth) {
            best = std::move(candidate);
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

} // namespace sorvek::Treemap
