/*
 * Tests for DiskTreemap's hit testing, mouse and key handling, hover tracking, context menus and
 * cached drawing, and for TreemapHoverCard's placement, content and painted text. Each test builds
 * a file tree with FileNode::make, gives a DiskTreemap that tree, and resizes and shows it so that
 * it has a layout. It then finds TreemapNodes in that layout by name and drives the map with
 * synthetic events or direct calls. Emitted signals are caught with QSignalSpy. Tests that change
 * the subject or version read layoutRoot() again rather than keep an older pointer.
 */
#include "Views/Kit/DiskTreemap.h"
#include "Utilities/L10n.h"
#include "Views/Kit/AppFont.h"
#include "Views/Kit/TreemapHoverCard.h"

#include "Views/Kit/Palette.h"
#include "support/DrawnTexts.h"
#include "support/SourceLanguage.h"
#include "support/TextContrast.h"
#include <QApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace sorvek {

// The layout the map's cached drawing was painted for, as its key names it (by address).
class DiskTreemapTestAccess {
public:
    // Reads the map's structureKey_ directly, which no public accessor exposes; null when the map
    // holds no key.
    static const TreemapNode* drawnLayout(const DiskTreemap& map) {
        return map.structureKey_ ? map.structureKey_->root : nullptr;
    }
};

namespace {

// A decimal gigabyte, 10^9 bytes, so the sizes below read as whole GB.
constexpr int64_t GB = 1'000'000'000;

// A leaf node: the flag that folder() passes as true is false here, and the size is given
// directly.
NodeRef file(std::string_view path, std::string_view name, int64_t size) {
    return FileNode::make(path, name, false, size);
}

// A folder's size is the sum of its children's, so the map's areas add up. For example, big = 40
// GB + 20 GB = 60 GB.
NodeRef folder(std::string_view path, std::string_view name, std::vector<NodeRef> children) {
    int64_t total = 0;
    for (const auto& c : children)
        total += c->size();
    return FileNode::make(path, name, true, total, children);
}

// A folder, a package, a file, and a folder of 85 files (80 shown, 5 folded into an aggregate).
NodeRef mixedTree() {
    // 80 files of 100 * GB / 100 = 1 GB each, then 5 files of GB / 100 = 10 MB each; only the five
    // small ones fold into the aggregate.
    std::vector<NodeRef> many;
    for (int i = 0; i < 85; ++i) {
        const std::string name = "n" + std::to_string(i) + ".dat";
        many.push_back(file("/t/many/" + name, name, (i < 80 ? 100 : 1) * GB / 100));
    }
    // Tool.app is made as a directory with 30 GB and no children, so it lays out as a single tile.
    return folder(
        "/t", "t",
        {folder("/t/big", "big",
                {file("/t/big/a.mov", "a.mov", 40 * GB), file("/t/big/b.pdf", "b.pdf", 20 * GB)}),
         FileNode::make("/t/Tool.app", "Tool.app", true, 30 * GB),
         file("/t/notes.txt", "notes.txt", 15 * GB), folder("/t/many", "many", many)});
}

// Depth-first search by name; returns the first match, or null when no node has that name.
TreemapNode* nodeNamed(TreemapNode* root, std::string_view name) {
    std::vector<TreemapNode*> stack{root};
    while (!stack.empty()) {
        TreemapNode* n = stack.back();
        stack.pop_back();
        if (n->file->name() == name)
            return n;
        for (const auto& c : n->children)
            stack.push_back(c.get());
    }
    return nullptr;
}

// The same depth-first walk, stopping at the first node whose file is an aggregate; null if the
// layout folded nothing.
TreemapNode* aggregateIn(TreemapNode* root) {
    std::vector<TreemapNode*> stack{root};
    while (!stack.empty()) {
        TreemapNode* n = stack.back();
        stack.pop_back();
        if (n->file->isAggregate())
            return n;
        for (const auto& c : n->children)
            stack.push_back(c.get());
    }
    return nullptr;
}

// As Qt reports them, press and double-click events carry the button in the held-buttons set;
// release and move events carry none. A move also reports no changed button.
void sendMouse(QWidget& w, QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons buttons =
        (type == QEvent::MouseButtonRelease || type == QEvent::MouseMove) ? Qt::NoButton : button;
    QMouseEvent e(type, at, w.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button,
                  buttons, Qt::NoModifier);
    // Sent synchronously, so the map's signals have already fired when this returns.
    QApplication::sendEvent(&w, &e);
}

// A plain click is a press followed by a release at the same point.
void clickAt(QWidget& w, QPointF at) {
    sendMouse(w, QEvent::MouseButtonPress, at);
    sendMouse(w, QEvent::MouseButtonRelease, at);
}

// One spy per map signal. Spies only count emissions that happen after construction, so each test
// creates them after any setup that might emit.
struct Spies {
    explicit Spies(DiskTreemap& t)
        : enter(&t, &DiskTreemap::onEnter), select(&t, &DiskTreemap::onSelect),
          preview(&t, &DiskTreemap::onPreview), reveal(&t, &DiskTreemap::onReveal),
          trash(&t, &DiskTreemap::onTrash), expand(&t, &DiskTreemap::onExpandAggregate) {}
    QSignalSpy enter, select, preview, reveal, trash, expand;

