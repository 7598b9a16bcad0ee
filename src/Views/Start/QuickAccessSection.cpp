/*
 * Lays out a header and a four-column grid of QuickCard buttons, one for each standard quick
 * location except the boot volume. The grid is torn down and refilled whenever the model's recent
 * scans change, because the last scanned path feeds the location list. Each card gets a focus key
 * built from its location id, so keyboard focus can find the same place after a refill.
 */
#include "Views/Start/QuickAccessSection.h"

#include "Models/QuickLocation.h"
#include "Utilities/L10n.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Kit/FocusSpot.h"
#include "Views/Kit/TextStyle.h"
#include "Views/Kit/ToneLabel.h"
#include "Views/Start/QuickCard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace sorvek {

namespace {
constexpr int kColumns = 4;
}

QuickAccessSection::QuickAccessSection(SorvekModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->addWidget(new ToneLabel(L("快速访问"), TextStyle::headline(), ToneLabel::label()));
    header->addStretch(1);
    header->addWidget(
        new ToneLabel(L("点击直接开始扫描"), TextStyle::caption(), ToneLabel::secondary()));
    column->addLayout(header);
    grid_ = new QGridLayout;
    grid_->setHorizontalSpacing(10);
    grid_->setVerticalSpacing(10);
    // Equal stretch makes the four columns share the width evenly.
    for (int c = 0; c < kColumns; ++c)
        grid_->setColumnStretch(c, 1);
    column->addLayout(grid_);
    rebuild();
    connect(&model_, &SorvekModel::recentScansChanged, this, &QuickAccessSection::rebuild);
}

// Only items whose widget is a QuickCard are returned, in layout order.
std::vector<QuickCard*> QuickAccessSection::cards() const {
    std::vector<QuickCard*> out;
    for (int i = 0; i < grid_->count(); ++i)
        if (auto* card = qobject_cast<QuickCard*>(grid_->itemAt(i)->widget()))
            out.push_back(card);
    return out;
}

void QuickAccessSection::rebuild() {
    // Held for the whole rebuild, around both the removal of the old cards and the creation of the
    // new ones.
    const FocusSpot::Keeper keep(this);
    while (QLayoutItem* item = grid_->takeAt(0)) {
        // Deleted later: the card that was clicked may still be on the stack.
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    std::optional<std::string> last;
    if (!model_.recentScans().empty())
        last = model_.recentScans().front().path;
    int index = 0;
    for (QuickLocation& location : QuickLocation::standard(last)) {
        if (location.id == QLatin1String("volume"))
            continue;
        auto* card = new QuickCard(location);
        FocusSpot::setKey(card, QStringLiteral("place:") + location.id);
        // The url is copied into the handler, so the click does not reach back into the temporary
        // location list.
        const std::string url = location.url;
        connect(card, &QAbstractButton::clicked, this,
                [this, url] { model_.startScan(url, false); });
        // index counts only the cards added, so skipping the volume leaves no hole: the sixth card
        // (index 5) goes to row 1, column 1.
        grid_->addWidget(card, index / kColumns, index % kColumns);
        ++index;
    }
}

} // namespace sorvek
