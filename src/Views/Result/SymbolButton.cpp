/*
 * Draws a button as a symbol, optionally followed by a title, in one colour, optionally on a
 * rounded bezel. sizeHint, contentRect, shownTitle and paintEvent share the same layout sums: the
 * symbol's side from the font size, then kGap and the title, then the bezel's padding when
 * bordered, then the ring's room when the button is a borderless Tab stop. currentColor picks the
 * colour from the disabled tone, the custom colour or the tone, dimmed while disabled or pressed.
 * Setters that change the size call updateGeometry so layouts ask for sizeHint again.
 */
#include "Views/Result/SymbolButton.h"

#include "Views/Kit/Appearance.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/Symbols.h"
#include "Views/Kit/SystemFont.h"

#include <QPainter>
#include <QPainterPath>

namespace sorvek {

namespace {
// Space between symbol and title, counted the same way in sizeHint, shownTitle and paintEvent.
constexpr qreal kGap = 4;
// Room inside the bezel: 7 on each side, 3 above and below.
QMarginsF bezelPadding() {
    return {7, 3, 7, 3};
}
} // namespace

SymbolButton::SymbolButton(QString symbol, qreal fontSize, ResultLook::Tone tone, QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol)), fontSize_(fontSize), tone_(tone) {
    setFont(SystemFont::make(fontSize));
    setCursor(Qt::PointingHandCursor);
    // Not a Tab stop until setTabStop(true) makes it one.
    setFocusPolicy(Qt::NoFocus);
}

void SymbolButton::setTitle(const QString& title) {
    setText(title);
    updateGeometry();
    update();
}

void SymbolButton::setSymbol(const QString& symbol) {
    symbol_ = symbol;
    update();
}

void SymbolButton::setTone(ResultLook::Tone tone) {
    tone_ = tone;
    update();
}

void SymbolButton::setCustomColor(const QColor& color) {
    tone_ = ResultLook::Tone::custom;
    custom_ = color;
    update();
}

void SymbolButton::setBordered(bool bordered) {
    bordered_ = bordered;
    updateGeometry();
    update();
}

void SymbolButton::setTabStop(bool stop) {
    // The ring's room depends on the focus policy, so the size hint changes with it.
    setFocusPolicy(stop ? Qt::TabFocus : Qt::NoFocus);
    updateGeometry();
    update();
}

QMargins SymbolButton::ringRoom() const {
    // A bordered stop draws its ring on the bezel's edge, so only a borderless stop keeps extra
    // room.
    return focusPolicy() != Qt::NoFocus && !bordered_ ? FocusRing::labelRoom() : QMargins();
}

void SymbolButton::setDisabledTone(ResultLook::Tone tone, qreal opacity) {
    disabledTone_ = std::make_pair(tone, opacity);
    update();
}

QColor SymbolButton::currentColor() const {
    // A tone from setDisabledTone replaces both the normal colour and the half-opacity dimming
    // below.
    if (!isEnabled()) {
        if (disabledTone_)
            return ResultLook::withAlpha(ResultLook::tone(disabledTone_->first, this),
                                         disabledTone_->second);
    }
    QColor c = tone_ == ResultLook::Tone::custom ? custom_ : ResultLook::tone(tone_, this);
    // Without a disabled tone, a disabled button is drawn at half alpha; a pressed one at 0.7.
    if (!isEnabled())
        c = ResultLook::withAlpha(c, 0.5);
    else if (isDown())
        c = ResultLook::withAlpha(c, 0.7);
    return c;
}

QSize SymbolButton::sizeHint() const {
    const qreal side = Symbols::sideForFontSize(fontSize_);
    qreal w = side;
    qreal h = side;
    if (!text().isEmpty()) {
        const QFontMetricsF fm(font());
        w += kGap + fm.horizontalAdvance(text());
        h = std::max(h, fm.height());
    }
    if (bordered_) {
        const QMarginsF m = bezelPadding();
        w += m.left() + m.right();
        h += m.top() + m.bottom();
    }
    // Example: side 16, title 30.4 wide, bordered: w = 16 + 4 + 30.4 + 14 = 64.4, h = 16 + 6 = 22.
    // toSize rounds that to 64, so the extra pixel keeps the title from losing width to rounding.
    return (QSizeF(w, h).toSize() + QSize(1, 0)).grownBy(ringRoom());
}

QRectF SymbolButton::contentRect() const {
    QRectF r = QRectF(rect()).marginsRemoved(ringRoom());
    if (bordered_)
        r = r.marginsRemoved(bezelPadding());
    return r;
}

QString SymbolButton::shownTitle() const {
    if (text().isEmpty())
        return text();
    // Width left for the title after the symbol and the gap; a negative width is treated as 0.
    const qreal room = contentRect().width() - Symbols::sideForFontSize(fontSize_) - kGap;
    return QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, std::max<qreal>(room, 0));
}

void SymbolButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = Appearance::resolve(this);
    if (bordered_) {
        QPainterPath path;
        // Inset by half a pixel so the 1 px outline falls inside the widget.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        p.fillPath(path, Palette::card.resolve(scheme));
        p.setPen(QPen(Palette::border.resolve(scheme), 1));
        p.drawPath(path);
    }
    // On the bezel's edge, in its room; clear of the title and symbol either way.
    FocusRing::paintFor(p, this, QRectF(rect()), 5,
                        bordered_ ? std::optional(Palette::card.resolve(scheme)) : std::nullopt);
    const QRectF r = contentRect();
    const QColor color = currentColor();
    const qreal side = Symbols::sideForFontSize(fontSize_);
    // Squeezed below its size hint, the title ends in "…" rather than in a cut word.
    const QString title = shownTitle();
    qreal contentWidth = side;
    const QFontMetricsF fm(font());
    if (!title.isEmpty())
        contentWidth += kGap + fm.horizontalAdvance(title);
    // Symbol and title are centred as one group; when they are wider than the content, they start
    // at its left edge.
    const qreal x = r.left() + std::max<qreal>(0, (r.width() - contentWidth) / 2);
    Symbols::paint(p, QRectF(x, r.center().y() - side / 2, side, side), symbol_, color, side);
    if (!title.isEmpty()) {
        p.setFont(font());
        p.setPen(color);
        // The title's box runs from just after the symbol to the content's right edge.
        p.drawText(QRectF(x + side + kGap, r.top(), r.right() - x - side - kGap, r.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    }
}

} // namespace sorvek
