/*
 * A small square busy indicator made of eight spokes with rising opacity, drawn around the centre.
 * A looping one-second animation from 0 to 360 drives the rotation, snapped to 45° steps. The
 * animation starts on show, unless reduced motion is on, and stops on hide; isSpinning reports
 * whether it is running.
 */
#include "Views/Largest/ActivitySpinner.h"

#include "Views/Kit/Appearance.h"
#include "Views/Kit/Motion.h"
#include "Views/Kit/SystemColors.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace sorvek {

ActivitySpinner::ActivitySpinner(int side, QWidget* parent) : QWidget(parent), side_(side) {
    setFixedSize(side, side);
    setAttribute(Qt::WA_TranslucentBackground);
    turn_ = new QVariantAnimation(this);
    turn_->setStartValue(0.0);
    turn_->setEndValue(360.0);
    turn_->setDuration(1000);
    turn_->setLoopCount(-1);
    connect(turn_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        // Eight steps a turn, like the platform's spinner.
        angle_ = std::floor(value.toReal() / 45.0) * 45.0;
        update();
    });
    // The callback given to Motion resets the angle to 0.
    Motion::repeatWhileAllowed(this, turn_, [this] { angle_ = 0; });
}

bool ActivitySpinner::isSpinning() const {
    return turn_->state() == QAbstractAnimation::Running;
}

void ActivitySpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!Motion::reduceMotion())
        turn_->start();
}

void ActivitySpinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    turn_->stop();
}

void ActivitySpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor base = SystemColors::secondaryLabel(Appearance::resolve(this));
    const qreal r = side_ / 2.0;
    painter.translate(r, r);
    painter.rotate(angle_);
    for (int i = 0; i < 8; ++i) {
        QColor color = base;
        // Alpha rises from 0.25 for the first spoke to 1.0 for the eighth.
        color.setAlphaF(float(0.25 + 0.75 * (i / 7.0)));
        QPen pen(color, std::max(1.5, side_ / 9.0), Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        // Each spoke runs from 45 % to 90 % of the radius. The pen is at least 1.5 px wide, and
        // wider for sides over 13.5 px.
        painter.drawLine(QPointF(0, -r * 0.45), QPointF(0, -r * 0.9));
        painter.rotate(45);
    }
}

} // namespace sorvek
