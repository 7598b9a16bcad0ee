/*
 * Builds the footer bar: a column with no margins or spacing, topped by a horizontal divider, and
 * painted with a translucent fill chosen by light or dark appearance.
 */
#include "Views/Cleanup/ActionBarFrame.h"

#include "Views/Kit/Appearance.h"
#include "Views/Kit/Divider.h"

#include <QPainter>
#include <QVBoxLayout>

namespace sorvek {

ActionBarFrame::ActionBarFrame(QWidget* parent) : QWidget(parent) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // Added first, so rows the caller appends later sit below the hairline.
    column_->addWidget(new Divider(Qt::Horizontal, 1, this));
}

void ActionBarFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor c = Appearance::isDark(this) ? QColor(0x1C, 0x25, 0x29, 240)
                                              : QColor(0xFB, 0xFC, 0xFC, 240);
    p.fillRect(rect(), c);
}

} // namespace sorvek
