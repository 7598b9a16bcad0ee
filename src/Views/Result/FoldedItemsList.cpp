#include "Views/Result/FoldedItemsList.h"

#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/DoubleClickGuard.h"
#include "Views/Kit/FileIconView.h"
#include "Views/Kit/FileIcons.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/FocusSpot.h"
#include "Views/Kit/ListKeys.h"
#include "Views/Kit/Symbols.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Kit/TextStyle.h"
#include "Views/Result/ResultLook.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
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

int FoldedItemsList::rowHeight() {
    return kFoldedPadV + TextStyle::nameLineHeight(foldedNameFont()) + kFoldedLineSpacing +
           TextStyle::nameLineHeight(foldedDateFont()) + kFoldedPadV;
}

FoldedItemsList::FoldedItemsList(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
}

void FoldedItemsList::setItems(std::vector<NodeRef> items) {
    items_ = std::move(items);
    hovered_ = -1;
    current_ = -1;
    updateScroll();
    viewport()->update();
}

void FoldedItemsList::updateScroll() {
    const int pitch = rowHeight();
    const int total = int(items_.size()) * pitch;
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(pitch / 2);
}

QRect FoldedItemsList::rowRect(int index) const {
    const int pitch = rowHeight();
    return {0, index * pitch - verticalScrollBar()->value(), viewport()->width(), pitch};
}

bool FoldedItemsList::ringsCurrent() const {
    return current_ >= 0 && current_ < int(items_.size()) && FocusRing::shows(this);
}

void FoldedItemsList::setCurrentRow(int index) {
    index = items_.empty() ? -1 : std::clamp(index, -1, int(items_.size()) - 1);
    if (index == current_)
        return;
    current_ = index;
    viewport()->update();
}

void FoldedItemsList::keepInView(int index) {
    if (index < 0)
        return;
    QScrollBar* bar = verticalScrollBar();
    const int top = index * rowHeight();
    const int bottom = top + rowHeight();
    if (top < bar->value())
        bar->setValue(top);
    else if (bottom > bar->value() + viewport()->height())
        bar->setValue(bottom - viewport()->height());
}

bool FoldedItemsList::event(QEvent* event) {
    // Its keys are the list's, before any shortcut of the sheet.
    if (ListKeys::claimsShortcut(event, !items_.empty()))
        return true;
    return QAbstractScrollArea::event(event);
}

void FoldedItemsList::keyPressEvent(QKeyEvent* event) {
    if (items_.empty() || !ListKeys::takes(*event)) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    if (ListKeys::moves(*event)) {
        const int pitch = rowHeight();
        const int to = ListKeys::target(
            *event, current_, int(items_.size()),
            [pitch](int i) {
                return ListKeys::Span{i * pitch, (i + 1) * pitch};
            },
            viewport()->height());
        setCurrentRow(to);
        keepInView(current_);
        // The row picked shows the ring, also where a click gave the list the keys.
        FocusRing::keysMovedIn(this);
    } else if (ringsCurrent() && !event->isAutoRepeat()) {
        // As a click on the row: only the ringed one, once however long the key is held.
        emit open(items_[size_t(current_)]);
    }
    event->accept();
}

void FoldedItemsList::focusInEvent(QFocusEvent* event) {
    // Brought in by the keys with no row current: the first row in view becomes current.
    const Qt::FocusReason reason = event->reason();
    const bool byKeys = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                        FocusSpot::keysComingHome(this);
    if (byKeys && current_ < 0 && !items_.empty()) {
        const int pitch = rowHeight();
        setCurrentRow((verticalScrollBar()->value() + pitch - 1) / pitch);
    }
    if (byKeys)
        keepInView(current_);
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void FoldedItemsList::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void FoldedItemsList::mousePressEvent(QMouseEvent* event) {
    // The row pressed is the one the keys go on from.
    const int y = event->position().toPoint().y() + verticalScrollBar()->value();
    if (y >= 0 && y / rowHeight() < int(items_.size()))
        setCurrentRow(y / rowHeight());
    QAbstractScrollArea::mousePressEvent(event);
}

void FoldedItemsList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScroll();
}