    // The sum across all six spies. Tests use it to check that an action emitted exactly one
    // signal, or none.
    int total() const {
        return int(enter.count() + select.count() + preview.count() + reveal.count() +
                   trash.count() + expand.count());
    }
    // The file passed as the first argument of the most recent emission, or null if the spy caught
    // nothing.
    static const FileNode* arg(const QSignalSpy& spy) {
        return spy.isEmpty() ? nullptr : spy.last().at(0).value<NodeRef>().get();
    }
};

class DiskTreemapTest : public ::testing::Test {
protected:
    // Resizing and showing before reading layoutRoot() gives the map a size to lay the tree out
    // in. At a tiny size there would be no layout, as TinyViewHasNoLayout shows.
    DiskTreemapTest() : tree(mixedTree()), map(tree) {
        map.resize(900, 600);
        map.show();
        root = map.layoutRoot().get();
    }

    NodeRef tree;
    DiskTreemap map;
    TreemapNode* root = nullptr;
};

TEST_F(DiskTreemapTest, HitFindsTheDeepestRectangle) {
    ASSERT_TRUE(root);
    for (const char* name : {"a.mov", "b.pdf", "Tool.app", "notes.txt"}) {
        TreemapNode* n = nodeNamed(root, name);
        ASSERT_TRUE(n) << name;
        // A point at a leaf's centre resolves to that leaf, however deep it sits under the root.
        EXPECT_EQ(DiskTreemap::hit(root, n->rect.center()), n) << name;
        // Rectangles hold their top-left edge and leave out their bottom-right one.
        EXPECT_EQ(DiskTreemap::hit(n, n->rect.topLeft()), n) << name;
        EXPECT_EQ(DiskTreemap::hit(n, n->rect.bottomRight()), nullptr) << name;
    }
    TreemapNode* big = nodeNamed(root, "big");
    // 30 px in and 5 px down lands in big's header strip, above its children, so big itself is
    // hit.
    EXPECT_EQ(DiskTreemap::hit(root, big->rect.topLeft() + QPointF(30, 5)), big); // header strip
    // The root's own corner belongs to no child tile.
    EXPECT_EQ(DiskTreemap::hit(root, QPointF(0.5, 0.5)), root);                   // subject's own
    // x = 900 is the map's width, which lies past the half-open right edge.
    EXPECT_EQ(DiskTreemap::hit(root, QPointF(900, 10)), nullptr);
    EXPECT_EQ(DiskTreemap::hit(root, QPointF(-1, 10)), nullptr);

    // find looks a layout node up by its FileNode pointer; a null file or one outside the tree
    // gives null.
    EXPECT_EQ(DiskTreemap::find(root, big->file.get()), big);
    EXPECT_EQ(DiskTreemap::find(root, nullptr), nullptr);
    const NodeRef stranger = file("/x", "x", 1);
    EXPECT_EQ(DiskTreemap::find(root, stranger.get()), nullptr);
}

TEST_F(DiskTreemapTest, ClickOpensFoldersAndSelectsTheRest) {
    struct Case {
        const char* name; // nullptr: the aggregate
        // A pointer to the Spies member whose signal this click must emit.
        QSignalSpy Spies::*expected;
    } cases[] = {
        {"a.mov", &Spies::select}, {"Tool.app", &Spies::select}, {"notes.txt", &Spies::select},
        {"big", &Spies::enter},    {nullptr, &Spies::expand},
    };
    for (const auto& c : cases) {
        Spies spies(map);
        TreemapNode* n = c.name ? nodeNamed(root, c.name) : aggregateIn(root);
        ASSERT_TRUE(n) << (c.name ? c.name : "aggregate");
        // A folder is clicked on its header; anything else in its middle.
        const QPointF at =
            n->children.empty() ? n->rect.center() : n->rect.topLeft() + QPointF(20, 5);
        clickAt(map, at);
        EXPECT_EQ(spies.total(), 1) << (c.name ? c.name : "aggregate");
        // The signal chosen by the case carries exactly the clicked node's file.
        EXPECT_EQ(Spies::arg(spies.*c.expected), n->file.get());
    }
    Spies spies(map);
    // The root's own area emits nothing.
    clickAt(map, QPointF(0.5, 0.5)); // the subject itself only takes focus
    EXPECT_EQ(spies.total(), 0);
}

TEST_F(DiskTreemapTest, SecondClickOfADoubleClickCounts) {
    Spies spies(map);
    const QPointF at = nodeNamed(root, "notes.txt")->rect.center();
    sendMouse(map, QEvent::MouseButtonPress, at);
    sendMouse(map, QEvent::MouseButtonRelease, at);
    // The second press arrives as a double-click event; it still selects, which gives two
    // selections in all.
    sendMouse(map, QEvent::MouseButtonDblClick, at);
    sendMouse(map, QEvent::MouseButtonRelease, at);
    EXPECT_EQ(spies.select.count(), 2);
}

TEST_F(DiskTreemapTest, ReturnOpensAndSpacePreviews) {
    struct Case {
        // returnHandled and spaceHandled give whether enterSelection and previewSelection report
        // handled; onReturn names the spy that Return must fire.
        const char* name; // nullptr: the aggregate; "" : the subject
        bool returnHandled;
        QSignalSpy Spies::*onReturn;
        bool spaceHandled;
    } cases[] = {
        {"big", true, &Spies::enter, false}, {nullptr, true, &Spies::expand, false},
        {"notes.txt", false, nullptr, true}, {"Tool.app", false, nullptr, true},
        {"", false, nullptr, false},
    };
    for (const auto& c : cases) {
        const std::string label = c.name ? (*c.name ? c.name : "subject") : "aggregate";
        // The empty string picks the root itself, and null picks the aggregate.
        TreemapNode* n = c.name ? (*c.name ? nodeNamed(root, c.name) : root) : aggregateIn(root);
        ASSERT_TRUE(n) << label;
        map.setSelectedID(n->file.get());
        // Created after setSelectedID, so any signal from the selection change is not counted
        // against the keys.
        Spies spies(map);
        EXPECT_EQ(map.enterSelection() == DiskTreemap::KeyResult::handled, c.returnHandled)
            << label;
        if (c.onReturn) {
            EXPECT_EQ(Spies::arg(spies.*c.onReturn), n->file.get()) << label;
        }
        EXPECT_EQ(map.previewSelection() == DiskTreemap::KeyResult::handled, c.spaceHandled)
            << label;
        EXPECT_EQ(spies.preview.count(), c.spaceHandled ? 1 : 0) << label;
        // At most one signal per key: Return on a folder or aggregate, Space on a leaf or package,
        // nothing for the subject.
        EXPECT_EQ(spies.total(), (c.returnHandled ? 1 : 0) + (c.spaceHandled ? 1 : 0)) << label;
    }
    // Keys come through the widget; an ignored Return goes on to the window.
    map.setSelectedID(nodeNamed(root, "notes.txt")->file.get());
    QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&map, &ret);
    // notes.txt is a leaf, so Return is not handled and the event stays unaccepted for the parent
    // to take.
    EXPECT_FALSE(ret.isAccepted());
    Spies spies(map);
    QTest::keyClick(&map, Qt::Key_Space);
    EXPECT_EQ(spies.preview.count(), 1);
}

