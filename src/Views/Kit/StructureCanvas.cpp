#include "Views/Kit/StructureCanvas.h"

#include "Layout/FontTextMeasurer.h"
#include "Views/Kit/FileIcons.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/Legibility.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/TileRaster.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace sorvek {

namespace {

QColor rgb(const RgbColor& c, qreal alpha = 1) {
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(alpha));
}

QColor white(qreal alpha) {
    return QColor::fromRgbF(1, 1, 1, float(alpha));
}

// The labels are drawn in the fonts the layout measured them in.
struct Fonts {
    QFont header = FontTextMeasurer::font(TreemapFont::containerHeader);
    QFont name = FontTextMeasurer::font(TreemapFont::leafName);
    QFont size = FontTextMeasurer::font(TreemapFont::leafSize);
    qreal headerAscent = QFontMetricsF(header).ascent();
    qreal nameAscent = QFontMetricsF(name).ascent();
    qreal sizeAscent = QFontMetricsF(size).ascent();
};

const Fonts& fonts() {
    static const Fonts f;
    return f;
}

// The drawing values as the scheme's table gives them.
StructureCanvas::Values tableValues(StorageCategory c, bool dark) {
    const RgbColor color = c.color();
    const RgbColor deep = c.deep();
    StructureCanvas::Values v;
    if (dark) {
        v.text = white(0.95);
        v.edge = white(0.62);
        v.folderFill = rgb(color, 0.16);
        v.folderStroke = rgb(color, 0.5);
        v.folderHeader = white(0.82);
        v.gradientTop = rgb(color, 0.44);
        v.gradientBottom = rgb(color, 0.30);
        v.aggregateFill = rgb(color, 0.22);
        v.leafStroke = rgb(color, 0.5);
        v.fadedFill = rgb(color, 0.10);
        v.fadedStroke = rgb(color, 0.16);
    } else {
        v.text = rgb(deep);
        v.edge = rgb(deep, 0.7);
        v.folderFill = rgb(color, 0.07);
        v.folderStroke = rgb(color, 0.28);
        v.folderHeader = rgb(deep);
        v.gradientTop = rgb(color, 0.28);
        v.gradientBottom = rgb(color, 0.16);
        v.aggregateFill = rgb(color, 0.10);
        v.leafStroke = rgb(color, 0.32);
        v.fadedFill = rgb(color, 0.05);
        v.fadedStroke = rgb(color, 0.10);
    }
    return v;
}

// What a label lies on at the deepest: the pane under the fills of three folders (the layout
// opens three levels below the unpainted root, and never a package, so each is a plain folder in
// other's colours).
QColor deepestNest(bool dark) {
    QColor under = Palette::panel.resolve(dark);
    const QColor fill = tableValues(StorageCategory::other, dark).folderFill;
    for (int level = 0; level < 3; ++level)
        under = Legibility::over(fill, under);
    return under;
}

QPainterPath shapeOf(const QRectF& r) {
    QPainterPath path;
    const qreal radius = StructureCanvas::cornerRadius(r);
    path.addRoundedRect(r, radius, radius);
    return path;
}

} // namespace

StructureCanvas::Values StructureCanvas::values(StorageCategory c, bool dark) {
    Values v = tableValues(c, dark);
    // Names and sizes lie on a leaf's gradient, headers on a folder's fill, each over the nest of
    // folders around it; where a label's colour would not read there, it deepens (lightens in
    // the dark) just enough, with what small labels keep to spare.
    static const QColor nest[] = {deepestNest(false), deepestNest(true)};
    // Dark labels on light tiles lose most to their thin strokes; light ones on the dark tiles
    // keep the plain minimum.
    const double kLabelContrast =
        dark ? Legibility::kMinimumContrast : Legibility::kSmallLabelContrast;
    const QColor& under = nest[dark ? 1 : 0];
    QColor leaf = Legibility::over(v.gradientTop, under);
    if (dark) {
        // On the lightest colours even white would not read on the table's leaf: the leaf's
        // wash thins just enough.
        const qreal top = v.gradientTop.alphaF();
        const qreal bottom = v.gradientBottom.alphaF();
        for (qreal share = 1;
             share > 0.5 && contrastRatio(Legibility::atLeast(v.edge, leaf, kLabelContrast), leaf) <
                                kLabelContrast + 0.05;
             share -= 0.02) {
            v.gradientTop.setAlphaF(top * share);
            v.gradientBottom.setAlphaF(bottom * share);
            leaf = Legibility::over(v.gradientTop, under);
        }
    }
    v.text = Legibility::atLeast(v.text, leaf, kLabelContrast);
    v.edge = Legibility::atLeast(v.edge, leaf, kLabelContrast);
    v.folderHeader =
        Legibility::atLeast(v.folderHeader, Legibility::over(v.folderFill, under), kLabelContrast);
    return v;
}

