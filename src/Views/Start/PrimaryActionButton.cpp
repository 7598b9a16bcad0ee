/*
 * Draws a large button with a symbol beside a title and an optional caption subtitle, centred as
 * one block on a background painted by SorvekButtonStyle. Pressing and releasing ease a level
 * toward 1 and 0, and every change of that level repaints, so the style's look blends through the
 * press. contentSize drives the size hint, and paintEvent measures again to centre the content in
 * the real size.
 */
#include "Views/Start/PrimaryActionButton.h"

#include "Views/Kit/Appearance.h"
#include "Views/Kit/EasedLevel.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/Motion.h"
#include "Views/Kit/Symbols.h"
#include "Views/Kit/TextStyle.h"

#include <QPainter>

#include <cmath>

namespace sorvek {

namespace {
constexpr qreal kLabelPadH = 6;
constexpr qreal kLabelPadV = 5;
constexpr qreal kSpacing = 10;
} // namespace

// The press animation lasts the style's animationSeconds, cut to whole milliseconds.
PrimaryActionButton::PrimaryActionButton(const QString& symbol, qreal symbolSize,
                                         const QString& title, const QFont& titleFont, bool primary,
                                         QWidget* parent)
    : QAbstractButton(parent), style_(primary), symbol_(symbol), symbolSize_(symbolSize),
      titleFont_(titleFont), press_(new EasedLevel(int(SorvekButtonStyle::animationSeconds * 1000),
                                                   Motion::easeOut(), this)) {
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(press_, &EasedLevel::valueChanged, this, [this] { update(); });
    connect(this, &QAbstractButton::pressed, this, [this] { press_->setTarget(1); });
    connect(this, &QAbstractButton::released, this, [this] { press_->setTarget(0); });
}

qreal PrimaryActionButton::pressProgress() const {
    return press_->value();
}

void PrimaryActionButton::setSubtitle(const QString& subtitle) {
    subtitle_ = subtitle;
    updateGeometry();
    update();
}

void PrimaryActionButton::setMinimumContentWidth(qreal width) {
    // This changes only the geometry: painting already centres the content in whatever width the
    // button gets.
    minContentWidth_ = width;
    updateGeometry();
}

QSizeF PrimaryActionButton::contentSize() const {
    const qreal side = Symbols::sideForFontSize(symbolSize_);
    const QFontMetricsF title(titleFont_);
    qreal textW = title.horizontalAdvance(text());
    qreal textH = title.height();
    if (!subtitle_.isEmpty()) {
        const QFontMetricsF sub(TextStyle::caption());
        textW = qMax(textW, sub.horizontalAdvance(subtitle_));
        // A subtitle adds its height plus a 1-pixel gap, and can widen the text column.
        textH += 1 + sub.height();
    }
    // Example: a side of 20 and text 80 wide give 20 + 10 + 80 + 12 = 122, unless minContentWidth_
    // is larger.
    const qreal w = qMax(minContentWidth_, side + kSpacing + textW + 2 * kLabelPadH);
    return {w, qMax(side, textH) + 2 * kLabelPadV};
}

QSize PrimaryActionButton::sizeHint() const {
    const QSizeF c = contentSize();
    const QMarginsF pad = SorvekButtonStyle::padding();
    // Rounds up so fractional text metrics never clip the content.
    return {int(std::ceil(c.width() + pad.left() + pad.right())),
            int(std::ceil(c.height() + pad.top() + pad.bottom()))};
}

void PrimaryActionButton::paintEvent(QPaintEvent*) {
    const ColorScheme scheme = Appearance::resolve(this);
    const SorvekButtonStyle::Look look =
        style_.lookPressing(scheme, isEnabled(), press_->value(), Motion::reduceMotion());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // An empty label is passed to the style; the symbol and text are drawn below instead.
    style_.paint(p, QRectF(rect()), QString(), look);

    p.setOpacity(look.opacity);
    const QSizeF c = contentSize();
    const qreal side = Symbols::sideForFontSize(symbolSize_);
    const QFontMetricsF title(titleFont_);
    const QFontMetricsF sub(TextStyle::caption());
    qreal textW = title.horizontalAdvance(text());
    if (!subtitle_.isEmpty())
        textW = qMax(textW, sub.horizontalAdvance(subtitle_));
    const qreal inner = side + kSpacing + textW;
    // Centres the block in the actual width, which can exceed the measured content when a minimum
    // content width applies.
    qreal x = (width() - inner) / 2;
    const qreal cy = height() / 2.0;
    Symbols::paint(p, QRectF(x, cy - side / 2, side, side), symbol_, look.label, side);
    x += side + kSpacing;
    qreal textH = title.height() + (subtitle_.isEmpty() ? 0 : 1 + sub.height());
    qreal y = cy - textH / 2;
    p.setPen(look.label);
    p.setFont(titleFont_);
    // The rectangle is one pixel wider than the measured advance, leaving room for rounding.
    p.drawText(QRectF(x, y, textW + 1, title.height()), Qt::AlignLeft | Qt::TextSingleLine, text());
    if (!subtitle_.isEmpty()) {
        y += title.height() + 1;
        QColor dim = look.label;
        // The subtitle uses the label colour at 85% of its alpha.
        dim.setAlphaF(dim.alphaF() * 0.85f);
        p.setPen(dim);
        p.setFont(TextStyle::caption());
        p.drawText(QRectF(x, y, textW + 1, sub.height()), Qt::AlignLeft | Qt::TextSingleLine,
                   subtitle_);
    }
    Q_UNUSED(c);
    // The focus ring follows the button's rectangle, using the style's corner radius.
    FocusRing::paintFor(p, this, QRectF(rect()), SorvekButtonStyle::cornerRadius, look.fill);
}

} // namespace sorvek
