/*
 * A fixed-size widget that paints one symbol in a square whose side follows from the font size, in
 * a tone or a custom colour.
 */
#include "Views/Result/SymbolIcon.h"

#include "Views/Kit/Symbols.h"

#include <QPainter>

#include <cmath>

namespace sorvek {

SymbolIcon::SymbolIcon(QString symbol, qreal fontSize, ResultLook::Tone tone, QWidget* parent)
    : QWidget(parent), symbol_(std::move(symbol)), fontSize_(fontSize), tone_(tone) {
    // The size is fixed once here; the font size never changes afterwards.
    setFixedSize(sizeHint());
}

void SymbolIcon::setCustomColor(const QColor& color) {
    tone_ = ResultLook::Tone::custom;
    custom_ = color;
    update();
}

QSize SymbolIcon::sizeHint() const {
    // Rounded up so the square is never smaller than the symbol's side.
    const int side = int(std::ceil(Symbols::sideForFontSize(fontSize_)));
    return {side, side};
}

void SymbolIcon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = tone_ == ResultLook::Tone::custom ? custom_ : ResultLook::tone(tone_, this);
    Symbols::paint(p, rect(), symbol_, c, Symbols::sideForFontSize(fontSize_));
}

} // namespace sorvek
