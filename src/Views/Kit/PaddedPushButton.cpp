/*
 * Widens a push button's size hint so its text has kPadding plus the style's frame width clear on
 * each side, and makes the minimum hint the same.
 */
#include "Views/Kit/PaddedPushButton.h"

#include <QStyle>

#include <algorithm>

namespace sorvek {

PaddedPushButton::PaddedPushButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent) {}

QSize PaddedPushButton::sizeHint() const {
    QSize size = QPushButton::sizeHint();
    if (text().isEmpty())
        return size;
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int textWidth = fontMetrics().size(Qt::TextShowMnemonic, text()).width();
    // With text 60 px wide and a frame of 2, the width is at least 60 + 2 × 14 = 88.
    size.setWidth(std::max(size.width(), textWidth + 2 * (kPadding + frame)));
    return size;
}

QSize PaddedPushButton::minimumSizeHint() const {
    return sizeHint();
}

} // namespace sorvek
