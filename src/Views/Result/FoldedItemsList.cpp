/*
 * A scrolling list of nodes drawn row by row without child widgets: an icon, the name elided in
 * the middle with the modification date under it when there is one, and the size at the right. The
 * row height comes from the two fonts' line heights and fixed padding and is handed to
 * PitchedRowList, which maps y to rows and rows to rects. The hovered row decides where the reveal
 * and trash buttons exist: partAt hit-tests them only on that row, so mouse moves keep hovered_
 * current for the release to read. A left release emits open, reveal or trash with the row's node.
 */
#include "Views/Result/FoldedItemsList.h"

#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/DoubleClickGuard.h"
#include "Views/Kit/FileIconView.h"
#include "Views/Kit/FileIcons.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/Symbols.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Kit/TextStyle.h"
#include "Views/Result/ResultLook.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace sorvek {

namespace {
constexpr qreal kSizeWidth = 76;
constexpr qreal kButton = 18;
constexpr int kFoldedPadV = 7;
constexpr int kFoldedLineSpacing = 1;

QFont foldedNameFont() {
    return SystemFont::make(12.5, QFont::Medium);
}

QFont foldedDateFont() {
    return SystemFont::make(10.5);
}
} // namespace

// With name and date line heights of 16 and 13 this gives 7 + 16 + 1 + 13 + 7 = 44.
int FoldedItemsList::rowHeight() {
    return kFoldedPadV + TextStyle::nameLineHeight(foldedNameFont()) + kFoldedLineSpacing +
           TextStyle::nameLineHeight(foldedDateFont()) + kFoldedPadV;
}

FoldedItemsList::FoldedItemsList(QWidget* parent) : PitchedRowList(parent) {
    viewport()->setMouseTracking(true);
    // It draws the sheet's panel under its rows itself: a scroll then moves what is shown
    // instead of painting the whole list again.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setPitch(rowHeight(), rowHeight() / 2);
}

void FoldedItemsList::setItems(std::vector<NodeRef> items) {
    items_ = std::move(items);
    // Hover and current row are cleared because old indices may point past the new items.
    hovered_ = -1;
    setCurrentRow(-1);
    setRowCount(int(items_.size()));
}

void FoldedItemsList::activate(int index) {
    // As a click on the row.
    emit open(items_[size_t(index)]);
}

void FoldedItemsList::mousePressEvent(QMouseEvent* event) {
    // The row pressed is the one the keys go on from.
    if (const int row = rowAt(event->position().toPoint().y()); row >= 0)
        setCurrentRow(row);
    // The press only sets the current row; a click acts on release.
    QAbstractScrollArea::mousePressEvent(event);
}

QRectF FoldedItemsList::trashRect(const QRectF& row) const {
    // Laid out from the right: 16 of inset, the size column, 10 of gap, then the button; a row
    // ending at 400 puts the trash button at 280 to 298.
    const qreal right = row.right() - 16 - kSizeWidth - 10;
    return {right - kButton, row.center().y() - kButton / 2, kButton, kButton};
}

QRectF FoldedItemsList::revealRect(const QRectF& row) const {
    const QRectF t = trashRect(row);
    // One button plus 10 further left: 252 to 270 in that example.
    return t.translated(-(kButton + 10), 0);
}

std::pair<FoldedItemsList::Part, int> FoldedItemsList::partAt(QPoint point) const {
    const int index = rowAt(point.y());
    if (index < 0)
        return {Part::none, -1};
    const QRectF row(rowRect(index));
    // The buttons are hit only where they are drawn, on the hovered row; elsewhere the whole row
    // counts.
    if (index == hovered_) {
        if (revealRect(row).contains(point))
            return {Part::reveal, index};
        if (trashRect(row).contains(point))
            return {Part::trash, index};
    }
    return {Part::row, index};
}

void FoldedItemsList::clickAt(QPoint point) {
    const auto [part, index] = partAt(point);
    // A release below the last row does nothing.
    if (index < 0)
        return;
    const NodeRef node = items_[size_t(index)];
    switch (part) {
    case Part::reveal:
        emit reveal(node);
        break;
    case Part::trash:
        emit trash(node);
        break;
    case Part::row:
        DoubleClickGuard::clickMoved();
        emit open(node);
        break;
    case Part::none:
        break;
    }
}

void FoldedItemsList::mouseMoveEvent(QMouseEvent* event) {
    // Repaints only when the hovered row changes, since the hover fill and the buttons depend on
    // it.
    const int hovered = rowAt(event->position().toPoint().y());
    if (hovered != hovered_) {
        hovered_ = hovered;
        viewport()->update();
    }
    const auto [part, at] = partAt(event->position().toPoint());
    // A tooltip only over a button; anywhere else hides it.
    if (part == Part::reveal)
        QToolTip::showText(event->globalPosition().toPoint(),
                           ResultLook::tooltip(L("在 Finder 中显示")), viewport());
    else if (part == Part::trash)
        QToolTip::showText(event->globalPosition().toPoint(), ResultLook::tooltip(L("移到废纸篓")),
                           viewport());
    else
        QToolTip::hideText();
}

