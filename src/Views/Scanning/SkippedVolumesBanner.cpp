#include "Views/Scanning/SkippedVolumesBanner.h"

#include "Models/Pref.h"
#include "Utilities/L10n.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/Divider.h"
#include "Views/Kit/PlainButton.h"
#include "Views/Kit/SymbolView.h"
#include "Views/Kit/SystemColors.h"
#include "Views/Kit/TextStyle.h"
#include "Views/Kit/ToneLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace sorvek {

SkippedVolumesBanner::SkippedVolumesBanner(SorvekModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(10);
    row->addWidget(
        new SymbolView(QStringLiteral("externaldrive.badge.minus"), 13, ToneLabel::secondary()));
    headline_ = new ToneLabel(QString(), TextStyle::callout(), ToneLabel::secondary());
    headline_->setElideMode(Qt::ElideMiddle);
    headline_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(headline_, 1);
    row->addSpacing(8 - row->spacing() > 0 ? 8 - row->spacing() : 0);
    include_ = new PlainButton(L("包含并重新扫描"), TextStyle::callout(), ToneLabel::accent());
    row->addWidget(include_);
    column->addLayout(row);
    column->addWidget(Divider::hairline());

    connect(include_, &QAbstractButton::clicked, this, [this] {
        Pref::setBool(Pref::skipForeignVolumes, false);
        if (const auto& url = model_.scanRootURL())
            model_.startScan(*url, false);
    });
    refresh();
}

QString SkippedVolumesBanner::headline(const std::vector<SkippedVolume>& skipped) {
    QStringList parts;
    for (const SkippedVolume& v : skipped)
        parts << v.name + QStringLiteral(" (") + v.kindLabel + QStringLiteral(")");
    return Lf("已跳过 %@(读取慢)", {parts.join(L("、"))});
}

void SkippedVolumesBanner::refresh() {
    const auto& skipped = model_.skippedVolumes();
    setVisible(!skipped.empty());
    if (skipped.empty())
        return;
    const QString text = headline(skipped);
    if (headline_->text() != text) {
        headline_->setText(text);
        headline_->setToolTip(text.toHtmlEscaped());
    }
}

QString SkippedVolumesBanner::headlineText() const {
    return headline_->text();
}

void SkippedVolumesBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QColor c = SystemColors::secondaryLabel(Appearance::resolve(this));
    c.setAlphaF(0.07f);
    p.fillRect(rect(), c);
}

} // namespace sorvek
