#include "Views/Result/ResultLabel.h"

#include "Views/Kit/SystemFont.h"
#include "Views/Kit/TextStyle.h"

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
    const QMargins m = contentsMargins();
    return QSize(fm.horizontalAdvance(QStringLiteral("…")) + 2 + m.left() + m.right(),
                 TextStyle::lineHeight(font(), text()) + m.top() + m.bottom());
}

QSize ResultLabel::sizeHint() const {
    if (!elide_)
        return QLabel::sizeHint();
    const QFontMetrics fm(font());
    const QMargins m = contentsMargins();
    return QSize(fm.horizontalAdvance(text()) + 1 + m.left() + m.right(),
                 TextStyle::lineHeight(font(), text()) + m.top() + m.bottom());
}

void ResultLabel::paintEvent(QPaintEvent*) {
    // Drawn here rather than by QLabel: the tone is resolved for the scheme at every paint,
    // which a palette set while painting would only reach on the next one.
    QPainter p(this);
    p.setFont(font());
    p.setPen(resolvedColor());
    const QRect r = contentsRect();
    const int align = int(alignment());
    if (wordWrap() && !elide_) {
        p.drawText(r, align | Qt::TextWordWrap, text());
        return;
    }
    const QString shown =
        elide_ ? QFontMetrics(font()).elidedText(text(), *elide_, r.width()) : text();
    p.drawText(r, align | Qt::TextSingleLine, shown);
}

} // namespace sorvek