// Three leaves: L fills the left half, R1 and R2 stack in the right half.
class ArrowKeyTest : public ::testing::Test {
protected:
    // L is 2 GB of the 4 GB total. In a 400 × 400 square it takes one half, and the two 1 GB files
    // share the other half.
    ArrowKeyTest()
        : tree(folder(
              "/k", "k",
              {file("/k/L", "L", 2 * GB), file("/k/R1", "R1", GB), file("/k/R2", "R2", GB)})),
          map(tree) {
        map.resize(400, 400);
        map.show();
        root = map.layoutRoot().get();
        left = nodeNamed(root, "L");
        topRight = nodeNamed(root, "R1");
        bottomRight = nodeNamed(root, "R2");
    }

    // Selects `from`, clicks the key, and returns the file of the last onSelect emitted by that
    // key, or null when the key selected nothing.
    const FileNode* press(const FileNode* from, Qt::Key key) {
        map.setSelectedID(from);
        QSignalSpy select(&map, &DiskTreemap::onSelect);
        QTest::keyClick(&map, key);
        return select.isEmpty() ? nullptr : select.last().at(0).value<NodeRef>().get();
    }

    NodeRef tree;
    DiskTreemap map;
    TreemapNode *root, *left, *topRight, *bottomRight;
};

TEST_F(ArrowKeyTest, ArrowsChooseTheTileAhead) {
    ASSERT_TRUE(left && topRight && bottomRight);
    // These checks make sure the geometry the cases assume holds, with 1 px of slack: L lies left
    // of R1, and R1 lies above R2.
    ASSERT_LT(left->rect.right(), topRight->rect.left() + 1);
    ASSERT_LT(topRight->rect.bottom(), bottomRight->rect.top() + 1);
    const FileNode *L = left->file.get(), *R1 = topRight->file.get(), *R2 = bottomRight->file.get();
    struct Case {
        const FileNode* from;
        Qt::Key key;
        const FileNode* to;
    } cases[] = {
        {L, Qt::Key_Right, R1}, // R1 and R2 score the same: the earlier wins
        {R2, Qt::Key_Left, L},
        {R1, Qt::Key_Down, R2},
        {R2, Qt::Key_Up, R1},
        {R1, Qt::Key_Right, nullptr}, // nothing ahead: no change
        {L, Qt::Key_Left, nullptr},
        {L, Qt::Key_Up, R1}, // any tile whose centre lies ahead counts, however far aside
        // Nothing selected, or a selection that is not a leaf: the largest leaf.
        {nullptr, Qt::Key_Up, L},
        {nullptr, Qt::Key_Right, L},
        {tree.get(), Qt::Key_Down, L},
    };
    // Each case starts from a fresh selection, so one case's result never leaks into the next.
    for (const auto& c : cases)
        EXPECT_EQ(press(c.from, c.key), c.to)
            << (c.from ? c.from->name() : "none") << " key " << c.key;
}

