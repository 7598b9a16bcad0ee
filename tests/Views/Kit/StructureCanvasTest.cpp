/*
 * Checks the treemap painters. StructureCanvas fills tiles with category colours and fades leaves
 * that fall outside the chosen category or are picked by a dimming predicate. HighlightCanvas
 * outlines the selected or hovered node. A shared 90 GB sample tree, a Movies folder of two files
 * plus one loose file, is laid out by Treemap::layout. Nodes are found by name and painted into
 * fresh transparent 600×400 images, whose pixels are compared. Further tests check the canvas
 * equality key, the per-scheme colour values, and the label contrast on every tile.
 */
#include "Views/Kit/StructureCanvas.h"
#include "Layout/Treemap.h"
#include "Views/Kit/HighlightCanvas.h"
#include "Views/Kit/Legibility.h"
#include "Views/Kit/Palette.h"
#include "support/PictureProbe.h"
#include "support/TextContrast.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace sorvek {
namespace {

constexpr int64_t GB = 1'000'000'000;

// Folder sizes are given explicitly and equal the sum of their children: 40 + 20 = 60 GB for
// Movies, and 60 + 30 = 90 GB for the root.
NodeRef sample() {
    auto f = [](std::string_view path, std::string_view name, int64_t size) {
        return FileNode::make(path, name, false, size);
    };
    auto movies = FileNode::make(
        "/s/Movies", "Movies", true, 60 * GB,
        {f("/s/Movies/a.mov", "a.mov", 40 * GB), f("/s/Movies/b.pdf", "b.pdf", 20 * GB)});
    return FileNode::make("/s", "s", true, 90 * GB, {movies, f("/s/c.mov", "c.mov", 30 * GB)});
}

// A depth-first search by file name that returns the first match or nullptr, so lookups rely on
// the names in the sample being unique.
const TreemapNode* named(const TreemapNode* n, std::string_view name) {
    if (n->file->name() == name)
        return n;
    for (const auto& c : n->children)
        if (const TreemapNode* hit = named(c.get(), name))
            return hit;
    return nullptr;
}

// Each call paints a new canvas into a new transparent image. The flag and the fifth constructor
// argument stay at false and 0, so only the category, token and predicate vary between calls.
QImage paint(const TreemapNode* root, std::optional<StorageCategory> category, int dimToken = 0,
             StructureCanvas::DimPredicate dim = {}) {
    QImage img(600, 400, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    StructureCanvas(root, category, false, dimToken, 0, std::move(dim)).paint(img);
    return img;
}

// QPointF::toPoint rounds, so each probe reads the nearest pixel.
QRgb at(const QImage& img, QPointF p) {
    return img.pixel(p.toPoint());
}

TEST(StructureCanvasTest, CategoryFadesOnlyLeaves) {
    const NodeRef tree = sample();
    const auto layout = Treemap::layout(tree, QSizeF(600, 400), 4, true);
    const TreemapNode* movies = named(layout.get(), "Movies");
    const TreemapNode* mov = named(layout.get(), "a.mov");
    const TreemapNode* pdf = named(layout.get(), "b.pdf");
    ASSERT_TRUE(movies && mov && pdf);
    // A point 4 px in from Movies' right edge and 9 px below its top, taken as the folder's
    // header.
    const QPointF header = movies->rect.topLeft() + QPointF(movies->rect.width() - 4, 9);
    const QPointF inMov = mov->rect.center(), inPdf = pdf->rect.center();

    const QImage plain = paint(layout.get(), std::nullopt);
    const QImage videos = paint(layout.get(), StorageCategory::videos);
    EXPECT_EQ(at(plain, header), at(videos, header));               // the folder keeps its fill
    EXPECT_EQ(at(plain, inMov), at(videos, inMov));                 // a video stays
    EXPECT_LT(qAlpha(at(videos, inPdf)), qAlpha(at(plain, inPdf))); // a document fades

    // The dimming predicate fades what it answers true for, like a foreign category.
    const QImage dimmed = paint(layout.get(), std::nullopt, 1,
                                [&](const FileNode& node) { return &node == pdf->file.get(); });
    EXPECT_EQ(at(dimmed, inPdf), at(videos, inPdf));
    EXPECT_EQ(at(dimmed, inMov), at(plain, inMov));
}

TEST(StructureCanvasTest, RootIsNeverPaintedOrOutlined) {
    // A lone folder with no children. The root is not drawn, so the image stays fully transparent.
    // Its outline bounds are empty even when it is both selected and hovered.
    const NodeRef lone = FileNode::make("/l", "l", true, GB);
    const auto layout = Treemap::layout(lone, QSizeF(600, 400), 4, true);
    const QImage img = paint(layout.get(), std::nullopt);
    EXPECT_EQ(img, [] {
        QImage empty(600, 400, QImage::Format_ARGB32_Premultiplied);
        empty.fill(Qt::transparent);
        return empty;
    }());
    EXPECT_TRUE(
        HighlightCanvas(layout.get(), lone.get(), lone.get()).outlineBounds(lone.get()).isEmpty());
}

TEST(StructureCanvasTest, KeyIgnoresThePredicate) {
    const NodeRef tree = sample();
    const auto layout = Treemap::layout(tree, QSizeF(600, 400), 4, true);
    auto never = [](const FileNode&) { return false; };
    auto always = [](const FileNode&) { return true; };
    StructureCanvas a(layout.get(), std::nullopt, false, 3, 0, never);
    StructureCanvas b(layout.get(), std::nullopt, false, 3, 0, always);
    // Canvases that differ only in predicate compare equal. Each other constructor argument breaks
    // equality when changed, so the token is the only part of the key that can tell predicates
    // apart.
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == StructureCanvas(layout.get(), std::nullopt, false, 4, 0, never));
    EXPECT_FALSE(a == StructureCanvas(layout.get(), StorageCategory::other, false, 3, 0, never));
    EXPECT_FALSE(a == StructureCanvas(layout.get(), std::nullopt, true, 3, 0, never));
    EXPECT_FALSE(a == StructureCanvas(layout.get(), std::nullopt, false, 3, 1, never));
}

TEST(StructureCanvasTest, ValuesFollowTheScheme) {
    // In the dark scheme the gradient top is stronger, 0.44 against 0.28 alpha, and the text is
    // white at 0.95 alpha.
    const auto light = StructureCanvas::values(StorageCategory::videos, false);
    const auto dark = StructureCanvas::values(StorageCategory::videos, true);
    EXPECT_NEAR(light.gradientTop.alphaF(), 0.28, 0.005);
    EXPECT_NEAR(dark.gradientTop.alphaF(), 0.44, 0.005);
    EXPECT_NEAR(light.fadedFill.alphaF(), 0.05, 0.005);
    EXPECT_NEAR(dark.fadedStroke.alphaF(), 0.16, 0.005);
    EXPECT_EQ(dark.text.rgb(), QColor(Qt::white).rgb());
    EXPECT_NEAR(dark.text.alphaF(), 0.95, 0.005);
    // The light labels are the category's deep colour, deepened where they must be to read.
    const RgbColor rgb = StorageCategory(StorageCategory::videos).deep();
    const QColor deep = QColor::fromRgbF(float(rgb.red), float(rgb.green), float(rgb.blue));
    // Each light label colour must stay within 6 of the deep colour's hue and be no lighter than
    // it.
    for (const QColor& label : {light.text, light.edge, light.folderHeader}) {
        EXPECT_LE(test::hueDistance(label, deep), 6) << test::hexText(label);
        EXPECT_LE(label.lightnessF(), deep.lightnessF()) << test::hexText(label);
    }
}

// Names, sizes and folder headers read at 4.5:1 on what they lie on (in light at 4.8:1, to spare
// for thin strokes), for every category in both schemes: a name or size on its leaf's gradient at
// the top, a header on its folder's fill, each inside up to three folders (plain ones, in other's
// colours: the layout opens no package) over the pane. Three folders down in the dark, the
// lightest tiles leave white itself a little short: there the labels are white.
TEST(StructureCanvasTest, LabelsReadOnTheirTilesInBothSchemes) {
    auto contrast = [](const QColor& text, const QColor& under) {
        return contrastRatio(test::over(text, under), under);
    };
    for (bool dark : {false, true}) {
        // Dark labels on the light tiles keep some to spare for their thin strokes.
        const double wanted = dark ? 4.5 : 4.8;
        const QColor folder = StructureCanvas::values(StorageCategory::other, dark).folderFill;
        for (StorageCategory c : StorageCategory::allCases()) {
            const auto v = StructureCanvas::values(c, dark);
            // nest starts as the pane colour and has other's folder fill composited onto it once
            // per depth.
            QColor nest = Palette::panel.resolve(dark);
            for (int depth = 1; depth <= 3; ++depth) {
                SCOPED_TRACE(std::string(dark ? "dark " : "light ") + std::string(c.rawValue()) +
                             " " + std::to_string(depth) + " folders down");
                // The header is measured on its own folder's fill over the current nest, before
                // this level's folder is added. The leaf labels are measured one level deeper, on
                // the gradient top over the updated nest.
                const QColor header = test::over(v.folderFill, nest);
                EXPECT_GE(contrast(v.folderHeader, header), wanted)
                    << test::hexText(v.folderHeader);
                nest = test::over(folder, nest);
                const QColor leaf = test::over(v.gradientTop, nest);
                for (const QColor& label : {v.text, v.edge})
                    EXPECT_GE(contrast(label, leaf), wanted) << test::hexText(label);
            }
        }
    }
}

TEST(HighlightCanvasTest, SelectionWinsOverHover) {
    const NodeRef tree = sample();
    const auto layout = Treemap::layout(tree, QSizeF(600, 400), 4, true);
    const TreemapNode* mov = named(layout.get(), "a.mov");
    // The lambda draws the selection and hover outlines in red onto a fresh transparent image, so
    // the only pixels that differ come from the outlines.
    auto draw = [&](const FileNode* selected, const FileNode* hover) {
        QImage img(600, 400, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        HighlightCanvas(layout.get(), selected, hover).paint(p, Qt::red);
        return img;
    };
    // The midpoint of a.mov's top edge, where the two outlines are compared.
    const QPointF edge(mov->rect.center().x(), mov->rect.top());
    const QImage selected = draw(mov->file.get(), nullptr);
    const QImage hovered = draw(nullptr, mov->file.get());
    EXPECT_GT(qAlpha(at(selected, edge)), qAlpha(at(hovered, edge)));
    // Selecting and hovering the same node must give exactly the selection-only image.
    EXPECT_EQ(draw(mov->file.get(), mov->file.get()), selected);
}

} // namespace
} // namespace sorvek
