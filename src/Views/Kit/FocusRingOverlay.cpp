/*
 * A mouse-transparent, unfocusable child of the owner, raised above its siblings and placed over
 * the owner or the covered widget; filters on both repaint it when the owner's focus changes and
 * place it again on every resize or move.
 */
#include "Views/Kit/FocusRingOverlay.h"

#include "Views/Kit/FocusRing.h"

#include <QEvent>
#include <QPainter>

namespace sorvek {

FocusRingOverlay::FocusRingOverlay(QWidget* owner, QWidget* covered, qreal radius,
                                   QPalette::ColorRole behind)
    : QWidget(owner), owner_(owner), covered_(covered), radius_(radius), behind_(behind) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    owner_->installEventFilter(this);
    if (covered_ != owner_)
        covered_->installEventFilter(this);
    follow();
    raise();
}

bool FocusRingOverlay::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (watched == owner_)
            update();
        break;
    case QEvent::Resize:
    case QEvent::Move:
        follow();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRingOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    FocusRing::paintFor(p, owner_, QRectF(rect()), radius_, owner_->palette().color(behind_));
}

void FocusRingOverlay::follow() {
    // The overlay is the owner's child, so the owner itself is rect() from the origin;
    // covered_->geometry() is in its parent's coordinates, which match the overlay's only when
    // that parent is the owner.
    setGeometry(covered_ == owner_ ? owner_->rect() : covered_->geometry());
}

} // namespace sorvek
