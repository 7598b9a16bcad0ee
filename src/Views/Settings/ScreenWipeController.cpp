/*
 * Blacks out every screen and swallows keyboard and mouse input until Escape is held long enough,
 * the auto-exit timer fires, or a safety event arrives. `show` builds one frameless cover per
 * screen, all sharing a fresh `ScreenWipeState` that receives a count of swallowed input and the
 * hold progress. It also installs an application-wide event filter, hides the cursor and starts
 * watching for safety events. `dismiss` undoes all of that and deletes the covers. The controller
 * is one process-wide object, and every timer and signal handler reaches it through `shared()`.
 * The clock and the "is the application active" test can be replaced through `setClock` and
 * `setIsActive`.
 */
#include "Views/Settings/ScreenWipeController.h"

#include "Utilities/PostToMain.h"
#include "Views/Settings/ScreenWipeOverlay.h"
#include "Views/Settings/ScreenWipeState.h"

#include <QApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace sorvek {

namespace {

// logind's object path of a session id: bytes outside [A-Za-z0-9], and a leading digit, as
// _XX in hex.
QString sessionObjectPath(const QByteArray& id) {
    // Example: an id of "2" becomes "_32" and "a-b" becomes "a_2db", while "c2" stays as it is.
    QString path = QStringLiteral("/org/freedesktop/login1/session/");
    for (qsizetype i = 0; i < id.size(); ++i) {
        const char c = id[i];
        const bool alnum =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        // A digit is kept except in the first position, where it is escaped like any
        // non-alphanumeric byte, as two lowercase hex digits zero-padded.
        if (alnum && !(i == 0 && c >= '0' && c <= '9'))
            path += QLatin1Char(c);
        else
            path += QStringLiteral("_%1").arg(uint(uchar(c)), 2, 16, QLatin1Char('0'));
    }
    return path;
}

// Keys that are neither swallowed nor counted as activity when pressed or released on their own.
bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

} // namespace

// Never deleted; the timer and signal lambdas call `shared()` instead of capturing `this`.
ScreenWipeController& ScreenWipeController::shared() {
    static ScreenWipeController* instance = new ScreenWipeController; // kept for the process
    return *instance;
}

ScreenWipeController::ScreenWipeController()
    : state_(std::make_shared<ScreenWipeState>()), ticker_(new QTimer(this)),
      autoExitTimer_(new QTimer(this)), resignRecheck_(new QTimer(this)), clock_(&Clock::now),
      isActive_([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }) {
    // The ticker runs only while an Escape hold is in progress; `endHold` and `dismiss` stop it.
    ticker_->setInterval(kTick);
    connect(ticker_, &QTimer::timeout, this, [] { shared().tick(); });
    autoExitTimer_->setSingleShot(true);
    autoExitTimer_->setInterval(kAutoExit);
    // Started by each `show`, so the mode leaves by itself `kAutoExit` after it went up.
    connect(autoExitTimer_, &QTimer::timeout, this, [] { shared().dismiss(); });
    resignRecheck_->setSingleShot(true);
    resignRecheck_->setInterval(kFocusGrace);
    // Fires `kFocusGrace` after a loss of activation that came within the grace period; leaves
    // only if the mode is still up and the application is still inactive.
    connect(resignRecheck_, &QTimer::timeout, this, [] {
        ScreenWipeController& c = shared();
        if (c.isUp() && !c.isActive_())
            c.dismiss();
    });
}

void ScreenWipeController::setClock(std::function<Clock::time_point()> clock) {
    // An empty function restores `Clock::now`.
    clock_ = clock ? std::move(clock) : std::function<Clock::time_point()>(&Clock::now);
}

// An empty function restores the check of the application state.
void ScreenWipeController::setIsActive(std::function<bool()> isActive) {
    isActive_ = isActive ? std::move(isActive) : [] {
        return QGuiApplication::applicationState() == Qt::ApplicationActive;
    };
}

bool ScreenWipeController::recheckPending() const {
    return resignRecheck_->isActive();
}

