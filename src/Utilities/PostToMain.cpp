#include "Utilities/PostToMain.h"

#include <QEvent>

namespace sorvek {

namespace {

const QEvent::Type kCallEvent = QEvent::Type(QEvent::registerEventType());

class CallEvent : public QEvent {
public:
    explicit CallEvent(std::function<void()> call) : QEvent(kCallEvent), call_(std::move(call)) {}
    // A call still queued at exit is let go without running, on the main thread too.
    ~CallEvent() override { handoff::acquire(this); }

    void run() { call_(); }

private:
    std::function<void()> call_;
};

// Lives on the main thread and runs the calls posted to it there.
class Inbox : public QObject {
public:
    bool event(QEvent* event) override {
        // Before its type is read: the event was made on the posting thread.
        handoff::acquire(event);
        if (event->type() != kCallEvent)
            return QObject::event(event);
        static_cast<CallEvent*>(event)->run();
        return true;
    }
};

QObject* inbox(QCoreApplication* app) {
    // Made once, by whichever thread posts first, and handed to the main thread. Never
    // deleted: calls may still be posted while the application is being torn down.
    static QObject* box = [app] {
        auto* made = new Inbox;
        made->moveToThread(app->thread());
        return made;
    }();
    return box;
}

} // namespace

void postToMain(std::function<void()> call) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return; // no main loop to run it
    QObject* box = inbox(app);
    auto* event = new CallEvent(std::move(call));
    handoff::release(event);
    QCoreApplication::postEvent(box, event);
}

} // namespace sorvek
