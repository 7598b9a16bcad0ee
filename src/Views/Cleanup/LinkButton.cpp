/*
 * A text-only button drawn in the accent colour, sized to its text plus focus-ring room, fading to
 * 40% alpha when disabled and 70% while pressed.
 */
#include "Views/Cleanup/LinkButton.h"

#include "Views/Kit/FocusRing.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Kit/Tone.h"

#include <QPainter>

namespace sorvek {

LinkButton::LinkButton(const QString& text, qreal pixelSize, QWidget* parent)
    : QAbstractButton(parent) {
    setText(text);
    setFont(SystemFont::make(pixelSize));
    setCursor(Qt::PointingHandCursor);
    // Focus comes from Tab only, so a mouse click does not move keyboard focus here.
    setFocusPolicy(Qt::TabFocus);
}

QSize LinkButton::sizeHint() const {
    const QFontMetrics fm = fontMetrics();
    // Two pixels of width beyond the text advance, then the focus ring's margins on every side.
    return QSize(fm.horizontalAdvance(text()) + 2, fm.height()).grownBy(FocusRing::labelRoom());
}

void LinkButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QColor c = Tone::accent().resolve(this);
    if (!isEnabled())
        c.setAlphaF(0.4f);
    else if (isDown())
        c.setAlphaF(0.7f);
    p.setPen(c);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    FocusRing::paintFor(p, this, QRectF(rect()), 3);
}

} // namespace sorvek
