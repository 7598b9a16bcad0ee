/*
 * Draws one line of text, cut in the middle to fit the widget's current width, with control
 * characters shown as spaces so the line never breaks. The size hints ask for the whole text's
 * width (plus one) but accept zero width, and take their height from the text's line height.
 * setText and setColor repaint only when the value changes.
 */
#include "Views/Largest/MiddleElidedLabel.h"

#include "Views/Kit/TextStyle.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace sorvek {

MiddleElidedLabel::MiddleElidedLabel(const QFont& font, QWidget* parent) : QWidget(parent) {
    setFont(font);
    // Ignored width lets layouts shrink the label below its text, which paintEvent then elides.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
}

void MiddleElidedLabel::setText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    // The size hint follows the text, so the layout must ask again.
    updateGeometry();
    update();
}

QString MiddleElidedLabel::shownText() const {
    // Control characters in names would break the line: show them as spaces.
    QString oneLine = text_;
    for (QChar& c : oneLine)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return fontMetrics().elidedText(oneLine, Qt::ElideMiddle, width());
}

void MiddleElidedLabel::setColor(const QColor& color) {
    if (color == color_)
        return;
    color_ = color;
    update();
}

void MiddleElidedLabel::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

QSize MiddleElidedLabel::sizeHint() const {
    return {fontMetrics().horizontalAdvance(text_) + 1, TextStyle::lineHeight(font(), text_)};
}

QSize MiddleElidedLabel::minimumSizeHint() const {
    return {0, TextStyle::lineHeight(font(), text_)};
}

void MiddleElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A colour never set stays invalid and falls back to the palette's window text.
    painter.setPen(color_.isValid() ? color_ : palette().color(QPalette::WindowText));
    painter.drawText(rect(), int(alignment_) | Qt::TextSingleLine, shownText());
}

} // namespace sorvek
