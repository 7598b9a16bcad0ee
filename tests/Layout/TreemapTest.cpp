/*
 * Tests for the treemap layout: which children a folder shows and which fold into one aggregate,
 * squarified placement, header strips and insets, the node budget, labels and text truncation.
 * Small trees come from the file and folder helpers and large ones from randomTree, which builds
 * arena-backed trees with ties, zeros and packages. Layouts are checked by walking the resulting
 * TreemapNode tree, as checkGeometry does. A fixed-width measurer makes every label width a simple
 * product, so the expected cut points can be worked out by hand.
 */
#include "Layout/Treemap.h"
#include "Models/FileTree.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace sorvek {
namespace {

// Every character is as wide as its font's figure here, so widths are easy to reason about.
class FixedWidthMeasurer : public TextMeasurer {
public:
    // Width of one ordinary character in each font; the trailing return covers values outside the
    // three listed enumerators.
    static double advance(TreemapFont font) {
        switch (font) {
        case TreemapFont::containerHeader:
            return 6;
        case TreemapFont::leafName:
            return 7;
        case TreemapFont::leafSize:
            return 5;
        }
        return 0;
    }
    // A "W" is three characters wide.
    double width(const QString& text, TreemapFont font) const override {
        // Counts width units and scales them by the font: "notes.txt" is 9 units, so 63 as a leaf
        // name and 54 as a container header.
        double units = 0;
        for (QChar c : text)
            units += c == u'W' ? 3 : 1;
        return units * advance(font);
    }
};

// Shared by layout, walkLabels and truncated calls so all of them measure text the same way.
const FixedWidthMeasurer measurer;

// A plain file node under "/t/"; negative and zero sizes pass through unchanged, so tests can feed
// them to the layout.
NodeRef file(const std::string& name, int64_t size) {
    return FileNode::make("/t/" + name, name, false, size);
}

// Folder size is the sum of its children with negatives clamped, so children of 5, -1 and 3 give 8
// and never shrink the total.
NodeRef folder(const std::string& name, const std::vector<NodeRef>& children) {
    int64_t size = 0;
    for (const auto& c : children)
        size += std::max<int64_t>(c->size(), 0);
    return FileNode::make("/t/" + name, name, true, size, children);
}

// Raw pointers let results be compared by identity with children() rather than by value.
std::vector<const FileNode*> addresses(const std::vector<NodeRef>& nodes) {
    std::vector<const FileNode*> out;
    for (const auto& n : nodes)
        out.push_back(n.get());
    return out;
}

// A random scanned-looking tree: folders of up to 10 children, now and then a few hundred;
// sizes with many ties and some zeros; some packages; children in scan order or not.
NodeRef randomTree(std::mt19937& random, size_t target, bool scanOrder) {
    auto tree = FileTree::create();
    auto& arena = tree->newArena();
    // The root takes id 1, so child ids start at 2 and stay unique across the tree.
    FileNode* root = tree->makeAbsolute(arena, "/r", "r", true, 0, FileTree::kNoDate, 1);
    std::vector<FileNode*> all{root};
    std::vector<std::pair<FileNode*, int>> work{{root, 0}};
    uint64_t id = 2;
    std::vector<FileNode*> kids;
    // Depth-first from the back of the work stack; the target is checked once per folder, so one
    // large batch of children can overshoot it.
    while (!work.empty() && all.size() < target) {
        auto [dir, depth] = work.back();
        work.pop_back();
        // One folder in eight gets 60 to 299 children, more than the 80 a folder can show, and the
        // rest get 0 to 10.
        int count = random() % 8 == 0 ? 60 + int(random() % 240) : int(random() % 11);
        kids.clear();
        for (int i = 0; i < count; ++i) {
            // Nesting stops at depth 9, and below that about three children in ten are folders.
            bool isDir = depth < 9 && random() % 10 < 3;
            std::string name = "n" + std::to_string(id);
            // About one folder in twelve gets a ".app" name, so some folders are packages.
            if (isDir && random() % 12 == 0)
                name += ".app";
            int64_t size = 0;
            if (!isDir) {
                static const int64_t common[] = {0, 1, 4096, 4096, 10'000, 1'000'000};
                // One file in three takes a size from the common list, giving ties and zeros; the
                // others get 0 to 4,999,999 bytes.
                size = random() % 3 == 0 ? common[random() % 6] : int64_t(random() % 5'000'000);
            }
            FileNode* n =
                FileTree::makeChild(arena, dir, name, isDir, size, FileTree::kNoDate, id++);
            // The parent link is set explicitly because the size totals below walk upwards through
            // parent().
            n->setParent(dir);
            kids.push_back(n);
            all.push_back(n);
            if (isDir)
                work.push_back({n, depth + 1});
        }
        // The child array is allocated only after the whole batch exists, because its length must
        // be known first.
        FileNode** array = FileTree::allocateChildren(arena, kids.size());
        std::copy(kids.begin(), kids.end(), array);
        dir->setChildren(array, uint32_t(kids.size()));
    }
    // Children come after their parents: total folder sizes from the last node back.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (FileNode* p = (*it)->parent(); p && *it != root)
            p->setSize(p->size() + (*it)->size());
    // Without scanOrder, children stay in creation order, which tests that the layout does its own
    // sorting.
    if (scanOrder)
        for (FileNode* n : all)
            n->sortChildrenBySize();
    return tree->ref(root);
}

TEST(TreemapTest, ShownAndFoldedChildrenAgreeWithAStableSort) {
    std::mt19937 random(11);
    for (int round = 0; round < 200; ++round) {
        // Counts of 0 to 199 cover empty folders, folders under the 80 limit and folders over it.
        const int count = int(random() % 200);
        std::vector<NodeRef> kids;
        for (int i = 0; i < count; ++i) {
            // About one child in 25 is an aggregate made for another folder; such children must be
            // neither shown nor folded.
            if (random() % 25 == 0) {
                auto elsewhere = folder("elsewhere", {});
                kids.push_back(FileNode::makeAggregate(elsewhere, "old", 50, 2));
            } else {
                // Sizes from -1 to 10 give negatives, zeros and many ties.
                kids.push_back(file("c" + std::to_string(i), int64_t(random() % 12) - 1));
            }
        }
        // Odd rounds arrive already sorted and even rounds in random order; both must give the
        // same stable, size-descending result.
        if (round % 2)
            std::stable_sort(kids.begin(), kids.end(), [](const NodeRef& a, const NodeRef& b) {
                return a->size() > b->size();
            });
        auto dir = folder("d", kids);

        // The expected split: children of size at least 1 that are not aggregates, stably sorted
        // by size, with the first 80 kept and the remainder folded.
        std::vector<const FileNode*> eligible;
        for (const FileNode* c : dir->children())
            if (c->size() >= 1 && !c->isAggregate())
                eligible.push_back(c);
        std::stable_sort(
            eligible.begin(), eligible.end(),
            [](const FileNode* a, const FileNode* b) { return a->size() > b->size(); });
        const size_t keptCount = std::min<size_t>(eligible.size(), 80);
        const std::vector<const FileNode*> kept(eligible.begin(), eligible.begin() + keptCount);
        const std::vector<const FileNode*> rest(eligible.begin() + keptCount, eligible.end());

        auto shown = Treemap::displayChildren(dir);
        auto folded = Treemap::foldedChildren(dir);
        EXPECT_EQ(addresses(folded), rest) << "round " << round;
        // When anything is folded, one extra shown entry, the aggregate, follows the kept
        // children.
        ASSERT_EQ(shown.size(), kept.size() + (rest.empty() ? 0 : 1)) << "round " << round;
        const auto shownAddresses = addresses(shown);
        EXPECT_EQ(std::vector<const FileNode*>(shownAddresses.begin(),
                                               shownAddresses.begin() + keptCount),
                  kept);
        if (rest.empty())
            continue;
        // The aggregate stands in for the folded children: it holds their count and total size,
        // uses the folder's path and parent, and is never one of the folder's own children.
        const FileNode& aggregate = *shown.back();
        int64_t restSize = 0;
        for (const FileNode* c : rest)
            restSize += c->size();
        EXPECT_TRUE(aggregate.isAggregate());
        EXPECT_FALSE(aggregate.isDirectory());
        EXPECT_EQ(aggregate.fileID(), 0u);
        EXPECT_EQ(aggregate.aggregatedCount(), int64_t(rest.size()));
        EXPECT_EQ(aggregate.size(), restSize);
        EXPECT_EQ(aggregate.displayName(), Lf("其他 (%lld 项)", {qlonglong(rest.size())}));
        EXPECT_EQ(aggregate.path(), dir->path());
        EXPECT_EQ(aggregate.parent(), dir.get());
        EXPECT_EQ(std::count(dir->children().begin(), dir->children().end(), &aggregate), 0);
        EXPECT_NE(Treemap::displayChildren(dir).back().get(), &aggregate); // new every call
    }
}

TEST(TreemapTest, EightyShownThenOneAggregate) {
    struct Case {
        const char* what;
        std::vector<int64_t> sizes;
        size_t shown;          // real children shown
        int64_t folded;        // children in the aggregate
        int64_t aggregateSize; // 0: none
    } cases[] = {
        {"exactly 80", std::vector<int64_t>(80, 3), 80, 0, 0},
        {"81: the smallest folds",
         [] {
             std::vector<int64_t> s(80, 9);
             s.push_back(2);
             return s;
         }(),
         80, 1, 2},
        {"zero sizes are neither shown nor counted",
         [] {
             std::vector<int64_t> s(80, 9);
             // Three zero-size files at index 3 make 83 children, of which only the 80 non-zero
             // ones qualify, so nothing folds.
             s.insert(s.begin() + 3, 3, 0);
             return s;
         }(),
         80, 0, 0},
        {"all zero", {0, 0, 0}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        std::vector<NodeRef> kids;
        for (size_t i = 0; i < c.sizes.size(); ++i)
            kids.push_back(file("f" + std::to_string(i), c.sizes[i]));
        auto dir = folder("d", kids);
        auto shown = Treemap::displayChildren(dir);
        auto folded = Treemap::foldedChildren(dir);
        // An aggregate is expected only when at least one child folds.
        size_t aggregates = c.folded > 0 ? 1 : 0;
        ASSERT_EQ(shown.size(), c.shown + aggregates) << c.what;
        EXPECT_EQ(folded.size(), size_t(c.folded)) << c.what;
        if (aggregates) {
            EXPECT_EQ(shown.back()->aggregatedCount(), c.folded) << c.what;
            EXPECT_EQ(shown.back()->size(), c.aggregateSize) << c.what;
        }
    }

    // Equal sizes across the boundary: the earlier child is shown, the later one folded.
    std::vector<NodeRef> kids;
    for (int i = 0; i < 81; ++i)
        kids.push_back(file("same" + std::to_string(i), 5));
    auto dir = folder("d", kids);
    // The override is set just for this call so the aggregate's name is built in that locale, and
    // it is restored right away so later tests are unaffected.
    L10nOverride::set(QStringLiteral("zh-Hans"));
    auto shown = Treemap::displayChildren(dir);
    L10nOverride::followSystem();
    // All 81 sizes tie, so the stable sort keeps scan order: child 79 is the last one shown and
    // child 80 is the one folded.
    EXPECT_EQ(shown[79].get(), dir->children()[79]);
    EXPECT_EQ(shown[80]->name(), "其他 (1 项)");
    EXPECT_EQ(addresses(Treemap::foldedChildren(dir)),
              (std::vector<const FileNode*>{dir->children()[80]}));
}

// Depth-1 nodes without a parent, for feeding squarify directly without building a whole layout.
std::vector<std::shared_ptr<TreemapNode>> nodesOfSizes(const std::vector<int64_t>& sizes) {
    std::vector<std::shared_ptr<TreemapNode>> nodes;
    for (size_t i = 0; i < sizes.size(); ++i)
        nodes.push_back(std::make_shared<TreemapNode>(file("s" + std::to_string(i), sizes[i]), 1,
                                                      std::weak_ptr<TreemapNode>()));
    return nodes;
}

// In the first case the sizes total 24 on a 6×4 area, one unit per size. The first row, 6 and 6,
// runs along the shorter left edge as a column 12/4 = 3 wide. That leaves 3×4, and the row 4 and 3
// runs along the top, 7/3 high. The last row, 2, 2 and 1, fills the 3×5/3 that remains.
TEST(TreemapTest, SquarifiedPlacement) {
    struct Case {
        const char* what;
        std::vector<int64_t> sizes;
        QRectF in;
        std::vector<QRectF> expected;
    } cases[] = {
        {"rows alternate between the left and top edges",
         {6, 6, 4, 3, 2, 2, 1},
         QRectF(0, 0, 6, 4),
         {QRectF(0, 0, 3, 2), QRectF(0, 2, 3, 2), QRectF(3, 0, 12.0 / 7, 7.0 / 3),
          QRectF(3 + 12.0 / 7, 0, 3 - 12.0 / 7, 7.0 / 3), QRectF(3, 7.0 / 3, 1.2, 5.0 / 3),
          QRectF(4.2, 7.0 / 3, 1.2, 5.0 / 3), QRectF(5.4, 7.0 / 3, 0.6, 5.0 / 3)}},
        {"a square starts with a column on the left (a tie adds to the row)",
         {1, 1},
         QRectF(10, 10, 100, 100),
         {QRectF(10, 10, 100, 50), QRectF(10, 60, 100, 50)}},
        {"one child fills the rectangle", {7}, QRectF(2, 3, 50, 20), {QRectF(2, 3, 50, 20)}},
        {"nothing to share out", {0, 0}, QRectF(0, 0, 50, 20), {QRectF(), QRectF()}},
        {"no area", {3, 4}, QRectF(5, 5, 0, 20), {QRectF(), QRectF()}},
        {"negative sizes count as 0",
         {-5, 5},
         QRectF(0, 0, 10, 10),
         {QRectF(0, 0, 10, 0), QRectF(0, 0, 10, 10)}},
        {"a size-0 node after the area is used up gets no area and no NaN",
         {5, 0},
         QRectF(0, 0, 10, 10),
         {QRectF(0, 0, 10, 10), QRectF(10, 0, 0, 0)}},
    };
    for (const auto& c : cases) {
        auto nodes = nodesOfSizes(c.sizes);
        Treemap::squarify(nodes, c.in);
        for (size_t i = 0; i < nodes.size(); ++i) {
            const QRectF& r = nodes[i]->rect;
            const QRectF& e = c.expected[i];
            // A 1e-9 tolerance absorbs floating-point rounding in thirds and sevenths.
            EXPECT_NEAR(r.x(), e.x(), 1e-9) << c.what << " #" << i;
            EXPECT_NEAR(r.y(), e.y(), 1e-9) << c.what << " #" << i;
            EXPECT_NEAR(r.width(), e.width(), 1e-9) << c.what << " #" << i;
            EXPECT_NEAR(r.height(), e.height(), 1e-9) << c.what << " #" << i;
        }
    }
}

// The result of a geometry walk: how many nodes were visited, the deepest depth seen and a message
// for every broken rule.
struct Geometry {
    size_t nodes = 0;
    int deepest = 0;
    std::vector<std::string> faults;
};

// Siblings must not overlap and children must stay in their parent's content area; shown
// children tile that area exactly.
Geometry checkGeometry(const std::shared_ptr<TreemapNode>& root) {
    // Tolerance for rounding in containment, overlap and area checks.
    constexpr double eps = 1e-6;
    Geometry g;
    // An explicit stack visits every node without recursion, so deep random trees cannot overflow
    // the call stack.
    std::vector<std::shared_ptr<TreemapNode>> pending{root};
    while (!pending.empty()) {
        auto node = pending.back();
        pending.pop_back();
        ++g.nodes;
        g.deepest = std::max(g.deepest, node->depth);
        const QRectF& r = node->rect;
        auto where = [&] { return std::string(node->file->name()); };
        if (!std::isfinite(r.x()) || !std::isfinite(r.y()) || !std::isfinite(r.width()) ||
            !std::isfinite(r.height()) || r.width() < 0 || r.height() < 0)
            g.faults.push_back("bad rectangle in " + where());
        if (node->children.empty())
            continue;
        // Only real folders may have children; files and aggregates must stay leaves.
        if (node->file->isAggregate() || !node->file->isDirectory())
            g.faults.push_back("children under a non-folder " + where());
        // The parent rectangle is widened by eps so children that touch its edges after rounding
        // still count as inside.
        QRectF outer = r.adjusted(-eps, -eps, eps, eps);
        double area = 0;
        for (size_t i = 0; i < node->children.size(); ++i) {
            const auto& a = node->children[i];
            if (a->depth != node->depth + 1 || a->parent.lock() != node)
                g.faults.push_back("bad links under " + where());
            // Empty rectangles are not checked for containment because zero-size children may sit
            // on an edge, as (10, 0, 0, 0) does in the squarify cases.
            if (!a->rect.isEmpty() && !outer.contains(a->rect))
                g.faults.push_back("child outside " + where());
            area += a->rect.width() * a->rect.height();
            for (size_t j = i + 1; j < node->children.size(); ++j) {
                QRectF overlap = a->rect.intersected(node->children[j]->rect);
                if (overlap.width() > eps && overlap.height() > eps)
                    g.faults.push_back("siblings overlap in " + where());
            }
            pending.push_back(a);
        }
        // Folders below the root that are taller than 42 and wider than 36 carry a 17-high header
        // strip; the root never has one.
        double header = (node->depth >= 1 && r.height() > 42 && r.width() > 36) ? 17 : 0;
        // Children fill the rectangle inset by 1.5 on each side, less the header: a 397×297 folder
        // leaves 394×(297 - 17 - 3) = 394×277.
        double content = (r.width() - 3) * (r.height() - header - 3);
        // A relative tolerance for large areas, with a floor of 1 so tiny contents are compared to
        // an absolute 1e-6.
        if (std::abs(area - content) > 1e-6 * std::max(content, 1.0))
            g.faults.push_back("children do not fill " + where());
        // Children may appear only when both content sides are larger than 14.
        if (r.width() - 3 <= 14 || r.height() - header - 3 <= 14)
            g.faults.push_back("children in a too small " + where());
    }
    return g;
}

TEST(TreemapTest, RandomTreesTileWithoutOverlapOrOverflow) {
    std::mt19937 random(5);
    // Sizes include wide, short, narrow and fractional extremes that squeeze the header and inset
    // rules.
    const QSizeF sizes[] = {{1200, 800}, {300, 200}, {61, 33}, {1000, 18}, {17.5, 400}};
    for (int round = 0; round < 60; ++round) {
        // Trees range from 200 to 6199 target nodes, and two rounds in three are in scan order.
        NodeRef root = randomTree(random, 200 + random() % 6000, round % 3 != 0);
        QSizeF size = sizes[round % 5];
        const int depthLimits[] = {1, 4, 6, 50};
        int depthLimit = depthLimits[round % 4];
        auto layout = Treemap::layout(root, size, depthLimit, round % 2 == 0, measurer);
        ASSERT_EQ(layout->rect, QRectF(QPointF(0, 0), size));
        Geometry g = checkGeometry(layout);
        // The streamed message is built only when the expectation fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(g.faults.empty()) << "round " << round << ": " << g.faults.front();
        // The bound is one root plus the 5000-node budget, plus one last folder's shown children
        // that may overshoot it.
        EXPECT_LE(g.nodes, size_t(1 + 5000 + 80)) << "round " << round;
        EXPECT_LE(g.deepest, depthLimit) << "round " << round;
    }
}

TEST(TreemapTest, HeaderStripAndInset) {
    struct Case {
        QSizeF size;
        QRectF folderRect;
        std::optional<QRectF> fileRect; // none: the folder is too small to show it
    } cases[] = {
        {{400, 300}, {1.5, 1.5, 397, 297}, QRectF(3, 20, 394, 277)}, // header 17
        {{400, 44}, {1.5, 1.5, 397, 41}, QRectF(3, 3, 394, 38)},     // 41 high: no header
        {{400, 20}, {1.5, 1.5, 397, 17}, std::nullopt},              // 14 high inside
        {{400, 21}, {1.5, 1.5, 397, 18}, QRectF(3, 3, 394, 15)},
    };
    for (const auto& c : cases) {
        auto root = folder("root", {folder("d", {file("f", 10)})});
        auto layout = Treemap::layout(root, c.size, 4, false);
        ASSERT_EQ(layout->children.size(), 1u);
        const auto& d = *layout->children[0];
        EXPECT_EQ(d.rect, c.folderRect);
        if (c.fileRect) {
            ASSERT_EQ(d.children.size(), 1u) << c.size.height();
            EXPECT_EQ(d.children[0]->rect, *c.fileRect);
        } else {
            EXPECT_TRUE(d.children.empty()) << c.size.height();
        }
    }
}

TEST(TreemapTest, NothingToShowGivesABareRoot) {
    auto empty = folder("empty", {});
    auto zeros = folder("zeros", {file("a", 0), file("b", 0)});
    auto package = folder("Tool.app", {file("binary", 100)});
    // A lone file, an empty folder, a folder of zero-size files and a package all give only the
    // root, with no label.
    for (const auto& subject : {file("f", 10), empty, zeros, package}) {
        auto layout = Treemap::layout(subject, {300, 200}, 4, true, measurer);
        EXPECT_TRUE(layout->children.empty()) << subject->name();
        EXPECT_FALSE(layout->displayName) << subject->name();
        EXPECT_FALSE(layout->displaySize) << subject->name();
        EXPECT_EQ(layout->rect, QRectF(0, 0, 300, 200));
    }
    // Depth 1: the root and its shown children only.
    auto root = folder("root", {folder("a", {file("x", 5)}), file("b", 3)});
    auto shallow = Treemap::layout(root, {300, 200}, 1, false);
    ASSERT_EQ(shallow->children.size(), 2u);
    EXPECT_TRUE(shallow->children[0]->children.empty());
    // A depth limit of 0 lays out the root alone.
    EXPECT_TRUE(Treemap::layout(root, {300, 200}, 0, false)->children.empty());
}

TEST(TreemapTest, BudgetIsSpentDepthFirstLargestFirst) {
    auto root = folder("root", {
                                   folder("big", {file("a", 30), file("b", 20), file("c", 10)}),
                                   folder("small", {file("d", 3), file("e", 2)}),
                               });
    // 4 left: the root's 2 children leave 2, "big" still expands (to -1), "small" no longer.
    Treemap::Budget budget{4};
    auto node = Treemap::build(root, 0, 10, budget, nullptr);
    ASSERT_EQ(node->children.size(), 2u);
    EXPECT_EQ(node->children[0]->children.size(), 3u);
    EXPECT_TRUE(node->children[1]->children.empty());
    // From 4, the root's two children leave 2, then expanding "big" takes 3 more, leaving -1;
    // "small" is skipped because the budget is no longer positive.
    EXPECT_EQ(budget.remaining, -1);

    // Nearly used up: the folder being expanded still gets every shown child.
    Treemap::Budget last{1};
    node = Treemap::build(root, 0, 10, last, nullptr);
    ASSERT_EQ(node->children.size(), 2u);
    EXPECT_TRUE(node->children[0]->children.empty());
    EXPECT_EQ(last.remaining, -1);

    // A huge tree stops near 5000 nodes.
    std::mt19937 random(3);
    Treemap::Budget fresh;
    auto built = Treemap::build(randomTree(random, 60000, true), 0, 1000, fresh, nullptr);
    size_t count = 0;
    std::vector<TreemapNode*> pending{built.get()};
    while (!pending.empty()) {
        TreemapNode* n = pending.back();
        pending.pop_back();
        ++count;
        for (auto& c : n->children)
            pending.push_back(c.get());
    }
    // Expansion can overshoot the budget, so a huge tree yields more than 5000 nodes but no more
    // than one extra folder's worth.
    EXPECT_GT(count, 5000u);
    EXPECT_LE(count, 1u + 5000u + 80u);
    EXPECT_LT(fresh.remaining, 1);
}

// Builds a standalone node with the given rectangle and labels it. With container set, one child
// is added so the node is labelled as a folder with a header rather than as a leaf.
std::shared_ptr<TreemapNode> labelled(const NodeRef& f, int depth, QRectF rect,
                                      bool container = false) {
    auto node = std::make_shared<TreemapNode>(f, depth, std::weak_ptr<TreemapNode>());
    node->rect = rect;
    if (container)
        node->children.push_back(std::make_shared<TreemapNode>(file("x", 1), depth + 1, node));
    Treemap::walkLabels(*node, measurer);
    return node;
}

TEST(TreemapTest, Labels) {
    auto notes = file("notes.txt", 1234); // 9 characters: 63 wide as a leaf name
    auto docs = folder("Documents", {});  // 54 wide as a header
    auto xcode = folder("Xcode.app", {}); // a package
    const QString size = Formatting::bytes(1234);
    const auto none = std::optional<QString>();
    struct Case {
        const char* what;
        std::shared_ptr<TreemapNode> node;
        std::optional<QString> name, sizeText;
        double iconSide;
    } cases[] = {
        {"54 wide", labelled(notes, 1, {0, 0, 54, 100}), none, none, 0},
        {"26 high", labelled(notes, 1, {0, 0, 100, 26}), none, none, 0},
        {"27 high", labelled(notes, 1, {0, 0, 100, 27}), "notes.txt", none, 0},
        {"40 high", labelled(notes, 1, {0, 0, 100, 40}), "notes.txt", none, 0},
        {"41 high", labelled(notes, 1, {0, 0, 100, 41}), "notes.txt",
         Treemap::truncated(size, 86, TreemapFont::leafSize, measurer), 0},
        {"name cut to 46", labelled(notes, 1, {0, 0, 60, 30}), "notes…", none, 0},
        {"package 110 × 44: icon 28, room 61", labelled(xcode, 1, {0, 0, 110, 44}), "Xcode.a…",
         Treemap::truncated(Formatting::bytes(0), 61, TreemapFont::leafSize, measurer), 28},
        {"package 109 wide: no icon", labelled(xcode, 1, {0, 0, 109, 44}), "Xcode.app",
         Treemap::truncated(Formatting::bytes(0), 95, TreemapFont::leafSize, measurer), 0},
        {"header 57 × 43", labelled(docs, 1, {0, 0, 57, 43}, true), "Docume…", none, 0},
        {"header 56 wide", labelled(docs, 1, {0, 0, 56, 100}, true), none, none, 0},
        {"no strip at 42 high", labelled(docs, 1, {0, 0, 300, 42}, true), none, none, 0},
        {"the root", labelled(docs, 0, {0, 0, 300, 300}, true), none, none, 0},
        {"a root leaf", labelled(notes, 0, {0, 0, 300, 300}), none, none, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.node->displayName, c.name) << c.what;
        EXPECT_EQ(c.node->displaySize, c.sizeText) << c.what;
        EXPECT_EQ(c.node->iconSide, c.iconSide) << c.what;
    }
    // A name holding bidirectional controls reads in the order of its bytes, not "live.txt".
    const std::string override = "\xe2\x80\xae"
                                 "evil\xe2\x80\xac";
    EXPECT_EQ(labelled(file(override + ".txt", 1234), 1, {0, 0, 300, 100})->displayName,
              QString::fromUtf16(u"\uFFFDevil\uFFFD.txt"));
    EXPECT_EQ(labelled(folder(override, {}), 1, {0, 0, 300, 100}, true)->displayName,
              QString::fromUtf16(u"\uFFFDevil\uFFFD"));
    // A folder shown without its children is labelled as a leaf, with its size.
    auto root = folder("root", {folder("d", {file("f", 1234)})});
    // A depth limit of 1 shows "d" without its children, so it gets a leaf's name and size instead
    // of a header.
    auto layout = Treemap::layout(root, {400, 300}, 1, true, measurer);
    ASSERT_TRUE(layout->children[0]->children.empty());
    EXPECT_EQ(layout->children[0]->displayName, "d");
    EXPECT_EQ(layout->children[0]->displaySize, size);
}

TEST(TreemapTest, Truncation) {
    // The string has 6 code units but 3 characters, because each "e" carries a combining accent.
    const QString decomposed = QString::fromUtf8("e\u0301e\u0301e\u0301"); // 3 characters, 6 units
    struct Case {
        QString text;
        double maxWidth;
        std::optional<QString> expected;
    } cases[] = {
        {"abcdef", 42, "abcdef"},   // fits exactly: unchanged
        {"abcdef", 41, "abcd…"},    // longest prefix that fits with the ellipsis
        {"Wabc", 27, std::nullopt}, // even "W…" is too wide
        {"Wabc", 28, "W…"},
        {"abcdef", 14, std::nullopt}, // too narrow to try
        {"", 100, std::nullopt},
        {decomposed, 34, QString::fromUtf8("e\u0301…")}, // whole characters only
    };
    for (const auto& c : cases)
        EXPECT_EQ(Treemap::truncated(c.text, c.maxWidth, TreemapFont::leafName, measurer),
                  c.expected)
            << c.text.toStdString() << " in " << c.maxWidth;
}

} // namespace
} // namespace sorvek