StructureCanvas::StructureCanvas(const TreemapNode* root,
                                 std::optional<StorageCategory> activeCategory, bool isDark,
                                 int dimToken, int iconVersion, DimPredicate dim)
    : key_{root, activeCategory, isDark, dimToken, iconVersion}, dim_(std::move(dim)) {
    for (StorageCategory c : StorageCategory::allCases())
        table_[c.index()] = values(c, isDark);
}

qreal StructureCanvas::cornerRadius(const QRectF& r) {
    return std::min({r.width() / 5, r.height() / 5, qreal(6)});
}

const StructureCanvas::Values& StructureCanvas::valuesFor(StorageCategory c) const {
    return table_[c.index()];
}

bool StructureCanvas::faded(const FileNode& file, StorageCategory category) const {
    if (key_.activeCategory && key_.activeCategory->index() != category.index())
        return true;
    return dim_ && dim_(file);
}

void StructureCanvas::paint(QImage& image) const {
    if (!key_.root)
        return;
    TileRaster raster(image);
    categories_.clear();
    labelCursor_ = 0;
    for (const auto& child : key_.root->children)
        drawShapes(*child, raster);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const auto& child : key_.root->children)
        drawLabels(*child, painter);
}

// Recursion in both passes follows the layout, which is at most four levels deep.
void StructureCanvas::drawShapes(const TreemapNode& node, TileRaster& raster) const {
    const QRectF r = node.rect;
    if (r.width() < 2 || r.height() < 2)
        return; // nothing of it or below it
    const FileNode& file = *node.file;
    const StorageCategory c = StorageCategory::category(file);
    categories_.push_back(c); // the labels pass visits the same nodes in the same order
    const Values& v = valuesFor(c);
    const qreal radius = cornerRadius(r);

    if (!node.children.empty()) {
        raster.fill(r, radius, v.folderFill, v.folderFill);
        for (const auto& child : node.children)
            drawShapes(*child, raster);
        raster.stroke(r, radius, v.folderStroke, 0.75);
        return;
    }
    if (faded(file, c)) {
        raster.fillAndStroke(r, radius, v.fadedFill, v.fadedFill, v.fadedStroke, 0.75);
    } else if (file.isAggregate()) {
        raster.fill(r, radius, v.aggregateFill, v.aggregateFill);
        // Its dashed outline is drawn with the labels.
    } else {
        raster.fillAndStroke(r, radius, v.gradientTop, v.gradientBottom, v.leafStroke, 0.75);
    }
}

void StructureCanvas::drawLabels(const TreemapNode& node, QPainter& painter) const {
    const QRectF r = node.rect;
    if (r.width() < 2 || r.height() < 2)
        return;
    const FileNode& file = *node.file;
    const StorageCategory c = categories_[labelCursor_++];
    const Values& v = valuesFor(c);

    if (!node.children.empty()) {
        for (const auto& child : node.children)
            drawLabels(*child, painter);
        if (node.displayName) {
            painter.setFont(fonts().header);
            painter.setPen(v.folderHeader);
            painter.drawText(QPointF(r.left() + 7, r.top() + 3 + fonts().headerAscent),
                             *node.displayName);
        }
        return;
    }
    if (faded(file, c))
        return; // no icon, no text
    if (file.isAggregate()) {
        QPen dashed(v.leafStroke, 0.75);
        dashed.setDashPattern({4 / 0.75, 3 / 0.75}); // in line widths: 4 on, 3 off
        dashed.setCapStyle(Qt::FlatCap);
        dashed.setJoinStyle(Qt::MiterJoin);
        dashed.setMiterLimit(10);
        painter.strokePath(shapeOf(r), dashed);
    }

    qreal x = r.left() + 7;
    if (node.iconSide > 0 && file.isPackage()) {
        const QImage icon = FileIcons::cached(file.path());
        if (!icon.isNull()) {
            painter.drawImage(QRectF(r.left() + 7, r.top() + 5, node.iconSide, node.iconSide),
                              icon);
            x += node.iconSide + 7;
        }
    }
    if (node.displayName) {
        painter.setFont(fonts().name);
        painter.setPen(v.text);
        painter.drawText(QPointF(x, r.top() + 4 + fonts().nameAscent), *node.displayName);
        if (node.displaySize) {
            painter.setFont(fonts().size);
            painter.setPen(v.edge);
            painter.drawText(QPointF(x, r.top() + 20 + fonts().sizeAscent), *node.displaySize);
        }
    }
}

} // namespace sorvek