// At 2 px wide the map builds no layout at all. Clicks and arrow keys must then do nothing, rather
// than act on a stale or empty layout.
TEST(DiskTreemapSizeTest, TinyViewHasNoLayout) {
    NodeRef tree = folder("/s", "s", {file("/s/a", "a", GB), file("/s/b", "b", GB)});
    DiskTreemap map(tree);
    map.resize(2, 300);
    map.show();
    EXPECT_EQ(map.layoutRoot(), nullptr);
    Spies spies(map);
    clickAt(map, QPointF(1, 10));
    QTest::keyClick(&map, Qt::Key_Down);
    EXPECT_EQ(spies.total(), 0);
    // The resize alone builds the layout, with no call to setVersion; the test expects
    // layoutVersion() to read 1 afterwards.
    map.resize(300, 300);
    EXPECT_NE(map.layoutRoot(), nullptr);
    EXPECT_EQ(map.layoutVersion(), 1);
}

// The map remembers the hovered file. After a new layout it must hit-test the pointer's last
// position again rather than keep a file that left the tree.
TEST_F(DiskTreemapTest, HoverIsAskedAgainAfterANewLayout) {
    TreemapNode* notes = nodeNamed(root, "notes.txt");
    const QPointF at = notes->rect.center();
    sendMouse(map, QEvent::MouseMove, at);
    ASSERT_EQ(map.hovered().get(), notes->file.get());

    // The hovered file goes to the Trash: the tree drops it and the owner bumps the version.
    FileNode* gone = notes->file.get();
    gone->removeFromParent();
    // Bumping the version rebuilds the layout without notes.txt, so something else now lies under
    // the same point.
    map.setVersion(1);
    EXPECT_NE(map.hovered().get(), gone);
    EXPECT_EQ(map.hovered().get(), DiskTreemap::hit(map.layoutRoot().get(), at)->file.get());
    // The tooltip card follows the new hover too, so it no longer names the removed file.
    const auto card = map.tooltip();
    ASSERT_TRUE(card.has_value());
    EXPECT_NE(card->content().name, QStringLiteral("notes.txt"));

    // Once the pointer has left, a new layout hovers nothing.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&map, &leave);
    // After a Leave event the map has no pointer position to test again, so a new layout ends the
    // hover.
    map.setVersion(2);
    EXPECT_EQ(map.hovered(), nullptr);
}