void ScreenWipeController::show() {
    // A second `show` while up does nothing, and with no screens the mode does not start.
    if (isUp())
        return;
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return;

    // Each showing gets its own state, so progress and activity start at zero; covers of a
    // previous showing hold their own pointer until deleted.
    state_ = std::make_shared<ScreenWipeState>();
    hold_ = {};

    for (QScreen* screen : screens) {
        auto* cover = new ScreenWipeOverlay(state_);
        cover->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        // Closing a cover does not delete it; a cover destroyed from outside is caught by the
        // `destroyed` observers.
        cover->setAttribute(Qt::WA_DeleteOnClose, false);
        cover->setProperty("sorvekCover", true);
        cover->setAutoFillBackground(true);
        QPalette palette = cover->palette();
        palette.setColor(QPalette::Window, Qt::black);
        cover->setPalette(palette);
        cover->setGeometry(screen->geometry());
        // Repeated after `setScreen`, since moving the window to its screen can change its
        // geometry.
        cover->winId(); // a native window now, so it can be put on its screen
        if (QWindow* handle = cover->windowHandle())
            handle->setScreen(screen);
        cover->setGeometry(screen->geometry());
        cover->showFullScreen();
        windows_.emplace_back(cover);
    }
    // `windows_` is not empty here, because the loop ran at least once.
    if (QWidget* first = windows_.front()) {
        first->raise();
        first->activateWindow();
    }
    // The focus flicker of entering follows the covers going up and the activation, so the
    // grace counts from here: building the covers may take long on a starved main thread.
    shownAt_ = clock_();

    // The flag keeps the filter from being installed twice and lets `dismiss` remove it exactly
    // once.
    if (!filterInstalled_) {
        qApp->installEventFilter(this);
        filterInstalled_ = true;
    }
    // Called after the covers exist, since one `destroyed` connection is made per cover.
    observeSafetyExits();
    autoExitTimer_->start();
    // One override cursor is pushed per showing and popped once in `dismiss`, keeping Qt's cursor
    // stack balanced.
    if (!cursorHidden_) {
        cursorHidden_ = true;
        QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    }
}

void ScreenWipeController::dismiss() {
    if (!isUp())
        return;
    // Timers stop first so no pending tick, auto-exit or recheck acts on a mode that is going
    // away.
    ticker_->stop();
    autoExitTimer_->stop();
    resignRecheck_->stop();
    if (filterInstalled_) {
        qApp->removeEventFilter(this);
        filterInstalled_ = false;
    }
    // Drops the per-showing connections, including the covers' `destroyed` ones, before the covers
    // are deleted.
    stopObserving();
    if (cursorHidden_) {
        cursorHidden_ = false;
        QGuiApplication::restoreOverrideCursor();
    }
    hold_ = {};
    // The list is taken out first, so `windows_` is empty while the covers are hidden. Covers
    // already gone are skipped through their null `QPointer`, and `deleteLater` defers each
    // deletion to the event loop.
    const auto taken = std::exchange(windows_, {});
    for (const QPointer<QWidget>& w : taken) {
        if (!w)
            continue;
        w->hide();
        w->deleteLater();
    }
}

// Ignored while the mode is down; the ticker is started only if it is not already running.
void ScreenWipeController::beginHold() {
    if (!isUp())
        return;
    hold_.begin(clock_());
    if (!ticker_->isActive())
        ticker_->start();
}

// Clears the hold and shows zero progress; safe to call when no hold exists.
void ScreenWipeController::endHold() {
    hold_ = {};
    state_->setProgress(0);
    ticker_->stop();
}

// Progress is the held time over `kHoldToExit`, clamped to 0..1; a hold of half the needed time
// gives 0.5. After a release the held time freezes at the release moment. If no press follows
// within `kRepeatGap`, the hold ends and progress drops to 0.
void ScreenWipeController::tick() {
    const Clock::time_point now = clock_();
    double progress = 0;
    if (hold_.startedAt) {
        // Up to a release, while it may yet turn out a repeat's.
        const std::chrono::duration<double> held =
            hold_.releasedAt.value_or(now) - *hold_.startedAt;
        const double needed = std::chrono::duration<double>(kHoldToExit).count();
        progress = std::clamp(held.count() / needed, 0.0, 1.0);
    }
    state_->setProgress(progress);
    if (progress >= 1)
        dismiss();
    else if (hold_.releasedAt && now - *hold_.releasedAt >= kRepeatGap)
        endHold();
}

