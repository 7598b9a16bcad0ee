#include "Views/Kit/ContextMenuKeys.h"

#include "Utilities/PostToMain.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace sorvek {

namespace {

class MenuKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Every event of the main thread passes here, calls posted from the pools among them.
        acquirePostedEvent(event);
        if (event->type() == QEvent::ContextMenu) {
            // The window system's own request for the Menu key comes just before the key.
            if (event->spontaneous() &&
                static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard)
                askedBySystem_ = true;
            return false;
        }
        // The window passes its keys on to the focused widget: the widget's copy counts.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const bool asked = std::exchange(askedBySystem_, false);
        if (!ContextMenuKeys::matches(*key))
            return false;
        // An open menu keeps its keys.
        if (QApplication::activePopupWidget())
            return false;
        if (!(key->key() == Qt::Key_Menu && asked) && !key->isAutoRepeat()) {
            QWidget* target = QApplication::focusWidget();
            if (!target)
                target = static_cast<QWidget*>(watched)->window();
            if (target->isEnabled()) {
                const QPoint at = target->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
                QContextMenuEvent request(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at),
                                          key->modifiers());
                QCoreApplication::sendEvent(target, &request);
            }
        }
        key->accept();
        return true;
    }

private:
    bool askedBySystem_ = false;
};

} // namespace

bool ContextMenuKeys::matches(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
           (key.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

void ContextMenuKeys::follow() {
    static QPointer<MenuKeyFilter> filter;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || (filter && filter->parent() == app))
        return;
    filter = new MenuKeyFilter(app);
    app->installEventFilter(filter);
}

} // namespace sorvek
