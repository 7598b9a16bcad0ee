#include "Views/Settings/SettingsTab.h"

#include "Models/Pref.h"
#include "Models/Preferences.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Settings/LabeledRow.h"
#include "Views/Settings/SettingsFooter.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QVBoxLayout>

#include <cmath>

namespace sorvek {

// Lays a tab out as a fixed 540-wide column: a body holding the rows layout, a stretch that takes
// any spare height, then the footer. It also gives the tabs shared helpers for the settings font,
// for dimming controls and for reading preferences with a fallback.
SettingsTab::SettingsTab(QWidget* parent) : QWidget(parent) {
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* body = new QWidget;
    rows_ = new QVBoxLayout(body);
    rows_->setContentsMargins(20, 20, 20, 20);
    rows_->setSpacing(16);
    column->addWidget(body);
    // When the page is taller than its rows, the stretch pushes the footer to the bottom.
    column->addStretch(1);
    column->addWidget(new SettingsFooter);
}

int SettingsTab::heightForWidth(int width) const {
    // Ignored is what the window sets on tabs not shown. Answering 0 keeps a tall hidden tab from
    // stretching the window.
    if (sizePolicy().verticalPolicy() == QSizePolicy::Ignored)
        return 0;
    return QWidget::heightForWidth(width);
}

LabeledRow* SettingsTab::addRow(const QString& label) {
    auto* row = new LabeledRow(label);
    rows_->addWidget(row);
    return row;
}

void SettingsTab::addDivider() {
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 4, 0, 4);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    layout->addWidget(line);
    rows_->addWidget(holder);
}

QFont SettingsTab::font(qreal pixelSize, QFont::Weight weight) {
    return SystemFont::make(pixelSize, weight);
}

void SettingsTab::setAvailable(QWidget* widget, bool available) {
    // A null widget is ignored.
    if (!widget)
        return;
    widget->setEnabled(available);
    // Only while dimmed: an effect redirects the widget's painting, which costs for nothing
    // at full opacity.
    if (available) {
        widget->setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(0.5);
    widget->setGraphicsEffect(effect);
}

bool SettingsTab::isAvailable(const QWidget* widget) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    // Available only when enabled and either without an opacity effect or with one at full
    // opacity.
    return widget->isEnabled() && (!effect || effect->opacity() == 1.0);
}

bool SettingsTab::boolPref(const QString& key, bool fallback) {
    // The stored value is read only when one exists; otherwise the tab's own fallback is used.
    return Preferences::hasValue(key) ? Pref::boolValue(key) : fallback;
}

int64_t SettingsTab::integerPref(const QString& key, int64_t fallback) {
    return Preferences::hasValue(key) ? Pref::integerValue(key) : fallback;
}

double SettingsTab::doublePref(const QString& key, double fallback) {
    bool ok = false;
    const double value = Preferences::value(key).toDouble(&ok);
    // Examples: an unset key or a stored "abc" fails the conversion, and infinity or NaN fails
    // isfinite. All of these return the fallback.
    return ok && std::isfinite(value) ? value : fallback;
}

} // namespace sorvek
