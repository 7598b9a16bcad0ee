/*
 * Assembles the start page's centred column and keeps its optional sections in step with the
 * model. The constructor builds the hero card (brand, headline, three journey steps, the mark and
 * the scan actions) and stacks the reminder, quick places, recent scans and tip beneath it. Four
 * model signals and the preferences' change signal all lead to refreshSections. It shows or hides
 * the reminder and the recent list, then rebuilds the Tab order. The mark's wipe request is passed
 * on unchanged.
 */
#include "Views/Start/NewScanContent.h"

#include "Models/Preferences.h"
#include "Utilities/L10n.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/RoundedSurface.h"
#include "Views/Kit/SorvekMark.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Kit/TabOrder.h"
#include "Views/Kit/TextStyle.h"
#include "Views/Kit/ToneLabel.h"
#include "Views/Start/FinderTip.h"
#include "Views/Start/PrimaryActions.h"
#include "Views/Start/QuickAccessSection.h"
#include "Views/Start/RecentSection.h"
#include "Views/Start/ReminderBanner.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace sorvek {

NewScanContent::NewScanContent(SorvekModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(28, 30, 28, 30);
    outer->setSpacing(0);
    // Below 916 pixels (860 plus the two 28-pixel margins) the column fills the width. Wider than
    // that, it stops at kMaxColumnWidth and the two zero-factor stretches share the rest, centring
    // it.
    column_ = new QWidget;
    column_->setMaximumWidth(kMaxColumnWidth);
    column_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    outer->addStretch(0);
    outer->addWidget(column_, 1);
    outer->addStretch(0);
    // Top alignment keeps the column at the top of the page instead of stretching it over the full
    // height.
    outer->setAlignment(column_, Qt::AlignTop);

    auto* stack = new QVBoxLayout(column_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(24);
    stack->addWidget(makeHero());
    reminder_ = new ReminderBanner(model_);
    stack->addWidget(reminder_);
    quick_ = new QuickAccessSection(model_);
    stack->addWidget(quick_);
    recent_ = new RecentSection(model_);
    stack->addWidget(recent_);
    tip_ = new FinderTip;
    stack->addWidget(tip_);
    stack->addStretch(1);

    // Runs once before the connections, so the first paint already matches the model.
    refreshSections();
    connect(&model_, &SorvekModel::reminderDismissedChanged, this,
            &NewScanContent::refreshSections);
    connect(&model_, &SorvekModel::recentScansChanged, this, &NewScanContent::refreshSections);
    connect(&model_, &SorvekModel::resultCacheChanged, this, &NewScanContent::refreshSections);
    connect(&model_, &SorvekModel::cleanupHistoryChanged, this, &NewScanContent::refreshSections);
    connect(Preferences::instance(), &Preferences::changed, this, &NewScanContent::refreshSections);
    connect(mark_, &SorvekMark::wipeRequested, this, &NewScanContent::wipeRequested);
}

void NewScanContent::refreshSections() {
    reminder_->setVisible(model_.monthlyReminderDue());
    // The recent section shows when either recent scans or cached results exist, and hides only
    // when both are empty.
    recent_->setVisible(!model_.recentScans().empty() || !model_.resultCache().empty());
    orderStops();
}

void NewScanContent::orderStops() {
    // The sections rebuild their cards and rows on the same signals, before this: Qt put what
    // they built at the end of the window's Tab order.
    QWidget* last = TabOrder::placeAfter(hero_, hero_);
    for (QWidget* section : {static_cast<QWidget*>(reminder_), static_cast<QWidget*>(quick_),
                             static_cast<QWidget*>(recent_)})
        last = TabOrder::placeAfter(last, section);
}

QWidget* NewScanContent::makeHero() {
    auto* hero =
        new RoundedSurface(22, ToneLabel::of(Palette::card), ToneLabel::of(Palette::border));
    // The shadow colour ignores the scheme: it is the accent fill at 4% alpha, offset (0, 6).
    hero->setShadow(
        [](ColorScheme) {
            QColor c = Palette::accentFill();
            c.setAlphaF(0.04f);
            return c;
        },
        16, {0, 6});
    // hero_ is set here, before the sections exist, because orderStops anchors the Tab chain on
    // it.
    hero_ = hero;
    auto* rows = new QVBoxLayout(hero);
    rows->setContentsMargins(28, 28, 28, 28);
    rows->setSpacing(24);

    auto* first = new QHBoxLayout;
    first->setSpacing(26);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(12);

    auto* brand = new QHBoxLayout;
    brand->setSpacing(10);
    // The product's name is shown as it is in every language.
    brand->addWidget(new ToneLabel(QStringLiteral("Sorvek"), SystemFont::make(17, QFont::Bold),
                                   ToneLabel::of(Palette::accent)));
    brand->addWidget(new ToneLabel(L("磁盘空间分析"), SystemFont::make(11, QFont::Medium),
                                   ToneLabel::secondary()));
    brand->addStretch(1);
    texts->addLayout(brand);

    QFont headlineFont = SystemFont::make(29, QFont::Bold);
    // Tightens the 29-point headline by 0.6 pixels per character.
    headlineFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.6);
    headline_ =
        new ToneLabel(L("看清空间，留给重要的文件。"), headlineFont, ToneLabel::of(Palette::ink));
    headline_->setWordWrap(true);
    texts->addWidget(headline_);
    auto* sub = new ToneLabel(L("从占用到清理，每一步都心中有数。"), TextStyle::body(),
                              ToneLabel::secondary());
    sub->setWordWrap(true);
    texts->addWidget(sub);

    auto* journey = new QHBoxLayout;
    journey->setContentsMargins(0, 3, 0, 0);
    journey->setSpacing(16);
    journey->addWidget(journeyStep(QStringLiteral("01"), L("扫描")));
    journey->addWidget(journeyStep(QStringLiteral("02"), L("看清占用")));
    journey->addWidget(journeyStep(QStringLiteral("03"), L("安心清理")));
    journey->addStretch(1);
    texts->addLayout(journey);
    first->addLayout(texts, 1);

    // The mark sits in a stretch-0 box, 12 pixels in from the card's right edge, so the text
    // column takes all the leftover width.
    mark_ = new SorvekMark(112);
    auto* markBox = new QHBoxLayout;
    markBox->setContentsMargins(0, 0, 12, 0);
    markBox->addWidget(mark_, 0, Qt::AlignVCenter);
    first->addLayout(markBox, 0);
    rows->addLayout(first);

    actions_ = new PrimaryActions(model_);
    rows->addWidget(actions_);
    return hero;
}

// Each step pairs a monospaced accent number with a secondary-toned title, 5 pixels apart.
QWidget* NewScanContent::journeyStep(const QString& number, const QString& title) {
    auto* step = new QWidget;
    auto* row = new QHBoxLayout(step);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->addWidget(new ToneLabel(number, TextStyle::monospaced(10, QFont::DemiBold),
                                 ToneLabel::of(Palette::accent)));
    row->addWidget(new ToneLabel(title, SystemFont::make(11), ToneLabel::secondary()));
    return step;
}

} // namespace sorvek
