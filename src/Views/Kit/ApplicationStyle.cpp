#include "Views/Kit/ApplicationStyle.h"

#include "Views/Kit/FocusRing.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace sorvek {

namespace {

// Secondary text keeps at least 3:1 against the window in both schemes; a disabled box (its
// palette's disabled group) stays as faint as disabled text.
QColor checkBoxOutline(const QPalette& palette) {
    return palette.color(palette.currentColorGroup() == QPalette::Disabled
                             ? QPalette::Text
                             : QPalette::PlaceholderText);
}

} // namespace

ApplicationStyle::ApplicationStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {
    FocusRing::followFocusChanges();
}

void ApplicationStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                     QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element != PE_IndicatorCheckBox)
        return;
    // The keyboard focus ring Fusion drew stays.
    if ((option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange))
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(checkBoxOutline(option->palette), 1));
    // Over Fusion's own outline, on the same half-pixel grid.
    painter->translate(0.5, 0.5);
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

void ApplicationStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                          QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control != CC_ToolButton || !widget || !FocusRing::shows(widget))
        return;
    FocusRing::paintFor(*painter, widget, QRectF(option->rect), 5);
}

} // namespace sorvek
