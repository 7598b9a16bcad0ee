#include "Views/Cleanup/GlyphButton.h"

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
    QColor c = tone_.resolve(this);
    if (isDown())
        c.setAlphaF(c.alphaF() * 0.7);
    Symbols::paint(p, QRectF(rect()), symbol_, c, Symbols::sideForFontSize(pixelSize_));
}

} // namespace sorvek