TEST_F(DiskTreemapTest, PreviewHoverShowsWhileThePointerIsOffTheMap) {
    TreemapNode* big = nodeNamed(root, "big");
    // A preview hover names a file with no pointer involved. Its card is anchored at the centre of
    // that file's tile.
    map.setPreviewHover(big->file.get());
    auto resolved = map.resolvedHover();
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->first.get(), big->file.get());
    EXPECT_EQ(resolved->second, big->rect.center());

    TreemapNode* notes = nodeNamed(root, "notes.txt");
    // A pointer over a tile takes precedence, and the card is anchored at the pointer's exact
    // position rather than the tile centre.
    sendMouse(map, QEvent::MouseMove, notes->rect.center() + QPointF(3, 2));
    EXPECT_EQ(map.resolvedHover()->first.get(), notes->file.get());
    EXPECT_EQ(map.resolvedHover()->second, notes->rect.center() + QPointF(3, 2));

    // Over the subject's own area the pointer names no tile, so the preview hover shows again.
    sendMouse(map, QEvent::MouseMove, QPointF(0.5, 0.5)); // over the subject: the preview again
    EXPECT_EQ(map.resolvedHover()->first.get(), big->file.get());

    map.setPreviewHover(tree.get()); // the subject never gets a card
    EXPECT_FALSE(map.resolvedHover());
}

TEST_F(DiskTreemapTest, MenuDependsOnTheNode) {
    test::SourceLanguage sourceLanguage;
    using A = DiskTreemap::MenuAction;
    struct Case {
        const char* name; // nullptr: the aggregate; "": the subject
        std::vector<A> actions;
    } cases[] = {
        {nullptr, {A::expandAggregate, A::revealAggregateFolder}},
        {"notes.txt", {A::preview, A::reveal, A::trash}},
        {"Tool.app", {A::preview, A::reveal, A::trash}},
        {"big", {A::reveal, A::enter, A::trash}},
        {"", {}},
    };
    for (const auto& c : cases) {
        TreemapNode* n = c.name ? (*c.name ? nodeNamed(root, c.name) : root) : aggregateIn(root);
        // The menu's actions are listed in display order; the subject gets an empty list, and so
        // does a null file.
        const auto items = map.contextMenuItems(n->file.get());
        std::vector<A> actions;
        for (const auto& item : items)
            actions.push_back(item.action);
        EXPECT_EQ(actions, c.actions) << (c.name ? c.name : "aggregate");
        // Trash, wherever it appears, comes last, set off by a separator and marked destructive.
        if (!items.empty() && items.back().action == A::trash) {
            EXPECT_TRUE(items.back().separatorBefore);
            EXPECT_TRUE(items.back().destructive);
            EXPECT_EQ(items.back().title, L("移到废纸篓"));
        }
    }
    EXPECT_TRUE(map.contextMenuItems(nullptr).empty());

    TreemapNode* aggregate = aggregateIn(root);
    const auto items = map.contextMenuItems(aggregate->file.get());
    // The aggregate's first title embeds the count of folded items, 5 here.
    EXPECT_EQ(items[0].title, QStringLiteral("查看这 5 项"));
    EXPECT_EQ(items[1].title, L("在 Finder 中打开此文件夹"));
    // Both pass the aggregate itself: its location is the folder of the folded items.
    Spies spies(map);
    // Revealing the aggregate's folder emits onReveal with the aggregate's own file, not with one
    // of the folded items.
    map.performMenuAction(items[1].action, aggregate->file);
    EXPECT_EQ(Spies::arg(spies.reveal), aggregate->file.get());
}

