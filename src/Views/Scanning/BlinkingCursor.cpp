/*
 * An accent block whose opacity follows a looping animation. The animation starts when the widget
 * is shown, unless motion is reduced, and stops on hide, where the block is reset to solid.
 * Motion::repeatWhileAllowed also gets a callback that resets the opacity to 1.
 */
#include "Views/Scanning/BlinkingCursor.h"

#include "Views/Kit/Appearance.h"
#include "Views/Kit/Motion.h"
#include "Views/Kit/SystemColors.h"

#include <QPainter>
#include <QVariantAnimation>

namespace sorvek {

BlinkingCursor::BlinkingCursor(QWidget* parent) : QWidget(parent) {
    // A 2 px lead plus a 7 px block, 15 high, matching the rectangle paintEvent fills.
    setFixedSize(2 + 7, 15);
    animation_ = new QVariantAnimation(this);
    // Out and back in, each way eased in and out over 0.6 s.
    animation_->setDuration(1200);
    animation_->setStartValue(1.0);
    animation_->setEndValue(0.0);
    animation_->setLoopCount(-1);
    // SineCurve takes progress from 0 to 1 and back each loop, so the value goes 1 → 0 → 1 within
    // the 1200 ms.
    animation_->setEasingCurve(QEasingCurve::SineCurve);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        opacity_ = v.toReal();
        update();
    });
    Motion::repeatWhileAllowed(this, animation_, [this] { opacity_ = 1; });
}

void BlinkingCursor::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!Motion::reduceMotion())
        animation_->start();
}

void BlinkingCursor::hideEvent(QHideEvent* event) {
    animation_->stop();
    opacity_ = 1;
    QWidget::hideEvent(event);
}

void BlinkingCursor::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Checked again at paint time, so under reduced motion the block is solid whatever value the
    // animation left.
    p.setOpacity(Motion::reduceMotion() ? 1 : opacity_);
    p.fillRect(QRectF(2, 0, 7, 15), SystemColors::accent(Appearance::resolve(this)));
}

} // namespace sorvek
