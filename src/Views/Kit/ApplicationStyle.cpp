#include "Views/Kit/ApplicationStyle.h"

#include "Views/Kit/Appearance.h"
#include "Views/Kit/ContextMenuKeys.h"
#include "Views/Kit/DoubleClickGuard.h"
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
    ContextMenuKeys::follow();
    DoubleClickGuard::followInput();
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

void ApplicationStyle::drawControl(ControlElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const {
    if (element == CE_MenuBarItem) {
        QProxyStyle::drawControl(element, option, painter, widget);
        // The title a menu bar holding the keys acts on (after Esc closed its menu, or Alt):
        // Fusion marks a title only while its menu is open.
        if ((option->state & State_Selected) && !(option->state & State_Sunken) && widget &&
            widget->hasFocus()) {
            const QColor around = option->palette.color(QPalette::Window);
            FocusRing::paint(*painter, QRectF(option->rect), 4,
                             FocusRing::color(Appearance::resolve(widget), around), around);
        }
        return;
    }
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (element != CE_TabBarTab || !tab || !(option->state & State_HasFocus)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    QStyleOptionTab plain(*tab);
    plain.state &= ~State_HasFocus;
    QProxyStyle::drawControl(element, &plain, painter, widget);
    // Inside the tab's border, which it would melt into, and clear of its label.
    if (widget && FocusRing::shows(widget))
        FocusRing::paintFor(*painter, widget, QRectF(option->rect).adjusted(3, 3, -3, -3), 4);
}

void ApplicationStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                          QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    // A bevelled tool button gets its ring round the bevel, from a FocusRingFrame.
    if (control != CC_ToolButton || !(option->state & State_AutoRaise) || !widget ||
        !FocusRing::shows(widget))
        return;
    FocusRing::paintFor(*painter, widget, QRectF(option->rect), 5);
}

QSize ApplicationStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                         const QSize& size, const QWidget* widget) const {
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_MenuBarItem)
        result.rwidth() += 2 * FocusRing::labelRoom().left();
    return result;
}

int ApplicationStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                QStyleHintReturn* returnData) const {
    if (hint == SH_Menu_Scrollable)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace sorvek