TEST_F(DiskTreemapTest, OnlyItsKeysRepaintTheStructure) {
    QImage image(900, 600, QImage::Format_ARGB32_Premultiplied);
    // render paints into the image. structureRenders() counts how many times the map redrew its
    // cached structure layer.
    auto paint = [&] { map.render(&image); };
    paint();
    const int first = map.structureRenders();
    EXPECT_EQ(first, 1);

    // Hover, selection and a category of nullopt leave the cached structure in place, so the count
    // stays at 1.
    sendMouse(map, QEvent::MouseMove, nodeNamed(root, "a.mov")->rect.center());
    map.setSelectedID(nodeNamed(root, "b.pdf")->file.get());
    map.setActiveCategory(std::nullopt);
    paint();
    EXPECT_EQ(map.structureRenders(), first);

    // Any new dim function counts as a change, because the map cannot compare functions. dimToken
    // rises, and the next paint redraws the structure.
    map.setDim([](const FileNode&) { return false; }); // a new filter, even with the same answers
    EXPECT_EQ(map.dimToken(), 1);
    paint();
    EXPECT_EQ(map.structureRenders(), first + 1);

    // An active category changes the structure drawing, so it redraws as well.
    map.setActiveCategory(StorageCategory::videos);
    paint();
    EXPECT_EQ(map.structureRenders(), first + 2);
}

// An open folder holding one file goes to the Trash and the map shows its parent again: what
// is drawn is the parent's layout, not the picture of the folder that went away. The drawing's
// key names its layout by address, which the old layout gives back to the allocator: after each
// new layout the key names that layout or none, never one the map let go, whether or not the
// allocator hands the address out again (where it does, the drawing shows it; a sanitizer's
// allocator never does).
TEST(DiskTreemapDrawTest, DrawsTheFolderShownAfterTheOpenOneLeaves) {
    // Six folders with one file each, of (2 + i % 3) GB: d1 = 3, d2 = 4, d3 = 2, d4 = 3, d5 = 4,
    // d6 = 2. Three loose files of 1, 2 and 3 GB follow.
    std::vector<NodeRef> kids;
    for (int i = 1; i <= 6; ++i) {
        const std::string name = "d" + std::to_string(i), path = "/p/" + name;
        kids.push_back(folder(path, name, {file(path + "/f.bin", "f.bin", (2 + i % 3) * GB)}));
    }
    for (int i = 1; i <= 3; ++i) {
        const std::string name = "file" + std::to_string(i) + ".dat";
        kids.push_back(file("/p/" + name, name, i * GB));
    }
    NodeRef parent = folder("/p", "p", kids);
    DiskTreemap map(parent);
    map.resize(900, 600);
    map.show();

    QImage drawn(900, 600, QImage::Format_ARGB32_Premultiplied);
    // The drawing inside the focus ring's band, against the current layout painted anew.
    auto showsCurrentLayout = [&] {
        drawn.fill(Qt::transparent);
        map.render(&drawn);
        const QRect inner = drawn.rect().adjusted(16, 16, -16, -16);
        return drawn.copy(inner) == map.renderStructure(1).copy(inner);
    };
    // The key may be empty, or it may name the current layout; any other address would be a layout
    // that has already been freed.
    auto keyNamesTheLayoutHeld = [&] {
        const TreemapNode* drawn = DiskTreemapTestAccess::drawnLayout(map);
        return !drawn || drawn == map.layoutRoot().get();
    };
    int version = 0;
    // Four rounds: open a folder, remove it from the tree, and return to the parent. Each round
    // frees a layout whose address the allocator may hand out again.
    for (int i = 1; i <= 4; ++i) {
        const NodeRef& opened = kids[size_t(i - 1)];
        map.setSubject(opened);
        EXPECT_TRUE(keyNamesTheLayoutHeld()) << opened->name();
        ASSERT_TRUE(showsCurrentLayout()) << opened->name();
        ASSERT_EQ(DiskTreemapTestAccess::drawnLayout(map), map.layoutRoot().get());
        ASSERT_EQ(map.layoutRoot()->children.size(), 1u);

        // The opened folder leaves the tree before the map goes back to the parent. The version
        // bump that follows builds a new layout without it.
        opened->removeFromParent();
        map.setSubject(parent);
        EXPECT_TRUE(keyNamesTheLayoutHeld()) << "after " << opened->name() << " left";
        map.setVersion(++version);
        EXPECT_TRUE(keyNamesTheLayoutHeld()) << "a new layout of " << opened->name() << "'s parent";
        ASSERT_EQ(map.layoutRoot()->file.get(), parent.get());
        EXPECT_TRUE(showsCurrentLayout()) << "after " << opened->name() << " left";
    }
}

