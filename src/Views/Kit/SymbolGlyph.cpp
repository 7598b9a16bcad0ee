/*
 * A fixed-size widget that paints one named symbol through Symbols::paint, tinted by its tone
 * resolved against the widget at each paint and optionally rotated about its centre. Each setter
 * stores its value and schedules a repaint.
 */
#include "Views/Kit/SymbolGlyph.h"

#include "Views/Kit/Symbols.h"

#include <QPainter>

#include <cmath>

namespace sorvek {

SymbolGlyph::SymbolGlyph(const QString& symbol, qreal pixelSize, Tone tone, QWidget* parent)
    : QWidget(parent), symbol_(symbol), pixelSize_(pixelSize), tone_(tone) {
    // The side is rounded up so the square from sideForFontSize fits: pixel size 13 gives 15.6, so
    // 16.
    const int side = int(std::ceil(Symbols::sideForFontSize(pixelSize)));
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SymbolGlyph::setSymbol(const QString& symbol) {
    if (symbol_ == symbol)
        return;
    symbol_ = symbol;
    update();
}

void SymbolGlyph::setTone(Tone tone) {
    tone_ = tone;
    update();
}

void SymbolGlyph::setRotation(qreal degrees) {
    rotation_ = degrees;
    update();
}

QSize SymbolGlyph::sizeHint() const {
    return size();
}

void SymbolGlyph::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF r = rect();
    if (rotation_ != 0) {
        p.translate(r.center());
        p.rotate(rotation_);
        p.translate(-r.center());
    }
    Symbols::paint(p, r, symbol_, tone_.resolve(this), Symbols::sideForFontSize(pixelSize_));
}

} // namespace sorvek
