/*
 * Lays one control out inside FocusRing::labelRoom margins and paints the ring in that band; an
 * event filter on the control repaints the frame whenever the control gains or loses the focus.
 */
#include "Views/Kit/FocusRingFrame.h"

#include "Views/Kit/FocusRing.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace sorvek {

FocusRingFrame::FocusRingFrame(QWidget* control, qreal radius, QWidget* parent)
    : QWidget(parent), control_(control), radius_(radius) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(FocusRing::labelRoom());
    layout->setSpacing(0);
    layout->addWidget(control_);
    setSizePolicy(control_->sizePolicy());
    control_->installEventFilter(this);
}

bool FocusRingFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == control_ &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}

void FocusRingFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Grown by the layout's own margins, so the ring runs through the free band around the
    // control.
    const QRectF around = QRectF(control_->geometry()).marginsAdded(FocusRing::labelRoom());
    FocusRing::paintFor(p, control_, around, radius_);
}

} // namespace sorvek
