/*
 * A widget that paints one named symbol in a colour chosen at each paint: the stored function is
 * given the widget's resolved colour scheme, and with no function the scheme's label colour is
 * used. Its fixed square comes from the font size, it is translucent and ignores the mouse, and
 * rotation turns the painter about the centre before Symbols::paint draws.
 */
#include "Views/Kit/SymbolView.h"

#include "Views/Kit/Appearance.h"
#include "Views/Kit/Symbols.h"
#include "Views/Kit/SystemColors.h"

#include <QPainter>

#include <cmath>

namespace sorvek {

SymbolView::SymbolView(const QString& symbol, qreal fontSize, Tone tone, QWidget* parent)
    : QWidget(parent), symbol_(symbol), fontSize_(fontSize), tone_(std::move(tone)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const int side = int(std::ceil(Symbols::sideForFontSize(fontSize)));
    setFixedSize(side, side);
}

// Inside the class, Tone names the function type, so the kit's Tone object is wrapped as that
// function and both forms end in one stored callable.
SymbolView::SymbolView(const QString& symbol, qreal fontSize, const sorvek::Tone& tone,
                       QWidget* parent)
    : SymbolView(symbol, fontSize, Tone(tone), parent) {}

void SymbolView::setSymbol(const QString& symbol) {
    if (symbol_ == symbol)
        return;
    symbol_ = symbol;
    update();
}

void SymbolView::setTone(Tone tone) {
    tone_ = std::move(tone);
    update();
}

void SymbolView::setTone(const sorvek::Tone& tone) {
    setTone(Tone(tone));
}

QColor SymbolView::resolvedColor() const {
    const ColorScheme s = Appearance::resolve(this);
    return tone_ ? tone_(s) : SystemColors::label(s);
}

void SymbolView::setRotation(qreal degrees) {
    rotation_ = degrees;
    update();
}

QSize SymbolView::sizeHint() const {
    // The minimum size equals the fixed square set in the constructor.
    return minimumSize();
}

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF r = rect();
    if (rotation_ != 0) {
        p.translate(r.center());
        p.rotate(rotation_);
        p.translate(-r.center());
    }
    Symbols::paint(p, r, symbol_, resolvedColor(), Symbols::sideForFontSize(fontSize_));
}

} // namespace sorvek
