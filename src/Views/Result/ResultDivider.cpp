/*
 * Draws a one-pixel line that fills the widget in the palette's border colour. The constructor
 * fixes the height for a horizontal line and the width for a vertical one, so layouts stretch it
 * only along its length.
 */
#include "Views/Result/ResultDivider.h"

#include "Views/Kit/Palette.h"

#include <QPainter>

namespace sorvek {

ResultDivider::ResultDivider(Qt::Orientation orientation, QWidget* parent) : QWidget(parent) {
    if (orientation == Qt::Horizontal)
        setFixedHeight(1);
    else
        setFixedWidth(1);
}

void ResultDivider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Palette::border.resolve(this));
}

} // namespace sorvek
