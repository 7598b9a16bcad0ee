/*
 * A QLabel that draws its plain text in a colour picked, at each paint, from a scheme-to-colour
 * function and the widget's resolved scheme. It has three drawing paths, chosen in paintEvent in
 * this order. Wrapped text over a line limit is cut into lines by cutLines and painted line by
 * line. Otherwise, unelided text goes through QLabel with the colour pushed into the palette.
 * Elided text is drawn as one line. The size hints change with the elide mode so that a
 * middle-elided label can shrink in a layout.
 */
#include "Views/Kit/ToneLabel.h"

#include "Views/Kit/Appearance.h"
#include "Views/Kit/SystemColors.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Kit/TextStyle.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace sorvek {

// Plain text only, so markup in file names is shown literally.
ToneLabel::ToneLabel(const QString& text, const QFont& font, Tone tone, QWidget* parent)
    : QLabel(parent), tone_(std::move(tone)) {
    setTextFormat(Qt::PlainText);
    setFont(font);
    setText(text);
}

// Delegates with an empty function and then wraps the role tone, so both constructors store tone_
// the same way.
ToneLabel::ToneLabel(const QString& text, qreal pixelSize, QFont::Weight weight,
                     const sorvek::Tone& tone, QWidget* parent)
    : ToneLabel(text, SystemFont::make(pixelSize, weight), Tone(), parent) {
    setTone(tone);
}

void ToneLabel::setTone(Tone tone) {
    tone_ = std::move(tone);
    update();
}

void ToneLabel::setTone(const sorvek::Tone& tone) {
    // The lambda holds its own copy of the tone, so the caller's struct may go away.
    setTone([tone](ColorScheme s) { return tone.resolve(s); });
}

QColor ToneLabel::resolvedColor() const {
    // An empty function falls back to the primary label colour.
    return tone_ ? tone_(Appearance::resolve(this))
                 : SystemColors::label(Appearance::resolve(this));
}

void ToneLabel::setElideMode(Qt::TextElideMode mode) {
    elide_ = mode;
    // Eliding draws a single line, so wrapping is turned off.
    if (mode != Qt::ElideNone)
        setWordWrap(false);
    updateGeometry();
    update();
}

void ToneLabel::setElideMiddle(bool on) {
    compact_ = on;
    // An Ignored horizontal policy lets the layout give less width than sizeHint, down to the
    // three-ellipsis minimum.
    setSizePolicy(on ? QSizePolicy::Ignored : QSizePolicy::Preferred, QSizePolicy::Fixed);
    setElideMode(on ? Qt::ElideMiddle : Qt::ElideNone);
    setWordWrap(false);
}

void ToneLabel::setMaximumLines(int lines) {
    maxLines_ = std::max(lines, 0);
    // For example, a line spacing of 16 and 3 lines caps the height at 49.
    if (lines > 0)
        setMaximumHeight(fontMetrics().lineSpacing() * lines + 1);
    else
        setMaximumHeight(QWIDGETSIZE_MAX);
}

QStringList ToneLabel::cutLines(int width) const {
    // Only a wrapping label with a line limit and a usable width is cut; an empty result means
    // paint the ordinary way.
    if (maxLines_ < 1 || !wordWrap() || width < 1)
        return {};
    const QString all = text();
    QTextLayout layout(all, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    bool cut = false;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // At the last allowed line, all remaining text is joined into one line, with newlines
        // turned into spaces, and elided at the right.
        if (lines.size() == maxLines_ - 1) {
            // The text counts as cut only if it runs past this line. Text that ends exactly on the
            // last allowed line, or takes fewer lines, yields an empty list.
            cut = line.textStart() + line.textLength() < all.size();
            QString rest = all.mid(line.textStart()).trimmed();
            rest.replace(u'\n', u' ');
            lines << fontMetrics().elidedText(rest, Qt::ElideRight, width);
            break;
        }
        lines << all.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return cut ? lines : QStringList{};
}

QString ToneLabel::shownText() const {
    if (const QStringList lines = cutLines(contentsRect().width()); !lines.isEmpty())
        return lines.join(u'\n');
    if (elide_ == Qt::ElideNone)
        return text();
    // Elides to the contents width, so the result changes as the layout resizes the label.
    return fontMetrics().elidedText(text(), elide_, contentsRect().width());
}

QSize ToneLabel::minimumSizeHint() const {
    if (elide_ == Qt::ElideNone)
        return QLabel::minimumSizeHint();
    const int height =
        compact_ ? TextStyle::lineHeight(font(), text()) : QLabel::sizeHint().height();
    // The minimum width is three ellipsis advances. The height is the style's line height in
    // compact mode, otherwise QLabel's preferred height.
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) * 3, height};
}

QSize ToneLabel::sizeHint() const {
    if (elide_ == Qt::ElideNone)
        return QLabel::sizeHint();
    if (compact_)
        return {fontMetrics().horizontalAdvance(text()) + 1, TextStyle::lineHeight(font(), text())};
    return QLabel::sizeHint();
}

void ToneLabel::paintEvent(QPaintEvent* event) {
    const QColor color = resolvedColor();
    if (const QStringList lines = cutLines(contentsRect().width()); !lines.isEmpty()) {
        QPainter p(this);
        p.setPen(color);
        p.setFont(font());
        // Each line gets a box one line spacing tall, moved down by that spacing after each line
        // is drawn.
        QRect line = contentsRect();
        line.setHeight(fontMetrics().lineSpacing());
        for (const QString& text : lines) {
            p.drawText(line,
                       int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter |
                           Qt::TextSingleLine,
                       text);
            line.translate(0, fontMetrics().lineSpacing());
        }
        return;
    }
    if (elide_ == Qt::ElideNone) {
        // The palette is written only when the colour differs, so a steady colour does not
        // reassign it on every paint.
        if (palette().color(foregroundRole()) != color) {
            // Inside a button the label inherits the button's text role, not WindowText.
            QPalette pal = palette();
            pal.setColor(QPalette::WindowText, color);
            pal.setColor(QPalette::Text, color);
            pal.setColor(QPalette::ButtonText, color);
            setPalette(pal);
        }
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setPen(color);
    p.setFont(font());
    // Justify is dropped from the alignment because the text is a single drawn line.
    p.drawText(contentsRect(), int(alignment() & ~Qt::AlignJustify) | Qt::TextSingleLine,
               shownText());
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

// Opacity multiplies the resolved colour's own alpha, as in Tone::resolve.
ToneLabel::Tone ToneLabel::of(AdaptiveColor color, qreal opacity) {
    return [color, opacity](ColorScheme s) {
        QColor c = color.resolve(s);
        c.setAlphaF(float(c.alphaF() * opacity));
        return c;
    };
}

// Ignores the scheme: the same colour in light and dark.
ToneLabel::Tone ToneLabel::fixed(QColor color) {
    return [color](ColorScheme) { return color; };
}

} // namespace sorvek
