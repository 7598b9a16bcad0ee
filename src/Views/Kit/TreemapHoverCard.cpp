/*
 * Builds and paints the floating card that describes one treemap node. content() turns the node
 * into a Content: symbol, colour, optional package icon path, name, size and share detail, and
 * optional hint. frame() places the card from the pointer and the view size, and takes its height
 * from the rows the content needs. The constructor stores both. Paint then draws a shadow, a
 * rounded body and border, then the icon row, the detail line and any hint lines. height() and
 * paint() walk the same rows with the same fonts and call the same hintLines(), so the measured
 * card and the drawn card stay in step.
 */
#include "Views/Kit/TreemapHoverCard.h"

#include "Models/FileTree.h"
#include "Models/HeldElsewhere.h"
#include "Models/StorageCategory.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Views/Kit/CategorySymbol.h"
#include "Views/Kit/FileIconView.h"
#include "Views/Kit/Shadow.h"
#include "Views/Kit/SystemColors.h"
#include "Views/Kit/SystemFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace sorvek {

namespace {

// Horizontal and vertical padding, gap between rows, icon side, and gap between icon and name, in
// logical pixels.
constexpr qreal kPadH = 9, kPadV = 6, kSpacing = 3, kIconSide = 16, kIconGap = 6;
constexpr qreal kShadowRadius = 6;
constexpr QPointF kShadowOffset{0, 2};

QFont nameFont() {
    return SystemFont::make(12, QFont::DemiBold);
}
QFont detailFont() {
    return SystemFont::make(11);
}
QFont hintFont() {
    return SystemFont::make(10);
}

// The first row holds the icon and the name, so it is as tall as the taller of the two.
qreal rowHeight() {
    return std::max(kIconSide, QFontMetricsF(nameFont()).height());
}

// 220 − 2 × 9 = 202 px of text width.
qreal textColumnWidth() {
    return TreemapHoverCard::kWidth - 2 * kPadH;
}

} // namespace

// The checks are ordered, so an aggregate gets the ellipsis symbol even if it also reports a
// package or a directory.
QString TreemapHoverCard::symbolFor(const FileNode& node) {
    if (node.isAggregate())
        return QStringLiteral("ellipsis.circle.fill");
    if (node.isPackage())
        return QStringLiteral("app.fill");
    if (node.isDirectory())
        return QStringLiteral("folder.fill");
    return CategorySymbol::of(StorageCategory::category(node));
}

TreemapHoverCard::Content TreemapHoverCard::content(const FileNode& node, const FileNode& subject) {
    const StorageCategory c = StorageCategory::category(node);
    // A subject of size 0 gives a share of 0 instead of dividing by zero. For example, a 250-byte
    // node in a 1000-byte subject gives 0.25.
    const double share = subject.size() < 1 ? 0.0 : double(node.size()) / double(subject.size());
    const RgbColor color = c.color();
    Content out;
    out.symbol = symbolFor(node);
    out.symbolColor = QColor::fromRgbF(float(color.red), float(color.green), float(color.blue));
    // Only a real package, not a folded aggregate, carries a path for its own icon.
    if (node.isPackage() && !node.isAggregate())
        out.iconPath = node.path();
    out.name = node.displayName();
    out.detail =
        Lf("%@ · 占 %@", {Formatting::bytes(FileTree::heldBytes(node)), Formatting::percent(share)});
    if (node.isAggregate())
        out.hint = L("较小项目已合并 · 点击展开列表");
    else if (QString note = HeldElsewhere::note(node); !note.isEmpty())
        out.hint = std::move(note);
    return out;
}

QPointF TreemapHoverCard::center(QPointF anchor, QSizeF view) {
    // The right-edge limit first: a view narrower than the card keeps it 8 px from the left.
    const qreal left = std::max<qreal>(8, std::min(anchor.x() + 14, view.width() - kWidth - 8));
    // For example, with an anchor at (100, 50) in a 400×300 view: left = max(8, min(114, 172)) =
    // 114 and y = 68, so the centre is (224, 68). An anchor at y 280 (> 236) puts y at 220, above
    // the pointer.
    const qreal y = anchor.y() <= view.height() - 64 ? anchor.y() + 18 : anchor.y() - 60;
    return {left + kWidth / 2, y};
}

