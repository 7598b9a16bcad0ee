#include "Platform/ClipboardHandOver.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace sorvek {

namespace {

using Clock = std::chrono::steady_clock;

template <typename Reply> using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t internAtom(xcb_connection_t* c, std::string_view name) {
    const XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.data()),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The event loop until the manager's answer reaches `requestor` or the deadline. The toolkit
// answers the manager's requests as it reads them from the display, before any event is made of
// them; every event is held back meanwhile, so no result, timer or dialog of the application runs
// again after the quit.
class ManagerAnswer : public QObject, public QAbstractNativeEventFilter {
public:
    ManagerAnswer(xcb_window_t requestor, xcb_atom_t selection)
        : requestor_(requestor), selection_(selection) {
        QCoreApplication::instance()->installEventFilter(this);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~ManagerAnswer() override {
        QCoreApplication::instance()->removeNativeEventFilter(this);
        QCoreApplication::instance()->removeEventFilter(this);
    }
    ManagerAnswer(const ManagerAnswer&) = delete;
    ManagerAnswer& operator=(const ManagerAnswer&) = delete;

    ClipboardHandOver::Result waitUntil(Clock::time_point deadline) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return ClipboardHandOver::Result::unanswered;
        const int timer = startTimer(left, Qt::PreciseTimer);
        // Once only: a quit asked meanwhile ends the wait too.
        if (answer_ == ClipboardHandOver::Result::unanswered)
            loop_.exec(QEventLoop::ExcludeUserInputEvents);
        killTimer(timer);
        return answer_;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_SELECTION_NOTIFY)
            return false;
        const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
        if (notify->requestor != requestor_ || notify->selection != selection_)
            return false;
        // A manager that keeps nothing answers with no property (ICCCM's refusal).
        answer_ = notify->property == XCB_ATOM_NONE ? ClipboardHandOver::Result::refused
                                                    : ClipboardHandOver::Result::taken;
        loop_.quit();
        return true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent*) override { return watched != this; }
    void timerEvent(QTimerEvent*) override { loop_.quit(); }

private:
    const xcb_window_t requestor_;
    const xcb_atom_t selection_;
    QEventLoop loop_;
    ClipboardHandOver::Result answer_ = ClipboardHandOver::Result::unanswered;
};

} // namespace

ClipboardHandOver::Result ClipboardHandOver::run(Clock::time_point deadline) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !QGuiApplication::clipboard()->ownsClipboard())
        return Result::nothing;
    if (Clock::now() >= deadline)
        return Result::unanswered;
    xcb_connection_t* c = x11->connection();
    const xcb_atom_t manager = internAtom(c, "CLIPBOARD_MANAGER");
    const XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, manager), nullptr), &std::free);
    if (!owner || owner->owner == XCB_NONE)
        return Result::nothing; // no manager: the clipboard goes with the process, as anywhere
    const xcb_atom_t saveTargets = internAtom(c, "SAVE_TARGETS");
    const xcb_atom_t property = internAtom(c, "SORVEK_SAVE_TARGETS");

    // A window of its own for the answer. It carries no list of targets, so the manager keeps
    // every format the clipboard offers.
    const xcb_window_t requestor = xcb_generate_id(c);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, requestor, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    ManagerAnswer answer(requestor, manager);
    xcb_convert_selection(c, requestor, manager, saveTargets, property, XCB_CURRENT_TIME);
    xcb_flush(c);
    const Result answered = answer.waitUntil(deadline);
    xcb_destroy_window(c, requestor);
    xcb_flush(c);
    return answered;
}

} // namespace sorvek
