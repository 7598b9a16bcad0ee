/*
 * A breadcrumb button that paints only its name and the focus ring: the current crumb in demibold
 * and the primary tone, the others in the secondary tone, and any crumb at 70% alpha while
 * pressed. Its size is the text plus the FocusRing::labelRoom margins, and the text is drawn
 * inside those margins, elided at the right when narrower.
 */
#include "Views/Result/CrumbButton.h"

#include "Views/Kit/FocusRing.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Kit/TextStyle.h"
#include "Views/Result/ResultLook.h"

#include <QPainter>

namespace sorvek {

CrumbButton::CrumbButton(const QString& name, bool isCurrent, QWidget* parent)
    : QAbstractButton(parent), current_(isCurrent) {
    setText(name);
    setFont(SystemFont::make(14, isCurrent ? QFont::DemiBold : QFont::Normal));
    setCursor(Qt::PointingHandCursor);
    // Tab only: a click does not move the keyboard focus onto a crumb.
    setFocusPolicy(Qt::TabFocus);
    setToolTip(ResultLook::tooltip(name));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize CrumbButton::sizeHint() const {
    const QFontMetrics fm(font());
    return QSize(fm.horizontalAdvance(text()) + 1, TextStyle::nameLineHeight(font()))
        .grownBy(FocusRing::labelRoom());
}

QSize CrumbButton::minimumSizeHint() const {
    // A deep path shrinks its crumbs instead of widening the window.
    const QFontMetrics fm(font());
    const QMargins room = FocusRing::labelRoom();
    // The width of "W…" plus the ring's room, or the full width when the name is already narrower,
    // so a one-letter name is never asked to grow.
    return {std::min(sizeHint().width(),
                     fm.horizontalAdvance(QStringLiteral("W…")) + room.left() + room.right()),
            sizeHint().height()};
}

void CrumbButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    FocusRing::paintFor(p, this, QRectF(rect()), 4);
    p.setFont(font());
    QColor c =
        ResultLook::tone(current_ ? ResultLook::Tone::primary : ResultLook::Tone::secondary, this);
    if (isDown())
        c = ResultLook::withAlpha(c, 0.7);
    p.setPen(c);
    const QRect inside = rect().marginsRemoved(FocusRing::labelRoom());
    const QString shown = QFontMetrics(font()).elidedText(text(), Qt::ElideRight, inside.width());
    p.drawText(inside, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

} // namespace sorvek