QStringList TreemapHoverCard::hintLines(const Content& content) {
    if (!content.hint)
        return {};
    QTextLayout layout(*content.hint, hintFont());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    // Each line gets the full text column width, and the lines are not limited in number.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(textColumnWidth());
        lines << content.hint->mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

qreal TreemapHoverCard::height(const Content& content) {
    // Padding, the icon row, a gap and the detail line. The hint adds one gap plus one hint-font
    // line per wrapped line.
    qreal h = kPadV * 2 + rowHeight() + kSpacing + QFontMetricsF(detailFont()).height();
    if (const qsizetype lines = hintLines(content).size())
        h += kSpacing + qreal(lines) * QFontMetricsF(hintFont()).height();
    return h;
}

QRectF TreemapHoverCard::frame(QPointF anchor, QSizeF view, const Content& content) {
    const QPointF c = center(anchor, view);
    const qreal h = height(content);
    // center() gives the middle of the card, so its top is half the height above it.
    return {c.x() - kWidth / 2, c.y() - h / 2, kWidth, h};
}

TreemapHoverCard::TreemapHoverCard(const FileNode& node, const FileNode& subject, QPointF anchor,
                                   QSizeF viewSize)
    : content_(content(node, subject)), frame_(frame(anchor, viewSize, content_)) {}

QRectF TreemapHoverCard::paintBounds() const {
    // Grows the frame on every side by the shadow's reach, so a caller repainting this rectangle
    // erases the shadow too.
    const qreal reach = Shadow::reach(kShadowRadius, kShadowOffset);
    return frame_.adjusted(-reach, -reach, reach, reach);
}

void TreemapHoverCard::paint(QPainter& p, ColorScheme scheme, const QImage& icon) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    Shadow::paint(p, frame_, kCornerRadius, QColor::fromRgbF(0, 0, 0, 0.18f), kShadowRadius,
                  kShadowOffset);
    QPainterPath shape;
    shape.addRoundedRect(frame_, kCornerRadius, kCornerRadius);
    p.fillPath(shape, SystemColors::material(scheme));
    QColor border = SystemColors::secondaryLabel(scheme);
    border.setAlphaF(border.alphaF() * 0.25f);
    QPainterPath inner;
    // The border path is inset by 0.25, so the 0.5-wide stroke lies within the filled frame.
    inner.addRoundedRect(frame_.adjusted(0.25, 0.25, -0.25, -0.25), kCornerRadius - 0.25,
                         kCornerRadius - 0.25);
    p.strokePath(inner, QPen(border, 0.5));

    const qreal left = frame_.left() + kPadH;
    const qreal textWidth = textColumnWidth();
    qreal y = frame_.top() + kPadV;
    const qreal row = rowHeight();
    // The icon is centred vertically in the row.
    FileIconView::paint(p, QPointF(left, y + (row - kIconSide) / 2), icon, content_.symbol,
                        content_.symbolColor, kIconSide, 0.69, false);

    const QFont name = nameFont();
    QFontMetricsF nameMetrics(name);
    const qreal nameX = left + kIconSide + kIconGap;
    const qreal nameWidth = textWidth - kIconSide - kIconGap;
    p.setFont(name);
    p.setPen(SystemColors::label(scheme));
    // Centres the name's line box in the row and draws at its baseline. The name is elided in the
    // middle, within the width left after the icon and its gap.
    p.drawText(QPointF(nameX, y + (row - nameMetrics.height()) / 2 + nameMetrics.ascent()),
               nameMetrics.elidedText(content_.name, Qt::ElideMiddle, nameWidth));
    y += row + kSpacing;

    const QFont detail = detailFont();
    QFontMetricsF detailMetrics(detail);
    p.setFont(detail);
    p.setPen(SystemColors::secondaryLabel(scheme));
    p.drawText(QPointF(left, y + detailMetrics.ascent()),
               detailMetrics.elidedText(content_.detail, Qt::ElideRight, textWidth));
    y += detailMetrics.height();

    // The hint wraps: a translation longer than the Chinese one keeps its end.
    if (const QStringList lines = hintLines(content_); !lines.isEmpty()) {
        // The gap before the hint is added only when there is a hint, as height() does.
        y += kSpacing;
        const QFont hint = hintFont();
        QFontMetricsF hintMetrics(hint);
        p.setFont(hint);
        p.setPen(SystemColors::tertiaryLabel(scheme));
        for (const QString& line : lines) {
            p.drawText(QPointF(left, y + hintMetrics.ascent()), line);
            y += hintMetrics.height();
        }
    }
    p.restore();
}

} // namespace sorvek
