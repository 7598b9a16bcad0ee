/*
 * Draws text in the accent colour over a capsule of the accent at 14% alpha, with corners of half
 * its height. The chip asks for its text width plus kPadding; given less, shownText elides at the
 * right into the width minus kPadding. syncToolTip sets the whole text as the tooltip only while
 * it is cut, rechecked on every text change and resize.
 */
#include "Views/Result/DetailChip.h"

#include "Views/Kit/SystemFont.h"
#include "Views/Result/ResultLook.h"

#include <QPainter>
#include <QPainterPath>

namespace sorvek {

DetailChip::DetailChip(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
    QFont f = SystemFont::make(12, QFont::Medium);
    setFont(f);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

namespace {

// The capsule's room beside its text.
constexpr int kPadding = 16 + 1;

} // namespace

void DetailChip::setText(const QString& text) {
    text_ = text;
    syncToolTip();
    updateGeometry();
    update();
}

QString DetailChip::shownText() const {
    // Compared with the full size hint instead of measuring, so a chip at its preferred width
    // never elides.
    if (width() >= sizeHint().width())
        return text_;
    return QFontMetrics(font()).elidedText(text_, Qt::ElideRight, width() - kPadding);
}

void DetailChip::syncToolTip() {
    setToolTip(shownText() == text_ ? QString() : ResultLook::tooltip(text_));
}

QSize DetailChip::sizeHint() const {
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(text_) + kPadding, fm.height() + 6};
}

QSize DetailChip::minimumSizeHint() const {
    const QFontMetrics fm(font());
    // Never more than the full width, so a very short text is not widened to the ellipsis width.
    return {std::min(fm.horizontalAdvance(QStringLiteral("…")) + kPadding, sizeHint().width()),
            sizeHint().height()};
}

void DetailChip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    syncToolTip();
}

void DetailChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent = ResultLook::tone(ResultLook::Tone::accent, this);
    QPainterPath capsule;
    const QRectF r = rect();
    capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
    p.fillPath(capsule, ResultLook::withAlpha(accent, 0.14));
    p.setFont(font());
    p.setPen(accent);
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, shownText());
}

} // namespace sorvek
