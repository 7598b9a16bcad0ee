/*
 * Draws a 100-degree arc over a faint full ring and turns it with a looping animation that runs
 * only while the widget is shown and motion is not reduced.
 */
#include "Views/Cleanup/Spinner.h"

#include "Views/Kit/Motion.h"
#include "Views/Kit/Tone.h"

#include <QPainter>
#include <QVariantAnimation>

namespace sorvek {

Spinner::Spinner(int side, QWidget* parent) : QWidget(parent), turn_(new QVariantAnimation(this)) {
    setFixedSize(side, side);
    turn_->setStartValue(0.0);
    turn_->setEndValue(360.0);
    turn_->setDuration(600);
    // One full turn every 600 ms, looping until hideEvent stops it.
    turn_->setLoopCount(-1);
    connect(turn_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        angle_ = v.toReal();
        update();
    });
    Motion::repeatWhileAllowed(this, turn_, [this] { angle_ = 0; });
}

bool Spinner::isSpinning() const {
    return turn_->state() == QAbstractAnimation::Running;
}

void Spinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!Motion::reduceMotion())
        turn_->start();
}

void Spinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    turn_->stop();
}

void Spinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The stroke is an eighth of the width, at least 1.5; a 14 px spinner gets 1.75, and the ring
    // is inset by that much so the stroke stays inside the widget.
    const qreal w = qMax<qreal>(1.5, width() / 8.0);
    const QRectF r = QRectF(rect()).adjusted(w, w, -w, -w);
    QPen track(Tone::secondary(0.25).resolve(this), w);
    p.setPen(track);
    p.drawEllipse(r);
    QPen arc(Tone::secondary().resolve(this), w, Qt::SolidLine, Qt::RoundCap);
    p.setPen(arc);
    // Qt angles are sixteenths of a degree, counterclockwise from three o'clock, so starting at 90
    // minus the angle puts the arc at the top at zero and moves it clockwise as the angle grows.
    p.drawArc(r, int((90 - angle_) * 16), 100 * 16);
}

} // namespace sorvek
