/*
 * Draws plain label text in a colour resolved from its tone at each paint. In middle-elide mode it
 * paints one shortened line itself and takes its size hints from the full text. Otherwise it
 * writes the colour into the palette and lets QLabel paint, so wrapping and the height cap still
 * apply.
 */
#include "Views/Kit/RoleLabel.h"

#include "Views/Kit/SystemFont.h"

#include <QPainter>

namespace sorvek {

RoleLabel::RoleLabel(const QString& text, qreal pixelSize, QFont::Weight weight, Tone tone,
                     QWidget* parent)
    : QLabel(parent), tone_(tone) {
    setTextFormat(Qt::PlainText);
    setFont(SystemFont::make(pixelSize, weight));
    setText(text);
}

void RoleLabel::setTone(Tone tone) {
    tone_ = tone;
    update();
}

void RoleLabel::setElideMiddle(bool on) {
    elideMiddle_ = on;
    setWordWrap(false);
    // Ignored horizontally lets layouts give the label less than its full text width, which is
    // what makes the middle elision show; height stays fixed at one line.
    setSizePolicy(on ? QSizePolicy::Ignored : QSizePolicy::Preferred, QSizePolicy::Fixed);
    updateGeometry();
    update();
}

void RoleLabel::setMaximumLines(int lines) {
    maximumLines_ = lines;
    // The cap is line spacing times lines plus one pixel: 3 lines at spacing 16 give 49. It uses
    // the font at call time and is not recomputed if the font changes later.
    if (lines > 0)
        setMaximumHeight(fontMetrics().lineSpacing() * lines + 1);
    else
        setMaximumHeight(QWIDGETSIZE_MAX);
}

QString RoleLabel::shownText() const {
    if (!elideMiddle_)
        return text();
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

QSize RoleLabel::sizeHint() const {
    if (!elideMiddle_)
        return QLabel::sizeHint();
    const QFontMetrics fm = fontMetrics();
    return {fm.horizontalAdvance(text()) + 1, fm.height()};
}

QSize RoleLabel::minimumSizeHint() const {
    if (!elideMiddle_)
        return QLabel::minimumSizeHint();
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) * 3, fontMetrics().height()};
}

void RoleLabel::paintEvent(QPaintEvent* event) {
    const QColor color = tone_.resolve(this);
    if (elideMiddle_) {
        QPainter p(this);
        p.setPen(color);
        p.setFont(font());
        // Justify is masked out and single-line is forced, so the elided string is drawn on
        // exactly one line with the label's other alignment.
        p.drawText(contentsRect(), int(alignment() & ~Qt::AlignJustify) | Qt::TextSingleLine,
                   shownText());
        return;
    }
    // The palette is written only when the colour differs, because setting it schedules another
    // paint.
    if (palette().color(QPalette::WindowText) != color) {
        QPalette pal = palette();
        pal.setColor(QPalette::WindowText, color);
        pal.setColor(QPalette::Text, color);
        setPalette(pal);
    }
    QLabel::paintEvent(event);
}

} // namespace sorvek
