/*
 * Builds the scanning sidebar: an accent-tinted card naming the scan target, its path and status,
 * then the recognized categories, each with a color swatch, label and byte size. refresh() rereads
 * the model each time and writes texts only when they differ. Category rows are reused: rows_
 * grows to the number of categories and surplus rows are hidden, never deleted. paintEvent fills
 * the whole sidebar with the sidebar color itself.
 */
#include "Views/Scanning/ScanSidebar.h"

#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/RoundedSurface.h"
#include "Views/Kit/SymbolView.h"
#include "Views/Kit/SystemColors.h"
#include "Views/Kit/TextStyle.h"
#include "Views/Kit/ToneLabel.h"
#include "Views/Scanning/MaybeScroll.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace sorvek {

namespace {

// Returns a tone that recomputes the accent for each color scheme, so the tint follows light and
// dark.
ToneLabel::Tone accentAt(qreal alpha) {
    return [alpha](ColorScheme s) {
        QColor c = SystemColors::accent(s);
        c.setAlphaF(float(alpha));
        return c;
    };
}

} // namespace

ScanSidebar::ScanSidebar(SorvekModel& model, bool scrolls, QWidget* parent)
    : QWidget(parent), model_(model) {
    setFixedWidth(kWidth);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(16);

    column->addWidget(
        new ToneLabel(L("扫描中"), TextStyle::caption(QFont::Medium), ToneLabel::secondary()));

    // The card is filled at 12 % and outlined at 28 % of the accent.
    auto* card = new RoundedSurface(10, accentAt(0.12), accentAt(0.28));
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(12, 12, 12, 12);
    cardColumn->setSpacing(6);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    targetSymbol_ = new SymbolView(QStringLiteral("folder"), 12, ToneLabel::label());
    nameRow->addWidget(targetSymbol_);
    targetName_ = new ToneLabel(QString(), TextStyle::callout(QFont::Medium), ToneLabel::label());
    targetName_->setElideMode(Qt::ElideMiddle);
    // An ignored horizontal size hint keeps long names from widening the fixed-width sidebar; they
    // are elided in the middle.
    targetName_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    nameRow->addWidget(targetName_, 1);
    cardColumn->addLayout(nameRow);
    targetPath_ = new ToneLabel(QString(), TextStyle::monospaced(10.5), ToneLabel::secondary());
    targetPath_->setElideMode(Qt::ElideMiddle);
    targetPath_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    cardColumn->addWidget(targetPath_);
    status_ = new ToneLabel(QString(), TextStyle::caption(), ToneLabel::tertiary());
    status_->setWordWrap(true);
    cardColumn->addWidget(status_);
    column->addWidget(card);

    column->addWidget(
        new ToneLabel(L("已识别分类"), TextStyle::caption(QFont::Medium), ToneLabel::secondary()));
    // Shown by refresh() only while there are no categories yet.
    identifying_ = new ToneLabel(L("识别中…"), TextStyle::caption(), ToneLabel::tertiary());
    column->addWidget(identifying_);
    categories_ = new QVBoxLayout;
    categories_->setSpacing(9);
    column->addLayout(categories_);
    column->addStretch(1);

    outer->addWidget(new MaybeScroll(scrolls, content));
    refresh();
}

void ScanSidebar::refresh() {
    targetSymbol_->setSymbol(model_.isVolumeScan() ? QStringLiteral("internaldrive")
                                                   : QStringLiteral("folder"));
    const QString name = model_.scanTargetName();
    if (targetName_->text() != name)
        targetName_->setText(name);
    // Without a scan root the path is empty, which also clears the tooltip.
    const QString path =
        model_.scanRootURL() ? Formatting::tildePath(*model_.scanRootURL()) : QString();
    if (targetPath_->text() != path) {
        targetPath_->setText(path);
        targetPath_->setToolTip(path.toHtmlEscaped());
    }
    const QString status =
        model_.progress().isFinalizing ? L("正在整理结果…") : L("扫描中 · 按 Esc 取消");
    if (status_->text() != status)
        status_->setText(status);

    const std::vector<CategoryAmount> categories = model_.scannedCategories();
    identifying_->setVisible(categories.empty());
    // Rows are kept and relabelled: at most eight, refreshed at the model's pace.
    while (rows_.size() < categories.size()) {
        // Value-initialized, so a new row starts with an empty label until the update loop below
        // fills it.
        CategoryRow r{};
        r.row = new QWidget;
        auto* line = new QHBoxLayout(r.row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        r.swatch = new RoundedSurface(3, {});
        r.swatch->setFixedSize(10, 10);
        line->addWidget(r.swatch);
        r.label = new ToneLabel(QString(), TextStyle::callout(), ToneLabel::label());
        r.label->setElideMode(Qt::ElideRight);
        r.label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(r.label, 1);
        // With the spacing at 8, 6 - 8 is negative and nothing is added; the gap before the bytes
        // is then the layout's own 8.
        line->addSpacing(6 - line->spacing() > 0 ? 6 - line->spacing() : 0);
        r.bytes = new ToneLabel(QString(), TextStyle::digits(10), ToneLabel::secondary());
        line->addWidget(r.bytes);
        categories_->addWidget(r.row);
        rows_.push_back(r);
    }
    for (size_t i = 0; i < rows_.size(); ++i) {
        CategoryRow& r = rows_[i];
        // Surplus rows keep their last category and texts, but listedCategories skips them since
        // they are hidden.
        if (i >= categories.size()) {
            r.row->hide();
            continue;
        }
        const CategoryAmount& c = categories[i];
        // An empty label marks a row never filled, so a new row is painted even if its default
        // category equals c.category.
        if (r.category != c.category || r.label->text().isEmpty()) {
            r.category = c.category;
            const RgbColor rgb = c.category.color();
            const QColor color =
                QColor::fromRgbF(float(rgb.red), float(rgb.green), float(rgb.blue));
            // The swatch was made as a RoundedSurface when the row was built, so the cast holds.
            static_cast<RoundedSurface*>(r.swatch)->setFill(ToneLabel::fixed(color));
            r.label->setText(c.category.label());
            r.label->setToolTip(c.category.label().toHtmlEscaped());
        }
        const QString bytes = Formatting::bytes(c.bytes);
        if (r.bytes->text() != bytes)
            r.bytes->setText(bytes);
        // A row hidden in an earlier refresh is shown again once a category fills it.
        r.row->show();
    }
}

QString ScanSidebar::targetName() const {
    return targetName_->text();
}

QString ScanSidebar::targetPath() const {
    return targetPath_->text();
}

QString ScanSidebar::statusText() const {
    return status_->text();
}

// Only visible rows count, so the result has exactly one category per row refresh() showed, in
// list order.
std::vector<StorageCategory> ScanSidebar::listedCategories() const {
    std::vector<StorageCategory> out;
    for (const CategoryRow& r : rows_)
        if (!r.row->isHidden())
            out.push_back(r.category);
    return out;
}

void ScanSidebar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The sidebar paints its own background over its whole rect with the sidebar color of the
    // current scheme.
    p.fillRect(rect(), Palette::sidebar.resolve(this));
}

} // namespace sorvek
