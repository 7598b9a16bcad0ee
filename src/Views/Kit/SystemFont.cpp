/*
 * Copies the application font, setting a pixel size rounded to the nearest whole pixel and at
 * least 1.
 */
#include "Views/Kit/SystemFont.h"

#include <QGuiApplication>

namespace sorvek {

QFont SystemFont::make(qreal pixelSize, QFont::Weight weight) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace sorvek
