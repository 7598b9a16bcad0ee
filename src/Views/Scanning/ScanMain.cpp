/*
 * Builds the scanning screen's column of sections once, keeping a pointer to each widget that
 * changes, and refresh() then writes the model's current progress into them. The static helpers
 * wholeRate and cardFigures turn raw counts into the (value, unit) pairs of the four stat cards.
 * Discovery rows are rebuilt only when the ids they show change, and their reveal requests pass
 * through revealRequested to the model. A minute ticker pushes the model's time into the shown
 * rows between refreshes, and most labels are rewritten only when their text differs.
 */
#include "Views/Scanning/ScanMain.h"

#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Kit/ClockFollower.h"
#include "Views/Kit/Divider.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/RoundedSurface.h"
#include "Views/Kit/ScanActivityGlyph.h"
#include "Views/Kit/SymbolView.h"
#include "Views/Kit/SystemColors.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Kit/TextStyle.h"
#include "Views/Kit/ToneLabel.h"
#include "Views/Scanning/BlinkingCursor.h"
#include "Views/Scanning/CompositionBar.h"
#include "Views/Scanning/DiscoveryRow.h"
#include "Views/Scanning/LiveCompositionTreemap.h"
#include "Views/Scanning/MaybeScroll.h"
#include "Views/Scanning/StatCard.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace sorvek {

namespace {

ToneLabel* sectionHeader(const QString& text) {
    return new ToneLabel(text, TextStyle::callout(QFont::Medium), ToneLabel::label());
}

ToneLabel* sectionNote(const QString& text) {
    return new ToneLabel(text, TextStyle::caption(), ToneLabel::tertiary());
}

// Writes only on a change, so a refresh that leaves a value the same makes no setText call on its
// label.
void setText(ToneLabel* label, const QString& text) {
    if (label->text() != text)
        label->setText(text);
}

} // namespace

// Each make* call stores the pointers refresh() dereferences, so all of them must run before the
// first refresh() below.
ScanMain::ScanMain(SorvekModel& model, bool scrolls, QWidget* parent)
    : QWidget(parent), model_(model) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(18);
    column->addWidget(makeHeadline());
    column->addWidget(makeCards());
    column->addWidget(makePathCard());
    column->addWidget(makeComposition());
    column->addWidget(makeDiscoveries());
    column->addWidget(makeTreemap());
    column->addStretch(1);
    // MaybeScroll either adds the column directly or puts it in a scroll area, depending on
    // scrolls.
    outer->addWidget(new MaybeScroll(scrolls, content));
    connect(this, &ScanMain::revealRequested, this, [this](const QString& path) {
        // The path is turned into the local file system's byte encoding before it reaches the
        // model.
        model_.revealPathInFinder(QFile::encodeName(path).toStdString());
    });
    refresh();
    // Each minute tick hands the model's current time to the rows already shown, without waiting
    // for a progress refresh.
    ClockFollower::attach(this, model_.minuteTicker(), [this] {
        const Date now = model_.now();
        for (DiscoveryRow* row : discoveryRows_)
            row->setNow(now);
    });
}

QWidget* ScanMain::makeHeadline() {
    auto* card =
        new RoundedSurface(16, ToneLabel::of(Palette::card), ToneLabel::of(Palette::border));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(18);
    glyph_ = new ScanActivityGlyph;
    row->addWidget(glyph_);
    auto* figure = new QHBoxLayout;
    figure->setSpacing(4);
    value_ = new ToneLabel(QString(), TextStyle::digits(40, QFont::Bold), ToneLabel::label());
    unit_ = new ToneLabel(QString(), SystemFont::make(22, QFont::DemiBold), ToneLabel::secondary());
    // Both parts are aligned on their baseline, so the 40 pt figure and the 22 pt unit share one
    // text line.
    figure->addWidget(value_, 0, Qt::AlignBaseline);
    figure->addWidget(unit_, 0, Qt::AlignBaseline);
    row->addLayout(figure);
    caption_ = new ToneLabel(QString(), TextStyle::title3(), ToneLabel::secondary());
    row->addWidget(caption_);
    row->addStretch(1);
    return card;
}

QWidget* ScanMain::makeCards() {
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    // The order here must match cardFigures: files, folders, rate, largest file.
    const QString titles[] = {L("已扫描文件"), L("文件夹"), L("扫描速度"), L("最大文件")};
    for (int i = 0; i < 4; ++i) {
        auto* card = new StatCard(titles[i], QString(), QString());
        cards_.push_back(card);
        grid->addWidget(card, 0, i);
        // Equal stretch on all four columns gives the cards the same width.
        grid->setColumnStretch(i, 1);
    }
    return box;
}

