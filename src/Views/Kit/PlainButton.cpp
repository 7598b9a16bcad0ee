/*
 * Draws a borderless button in a colour given by a tone function of the resolved colour scheme, or
 * the system accent when there is no tone, with an optional symbol before the text. sizeHint and
 * paintEvent measure the content the same way: the text's advance, plus the symbol's side and a 5
 * px gap when there is both a symbol and text. The size adds 2 px and the focus ring's label room,
 * and paintEvent removes that room again before centring the content.
 */
#include "Views/Kit/PlainButton.h"

#include "Views/Kit/Appearance.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/Symbols.h"
#include "Views/Kit/SystemColors.h"

#include <QPainter>

#include <cmath>

namespace sorvek {

namespace {
constexpr qreal kGap = 5;
}

PlainButton::PlainButton(const QString& text, const QFont& font, Tone tone, QWidget* parent)
    : QAbstractButton(parent), tone_(std::move(tone)) {
    setText(text);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void PlainButton::setSymbol(const QString& symbol, qreal symbolFontSize) {
    symbol_ = symbol;
    symbolSize_ = symbolFontSize;
    updateGeometry();
    update();
}

void PlainButton::setTone(Tone tone) {
    tone_ = std::move(tone);
    update();
}

QColor PlainButton::resolvedColor() const {
    const ColorScheme s = Appearance::resolve(this);
    // An empty Tone falls back to the scheme's system accent.
    return tone_ ? tone_(s) : SystemColors::accent(s);
}

void PlainButton::setContentOpacity(qreal opacity) {
    if (qFuzzyCompare(opacity_, opacity))
        return;
    opacity_ = opacity;
    update();
}

QSize PlainButton::sizeHint() const {
    const QFontMetricsF fm(font());
    qreal w = text().isEmpty() ? 0 : fm.horizontalAdvance(text());
    qreal h = fm.height();
    if (!symbol_.isEmpty()) {
        const qreal side = Symbols::sideForFontSize(symbolSize_);
        w += side + (text().isEmpty() ? 0 : kGap);
        h = qMax(h, side);
    }
    return QSize(int(std::ceil(w)) + 2, int(std::ceil(h)) + 2).grownBy(FocusRing::labelRoom());
}

void PlainButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A hover-only button the keyboard reached shows itself inside its ring, not an empty ring.
    FocusRing::paintFor(p, this, QRectF(rect()), 4);
    // While the ring shows, the content is fully opaque, so a hidden hover-only button becomes
    // visible.
    const qreal opacity = FocusRing::shows(this) ? 1.0 : opacity_;
    if (opacity <= 0)
        return;
    // The factors multiply: a pressed, disabled button at full opacity draws at 0.7 × 0.45 =
    // 0.315.
    p.setOpacity(opacity * (isDown() ? 0.7 : 1.0) * (isEnabled() ? 1.0 : 0.45));
    const QColor color = resolvedColor();
    QRectF r = QRectF(rect()).marginsRemoved(FocusRing::labelRoom()).adjusted(1, 1, -1, -1);
    const QFontMetricsF fm(font());
    qreal contentW = text().isEmpty() ? 0 : fm.horizontalAdvance(text());
    qreal side = 0;
    if (!symbol_.isEmpty()) {
        side = Symbols::sideForFontSize(symbolSize_);
        contentW += side + (text().isEmpty() ? 0 : kGap);
    }
    // The content is centred; when it is wider than the room it starts at the left edge instead.
    qreal x = r.left() + qMax<qreal>(0, (r.width() - contentW) / 2);
    if (!symbol_.isEmpty()) {
        Symbols::paint(p, QRectF(x, r.center().y() - side / 2, side, side), symbol_, color, side);
        x += side + kGap;
    }
    if (!text().isEmpty()) {
        p.setPen(color);
        p.setFont(font());
        p.drawText(QRectF(x, r.top(), r.right() - x, r.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    }
}

} // namespace sorvek
