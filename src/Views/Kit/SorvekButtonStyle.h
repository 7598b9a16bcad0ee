#pragma once

#include "Views/Kit/ColorScheme.h"

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace sorvek {

// The look of the prominent action buttons: filled with the accent for the main action of a
// bar (`primary`), a plain card otherwise. It reacts to being pressed and disabled only.
class SorvekButtonStyle {
public:
    explicit SorvekButtonStyle(bool primary = false) : primary_(primary) {}
    bool primary() const { return primary_; }

    struct Look {
        QColor label;
        QColor fill;
        QColor border; // 1 px, inside the edge
        QColor shadow; // transparent for none
        qreal shadowRadius = 6;
        QPointF shadowOffset{0, 3};
        qreal opacity = 1;
        qreal scale = 1;      // about the centre
        bool animated = true; // press changes ease out over `animationSeconds`
    };
    static constexpr qreal cornerRadius = 11;
    static constexpr qreal animationSeconds = 0.12;
    static constexpr qreal pressedOpacity = 0.82;
    static constexpr qreal disabledOpacity = 0.42;
    static constexpr qreal pressedScale = 0.985;

    Look look(ColorScheme scheme, bool isEnabled, bool isPressed, bool reduceMotion) const;
    // The look `pressProgress` of the way into a press (0 released, 1 pressed).
    Look lookPressing(ColorScheme scheme, bool isEnabled, qreal pressProgress,
                      bool reduceMotion) const;

    static QFont font();
    static QMarginsF padding() { return {16, 11, 16, 11}; }
    QSizeF sizeFor(const QString& label) const;

    // Draws the button body and label into `rect` (the unscaled frame).
    void paint(QPainter& painter, const QRectF& rect, const QString& label, const Look& look) const;

private:
    bool primary_;
};

} // namespace sorvek
