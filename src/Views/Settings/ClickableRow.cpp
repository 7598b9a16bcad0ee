/*
 * Makes a whole widget act as one button. The press and release handlers together count a left
 * click only when it starts on the row and ends inside it, and the key handler lets Return, Enter
 * or Space run the same action. Child widgets become transparent to the pointer as they are added,
 * or later through settleChildren, so clicks land on the row itself. Painting lays the background,
 * then the hover tint, then the focus ring, and each setter, hover change or focus change asks for
 * a repaint.
 */
#include "Views/Settings/ClickableRow.h"

#include "Views/Kit/FocusRing.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace sorvek {

ClickableRow::ClickableRow(std::function<void()> action, QWidget* parent)
    : QWidget(parent), action_(std::move(action)) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // StrongFocus makes the row a Tab stop that a click can also focus, so the key handler below
    // receives Return, Enter and Space.
    setFocusPolicy(Qt::StrongFocus);
}

void ClickableRow::setBackground(std::optional<QColor> color) {
    background_ = color;
    update();
}

void ClickableRow::setHoverTint(std::optional<QColor> color) {
    hoverTint_ = color;
    update();
}

void ClickableRow::settleChildren() {
    for (QWidget* child : findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ClickableRow::childEvent(QChildEvent* event) {
    // Only direct children reach this handler; deeper descendants are marked by settleChildren's
    // recursive search.
    if (event->added())
        if (auto* w = qobject_cast<QWidget*>(event->child()))
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
    QWidget::childEvent(event);
}

void ClickableRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (background_)
        p.fillRect(rect(), *background_);
    if (hovering_ && hoverTint_)
        p.fillRect(rect(), *hoverTint_);
    // Inside the row, clear of its neighbours, which touch it.
    FocusRing::paintFor(p, this, QRectF(rect()).adjusted(3, 1, -3, -1), 5, background_);
}

void ClickableRow::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Any modifier other than the keypad one rules the key out, so Shift+Return, for example, goes
    // on to QWidget's handler.
    const bool press = (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
                       !(event->modifiers() & ~Qt::KeypadModifier);
    if (!press) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Held down, the key presses once; with no ring it presses nothing.
    if (!event->isAutoRepeat() && FocusRing::shows(this) && action_)
        action_();
}

void ClickableRow::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void ClickableRow::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void ClickableRow::enterEvent(QEnterEvent*) {
    hovering_ = true;
    update();
}

void ClickableRow::leaveEvent(QEvent*) {
    hovering_ = false;
    pressed_ = false;
    update();
}

void ClickableRow::mousePressEvent(QMouseEvent* event) {
    // A right or middle press clears the flag, so the release that follows it is not a click.
    pressed_ = event->button() == Qt::LeftButton;
}

void ClickableRow::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the row's rectangle fails this check, so a press dragged off the row and
    // let go elsewhere runs nothing.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click && action_)
        action_();
}

} // namespace sorvek
