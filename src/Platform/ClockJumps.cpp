#include "Platform/ClockJumps.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <limits>
#include <sys/timerfd.h>

namespace sorvek {

ClockJumps::ClockJumps(const QDBusConnection& bus, TimeSettings settings, QObject* parent)
    : QObject(parent), bus_(bus) {
    if (bus_.isConnected())
        bus_.connect(QStringLiteral("org.freedesktop.login1"),
                     QStringLiteral("/org/freedesktop/login1"),
                     QStringLiteral("org.freedesktop.login1.Manager"),
                     QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
    if (settings == TimeSettings::leftOut)
        return;
    settingsApart_.setSingleShot(true);
    settingsApart_.setInterval(kSettingsApart);
    // A setting made meanwhile left the timer readable: told now.
    connect(&settingsApart_, &QTimer::timeout, this, [this] {
        if (!clockTimerFailed_)
            clockNotifier_->setEnabled(true);
    });
    clockTimer_.reset(::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC));
    if (!clockTimer_ || !armClockTimer()) {
        clockTimer_.reset();
        return;
    }
    clockNotifier_ = new QSocketNotifier(clockTimer_.get(), QSocketNotifier::Read, this);
    connect(clockNotifier_, &QSocketNotifier::activated, this, [this] { clockTimerReadable(); });
}

ClockJumps::~ClockJumps() {
    if (bus_.isConnected())
        bus_.disconnect(QStringLiteral("org.freedesktop.login1"),
                        QStringLiteral("/org/freedesktop/login1"),
                        QStringLiteral("org.freedesktop.login1.Manager"),
                        QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
}

ClockJumps& ClockJumps::shared() {
    static QPointer<ClockJumps> instance;
    if (!instance)
        instance = new ClockJumps(QDBusConnection::systemBus(), TimeSettings::told,
                                  QCoreApplication::instance());
    return *instance;
}

void ClockJumps::prepareForSleep(bool sleeping) {
    if (!sleeping)
        emit jumped();
}

// Due at the end of time, so it never expires: only its cancelling is of use.
bool ClockJumps::armClockTimer() {
    itimerspec never{};
    never.it_value.tv_sec = std::numeric_limits<time_t>::max();
    const int flags = TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET;
    if (::timerfd_settime(clockTimer_.get(), flags, &never, nullptr) == 0)
        return true;
    // A kernel with a 32-bit clock inside refuses that.
    never.it_value.tv_sec = std::numeric_limits<int32_t>::max();
    return ::timerfd_settime(clockTimer_.get(), flags, &never, nullptr) == 0;
}

void ClockJumps::clockTimerReadable() {
    uint64_t expirations = 0;
    if (::read(clockTimer_.get(), &expirations, sizeof expirations) < 0) {
        if (errno == EAGAIN)
            return;
        // The time was set: the timer is cancelled and must be set again.
        if (errno == ECANCELED && armClockTimer()) {
            clockNotifier_->setEnabled(false);
            settingsApart_.start();
            emit jumped();
            return;
        }
    }
    // Expired (the end a 32-bit kernel took, reached) or failing: the descriptor would stay
    // readable and the notifier wake for good.
    clockTimerFailed_ = true;
    clockNotifier_->setEnabled(false);
}

} // namespace sorvek