void ScreenWipeController::safetyExit(SafetyEvent event) {
    if (!isUp())
        return;
    // Every safety event except losing activation leaves at once.
    if (event != SafetyEvent::resignedActive) {
        dismiss();
        return;
    }
    // Losing activation after the grace period leaves at once; within it, one recheck is scheduled
    // and further losses do not restart it.
    if (clock_() - shownAt_ >= kFocusGrace) {
        dismiss();
        return;
    }
    if (resignRecheck_->isActive())
        return;
    resignRecheck_->start();
}

void ScreenWipeController::observeSafetyExits() {
    // Clears earlier connections so a repeated call does not double them.
    stopObserving();
    auto* app = qGuiApp;
    observers_.push_back(connect(app, &QGuiApplication::applicationStateChanged, this,
                                 [](Qt::ApplicationState state) {
                                     if (state != Qt::ApplicationActive)
                                         shared().safetyExit(SafetyEvent::resignedActive);
                                 }));
    auto screensChanged = [] { shared().safetyExit(SafetyEvent::screensChanged); };
    observers_.push_back(connect(app, &QGuiApplication::screenAdded, this, screensChanged));
    observers_.push_back(connect(app, &QGuiApplication::screenRemoved, this, screensChanged));
    observers_.push_back(
        connect(app, &QGuiApplication::primaryScreenChanged, this, screensChanged));
    // Only screens present at show time are watched for geometry changes; new ones trigger
    // `screenAdded`, which already leaves.
    for (QScreen* screen : QGuiApplication::screens())
        observers_.push_back(connect(screen, &QScreen::geometryChanged, this, screensChanged));
    observers_.push_back(connect(app, &QCoreApplication::aboutToQuit, this,
                                 [] { shared().safetyExit(SafetyEvent::willTerminate); }));
    // The `dismiss` is queued with a zero delay, so it runs after the `destroyed` signal of the
    // widget being deleted has returned.
    for (const QPointer<QWidget>& w : windows_)
        if (w)
            observers_.push_back(connect(w, &QObject::destroyed, this, [] {
                // A cover window closed from outside (the window manager): leave entirely.
                QTimer::singleShot(0, &shared(), [] { shared().dismiss(); });
            }));

    // Sleep, the screen saver and the session losing the seat arrive over D-Bus, where a bus
    // exists. Subscribed once; the handlers do nothing while the mode is off.
    if (busObserved_)
        return;
    // The bus subscriptions are not in `observers_`, so they survive `dismiss`; every handler goes
    // through `safetyExit`, which returns while the mode is down.
    busObserved_ = true;
    QDBusConnection system = QDBusConnection::systemBus();
    if (system.isConnected()) {
        system.connect(QStringLiteral("org.freedesktop.login1"),
                       QStringLiteral("/org/freedesktop/login1"),
                       QStringLiteral("org.freedesktop.login1.Manager"),
                       QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(bool)));
        // Without `XDG_SESSION_ID` the session's activity is not watched; sleep and the screen
        // saver still are.
        const QByteArray session = qgetenv("XDG_SESSION_ID");
        if (!session.isEmpty())
            system.connect(QStringLiteral("org.freedesktop.login1"), sessionObjectPath(session),
                           QStringLiteral("org.freedesktop.DBus.Properties"),
                           QStringLiteral("PropertiesChanged"), this,
                           SLOT(onSessionPropertiesChanged(QString, QVariantMap, QStringList)));
    }
    QDBusConnection sessionBus = QDBusConnection::sessionBus();
    // An empty service name matches the signal from any sender on the session bus.
    if (sessionBus.isConnected())
        sessionBus.connect(QString(), QStringLiteral("/org/freedesktop/ScreenSaver"),
                           QStringLiteral("org.freedesktop.ScreenSaver"),
                           QStringLiteral("ActiveChanged"), this,
                           SLOT(onScreenSaverActiveChanged(bool)));
}

