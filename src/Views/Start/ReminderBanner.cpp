/*
 * Builds the reminder strip: a rounded, tinted surface holding a clock symbol, a bold title over a
 * wrapping detail line, a rescan button and a close button that shows only a symbol. Both buttons
 * hand straight to the model: rescan calls scanForReminder and close sets the dismissed flag. The
 * banner keeps no state beyond the model reference and the two button pointers it exposes.
 */
#include "Views/Start/ReminderBanner.h"

#include "Utilities/L10n.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Kit/PlainButton.h"
#include "Views/Kit/RoundedSurface.h"
#include "Views/Kit/SorvekButton.h"
#include "Views/Kit/SymbolView.h"
#include "Views/Kit/SystemColors.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Kit/TextStyle.h"
#include "Views/Kit/ToneLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace sorvek {

ReminderBanner::ReminderBanner(SorvekModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The fill is given as a function of the colour scheme: the accent colour at 12% opacity.
    auto* strip = new RoundedSurface(10, [](ColorScheme s) {
        QColor c = SystemColors::accent(s);
        c.setAlphaF(0.12f);
        return c;
    });
    outer->addWidget(strip);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(14, 11, 14, 11);
    row->setSpacing(11);
    row->addWidget(new SymbolView(QStringLiteral("clock.badge"), 17, ToneLabel::accent()));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new ToneLabel(L("距上次扫描已有一段时间"), SystemFont::make(13, QFont::Medium),
                                   ToneLabel::label()));
    auto* detail = new ToneLabel(L("建议重新扫描，了解最新的空间占用"), TextStyle::caption(),
                                 ToneLabel::secondary());
    detail->setWordWrap(true);
    texts->addWidget(detail);
    // Stretch factor 1 gives the text column the spare width, so the two buttons stay at the right
    // edge.
    row->addLayout(texts, 1);

    rescan_ = new SorvekButton(L("重新扫描"), true);
    row->addWidget(rescan_);
    close_ =
        new PlainButton(QString(), SystemFont::make(11, QFont::DemiBold), ToneLabel::secondary());
    close_->setSymbol(QStringLiteral("xmark"), 11);
    // The tooltip is HTML-escaped, so its text shows as written even where Qt reads tooltips as
    // rich text.
    close_->setToolTip(L("忽略").toHtmlEscaped());
    row->addWidget(close_);

    connect(rescan_, &QAbstractButton::clicked, this, [this] { model_.scanForReminder(); });
    // The model stays silent when the flag is already set.
    connect(close_, &QAbstractButton::clicked, this, [this] { model_.setReminderDismissed(true); });
}

} // namespace sorvek
