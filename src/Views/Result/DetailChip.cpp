#include "Views/Result/DetailChip.h"

#include "Views/Kit/SystemFont.h"
#include "Views/Result/ResultLook.h"

#include <QPainter>
#include <QPainterPath>

namespace sorvek {

DetailChip::DetailChip(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
    QFont f = SystemFont::make(12, QFont::Medium);
    setFont(f);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void DetailChip::setText(const QString& text) {
    text_ = text;
    updateGeometry();
    update();
}

QSize DetailChip::sizeHint() const {
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(text_) + 16 + 1, fm.height() + 6};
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
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, text_);
}

} // namespace sorvek