TEST(TreemapHoverCardTest, PlacementNearTheEdges) {
    struct Case {
        QPointF anchor;
        QSizeF view;
        QPointF center;
    } cases[] = {
        {{100, 100}, {1000, 640}, {224, 118}},
        {{950, 100}, {1000, 640}, {882, 118}}, // kept 228 px left of the right edge
        {{100, 576}, {1000, 640}, {224, 594}}, // 64 px from the bottom: still below
        {{100, 577}, {1000, 640}, {224, 517}}, // closer: above the pointer
        {{50, 50}, {200, 300}, {118, 68}},     // narrow view: 8 px from the left, overhangs
        {{-30, 10}, {1000, 640}, {118, 28}},
    };
    // From the first case: the card's centre sits 124 px right of the anchor and 18 px below it.
    // The fourth case flips it above, to 60 px over the anchor, and the others clamp it against
    // the view's edges.
    for (const auto& c : cases)
        EXPECT_EQ(TreemapHoverCard::center(c.anchor, c.view), c.center)
            << c.anchor.x() << "," << c.anchor.y();
}

TEST(TreemapHoverCardTest, ContentByKind) {
    test::SourceLanguage sourceLanguage;
    NodeRef tree = mixedTree();
    DiskTreemap map(tree);
    map.resize(900, 600);
    map.show();
    TreemapNode* root = map.layoutRoot().get();
    struct Case {
        const char* name;
        const char* symbol;
        bool hasIconPath;
        bool hasHint;
    } cases[] = {
        {"big", "folder.fill", false, false},           {"Tool.app", "app.fill", true, false},
        {"a.mov", "film.fill", false, false},           {"b.pdf", "doc.fill", false, false},
        {nullptr, "ellipsis.circle.fill", false, true},
    };
    for (const auto& c : cases) {
        TreemapNode* n = c.name ? nodeNamed(root, c.name) : aggregateIn(root);
        // The content depends on the node's kind: a folder, a package (which gets an icon path), a
        // file type, or the aggregate (the only one with a hint).
        const auto content = TreemapHoverCard::content(*n->file, *tree);
        EXPECT_EQ(content.symbol, QString::fromUtf8(c.symbol)) << (c.name ? c.name : "aggregate");
        EXPECT_EQ(content.iconPath.has_value(), c.hasIconPath);
        EXPECT_EQ(content.hint.has_value(), c.hasHint);
    }
    const auto aggregate = TreemapHoverCard::content(*aggregateIn(root)->file, *tree);
    EXPECT_EQ(aggregate.name, QStringLiteral("其他 (5 项)"));
    EXPECT_EQ(*aggregate.hint, QStringLiteral("较小项目已合并 · 点击展开列表"));

    // A zero-size file in a zero-size folder: the detail still ends in a share, shown as 0%.
    const NodeRef empty = FileNode::make("/e", "e", true, 0);
    const NodeRef zero = file("/e/z", "z", 0);
    EXPECT_TRUE(TreemapHoverCard::content(*zero, *empty).detail.endsWith(QStringLiteral("0%")));
}

