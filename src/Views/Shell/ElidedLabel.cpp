/*
 * Draws one line of text cut down to the widget's current width, in the elide mode fixed at
 * construction, with the full text as its tooltip. setText and setColor only schedule a repaint.
 * The size hints ask for the whole text's width but allow a shrink to three ellipsis widths.
 */
#include "Views/Shell/ElidedLabel.h"

#include "Views/Kit/TextStyle.h"

#include <QFontMetrics>
#include <QPainter>

namespace sorvek {

ElidedLabel::ElidedLabel(QWidget* parent, Qt::TextElideMode mode) : QWidget(parent), mode_(mode) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidedLabel::setText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    // Escaped so that a name with markup-like characters shows literally in the tooltip.
    setToolTip(text_.toHtmlEscaped());
    updateGeometry();
    update();
}

void ElidedLabel::setColor(const QColor& color) {
    color_ = color;
    update();
}

QString ElidedLabel::shownText() const {
    return fontMetrics().elidedText(text_, mode_, width());
}

QSize ElidedLabel::sizeHint() const {
    return {fontMetrics().horizontalAdvance(text_) + 1, TextStyle::lineHeight(font(), text_)};
}

QSize ElidedLabel::minimumSizeHint() const {
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) * 3,
            TextStyle::lineHeight(font(), text_)};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(color_.isValid() ? color_ : palette().color(QPalette::WindowText));
    p.setFont(font());
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
}

} // namespace sorvek
