#pragma once

#include <QEasingCurve>
#include <QObject>

class QVariantAnimation;
class QWidget;

namespace sorvek {

// A value of a view (0 to 1 mostly: how far hovered, unfolded, shown) that follows a target:
// eased over a fixed time while its widget is on screen and motion is allowed, and set at once
// otherwise (reduced motion, renders, a widget not shown yet). When reduced motion is turned on
// meanwhile, a running change ends at its target.
class EasedLevel : public QObject {
    Q_OBJECT
public:
    EasedLevel(int milliseconds, const QEasingCurve& curve, QWidget* owner, qreal initial = 0);

    qreal value() const { return value_; }
    qreal target() const { return target_; }
    void setTarget(qreal target);
    // Without easing, whatever the setting.
    void jumpTo(qreal target);
    bool isRunning() const;

signals:
    void valueChanged(qreal value);
    // The target was reached, eased or at once.
    void settled(qreal value);

private:
    QWidget* owner_;
    QVariantAnimation* animation_;
    qreal value_;
    qreal target_;
};

} // namespace sorvek