QWidget* ScanMain::makePathCard() {
    // The fill is the accent at 12 % opacity, computed per color scheme so it follows light and
    // dark.
    auto* card = new RoundedSurface(10, [](ColorScheme s) {
        QColor c = SystemColors::accent(s);
        c.setAlphaF(0.12f);
        return c;
    });
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    pathSymbol_ = new SymbolView(QStringLiteral("scope"), 12, ToneLabel::accent());
    header->addWidget(pathSymbol_);
    pathHeader_ = new ToneLabel(QString(), TextStyle::callout(QFont::Medium), ToneLabel::accent());
    header->addWidget(pathHeader_);
    depth_ = new ToneLabel(QString(), TextStyle::callout(), ToneLabel::secondary());
    header->addWidget(depth_);
    header->addStretch(1);
    column->addLayout(header);
    auto* pathRow = new QHBoxLayout;
    pathRow->setSpacing(0);
    path_ = new ToneLabel(QString(), TextStyle::monospaced(12), ToneLabel::label());
    path_->setElideMode(Qt::ElideMiddle);
    // As wide as the path up to the row's width, so the cursor follows the text.
    path_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    pathRow->addWidget(path_, 0);
    pathRow->addWidget(new BlinkingCursor, 0, Qt::AlignVCenter);
    // The stretch after the cursor takes the spare width, so the cursor stays right after the path
    // text.
    pathRow->addStretch(1);
    column->addLayout(pathRow);
    return card;
}

QWidget* ScanMain::makeComposition() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->addWidget(sectionHeader(L("分类构成（实时）")));
    header->addStretch(1);
    // Kept as a member because refresh() shows it only for volume scans.
    compositionNote_ = sectionNote(L("灰色为尚未扫到的部分"));
    header->addWidget(compositionNote_);
    column->addLayout(header);
    bar_ = new CompositionBar;
    column->addWidget(bar_);
    return box;
}

QWidget* ScanMain::makeDiscoveries() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->addWidget(sectionHeader(L("最新发现")));
    header->addStretch(1);
    header->addWidget(sectionNote(L("扫完后在「最大文件」里能看到完整榜单")));
    column->addLayout(header);
    auto* card =
        new RoundedSurface(10, ToneLabel::of(Palette::card), ToneLabel::of(Palette::border));
    discoveries_ = new QVBoxLayout(card);
    discoveries_->setContentsMargins(0, 0, 0, 0);
    discoveries_->setSpacing(0);
    // The placeholder stays in the card's layout; refreshDiscoveries only toggles it and adds rows
    // after it.
    noDiscoveries_ =
        new ToneLabel(L("等待发现大文件…"), TextStyle::caption(), ToneLabel::tertiary());
    noDiscoveries_->setContentsMargins(12, 11, 12, 11);
    discoveries_->addWidget(noDiscoveries_);
    column->addWidget(card);
    return box;
}

QWidget* ScanMain::makeTreemap() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(sectionHeader(L("实时构成图")));
    auto* card =
        new RoundedSurface(12, ToneLabel::of(Palette::panel), ToneLabel::of(Palette::border));
    // A fixed height gives the treemap the same area whatever the column's other sections take.
    card->setFixedHeight(360);
    auto* inside = new QVBoxLayout(card);
    inside->setContentsMargins(0, 0, 0, 0);
    treemap_ = new LiveCompositionTreemap;
    inside->addWidget(treemap_);
    column->addWidget(card);
    return box;
}

int64_t ScanMain::wholeRate(double filesPerSecond) {
    if (std::isnan(filesPerSecond) || filesPerSecond <= 0)
        return 0;
    constexpr double limit = 9.2e18; // below the largest 64-bit integer
    return filesPerSecond >= limit ? int64_t(limit) : int64_t(std::trunc(filesPerSecond));
}

// Always returns four entries, in the card order of makeCards. Files, rate and largest size are
// formatted and then split into value and unit; folders use a full count with no unit. The rate's
// unit gets a per-second suffix.
std::vector<ScanMain::CardFigures> ScanMain::cardFigures(const ScanProgress& progress,
                                                         double filesPerSecond) {
    std::vector<CardFigures> out;
    auto [files, filesUnit] = Formatting::splitValueUnit(Formatting::compactCount(progress.files));
    out.push_back({files, filesUnit});
    out.push_back({Formatting::count(progress.folders), QString()});
    auto [rate, rateUnit] =
        Formatting::splitValueUnit(Formatting::compactCount(wholeRate(filesPerSecond)));
    out.push_back({rate, rateUnit + L("/秒")});
    auto [largest, largestUnit] =
        Formatting::splitValueUnit(Formatting::bytes(progress.largestFileSize));
    out.push_back({largest, largestUnit});
    return out;
}

