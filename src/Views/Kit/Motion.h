#pragma once

#include <QColor>
#include <QEasingCurve>
#include <QObject>

#include <functional>

class QAbstractAnimation;
class QWidget;

namespace sorvek {

// Whether the user asked for reduced motion: animated components then show their resting
// state (no springs, spins, pulses, tilts, press shrinking or easing). The desktop settings
// reader installs the source at launch; tests set it directly.
class Motion : public QObject {
    Q_OBJECT
public:
    static bool reduceMotion();
    // Installs where the setting is read from and tells open views.
    static void setReduceMotionHook(std::function<bool()> hook);
    // The source changed its answer: open views settle into or leave their resting state.
    static void announceChange();
    // Takes the setting from `source` (the desktop's settings reader): read through `read`
    // whenever asked, with `changed` telling open views, until the source is gone. Following
    // the same source again changes nothing.
    template <typename Source>
    static void follow(Source* source, bool (Source::*read)() const, void (Source::*changed)()) {
        setReduceMotionHook([source, read] { return (source->*read)(); });
        followed() = source;
        connect(source, changed, &notifier(), &Motion::relayChange, Qt::UniqueConnection);
        connect(source, &QObject::destroyed, &notifier(), &Motion::forget, Qt::UniqueConnection);
    }
    // Calls `react` on the main thread after every change, while `context` lives.
    static QMetaObject::Connection watch(QObject* context, std::function<void()> react);
    // For a repeating animation of `widget`: when reduced motion is turned on it stops and
    // `rest` puts the widget at rest; turned off, it starts again if the widget is shown.
    static void repeatWhileAllowed(QWidget* widget, QAbstractAnimation* animation,
                                   std::function<void()> rest);

    // The two curves the screens name.
    static QEasingCurve easeOut() { return QEasingCurve::OutCubic; }
    static QEasingCurve easeInOut() { return QEasingCurve::InOutSine; }
    // The colour `amount` of the way from `from` to `to` (alpha included).
    static QColor blend(const QColor& from, const QColor& to, qreal amount);

signals:
    void reduceMotionChanged();

private:
    Motion() = default;
    static Motion& notifier();
    // The source followed, if any: only its end puts motion back on.
    static QObject*& followed();
    // Members, so that following a source twice connects it once.
    void relayChange() { emit reduceMotionChanged(); }
    void forget(QObject* source);
};

} // namespace sorvek
