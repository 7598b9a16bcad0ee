#include "Views/Settings/SettingsStepper.h"

#include "Views/Kit/FocusRing.h"
#include "Views/Kit/FocusRingFrame.h"
#include "Views/Settings/SettingsTab.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace sorvek {

// Keeps an integer within the bounds, shown by a label whose text comes from the given function,
// beside − and + buttons. showValue and stepBy both clamp and then refresh. Refresh rewrites the
// label and disables whichever button could not move the value. Only stepBy emits valueChanged,
// and only when the value actually moves.
SettingsStepper::SettingsStepper(int minimum, int maximum, int step,
                                 std::function<QString(int)> text, QWidget* parent)
    : QWidget(parent), minimum_(minimum), maximum_(maximum), step_(step), value_(minimum),
      text_(std::move(text)), label_(new QLabel), down_(new QToolButton), up_(new QToolButton) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Each button keeps room round it for its ring; the gaps between the bevels stay 8.
    const int room = FocusRing::labelRoom().left();
    // Each frame adds its room on both sides. With a room of 3, the spacing is 2, and 3 + 2 + 3
    // makes the 8 between bevels.
    row->setSpacing(8 - 2 * room);
    label_->setTextFormat(Qt::PlainText);
    label_->setFont(SettingsTab::font(13));
    label_->setWordWrap(true);
    down_->setText(QStringLiteral("−"));
    up_->setText(QStringLiteral("+"));
    for (QToolButton* b : {down_, up_}) {
        b->setAutoRaise(false);
        b->setFixedSize(22, 20);
    }
    row->addWidget(new FocusRingFrame(down_), 0, Qt::AlignVCenter);
    row->addWidget(new FocusRingFrame(up_), 0, Qt::AlignVCenter);
    // Added to the + frame's own room and the row spacing, this makes 8 between the + bevel and
    // the label too.
    row->addSpacing(room);
    row->addWidget(label_, 1, Qt::AlignVCenter);
    connect(down_, &QToolButton::clicked, this, [this] { stepBy(-1); });
    connect(up_, &QToolButton::clicked, this, [this] { stepBy(1); });
    refresh();
}

void SettingsStepper::showValue(int value) {
    value_ = std::clamp(value, minimum_, maximum_);
    refresh();
}

void SettingsStepper::stepBy(int steps) {
    // Example: value 10, step 5, maximum 12. One step up gives 15, clamped to 12. The next step
    // gives 12 again, so it returns without a signal.
    const int next = std::clamp(value_ + steps * step_, minimum_, maximum_);
    if (next == value_)
        return;
    value_ = next;
    refresh();
    emit valueChanged(value_);
}

void SettingsStepper::refresh() {
    // With no text function the bare number is shown.
    label_->setText(text_ ? text_(value_) : QString::number(value_));
    down_->setEnabled(value_ > minimum_);
    up_->setEnabled(value_ < maximum_);
}

} // namespace sorvek
