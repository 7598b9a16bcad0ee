/*
 * Treats unmodified Space, Return and Enter as press keys, both as key presses and as shortcut
 * overrides. handle accepts the override so the key reaches the widget, then calls press once for
 * each press that is not an auto-repeat. onlyWithRing installs one shared filter, owned by the
 * application object, that hands these keys on to the parent unless the button shows the focus
 * ring.
 */
#include "Views/Kit/PressKeys.h"

#include "Views/Kit/FocusRing.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

namespace sorvek {

namespace {

class RingOnlyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !PressKeys::isPress(event) ||
            FocusRing::shows(static_cast<QWidget*>(watched)))
            return false;
        // Ignored, the key goes on to the parent.
        event->ignore();
        // Returning true stops the button from handling the key, while the ignored event still
        // travels to the parent.
        return true;
    }
};

} // namespace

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
    // Accepting the override keeps a window shortcut on the same key from taking it.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (!static_cast<QKeyEvent*>(event)->isAutoRepeat() && press)
        press();
    return true;
}

void PressKeys::onlyWithRing(QAbstractButton* button) {
    // The QPointer turns null if the filter is destroyed, and the filter is then created again.
    static QPointer<RingOnlyFilter> filter;
    if (!filter)
        filter = new RingOnlyFilter(QCoreApplication::instance());
    button->installEventFilter(filter);
}

} // namespace sorvek
