/*
 * Builds one sidebar row as a button with a file icon, the display name, an optional
 * held-elsewhere mark with a tooltip, and the held-bytes figure, with every child transparent to
 * the mouse. Painting works in layers: a faint bar in the node's tint whose width comes from
 * barWidth, then a rounded fill over it (the accent when selected, a faint tint under the
 * pointer), then the focus ring when the parent SidebarList rings this row. Hover follows enter
 * and leave events, or the list sets it through setHovering.
 */
#include "Views/Result/NavRow.h"

#include "Models/FileTree.h"
#include "Models/HeldElsewhere.h"
#include "Utilities/Formatting.h"
#include "Views/Kit/FileIconView.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/Palette.h"
#include "Views/Result/ResultLabel.h"
#include "Views/Result/ResultLook.h"
#include "Views/Result/SidebarList.h"
#include "Views/Result/SymbolIcon.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace sorvek {

NavRow::NavRow(NodeRef node, bool selected, double fraction, QWidget* parent)
    : QAbstractButton(parent), node_(std::move(node)), selected_(selected), fraction_(fraction) {
    // The list is the stop of Tab; a click leaves the focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 5, 8, 5);
    row->setSpacing(9);
    // On the selected row the icon turns white to match the name and figure on the accent fill.
    const QColor tint = selected ? QColor(Qt::white) : ResultLook::tint(*node_);
    row->addWidget(new FileIconView(ResultLook::iconPath(*node_), symbol(*node_), tint, 16, 0.81,
                                    false, this));
    auto* name =
        new ResultLabel(node_->displayName(), 12.5, selected ? QFont::DemiBold : QFont::Normal,
                        selected ? ResultLook::Tone::white : ResultLook::Tone::primary, this);
    name->setObjectName(QStringLiteral("name"));
    name->setElide(Qt::ElideRight);
    row->addWidget(name, 1);
    row->addSpacing(6);
    // Files counted at another link: a mark before the figure of what it holds, and the hover
    // says how many, as the shown folder's chip does.
    if (const QString note = HeldElsewhere::note(*node_); !note.isEmpty()) {
        auto* mark =
            new SymbolIcon(QStringLiteral("info.circle"), 11,
                           selected ? ResultLook::Tone::white : ResultLook::Tone::tertiary, this);
        mark->setObjectName(QStringLiteral("heldMark"));
        row->addWidget(mark);
        // The tooltip is set on the row, not the mark, because the mark ignores the mouse and
        // hover reaches only the row.
        setToolTip(ResultLook::tooltip(note));
    }
    auto* size =
        new ResultLabel(Formatting::bytes(FileTree::heldBytes(*node_)), 11, QFont::Normal,
                        selected ? ResultLook::Tone::white : ResultLook::Tone::secondary, this);
    size->setObjectName(QStringLiteral("figure"));
    size->setMonospacedDigits(true);
    if (selected)
        size->setOpacity(0.85);
    row->addWidget(size);
    for (QWidget* child : findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString NavRow::symbol(const FileNode& node) {
    return ResultLook::storageSymbol(node);
}

qreal NavRow::barWidth(double fraction, bool selected, qreal rowWidth) {
    // A selected row, or a fraction of 0.01 or less, draws no bar. Any other fraction gets at
    // least 4 pixels. For example, in a 200-pixel row, 0.015 gives 3 raised to 4, and 0.5 gives
    // 100.
    if (selected || fraction <= 0.01)
        return 0;
    return std::max(rowWidth * fraction, 4.0);
}

void NavRow::setHovering(bool hovering) {
    if (hovering_ == hovering)
        return;
    hovering_ = hovering;
    update();
}

void NavRow::enterEvent(QEnterEvent* event) {
    setHovering(true);
    QAbstractButton::enterEvent(event);
}

void NavRow::leaveEvent(QEvent* event) {
    setHovering(false);
    QAbstractButton::leaveEvent(event);
}

void NavRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    if (const qreal bar = barWidth(fraction_, selected_, r.width()); bar > 0) {
        QPainterPath path;
        // The bar is clamped to the row width, which barWidth can exceed when the fraction is
        // above 1 or when the 4-pixel minimum is wider than a narrow row.
        path.addRoundedRect(QRectF(r.left(), r.top(), std::min(bar, r.width()), r.height()), 6, 6);
        p.fillPath(path, ResultLook::withAlpha(ResultLook::tint(*node_), 0.15));
    }
    // The fill is painted after the bar, so the hover tint lies over the bar rather than under it.
    QColor background = Qt::transparent;
    if (selected_)
        // The deep accent of the primary buttons: the light dark-scheme accent would leave the
        // white name unreadable.
        background = Palette::accentFill();
    else if (hovering_)
        background =
            ResultLook::withAlpha(ResultLook::tone(ResultLook::Tone::secondary, this), 0.12);
    if (background.alpha() > 0) {
        QPainterPath path;
        path.addRoundedRect(r, 6, 6);
        p.fillPath(path, background);
    }
    if (auto* list = qobject_cast<const SidebarList*>(parentWidget()); list && list->ringsRow(this))
        FocusRing::paintFor(p, list, r, 6, selected_ ? background : Palette::sidebar.resolve(this));
}

} // namespace sorvek
