#include "Views/Settings/PrefToggle.h"

#include "Views/Kit/FocusRing.h"
#include "Views/Kit/FocusRingFrame.h"
#include "Views/Settings/SettingsTab.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace sorvek {

PrefToggle::PrefToggle(const QString& label, QWidget* parent)
    : QWidget(parent), toggle_(new QCheckBox), label_(new QLabel(label)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The box's room for its ring comes off the gap to the text.
    row->setSpacing(8 - FocusRing::labelRoom().right());
    toggle_->setAccessibleName(label);
    label_->setTextFormat(Qt::PlainText);
    label_->setFont(SettingsTab::font(13));
    // A long text (English) wraps inside the content column instead of running off the tab.
    label_->setWordWrap(true);
    row->addWidget(new FocusRingFrame(toggle_, 4), 0, Qt::AlignVCenter);
    row->addWidget(label_, 1, Qt::AlignVCenter);
}

bool PrefToggle::isOn() const {
    return toggle_->isChecked();
}

void PrefToggle::showValue(bool on) {
    const QSignalBlocker block(toggle_);
    toggle_->setChecked(on);
}

} // namespace sorvek
