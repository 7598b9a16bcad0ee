/*
 * Builds one legend row as a button whose name and byte labels ignore the mouse, so every press
 * and hover lands on the row itself. Painting works in layers: an optional rounded fill (the
 * category colour when active, a faint secondary tint under the pointer), then the swatch, then a
 * focus ring when the parent SidebarList says it rings this row. Hover follows enter and leave
 * events, and the list can also set it directly.
 */
#include "Views/Result/LegendRow.h"

#include "Utilities/Formatting.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/Palette.h"
#include "Views/Result/ResultLabel.h"
#include "Views/Result/ResultLook.h"
#include "Views/Result/SidebarList.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace sorvek {

namespace {
QColor colorOf(StorageCategory c) {
    const RgbColor rgb = c.color();
    return ResultLook::rgb(rgb.red, rgb.green, rgb.blue);
}
} // namespace

LegendRow::LegendRow(CategoryAmount item, bool active, QWidget* parent)
    : QAbstractButton(parent), item_(item), active_(active) {
    // The list is the stop of Tab; a click leaves the focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    // The left margin of 28 is 8 for the swatch's x, 11 for its width and 9 for the gap. The
    // swatch is painted rather than laid out, so the name must start clear of it.
    row->setContentsMargins(8 + 11 + 9, 5, 8, 5);
    row->setSpacing(9);
    auto* name =
        new ResultLabel(item.category.label(), 12.5, active ? QFont::DemiBold : QFont::Normal,
                        active ? ResultLook::Tone::white : ResultLook::Tone::primary, this);
    name->setObjectName(QStringLiteral("name"));
    name->setElide(Qt::ElideRight);
    row->addWidget(name, 1);
    row->addSpacing(6);
    auto* bytes =
        new ResultLabel(Formatting::bytes(item.bytes), 11.5, QFont::Normal,
                        active ? ResultLook::Tone::white : ResultLook::Tone::secondary, this);
    bytes->setObjectName(QStringLiteral("figure"));
    bytes->setMonospacedDigits(true);
    // The figure stays white on the coloured fill, and the lowered opacity sets it below the name.
    if (active)
        bytes->setOpacity(0.85);
    row->addWidget(bytes);
    // This runs after every child exists. The mouse passes through all of them to the button.
    for (QWidget* child : findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LegendRow::setHovering(bool hovering) {
    // An unchanged state returns early and schedules no repaint.
    if (hovering_ == hovering)
        return;
    hovering_ = hovering;
    update();
}

void LegendRow::enterEvent(QEnterEvent* event) {
    setHovering(true);
    QAbstractButton::enterEvent(event);
}

void LegendRow::leaveEvent(QEvent* event) {
    setHovering(false);
    QAbstractButton::leaveEvent(event);
}

void LegendRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    QColor background = Qt::transparent;
    if (active_)
        background = colorOf(item_.category);
    else if (hovering_)
        background =
            ResultLook::withAlpha(ResultLook::tone(ResultLook::Tone::secondary, this), 0.12);
    // A transparent background skips building the path altogether.
    if (background.alpha() > 0) {
        QPainterPath path;
        path.addRoundedRect(r, 6, 6);
        p.fillPath(path, background);
    }
    QPainterPath swatch;
    // The 11×11 swatch is centred vertically, so its top is the centre minus 5.5. Its x of 8
    // matches the margin math in the constructor.
    swatch.addRoundedRect(QRectF(8, r.center().y() - 5.5, 11, 11), 3, 3);
    // The active fill is already the category colour, so the swatch turns white to stay visible
    // against it.
    p.fillPath(swatch, active_ ? QColor(Qt::white) : colorOf(item_.category));
    if (auto* list = qobject_cast<const SidebarList*>(parentWidget()); list && list->ringsRow(this))
        FocusRing::paintFor(p, list, r, 6, active_ ? background : Palette::sidebar.resolve(this));
}

} // namespace sorvek
