#pragma once

#include "Views/Kit/ColorScheme.h"

#include <QColor>
#include <QPixmap>
#include <QString>

class QLabel;
class QWidget;

namespace sorvek {

// The few drawing values the window's own pieces share beside the kit.
class ShellStyle {
public:
    // The system orange of warnings.
    static QColor orange(ColorScheme scheme);
    // A symbol as a pixmap of `side` logical pixels for the widget's screen.
    static QPixmap symbol(const QString& name, const QColor& color, qreal side,
                          const QWidget* widget);
    // Sets the colour a label or button draws its text with.
    static void setTextColor(QWidget* widget, const QColor& color);
};

} // namespace sorvek
