#include "Views/Cleanup/Spinner.h"

#include "Views/Kit/Tone.h"

#include <QPainter>
#include <QTimer>

namespace sorvek {

Spinner::Spinner(int side, QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
    setFixedSize(side, side);
    timer_->setInterval(50);
    connect(timer_, &QTimer::timeout, this, [this] {
        angle_ = (angle_ + 30) % 360;
        update();
    });
}

void Spinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    timer_->start();
}

void Spinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    timer_->stop();
}

void Spinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = qMax<qreal>(1.5, width() / 8.0);
    const QRectF r = QRectF(rect()).adjusted(w, w, -w, -w);
    QPen track(Tone::secondary(0.25).resolve(this), w);
    p.setPen(track);
    p.drawEllipse(r);
    QPen arc(Tone::secondary().resolve(this), w, Qt::SolidLine, Qt::RoundCap);
    p.setPen(arc);
    p.drawArc(r, -angle_ * 16, 100 * 16);
}

} // namespace sorvek
