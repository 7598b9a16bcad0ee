#include "Views/Result/CrumbButton.h"

#include "Views/Kit/SystemFont.h"
#include "Views/Kit/TextStyle.h"
#include "Views/Result/ResultLook.h"

#include <QPainter>

namespace sorvek {

CrumbButton::CrumbButton(const QString& name, bool isCurrent, QWidget* parent)
    : QAbstractButton(parent), current_(isCurrent) {
    setText(name);
    setFont(SystemFont::make(14, isCurrent ? QFont::DemiBold : QFont::Normal));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setToolTip(ResultLook::tooltip(name));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize CrumbButton::sizeHint() const {
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(text()) + 1, TextStyle::nameLineHeight(font())};
}

QSize CrumbButton::minimumSizeHint() const {
    // A deep path shrinks its crumbs instead of widening the window.
    const QFontMetrics fm(font());
    return {std::min(sizeHint().width(), fm.horizontalAdvance(QStringLiteral("W…"))),
            TextStyle::nameLineHeight(font())};
}

void CrumbButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    QColor c =
        ResultLook::tone(current_ ? ResultLook::Tone::primary : ResultLook::Tone::secondary, this);
    if (isDown())
        c = ResultLook::withAlpha(c, 0.7);
    p.setPen(c);
    const QString shown = QFontMetrics(font()).elidedText(text(), Qt::ElideRight, width());
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

} // namespace sorvek