void FoldedItemsList::mouseReleaseEvent(QMouseEvent* event) {
    // Acts at the release point, not where the press was.
    if (event->button() == Qt::LeftButton)
        clickAt(event->position().toPoint());
}

void FoldedItemsList::leaveEvent(QEvent* event) {
    // Leaving clears the hover, so the buttons and the fill vanish.
    hovered_ = -1;
    viewport()->update();
    QAbstractScrollArea::leaveEvent(event);
}

void FoldedItemsList::scrollContentsBy(int, int dy) {
    // What stays in view moves as it is drawn: a step of the wheel paints only the rows it
    // brings in.
    viewport()->scroll(0, dy);
}

void FoldedItemsList::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = Appearance::resolve(this);
    // The viewport is opaque, so the exposed area must be filled here: nothing is drawn beneath
    // it.
    p.fillRect(event->rect(), Palette::panel.resolve(this));
    // Only rows meeting the exposed rect are painted.
    const auto [first, last] = rowsIn(event->rect());
    const QFont nameFont = foldedNameFont();
    const QFont dateFont = foldedDateFont();
    const int nameLine = TextStyle::nameLineHeight(nameFont);
    QFont sizeFont = SystemFont::make(12);
    const QColor secondary = ResultLook::tone(ResultLook::Tone::secondary, scheme);
    for (int i = first; i < last; ++i) {
        const FileNode& node = *items_[size_t(i)];
        const QRectF row(rowRect(i));
        const bool hovering = i == hovered_;
        if (hovering)
            p.fillRect(row, ResultLook::withAlpha(
                                ResultLook::tone(ResultLook::Tone::accent, scheme), 0.08));
        const QRectF inner = row.adjusted(16, kFoldedPadV, -16, -kFoldedPadV);
        QImage icon;
        if (auto path = ResultLook::iconPath(node)) {
            icon = FileIcons::cached(*path);
            // A cache miss starts one load per path, remembered in iconsAsked_; its callback
            // repaints the viewport, and until then the null image is passed with the node's
            // symbol and tint.
            if (icon.isNull() && iconsAsked_.insert(*path).second)
                FileIcons::icon(*path, this, [this](LoadedIcon) { viewport()->update(); });
        }
        FileIconView::paint(p, QPointF(inner.left(), inner.center().y() - 9), icon,
                            ResultLook::storageSymbol(node), ResultLook::tint(node), 18, 0.72,
                            false);
        qreal textRight = inner.right() - kSizeWidth - 8;
        // Hovered, the text stops before the reveal button instead of the size column.
        if (hovering)
            textRight = revealRect(row).left() - 8;
        const QRectF text(inner.left() + 18 + 10, inner.top(),
                          std::max<qreal>(0, textRight - inner.left() - 28), inner.height());
        const auto date = node.modificationDate();
        p.setFont(nameFont);
        p.setPen(ResultLook::tone(ResultLook::Tone::primary, scheme));
        const QString name =
            QFontMetricsF(nameFont).elidedText(node.displayName(), Qt::ElideMiddle, text.width());
        // With a date the name takes the top line and the date the rest; without one the name is
        // centred in the whole text area.
        if (date) {
            p.drawText(QRectF(text.left(), text.top(), text.width(), nameLine),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
            p.setFont(dateFont);
            p.setPen(ResultLook::tone(ResultLook::Tone::tertiary, scheme));
            const qreal dateTop = text.top() + nameLine + kFoldedLineSpacing;
            p.drawText(
                QRectF(text.left(), dateTop, text.width(), text.bottom() - dateTop),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                QFontMetricsF(dateFont).elidedText(Lf("修改于 %@", {Formatting::date(*date)}),
                                                   Qt::ElideRight, text.width()));
        } else {
            p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
        }
        if (hovering) {
            const qreal side = Symbols::sideForFontSize(13);
            Symbols::paint(p, revealRect(row), QStringLiteral("arrow.up.forward.app"), secondary,
                           side);
            Symbols::paint(p, trashRect(row), QStringLiteral("trash"), secondary, side);
        }
        p.setFont(sizeFont);
        p.setPen(secondary);
        // The size is drawn on every row, hovered or not, right-aligned in its fixed column.
        p.drawText(QRectF(inner.right() - kSizeWidth, inner.top(), kSizeWidth, inner.height()),
                   Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                   Formatting::bytes(node.size()));
    }
    // Also where only a neighbour's strip is painted: the ring may reach over it.
    if (ringsCurrent())
        FocusRing::paintFor(p, this, QRectF(rowRect(currentRow())), 6);
}

} // namespace sorvek
