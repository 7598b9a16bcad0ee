#include "Views/Kit/ToneLabel.h"

#include "Views/Kit/Appearance.h"
#include "Views/Kit/SystemColors.h"

#include <QPainter>

namespace sorvek {

ToneLabel::ToneLabel(const QString& text, const QFont& font, Tone tone, QWidget* parent)
    : QLabel(parent), tone_(std::move(tone)) {
    setTextFormat(Qt::PlainText);
    setFont(font);
    setText(text);
}

void ToneLabel::setTone(Tone tone) {
    tone_ = std::move(tone);
    update();
}

QColor ToneLabel::resolvedColor() const {
    return tone_ ? tone_(Appearance::resolve(this))
                 : SystemColors::label(Appearance::resolve(this));
}

void ToneLabel::setElideMode(Qt::TextElideMode mode) {
    elide_ = mode;
    if (mode != Qt::ElideNone)
        setWordWrap(false);
    updateGeometry();
    update();
}

QString ToneLabel::shownText() const {
    if (elide_ == Qt::ElideNone)
        return text();
    return fontMetrics().elidedText(text(), elide_, contentsRect().width());
}

QSize ToneLabel::minimumSizeHint() const {
    if (elide_ == Qt::ElideNone)
        return QLabel::minimumSizeHint();
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) * 3, QLabel::sizeHint().height()};
}

QSize ToneLabel::sizeHint() const {
    if (elide_ == Qt::ElideNone)
        return QLabel::sizeHint();
    const QSize full = QLabel::sizeHint();
    return {full.width(), full.height()};
}

void ToneLabel::paintEvent(QPaintEvent* event) {
    const QColor color = resolvedColor();
    if (elide_ == Qt::ElideNone) {
        if (palette().color(QPalette::WindowText) != color) {
            QPalette pal = palette();
            pal.setColor(QPalette::WindowText, color);
            pal.setColor(QPalette::Text, color);
            setPalette(pal);
        }
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setPen(color);
    p.setFont(font());
    p.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, shownText());
}

ToneLabel::Tone ToneLabel::label() {
    return [](ColorScheme s) { return SystemColors::label(s); };
}

ToneLabel::Tone ToneLabel::secondary() {
    return [](ColorScheme s) { return SystemColors::secondaryLabel(s); };
}

ToneLabel::Tone ToneLabel::tertiary() {
    return [](ColorScheme s) { return SystemColors::tertiaryLabel(s); };
}

ToneLabel::Tone ToneLabel::accent() {
    return [](ColorScheme s) { return SystemColors::accent(s); };
}

ToneLabel::Tone ToneLabel::of(AdaptiveColor color, qreal opacity) {
    return [color, opacity](ColorScheme s) {
        QColor c = color.resolve(s);
        c.setAlphaF(float(c.alphaF() * opacity));
        return c;
    };
}

ToneLabel::Tone ToneLabel::fixed(QColor color) {
    return [color](ColorScheme) { return color; };
}

} // namespace sorvek