void ScanMain::refresh() {
    // Progress is read once so every section of this refresh shows the same snapshot.
    const ScanProgress& progress = model_.progress();
    std::optional<double> fraction = model_.scanFraction();
    // A NaN fraction becomes 0 so the glyph gets a number; no fraction at all stays empty.
    if (fraction && std::isnan(*fraction))
        fraction = 0.0;
    glyph_->setFraction(fraction);
    auto [value, unit] = Formatting::splitValueUnit(Formatting::bytes(progress.bytes));
    setText(value_, value);
    setText(unit_, unit);
    // Volume scans add the volume's total bytes to the caption; folder scans show only the plain
    // caption.
    setText(caption_, model_.isVolumeScan()
                          ? Lf("已分析 · 共 %@", {Formatting::bytes(model_.volumeTotalBytes())})
                          : L("已分析"));

    const auto figures = cardFigures(progress, model_.filesPerSecond());
    // cardFigures always gives four figures and makeCards made four cards, so every index matches.
    for (size_t i = 0; i < cards_.size(); ++i)
        cards_[i]->setValue(figures[i].value, figures[i].unit);

    // While results are being finalized, the symbol and header change and the depth is hidden;
    // otherwise the depth is filled in and shown again.
    if (progress.isFinalizing) {
        pathSymbol_->setSymbol(QStringLiteral("slider.horizontal.3"));
        setText(pathHeader_, L("正在整理结果"));
        depth_->hide();
    } else {
        pathSymbol_->setSymbol(QStringLiteral("scope"));
        setText(pathHeader_, L("正在扫描"));
        setText(depth_, Lf("· 深度 %lld 层", {qlonglong(progress.depth)}));
        depth_->show();
    }
    const QString path = Formatting::tildePath(progress.path);
    if (path_->text() != path)
        path_->setText(path);

    compositionNote_->setVisible(model_.isVolumeScan());
    // Taken once so the bar and the treemap draw the same categories.
    const std::vector<CategoryAmount> categories = model_.scannedCategories();
    bar_->setFigures(categories, progress.bytes, model_.volumeUsedBytes(), model_.isVolumeScan());
    refreshDiscoveries(progress.discoveries);
    treemap_->setItems(categories);
}

// Compares the ids of at most kShownDiscoveries leading discoveries with the rows shown. If count
// and ids match, only the time is updated; otherwise every row and divider is dropped and rebuilt.
// For example, six discoveries whose first four ids match the four rows leave the rows in place.
void ScanMain::refreshDiscoveries(const std::vector<ScanDiscovery>& discoveries) {
    const size_t shown = std::min<size_t>(discoveries.size(), kShownDiscoveries);
    bool same = shown == discoveryRows_.size();
    for (size_t i = 0; same && i < shown; ++i)
        same = discoveryRows_[i]->discovery().id == discoveries[i].id;
    const Date now = model_.now();
    if (same) {
        for (DiscoveryRow* row : discoveryRows_)
            row->setNow(now);
        return;
    }
    for (DiscoveryRow* row : discoveryRows_) {
        discoveries_->removeWidget(row);
        // Hidden right away, since deleteLater frees the row only once control returns to the
        // event loop.
        row->hide();
        row->deleteLater();
    }
    for (QWidget* divider : discoveryDividers_) {
        discoveries_->removeWidget(divider);
        divider->deleteLater();
    }
    discoveryRows_.clear();
    discoveryDividers_.clear();
    // The placeholder shows only when there are no rows.
    noDiscoveries_->setVisible(shown == 0);
    for (size_t i = 0; i < shown; ++i) {
        auto* row = new DiscoveryRow(discoveries[i], now);
        connect(row, &DiscoveryRow::revealRequested, this, &ScanMain::revealRequested);
        discoveries_->addWidget(row);
        discoveryRows_.push_back(row);
        // Dividers go only between rows, so four rows get three dividers.
        if (i + 1 < shown) {
            auto* divider = Divider::hairline(Qt::Horizontal, 0.5);
            discoveries_->addWidget(divider);
            discoveryDividers_.push_back(divider);
        }
    }
}

QString ScanMain::headlineValue() const {
    return value_->text();
}

QString ScanMain::headlineUnit() const {
    return unit_->text();
}

QString ScanMain::captionText() const {
    return caption_->text();
}

QString ScanMain::pathHeaderText() const {
    return pathHeader_->text();
}

// isHidden rather than isVisible, so the answer reflects refresh() even while the screen itself is
// not shown.
bool ScanMain::showsDepth() const {
    return !depth_->isHidden();
}

QString ScanMain::pathText() const {
    return path_->text();
}

bool ScanMain::showsCompositionNote() const {
    return !compositionNote_->isHidden();
}

bool ScanMain::showsNoDiscoveries() const {
    return !noDiscoveries_->isHidden();
}

} // namespace sorvek
