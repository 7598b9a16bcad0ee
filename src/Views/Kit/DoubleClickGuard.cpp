#include "Views/Kit/DoubleClickGuard.h"

#include "Utilities/PostToMain.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <utility>

namespace sorvek {

namespace {

class SecondPressFilter : public QObject {
public:
    using QObject::QObject;

    void arm() {
        if (!lastInputWasKey_)
            armed_ = true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Every event of the main thread passes here, calls posted from the pools among them.
        acquirePostedEvent(event);
        switch (event->type()) {
        case QEvent::KeyPress:
            lastInputWasKey_ = true;
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
            break;
        default:
            return false;
        }
        // The window passes each press on to the widget under the pointer: the widget's copy
        // counts.
        if (!watched->isWidgetType())
            return false;
        lastInputWasKey_ = false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // A press of its own: whatever the click before it did is behind it.
            armed_ = false;
            swallowRelease_ = false;
            return false;
        case QEvent::MouseButtonDblClick:
            // Qt makes one only of a press soon after the last one, near it: the second press
            // of the click that moved.
            if (!std::exchange(armed_, false))
                return false;
            swallowRelease_ = true;
            return true;
        default:
            return std::exchange(swallowRelease_, false);
        }
    }

private:
    bool lastInputWasKey_ = false;
    bool armed_ = false;
    bool swallowRelease_ = false;
};

SecondPressFilter* filter() {
    static QPointer<SecondPressFilter> installed;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    if (!installed || installed->parent() != app) {
        installed = new SecondPressFilter(app);
        app->installEventFilter(installed);
    }
    return installed;
}

} // namespace

void DoubleClickGuard::followInput() {
    filter();
}

void DoubleClickGuard::clickMoved() {
    if (SecondPressFilter* f = filter())
        f->arm();
}

} // namespace sorvek
