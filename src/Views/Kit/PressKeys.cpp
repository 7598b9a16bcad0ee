#include "Views/Kit/PressKeys.h"

#include <QKeyEvent>

namespace sorvek {

bool PressKeys::isPress(const QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return !(key->modifiers() & ~Qt::KeypadModifier) &&
           (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return ||
            key->key() == Qt::Key_Enter);
}

bool PressKeys::handle(QEvent* event, const std::function<void()>& press) {
    if (!isPress(event))
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (!static_cast<QKeyEvent*>(event)->isAutoRepeat() && press)
        press();
    return true;
}

} // namespace sorvek
