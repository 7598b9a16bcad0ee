/*
 * Paints one quick-access place by hand in paintEvent, as a rounded card with an icon badge, an
 * arrow, the place's name and a second line. Hover enter and leave drive an eased level from 0 to
 * 1 over 180 ms, and every step of it repaints. Painting uses that level to blend the shadow,
 * border and arrow colours and to raise the card. The reduced-motion setting removes only the
 * raise, and changes to the setting also repaint.
 */
#include "Views/Start/QuickCard.h"

#include "Utilities/L10n.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/EasedLevel.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/Motion.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/Shadow.h"
#include "Views/Kit/SorvekIconBadge.h"
#include "Views/Kit/Symbols.h"
#include "Views/Kit/SystemColors.h"
#include "Views/Kit/SystemFont.h"

#include <QPainter>
#include <QPainterPath>

namespace sorvek {

namespace {
constexpr qreal kPadding = 14;
constexpr qreal kBadge = 34;
constexpr qreal kRadius = 14;
constexpr qreal kLift = 2;
constexpr int kHoverMs = 180;

// RgbColor channels are converted to float for QColor::fromRgbF; alpha defaults to opaque.
QColor toColor(RgbColor c, qreal alpha = 1) {
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(alpha));
}

QFont nameFont() {
    return SystemFont::make(13, QFont::DemiBold);
}
QFont subtitleFont() {
    return SystemFont::make(10.5);
}
} // namespace

QuickCard::QuickCard(QuickLocation location, QWidget* parent)
    : QAbstractButton(parent), location_(std::move(location)),
      hover_(new EasedLevel(kHoverMs, Motion::easeOut(), this)) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // The width follows the grid column; the height stays at the size hint.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(location_.name.toHtmlEscaped());
    connect(hover_, &EasedLevel::valueChanged, this, [this] { update(); });
    // The lift goes or comes back with the setting; the card redraws.
    Motion::watch(this, [this] { update(); });
}

qreal QuickCard::hoverLevel() const {
    return hover_->value();
}

qreal QuickCard::lift() const {
    // Under reduced motion the card stays put even while the hover level eases, so the colours
    // still fade.
    return Motion::reduceMotion() ? 0 : kLift * hover_->value();
}

void QuickCard::setHovering(bool hovering) {
    hovering_ = hovering;
    hover_->setTarget(hovering ? 1 : 0);
    update();
}

QString QuickCard::subtitleText() const {
    return location_.isLastScanned ? L("上次分析的位置") : location_.subtitle;
}

// Sums the padding on both sides, the badge, a 10 px gap, the name line, a 3 px gap and the
// subtitle line, plus 2 px for the lift band. With a 16 px name line and a 13 px subtitle line: 28
// + 34 + 10 + 16 + 3 + 13 + 2 = 106.
QSize QuickCard::sizeHint() const {
    const int h = int(kPadding * 2 + kBadge + 10 + QFontMetrics(nameFont()).height() + 3 +
                      QFontMetrics(subtitleFont()).height()) +
                  2;
    return {160, h};
}

QSize QuickCard::minimumSizeHint() const {
    // A 10 px minimum width lets the grid squeeze cards narrow; the name and subtitle are elided
    // to fit.
    return {10, sizeHint().height()};
}

void QuickCard::enterEvent(QEnterEvent* event) {
    setHovering(true);
    QAbstractButton::enterEvent(event);
}

void QuickCard::leaveEvent(QEvent* event) {
    setHovering(false);
    QAbstractButton::leaveEvent(event);
}

void QuickCard::paintEvent(QPaintEvent*) {
    const ColorScheme scheme = Appearance::resolve(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Lifted by up to 2 px while hovered: the frame keeps a 2 px band at the top for it.
    const qreal level = hover_->value();
    const qreal top = kLift - lift();
    // At rest lift is 0, so top is 2 and the card spans from y 2 to the bottom. Fully hovered, top
    // is 0 and the bottom gives up 2, so the same-height card moves 2 px up.
    QRectF card = QRectF(rect()).adjusted(0, top, 0, top - kLift);
    const QColor tint = toColor(location_.tint);
    // There is no shadow at rest; its alpha grows with the level, up to 0.09.
    if (level > 0)
        Shadow::paint(p, card, kRadius, toColor(location_.tint, 0.09 * level), 8, {0, 4});
    QPainterPath shape;
    shape.addRoundedRect(card, kRadius, kRadius);
    p.fillPath(shape, Palette::card.resolve(scheme));
    const QColor restBorder =
        location_.isLastScanned ? toColor(location_.tint, 0.6) : Palette::border.resolve(scheme);
    const QColor border = Motion::blend(restBorder, toColor(location_.tint, 0.6), level);
    p.setPen(QPen(border, 1));
    // Inset by half a pixel, so the 1 px pen lands on whole pixels inside the card.
    p.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), kRadius - 0.5, kRadius - 0.5);

    const QRectF content = card.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    SorvekIconBadge::paint(p, content.topLeft(), location_.symbol, tint, kBadge);
    QColor restArrow = SystemColors::secondaryLabel(scheme);
    // The resting arrow is the secondary label colour at 45 % of its alpha, easing to the tint on
    // hover.
    restArrow.setAlphaF(restArrow.alphaF() * 0.45f);
    const QColor arrow = Motion::blend(restArrow, tint, level);
    const qreal side = Symbols::sideForFontSize(10);
    Symbols::paint(p,
                   QRectF(content.right() - side, content.top() + (kBadge - side) / 2, side, side),
                   QStringLiteral("arrow.up.right"), arrow, side);

    qreal y = content.top() + kBadge + 10;
    const QFontMetricsF nameMetrics(nameFont());
    p.setFont(nameFont());
    p.setPen(SystemColors::label(scheme));
    p.drawText(QRectF(content.left(), y, content.width(), nameMetrics.height()),
               Qt::AlignLeft | Qt::TextSingleLine,
               nameMetrics.elidedText(location_.name, Qt::ElideRight, content.width()));
    y += nameMetrics.height() + 3;
    const QFontMetricsF subMetrics(subtitleFont());
    p.setFont(subtitleFont());
    p.setPen(SystemColors::secondaryLabel(scheme));
    p.drawText(QRectF(content.left(), y, content.width(), subMetrics.height()),
               Qt::AlignLeft | Qt::TextSingleLine,
               subMetrics.elidedText(subtitleText(), Qt::ElideRight, content.width()));
    FocusRing::paintFor(p, this, card, kRadius, Palette::card.resolve(scheme));
}

} // namespace sorvek
