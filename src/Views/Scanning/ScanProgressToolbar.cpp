/*
 * Shows one row of scan progress: a percentage and linear bar when the model has a fraction,
 * otherwise a scanning label with an indeterminate bar, then an optional time left and a cancel
 * button. refresh() passes the model's fraction and estimate through shownFraction and etaText and
 * shows exactly one widget of each pair. The button and the window-wide Escape shortcut both lead
 * to model_.cancelScan().
 */
#include "Views/Scanning/ScanProgressToolbar.h"

#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/Legibility.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/PlainButton.h"
#include "Views/Kit/RoundedSurface.h"
#include "Views/Kit/TextStyle.h"
#include "Views/Kit/ToneLabel.h"
#include "Views/Scanning/IndeterminateBar.h"
#include "Views/Scanning/LinearProgressBar.h"
#include "Views/Scanning/PulsingDot.h"

#include <QHBoxLayout>
#include <QShortcut>

#include <algorithm>
#include <cmath>

namespace sorvek {

namespace {
const QColor kRed(255, 59, 48);

// The red of the cancel button, deepened (lightened in the dark) as far as the button's card
// needs for its title to be read.
QColor cancelRed(ColorScheme scheme) {
    return Legibility::atLeast(kRed, Palette::card.resolve(scheme));
}
} // namespace

ScanProgressToolbar::ScanProgressToolbar(SorvekModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    // 28 for the content plus the 10 px top and bottom margins below.
    setMinimumHeight(28 + 20);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(14);
    dot_ = new PulsingDot;
    row->addWidget(dot_);
    percent_ = new ToneLabel(QString(), TextStyle::title3(QFont::DemiBold), ToneLabel::label());
    percent_->setMinimumWidth(50);
    row->addWidget(percent_);
    scanning_ = new ToneLabel(L("正在扫描"), TextStyle::headline(), ToneLabel::label());
    row->addWidget(scanning_);
    bar_ = new LinearProgressBar(0, 6);
    // The linear bar and the busy bar share the same stretch; refresh() keeps only one of them
    // visible.
    row->addWidget(bar_, 1);
    busy_ = new IndeterminateBar;
    row->addWidget(busy_, 1);
    eta_ = new ToneLabel(QString(), TextStyle::callout(), ToneLabel::secondary());
    row->addWidget(eta_);

    auto* cancelFrame =
        new RoundedSurface(6, ToneLabel::of(Palette::card), ToneLabel::of(Palette::border));
    auto* cancelRow = new QHBoxLayout(cancelFrame);
    // The button keeps room for its focus ring: the frame's margins give it up, all but a
    // pixel inside the frame's border.
    const QMargins ring = FocusRing::labelRoom();
    // Each side gives up as much as the ring needs; a ring room of 3 would leave a margin of 7.
    cancelRow->setContentsMargins(10 - ring.left(), 1, 10 - ring.right(), 1);
    cancel_ = new PlainButton(L("取消扫描"), TextStyle::body(), cancelRed);
    cancel_->setSymbol(QStringLiteral("xmark"), 12);
    cancel_->setToolTip(L("取消扫描 (Esc)").toHtmlEscaped());
    cancelRow->addWidget(cancel_);
    row->addWidget(cancelFrame);

    connect(cancel_, &QAbstractButton::clicked, this, [this] { model_.cancelScan(); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    // Escape clicks the button, so the shortcut takes the same path to cancelScan as a click.
    connect(escape, &QShortcut::activated, cancel_, &QAbstractButton::click);
    refresh();
}

// None stays none (indeterminate); NaN gives 0; other values are clamped, so 1.2 gives 1.0 and
// -0.1 gives 0.
std::optional<double> ScanProgressToolbar::shownFraction(std::optional<double> fraction) {
    if (!fraction)
        return std::nullopt;
    if (std::isnan(*fraction))
        return 0.0;
    return std::clamp(*fraction, 0.0, 1.0);
}

std::optional<QString> ScanProgressToolbar::etaText(std::optional<double> seconds) {
    if (!seconds || !std::isfinite(*seconds))
        return std::nullopt;
    // Clamped to two hours and rounded to whole seconds: 89.6 gives 90, 9000 gives 7200, -5 gives
    // 0.
    const double whole = std::round(std::clamp(*seconds, 0.0, 7200.0));
    return Lf("剩余约 %@", {Formatting::shortDuration(whole)});
}

void ScanProgressToolbar::refresh() {
    // The percent and bar are shown exactly when the scanning label and busy bar are hidden.
    const std::optional<double> f = shownFraction(model_.scanFraction());
    percent_->setVisible(f.has_value());
    bar_->setVisible(f.has_value());
    scanning_->setVisible(!f);
    busy_->setVisible(!f);
    if (f) {
        const QString text = Formatting::percent(*f);
        if (percent_->text() != text)
            percent_->setText(text);
        bar_->setFraction(*f);
    }
    const std::optional<QString> eta = etaText(model_.currentEtaSeconds());
    eta_->setVisible(eta.has_value());
    // The text is written only when the estimate exists and differs from what is shown.
    if (eta && eta_->text() != *eta)
        eta_->setText(*eta);
}

bool ScanProgressToolbar::isDeterminate() const {
    return !bar_->isHidden();
}

QString ScanProgressToolbar::percentText() const {
    return percent_->text();
}

QString ScanProgressToolbar::statusText() const {
    // Uses the bar's state, so it reports the percentage or the scanning label, whichever
    // refresh() left visible.
    return isDeterminate() ? percent_->text() : scanning_->text();
}

bool ScanProgressToolbar::showsEta() const {
    return !eta_->isHidden();
}

QString ScanProgressToolbar::etaLabelText() const {
    return eta_->text();
}

} // namespace sorvek
