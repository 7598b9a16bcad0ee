#include "Views/Kit/SorvekButton.h"

#include "Views/Kit/Appearance.h"
#include "Views/Kit/Motion.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace sorvek {

SorvekButton::SorvekButton(const QString& text, bool primary, QWidget* parent)
    : QAbstractButton(parent), style_(primary) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
    animation_ = new QVariantAnimation(this);
    animation_->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        pressProgress_ = v.toReal();
        update();
    });
    connect(this, &QAbstractButton::pressed, this, [this] { pressedChanged(true); });
    connect(this, &QAbstractButton::released, this, [this] { pressedChanged(false); });
    if (primary) {
        // Drawn outside the button's frame, like a shadow that takes no room in the layout.
        const auto l = style_.look(ColorScheme::light, true, false, false);
        shadow_ = new QGraphicsDropShadowEffect(this);
        shadow_->setColor(l.shadow);
        shadow_->setBlurRadius(l.shadowRadius * 2);
        shadow_->setOffset(l.shadowOffset);
        setGraphicsEffect(shadow_);
    }
}

SorvekButtonStyle::Look SorvekButton::currentLook() const {
    return style_.look(Appearance::resolve(this), isEnabled(), isDown(), Motion::reduceMotion());
}

QSize SorvekButton::sizeHint() const {
    const QSizeF s = style_.sizeFor(text());
    return {int(std::ceil(s.width())), int(std::ceil(s.height()))};
}

void SorvekButton::pressedChanged(bool pressed) {
    const qreal target = pressed ? 1.0 : 0.0;
    animation_->stop();
    if (Motion::reduceMotion()) {
        pressProgress_ = target;
        update();
        return;
    }
    animation_->setDuration(int(SorvekButtonStyle::animationSeconds * 1000));
    animation_->setStartValue(pressProgress_);
    animation_->setEndValue(target);
    animation_->start();
}

void SorvekButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
}

void SorvekButton::paintEvent(QPaintEvent*) {
    const bool reduce = Motion::reduceMotion();
    const ColorScheme scheme = Appearance::resolve(this);
    SorvekButtonStyle::Look look = style_.look(scheme, isEnabled(), false, reduce);
    if (isEnabled()) {
        const auto pressed = style_.look(scheme, true, true, reduce);
        look.opacity = 1.0 + (pressed.opacity - 1.0) * pressProgress_;
        look.scale = 1.0 + (pressed.scale - 1.0) * pressProgress_;
    }
    QPainter p(this);
    style_.paint(p, QRectF(rect()), text(), look);
}

} // namespace sorvek