QRectF FoldedItemsList::trashRect(const QRectF& row) const {
    const qreal right = row.right() - 16 - kSizeWidth - 10;
    return {right - kButton, row.center().y() - kButton / 2, kButton, kButton};
}

QRectF FoldedItemsList::revealRect(const QRectF& row) const {
    const QRectF t = trashRect(row);
    return t.translated(-(kButton + 10), 0);
}

std::pair<FoldedItemsList::Part, int> FoldedItemsList::partAt(QPoint point) const {
    const int pitch = rowHeight();
    const int y = point.y() + verticalScrollBar()->value();
    const int index = y / pitch;
    if (y < 0 || index >= int(items_.size()))
        return {Part::none, -1};
    const QRectF row(0, index * pitch - verticalScrollBar()->value(), viewport()->width(), pitch);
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
    const int y = event->position().toPoint().y() + verticalScrollBar()->value();
    const int index = y / rowHeight();
    const int hovered = (y >= 0 && index < int(items_.size())) ? index : -1;
    if (hovered != hovered_) {
        hovered_ = hovered;
        viewport()->update();
    }
    const auto [part, at] = partAt(event->position().toPoint());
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
    if (event->button() == Qt::LeftButton)
        clickAt(event->position().toPoint());
}

void FoldedItemsList::leaveEvent(QEvent* event) {
    hovered_ = -1;
    viewport()->update();
    QAbstractScrollArea::leaveEvent(event);
}

void FoldedItemsList::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = Appearance::resolve(this);
    const int offset = verticalScrollBar()->value();
    const int pitch = rowHeight();
    const int first = offset / pitch;
    const int last = std::min(int(items_.size()), (offset + viewport()->height()) / pitch + 1);
    const QFont nameFont = foldedNameFont();
    const QFont dateFont = foldedDateFont();
    const int nameLine = TextStyle::nameLineHeight(nameFont);
    QFont sizeFont = SystemFont::make(12);
    const QColor secondary = ResultLook::tone(ResultLook::Tone::secondary, scheme);
    for (int i = first; i < last; ++i) {
        const FileNode& node = *items_[size_t(i)];
        const QRectF row(0, i * pitch - offset, viewport()->width(), pitch);
        const bool hovering = i == hovered_;
        if (hovering)
            p.fillRect(row, ResultLook::withAlpha(
                                ResultLook::tone(ResultLook::Tone::accent, scheme), 0.08));
        const QRectF inner = row.adjusted(16, kFoldedPadV, -16, -kFoldedPadV);
        QImage icon;
        if (auto path = ResultLook::iconPath(node)) {
            icon = FileIcons::cached(*path);
            if (icon.isNull() && iconsAsked_.insert(*path).second)
                FileIcons::icon(*path, this, [this](LoadedIcon) { viewport()->update(); });
        }
        FileIconView::paint(p, QPointF(inner.left(), inner.center().y() - 9), icon,
                            ResultLook::storageSymbol(node), ResultLook::tint(node), 18, 0.72,
                            false);
        qreal textRight = inner.right() - kSizeWidth - 8;
        if (hovering)
            textRight = revealRect(row).left() - 8;
        const QRectF text(inner.left() + 18 + 10, inner.top(),
                          std::max<qreal>(0, textRight - inner.left() - 28), inner.height());
        const auto date = node.modificationDate();
        p.setFont(nameFont);
        p.setPen(ResultLook::tone(ResultLook::Tone::primary, scheme));
        const QString name =
            QFontMetricsF(nameFont).elidedText(node.displayName(), Qt::ElideMiddle, text.width());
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
        p.drawText(QRectF(inner.right() - kSizeWidth, inner.top(), kSizeWidth, inner.height()),
                   Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                   Formatting::bytes(node.size()));
    }
    if (ringsCurrent() && current_ >= first && current_ < last)
        FocusRing::paintFor(p, this, QRectF(rowRect(current_)), 6);
}

} // namespace sorvek
