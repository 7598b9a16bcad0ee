#include "Views/Shell/ShellStyle.h"

#include "Views/Kit/Symbols.h"

#include <QPalette>
#include <QWidget>

namespace sorvek {

QColor ShellStyle::orange(ColorScheme scheme) {
    return scheme == ColorScheme::dark ? QColor(0xFF, 0x9F, 0x0A) : QColor(0xFF, 0x95, 0x00);
}

QPixmap ShellStyle::symbol(const QString& name, const QColor& color, qreal side,
                           const QWidget* widget) {
    // Renders draw at scale 2 on a widget that is never shown: ask for the larger scale.
    const qreal dpr = widget ? qMax<qreal>(2, widget->devicePixelRatioF()) : 2;
    QPixmap pixmap = QPixmap::fromImage(Symbols::image(name, color, side, dpr));
    pixmap.setDevicePixelRatio(dpr);
    return pixmap;
}

void ShellStyle::setTextColor(QWidget* widget, const QColor& color) {
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::ButtonText, color);
    pal.setColor(QPalette::Text, color);
    widget->setPalette(pal);
}

} // namespace sorvek
