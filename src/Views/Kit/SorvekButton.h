#pragma once

#include "Views/Kit/SorvekButtonStyle.h"

#include <QAbstractButton>

class QGraphicsDropShadowEffect;

namespace sorvek {

class EasedLevel;

// A push button drawn with SorvekButtonStyle.
class SorvekButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit SorvekButton(const QString& text, bool primary = false, QWidget* parent = nullptr);

    const SorvekButtonStyle& buttonStyle() const { return style_; }
    // The look for the current state, before any press animation.
    SorvekButtonStyle::Look currentLook() const;
    // 0 released … 1 pressed, as drawn now.
    qreal pressProgress() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    SorvekButtonStyle style_;
    EasedLevel* press_;
    QGraphicsDropShadowEffect* shadow_ = nullptr;
};

} // namespace sorvek
