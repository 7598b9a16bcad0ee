/*
 * Keeps the reduced-motion setting as a process-wide hook guarded by a mutex, and one notifier
 * whose signal reaches every watcher. setReduceMotionHook replaces the hook and announces the
 * change. follow installs a hook that reads from a source and records that source in followed, so
 * forget clears the hook only when that same source is destroyed.
 */
#include "Views/Kit/Motion.h"

#include <QAbstractAnimation>
#include <QWidget>

#include <mutex>

namespace sorvek {

namespace {

std::mutex& mutex() {
    static std::mutex m;
    return m;
}

std::function<bool()>& hook() {
    static std::function<bool()> h;
    return h;
}

} // namespace

Motion& Motion::notifier() {
    static Motion* instance = new Motion; // lives as long as the process; never destroyed late
    return *instance;
}

QObject*& Motion::followed() {
    static QObject* source = nullptr;
    return source;
}

void Motion::forget(QObject* source) {
    if (source == followed())
        setReduceMotionHook({});
}

bool Motion::reduceMotion() {
    // Copies the hook under the lock, then calls it outside the lock, so the mutex is not held
    // while the hook runs.
    std::function<bool()> h;
    {
        std::lock_guard lock(mutex());
        h = hook();
    }
    return h ? h() : false;
}

void Motion::setReduceMotionHook(std::function<bool()> h) {
    // A hook set directly stops following any source, so that source's later destruction does not
    // clear it.
    followed() = nullptr;
    {
        std::lock_guard lock(mutex());
        hook() = std::move(h);
    }
    announceChange();
}

void Motion::announceChange() {
    emit notifier().reduceMotionChanged();
}

void Motion::repeatWhileAllowed(QWidget* widget, QAbstractAnimation* animation,
                                std::function<void()> rest) {
    // The animation is the connection's context, so the reaction is dropped once the animation is
    // destroyed.
    watch(animation, [widget, animation, rest = std::move(rest)] {
        if (reduceMotion()) {
            animation->stop();
            rest();
            widget->update();
        } else if (widget->isVisible() && animation->state() != QAbstractAnimation::Running) {
            animation->start();
        }
    });
}

QColor Motion::blend(const QColor& from, const QColor& to, qreal amount) {
    // Linear in each channel: with amount 0.5, a red of 0.2 and one of 0.6 give 0.4.
    const auto mix = [amount](float a, float b) { return a + (b - a) * float(amount); };
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()),
                            mix(a.blueF(), b.blueF()), mix(a.alphaF(), b.alphaF()));
}

QMetaObject::Connection Motion::watch(QObject* context, std::function<void()> react) {
    return connect(&notifier(), &Motion::reduceMotionChanged, context, std::move(react));
}

} // namespace sorvek
