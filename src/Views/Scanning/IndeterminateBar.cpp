/*
 * Paints a grey track with an accent segment whose position follows a looping 1.4 s animation. The
 * animation starts on show unless motion is reduced, and stops on hide. Motion::repeatWhileAllowed
 * gets a callback that resets the phase to 0. The track and the fill brush come from
 * LinearProgressBar::paintTrack.
 */
#include "Views/Scanning/IndeterminateBar.h"
#include "Views/Scanning/LinearProgressBar.h"

#include "Views/Kit/Motion.h"

#include <QPainter>
#include <QVariantAnimation>

namespace sorvek {

IndeterminateBar::IndeterminateBar(QWidget* parent) : QWidget(parent) {
    setFixedHeight(6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumWidth(20);
    animation_ = new QVariantAnimation(this);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(1400);
    animation_->setLoopCount(-1);
    // Each loop eases the phase from 0 to 1 and then starts again at 0, so the segment glides left
    // to right and jumps back.
    animation_->setEasingCurve(QEasingCurve::InOutSine);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        phase_ = v.toReal();
        update();
    });
    Motion::repeatWhileAllowed(this, animation_, [this] { phase_ = 0; });
}

bool IndeterminateBar::isAnimating() const {
    return animation_->state() == QAbstractAnimation::Running;
}

void IndeterminateBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!Motion::reduceMotion())
        animation_->start();
}

void IndeterminateBar::hideEvent(QHideEvent* event) {
    // Stopping leaves the phase where it was.
    animation_->stop();
    QWidget::hideEvent(event);
}

void IndeterminateBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    LinearProgressBar::paintTrack(p, *this);
    const QRectF r = QRectF(rect());
    const qreal radius = r.height() / 2;
    // The segment is 30 % of the width and travels over the rest. Example: width 200 gives a 60 px
    // segment, and phase 0.5 puts it at x = 70.
    const qreal segment = r.width() * 0.3;
    const qreal x = r.left() + (r.width() - segment) * phase_;
    // Drawn with the accent brush and no pen that paintTrack left set.
    p.drawRoundedRect(QRectF(x, r.top(), segment, r.height()), radius, radius);
}

} // namespace sorvek
