/*
 * Draws a button that is only a symbol. Its focus policy decides its size: while the button is a
 * Tab stop, both sizeHint and paintEvent add the focus ring's room around the frame, so setTabStop
 * has to reset the fixed size right after it changes the policy.
 */
#include "Views/Cleanup/GlyphButton.h"

#include "Views/Kit/FocusRing.h"
#include "Views/Kit/Symbols.h"

#include <QPainter>

namespace sorvek {

GlyphButton::GlyphButton(const QString& symbol, qreal pixelSize, Tone tone, QSize frame,
                         QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol), pixelSize_(pixelSize), tone_(tone), frame_(frame) {
    setFixedSize(frame);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void GlyphButton::setTabStop(bool stop) {
    setFocusPolicy(stop ? Qt::TabFocus : Qt::NoFocus);
    // The constructor fixed the size to the bare frame, so without this line the grown frame from
    // sizeHint would never take effect.
    setFixedSize(sizeHint());
    update();
}

QSize GlyphButton::sizeHint() const {
    return focusPolicy() == Qt::NoFocus ? frame_ : frame_.grownBy(FocusRing::labelRoom());
}

void GlyphButton::setSymbol(const QString& symbol) {
    symbol_ = symbol;
    update();
}

void GlyphButton::setTone(Tone tone) {
    tone_ = tone;
    update();
}

void GlyphButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    FocusRing::paintFor(p, this, QRectF(rect()), 5);
    QColor c = tone_.resolve(this);
    // While the button is held down, the tone's alpha drops to 70%, for example from 1.0 to 0.7.
    if (isDown())
        c.setAlphaF(c.alphaF() * 0.7);
    const QRectF frame = QRectF(rect()).marginsRemoved(
        focusPolicy() == Qt::NoFocus ? QMarginsF() : QMarginsF(FocusRing::labelRoom()));
    Symbols::paint(p, frame, symbol_, c, Symbols::sideForFontSize(pixelSize_));
}

} // namespace sorvek