// The card of the folded small items shows its whole hint in each language: a hint too long
// for one line wraps inside the card instead of ending in "…".
TEST(TreemapHoverCardTest, TheFoldedItemsHintShowsWholeInEveryLanguage) {
    NodeRef tree = mixedTree();
    DiskTreemap map(tree);
    map.resize(900, 600);
    map.show();
    TreemapNode* folded = aggregateIn(map.layoutRoot().get());
    ASSERT_NE(folded, nullptr);
    // AppFont::apply changes the application font for each language, so the font is saved here and
    // restored at the end.
    const QFont savedFont = QApplication::font();
    for (const char* language : {"en", "zh-Hans", "zh-Hant"}) {
        SCOPED_TRACE(language);
        L10nOverride::set(QString::fromLatin1(language));
        // The text is measured in the font that the language would use.
        AppFont::apply(); // in the face the application shows this language in
        const TreemapHoverCard card(*folded->file, *tree, {100, 100}, {900, 600});
        ASSERT_TRUE(card.content().hint);
        test::DrawnTexts drawn(QSize(900, 600));
        QPainter painter(&drawn);
        card.paint(painter, ColorScheme::light, QImage());
        painter.end();
        QString shown = drawn.joined();
        QString hint = *card.content().hint;
        // U+2026 is the ellipsis character, which would show that the hint was cut off instead of
        // wrapped.
        EXPECT_FALSE(shown.contains(QChar(0x2026))) << shown.toStdString();
        // Spaces are dropped from both sides, so line breaks introduced by wrapping do not affect
        // the comparison.
        EXPECT_TRUE(shown.remove(u' ').contains(hint.remove(u' '))) << shown.toStdString();
        // Every text run must lie within the card's frame, inset by 1 px, so no wrapped line
        // spills past its edge.
        const QRectF inside = card.frame().adjusted(1, 1, -1, -1);
        for (const test::DrawnTexts::Run& run : drawn.runs())
            EXPECT_TRUE(inside.contains(run.box)) << run.text.toStdString();
    }
    // Restores the language and font so that later tests see the defaults.
    L10nOverride::followSystem();
    QApplication::setFont(savedFont);
}

// Every line of the hover card reads at 4.5:1 on the card in both schemes: a file's name and
// detail, and the folded small items' name and hint.
TEST(TreemapHoverCardTest, ItsTextsReadInBothSchemes) {
    test::SourceLanguage source;
    NodeRef tree = mixedTree();
    DiskTreemap map(tree);
    map.resize(900, 600);
    map.show();
    TreemapNode* folded = aggregateIn(map.layoutRoot().get());
    ASSERT_NE(folded, nullptr);
    // The leaf chosen is the last top-level tile that has no children and is not the aggregate.
    // The check that follows makes sure one was found.
    const TreemapNode* leaf = folded;
    for (const auto& child : map.layoutRoot()->children)
        if (child->children.empty() && !child->file->isAggregate())
            leaf = child.get();
    ASSERT_NE(leaf, folded);
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        for (const TreemapNode* node : {leaf, static_cast<const TreemapNode*>(folded)}) {
            SCOPED_TRACE(std::string(scheme == ColorScheme::dark ? "dark " : "light ") +
                         node->file->displayName().toStdString());
            const TreemapHoverCard card(*node->file, *tree, {100, 100}, {900, 600});
            // The card is painted on the panel colour of the scheme. textsPainted reports each
            // drawn text along with its colours.
            const auto texts = test::textsPainted(
                {900, 600}, Palette::panel.resolve(scheme),
                [&](QPainter& painter) { card.paint(painter, scheme, QImage()); });
            EXPECT_GE(texts.size(), 2u);
            // fainterThan lists the texts whose contrast with their background is below 4.5:1; an
            // empty result means every line passes.
            const std::string faint = test::fainterThan(texts, 4.5);
            EXPECT_TRUE(faint.empty()) << faint;
        }
    }
}

} // namespace
} // namespace sorvek