void ScreenWipeController::stopObserving() {
    for (const QMetaObject::Connection& c : observers_)
        disconnect(c);
    observers_.clear();
}

// Only the transition into sleep leaves; the wake-up signal is ignored.
void ScreenWipeController::onPrepareForSleep(bool sleeping) {
    if (sleeping)
        safetyExit(SafetyEvent::willSleep);
}

// Only the screen saver turning on leaves.
void ScreenWipeController::onScreenSaverActiveChanged(bool active) {
    if (active)
        safetyExit(SafetyEvent::screensDidSleep);
}

// Only the login session's own interface counts, and only when its changed properties include
// `Active` set to false.
void ScreenWipeController::onSessionPropertiesChanged(const QString& interface,
                                                      const QVariantMap& changed,
                                                      const QStringList&) {
    if (interface != QLatin1String("org.freedesktop.login1.Session"))
        return;
    const auto active = changed.find(QStringLiteral("Active"));
    if (active != changed.end() && !active->toBool())
        safetyExit(SafetyEvent::sessionResignedActive);
}

// Installed on the application, so the filter sees events for every object; returning true
// swallows the event.
bool ScreenWipeController::eventFilter(QObject*, QEvent* event) {
    if (!isUp())
        return false;
    // Every event of the main thread passes here, calls posted from the pools among them.
    acquirePostedEvent(event);
    return handle(event);
}

// Swallows the input the mode covers and counts it; other events pass unchanged.
bool ScreenWipeController::handle(QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Claimed, so no shortcut of the application fires; the key press itself follows.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isModifierKey(key->key()))
            return false; // modifiers alone are not covered input
        // Each covered key press and release, Escape included, raises the shared activity count by
        // one.
        state_->setActivity(state_->activity() + 1);
        if (key->key() == Qt::Key_Escape) {
            // Escape's press either continues the current hold, when it is a repeat of the last
            // release, or starts over after `endHold`.
            if (event->type() == QEvent::KeyPress) {
                // A held key repeats as release and press pairs. X11's pair is flagged only
                // where its press had come in when the release was read; its press carries the
                // release's own time all the same. Any other press follows a true release.
                if (hold_.releasedAt && !key->isAutoRepeat() &&
                    key->timestamp() != hold_.releaseTimestamp)
                    endHold();
                // A pending release is cancelled, because this press means the key is still down.
                hold_.releasedAt.reset();
                beginHold();
            } else if (!key->isAutoRepeat()) {
                // Final once no repeat's press follows within the gap (tick).
                if (hold_.startedAt) {
                    // The release is only provisional: `tick` ends the hold once `kRepeatGap`
                    // passes with no press.
                    hold_.releasedAt = clock_();
                    hold_.releaseTimestamp = key->timestamp();
                } else {
                    // A release with no hold in progress just resets any shown progress.
                    endHold();
                }
            }
        }
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        state_->setActivity(state_->activity() + 1);
        return true;
    case QEvent::MouseButtonRelease: {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        // Releases of the middle and other buttons pass, though their presses are swallowed above.
        if (button != Qt::LeftButton && button != Qt::RightButton)
            return false;
        state_->setActivity(state_->activity() + 1);
        return true;
    }
    case QEvent::MouseMove: {
        // Plain moves and left drags; drags with other buttons pass.
        const Qt::MouseButtons buttons = static_cast<QMouseEvent*>(event)->buttons();
        // A move with any button other than left held passes unchanged.
        if (buttons & ~Qt::MouseButtons(Qt::LeftButton))
            return false;
        state_->setActivity(state_->activity() + 1);
        return true;
    }
    default:
        // Every other event type, including paint and timer events, passes on to its receiver.
        return false;
    }
}

} // namespace sorvek
