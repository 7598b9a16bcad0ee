#include "Views/Scanning/PulsingDot.h"

#include "Views/Kit/Appearance.h"
#include "Views/Kit/Motion.h"
#include "Views/Kit/SystemColors.h"

#include <QPainter>
#include <QVariantAnimation>

namespace sorvek {

PulsingDot::PulsingDot(QWidget* parent) : QWidget(parent) {
    setFixedSize(8, 8);
    animation_ = new QVariantAnimation(this);
    // There and back, each way eased in and out over 0.9 s: the sine curve turns smoothly at
    // both ends, where easing the whole cycle would turn sharply at the far one.
    animation_->setDuration(1800);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setLoopCount(-1);
    animation_->setEasingCurve(QEasingCurve::SineCurve);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        amount_ = v.toReal();
        update();
    });
    Motion::repeatWhileAllowed(this, animation_, [this] { amount_ = 0; });
}

bool PulsingDot::isPulsing() const {
    return animation_->state() == QAbstractAnimation::Running;
}

void PulsingDot::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!Motion::reduceMotion() && !isPulsing())
        animation_->start();
}

void PulsingDot::hideEvent(QHideEvent* event) {
    animation_->stop();
    QWidget::hideEvent(event);
}

void PulsingDot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const qreal opacity = 1 - 0.65 * amount_;
    const qreal scale = 1 - 0.22 * amount_;
    p.setOpacity(opacity);
    p.setBrush(SystemColors::accent(Appearance::resolve(this)));
    const qreal side = 8 * scale;
    p.drawEllipse(QRectF((width() - side) / 2, (height() - side) / 2, side, side));
}

} // namespace sorvek
