/*
 * Drives one eased value through a QVariantAnimation it owns. setTarget animates from the current
 * value, or hands off to jumpTo when motion is reduced, the owner is hidden or nothing would move.
 * Ticks copy into value_ and emit valueChanged, and finishing emits settled.
 */
#include "Views/Kit/EasedLevel.h"

#include "Views/Kit/Motion.h"

#include <QVariantAnimation>
#include <QWidget>

namespace sorvek {

EasedLevel::EasedLevel(int milliseconds, const QEasingCurve& curve, QWidget* owner, qreal initial)
    : QObject(owner), owner_(owner), animation_(new QVariantAnimation(this)), value_(initial),
      target_(initial) {
    animation_->setDuration(milliseconds);
    animation_->setEasingCurve(curve);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        value_ = v.toReal();
        emit valueChanged(value_);
    });
    connect(animation_, &QVariantAnimation::finished, this, [this] {
        // Pins value_ to exactly target_ whatever the last tick carried, so settled always reports
        // the target itself.
        value_ = target_;
        emit valueChanged(value_);
        emit settled(value_);
    });
    Motion::watch(this, [this] {
        if (isRunning() && Motion::reduceMotion())
            jumpTo(target_);
    });
}

bool EasedLevel::isRunning() const {
    return animation_->state() == QAbstractAnimation::Running;
}

void EasedLevel::setTarget(qreal target) {
    if (target == target_ && (isRunning() || value_ == target))
        return;
    if (Motion::reduceMotion() || !owner_->isVisible() || value_ == target) {
        jumpTo(target);
        return;
    }
    target_ = target;
    animation_->stop();
    // Starting from the current, possibly mid-flight value lets a retarget during a run carry on
    // without a jump.
    animation_->setStartValue(value_);
    animation_->setEndValue(target);
    animation_->start();
}

void EasedLevel::jumpTo(qreal target) {
    animation_->stop();
    target_ = target;
    const bool moved = value_ != target;
    value_ = target;
    if (moved)
        emit valueChanged(value_);
    emit settled(value_);
}

} // namespace sorvek
