/*
 * Paints count_ dots, 7 pixels wide with 7-pixel gaps. The current dot is in the accent colour and
 * the others in the secondary label colour at 30% of its alpha. The widget's size is fixed to its
 * size hint at construction.
 */
#include "Views/Start/PageDots.h"

#include "Views/Kit/Appearance.h"
#include "Views/Kit/SystemColors.h"

#include <QPainter>

namespace sorvek {

namespace {
constexpr qreal kDot = 7;
constexpr qreal kGap = 7;
} // namespace

PageDots::PageDots(int count, int current, QWidget* parent)
    : QWidget(parent), count_(count), current_(current) {
    setFixedSize(sizeHint());
}

void PageDots::setCurrent(int current) {
    current_ = current;
    update();
}

QSize PageDots::sizeHint() const {
    // For three dots: 3*7 + 2*7 = 35 by 7 pixels.
    return {int(count_ * kDot + (count_ - 1) * kGap), int(kDot)};
}

void PageDots::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const ColorScheme scheme = Appearance::resolve(this);
    QColor idle = SystemColors::secondaryLabel(scheme);
    idle.setAlphaF(idle.alphaF() * 0.3f);
    for (int i = 0; i < count_; ++i) {
        p.setBrush(i == current_ ? SystemColors::accent(scheme) : idle);
        p.drawEllipse(QRectF(i * (kDot + kGap), (height() - kDot) / 2, kDot, kDot));
    }
}

} // namespace sorvek
