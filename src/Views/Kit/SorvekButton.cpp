/*
 * A push button painted by SorvekButtonStyle. Each paint resolves the scheme, enabled state and
 * reduced-motion preference. It blends the resting and pressed looks by an eased level that heads
 * to 1 on pressed and 0 on released, repainting at each step. Primary buttons also get a
 * drop-shadow effect taken once from the light-scheme look. The focus ring is drawn last, over the
 * body.
 */
#include "Views/Kit/SorvekButton.h"

#include "Views/Kit/Appearance.h"
#include "Views/Kit/EasedLevel.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/Motion.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>

#include <cmath>

namespace sorvek {

SorvekButton::SorvekButton(const QString& text, bool primary, QWidget* parent)
    : QAbstractButton(parent), style_(primary),
      press_(new EasedLevel(int(SorvekButtonStyle::animationSeconds * 1000), Motion::easeOut(),
                            this)) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(press_, &EasedLevel::valueChanged, this, [this] { update(); });
    connect(this, &QAbstractButton::pressed, this, [this] { press_->setTarget(1); });
    connect(this, &QAbstractButton::released, this, [this] { press_->setTarget(0); });
    // The effect is set up once from the light look, so its colour does not follow later scheme
    // changes.
    if (primary) {
        // Drawn outside the button's frame, like a shadow that takes no room in the layout.
        const auto l = style_.look(ColorScheme::light, true, false, false);
        shadow_ = new QGraphicsDropShadowEffect(this);
        shadow_->setColor(l.shadow);
        // The look's shadow radius is doubled for the effect's blur radius: 6 gives 12.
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

qreal SorvekButton::pressProgress() const {
    return press_->value();
}

void SorvekButton::changeEvent(QEvent* event) {
    // The enabled state feeds the look, so any change to it needs a repaint.
    if (event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
}

void SorvekButton::paintEvent(QPaintEvent*) {
    const SorvekButtonStyle::Look look = style_.lookPressing(
        Appearance::resolve(this), isEnabled(), press_->value(), Motion::reduceMotion());
    QPainter p(this);
    style_.paint(p, QRectF(rect()), text(), look);
    FocusRing::paintFor(p, this, QRectF(rect()), SorvekButtonStyle::cornerRadius, look.fill);
}

} // namespace sorvek
