/*
 * Computes and paints the action-button look. look picks colours by primary or plain, and fixes
 * opacity and scale for the enabled and pressed states. lookPressing blends opacity and scale
 * linearly between the released and pressed looks by a progress value, keeping the released
 * colours. paint draws the scaled body, an inner one-pixel border and the label, elided to fit
 * inside the padding. sizeFor measures the label in the same font and adds the padding.
 */
#include "Views/Kit/SorvekButtonStyle.h"

#include "Views/Kit/Palette.h"
#include "Views/Kit/SystemColors.h"
#include "Views/Kit/SystemFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace sorvek {

namespace {} // namespace

SorvekButtonStyle::Look SorvekButtonStyle::look(ColorScheme scheme, bool isEnabled, bool isPressed,
                                                bool reduceMotion) const {
    Look l;
    if (primary_) {
        l.label = Qt::white;
        l.fill = Palette::accentFill();
        l.border = withAlpha(Qt::white, 0.10);
        l.shadow = withAlpha(Palette::accentFill(), 0.12);
    } else {
        l.label = Palette::ink.resolve(scheme);
        l.fill = Palette::card.resolve(scheme);
        l.border = Palette::border.resolve(scheme);
        l.shadow = Qt::transparent;
    }
    // Disabled wins over pressed: a disabled button is 0.42 opaque whether down or not.
    if (!isEnabled)
        l.opacity = disabledOpacity;
    else
        l.opacity = isPressed ? pressedOpacity : 1.0;
    // With reduced motion, a press only fades and does not shrink.
    l.scale = (isPressed && !reduceMotion) ? pressedScale : 1.0;
    l.animated = !reduceMotion;
    return l;
}

SorvekButtonStyle::Look SorvekButtonStyle::lookPressing(ColorScheme scheme, bool isEnabled,
                                                        qreal pressProgress,
                                                        bool reduceMotion) const {
    Look l = look(scheme, isEnabled, false, reduceMotion);
    // A disabled button keeps its disabled look with no press blending. At progress 0.5, opacity
    // is 1 + (0.82−1)×0.5 = 0.91 and scale is 0.9925.
    if (isEnabled) {
        const Look pressed = look(scheme, true, true, reduceMotion);
        l.opacity = 1.0 + (pressed.opacity - 1.0) * pressProgress;
        l.scale = 1.0 + (pressed.scale - 1.0) * pressProgress;
    }
    return l;
}

QFont SorvekButtonStyle::font() {
    return SystemFont::make(13, QFont::DemiBold);
}

QSizeF SorvekButtonStyle::sizeFor(const QString& label) const {
    QFontMetricsF fm(font());
    const QMarginsF pad = padding();
    return {fm.horizontalAdvance(label) + pad.left() + pad.right(),
            fm.height() + pad.top() + pad.bottom()};
}

void SorvekButtonStyle::paint(QPainter& painter, const QRectF& rect, const QString& label,
                              const Look& look) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Multiplied into the painter's current opacity, so a fade from the caller still applies.
    painter.setOpacity(painter.opacity() * look.opacity);
    // Translating to the centre, scaling and translating back makes a pressed button shrink evenly
    // toward its middle.
    if (look.scale != 1.0) {
        const QPointF c = rect.center();
        painter.translate(c);
        painter.scale(look.scale, look.scale);
        painter.translate(-c);
    }
    QPainterPath shape;
    shape.addRoundedRect(rect, cornerRadius, cornerRadius);
    painter.fillPath(shape, look.fill);
    // A 1 px stroke inside the edge: the same shape inset by half the width.
    QPainterPath inner;
    inner.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius - 0.5,
                         cornerRadius - 0.5);
    QPen pen(look.border, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.strokePath(inner, pen);
    painter.setPen(look.label);
    painter.setFont(font());
    // A button held narrower than its label (a long folder name) ends it in "…" inside its
    // padding rather than cutting it at both edges.
    const qreal room = rect.width() - padding().left() - padding().right();
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine,
                     QFontMetricsF(font()).elidedText(label, Qt::ElideRight, room));
    painter.restore();
}

} // namespace sorvek
