#include "Views/Result/ResultLabel.h"

#include "Views/Kit/SystemFont.h"

#include <QPainter>

namespace sorvek {

ResultLabel::ResultLabel(const QString& text, qreal pixelSize, QFont::Weight weight,
                         ResultLook::Tone tone, QWidget* parent)
    : QLabel(parent), tone_(tone) {
    setTextFormat(Qt::PlainText);
    setFont(SystemFont::make(pixelSize, weight));
    setText(text);
}

void ResultLabel::setTone(ResultLook::Tone tone) {
    tone_ = tone;
    update();
}

void ResultLabel::setCustomColor(const QColor& color) {
    tone_ = ResultLook::Tone::custom;
    custom_ = color;
    update();
}

void ResultLabel::setOpacity(qreal opacity) {
    opacity_ = opacity;
    update();
}

void ResultLabel::setElide(std::optional<Qt::TextElideMode> mode) {
    elide_ = mode;
    if (mode)
        setWordWrap(false);
    updateGeometry();
    update();
}

void ResultLabel::setMonospacedDigits(bool) {
    // The interface fonts draw figures of equal width already; Qt 6.4 cannot ask for the
    // OpenType feature explicitly.
}

QColor ResultLabel::resolvedColor() const {
    QColor c = tone_ == ResultLook::Tone::custom ? custom_ : ResultLook::tone(tone_, this);
    return ResultLook::withAlpha(c, opacity_);
}

QSize ResultLabel::minimumSizeHint() const {
    if (!elide_)
        return QLabel::minimumSizeHint();
    const QFontMetrics fm(font());
    return QSize(fm.horizontalAdvance(QStringLiteral("…")) + 2, fm.height());
}

QSize ResultLabel::sizeHint() const {
    if (!elide_)
        return QLabel::sizeHint();
    const QFontMetrics fm(font());
    return QSize(fm.horizontalAdvance(text()) + 1, fm.height());
}

void ResultLabel::paintEvent(QPaintEvent* event) {
    const QColor color = resolvedColor();
    if (!elide_) {
        QPalette pal = palette();
        pal.setColor(QPalette::WindowText, color);
        pal.setColor(QPalette::Text, color);
        if (pal != palette())
            setPalette(pal);
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setFont(font());
    p.setPen(color);
    const QFontMetrics fm(font());
    const QString shown = fm.elidedText(text(), *elide_, width());
    p.drawText(rect(), int(alignment() & ~Qt::AlignJustify) | Qt::TextSingleLine, shown);
}

} // namespace sorvek
