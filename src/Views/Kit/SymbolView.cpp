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
    const int side = int(std::ceil(Symbols::sideForFontSize(fontSize)));
    setMinimumSize(side, side);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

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

QColor SymbolView::resolvedColor() const {
    const ColorScheme s = Appearance::resolve(this);
    return tone_ ? tone_(s) : SystemColors::label(s);
}

QSize SymbolView::sizeHint() const {
    return minimumSize();
}

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Symbols::paint(p, QRectF(rect()), symbol_, resolvedColor(),
                   Symbols::sideForFontSize(fontSize_));
}

} // namespace sorvek
