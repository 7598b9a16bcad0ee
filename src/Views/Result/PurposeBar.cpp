/*
 * Shows how used bytes split among purpose subcategories: a 6-pixel strip of coloured blocks
 * scaled against a total, with a legend row beneath it holding a swatch, label and byte figure per
 * subcategory. The Strip reads the owner's subcategories_ and total_ on every paint, so setInputs
 * only has to rebuild the legend and ask the strip to repaint. Each rebuild replaces the legend
 * widget and appends it to the column below the strip.
 */
#include "Views/Result/PurposeBar.h"

#include "Utilities/Formatting.h"
#include "Views/Result/ColorSwatch.h"
#include "Views/Result/ResultLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace sorvek {

// The coloured blocks, clipped to a capsule; no track behind them.
class PurposeBar::Strip : public QWidget {
public:
    explicit Strip(const PurposeBar* owner) : owner_(owner) {
        // A corner radius of 3 on a height of 6 rounds both ends fully, forming the capsule.
        setFixedHeight(6);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath capsule;
        capsule.addRoundedRect(rect(), 3, 3);
        p.setClipPath(capsule);
        // Each block is followed by a 1.5-pixel gap, but the widths ignore the gaps, so full-total
        // blocks overrun the end and are clipped. For example, at width 300 with total 1000 and
        // two blocks of 500, the second runs from 151.5 to 301.5 and is cut at 300.
        const auto widths = blockWidths(owner_->subcategories_, owner_->total_, width());
        qreal x = 0;
        for (size_t i = 0; i < widths.size(); ++i) {
            p.fillRect(QRectF(x, 0, widths[i], height()), owner_->subcategories_[i].color);
            x += widths[i] + 1.5;
        }
    }

private:
    const PurposeBar* owner_;
};

PurposeBar::PurposeBar(std::vector<SubcategoryAmount> subcategories, int64_t total, QWidget* parent)
    : QWidget(parent), subcategories_(std::move(subcategories)), total_(total) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    strip_ = new Strip(this);
    column->addWidget(strip_);
    rebuild();
}

void PurposeBar::setInputs(std::vector<SubcategoryAmount> subcategories, int64_t total) {
    // Identical inputs return early, so neither the legend is rebuilt nor the strip repainted.
    if (subcategories == subcategories_ && total == total_)
        return;
    subcategories_ = std::move(subcategories);
    total_ = total;
    rebuild();
    strip_->update();
}

std::vector<qreal> PurposeBar::blockWidths(const std::vector<SubcategoryAmount>& subcategories,
                                           int64_t total, qreal width) {
    // Raising the total to at least 1 keeps a zero total from dividing by zero. A zero total with
    // zero-byte blocks then gives zero widths.
    const double scale = double(std::max<int64_t>(total, 1));
    std::vector<qreal> out;
    for (const SubcategoryAmount& s : subcategories)
        out.push_back(std::max<qreal>(0, width * double(s.bytes) / scale));
    return out;
}

void PurposeBar::rebuild() {
    // The old legend and every child it holds are dropped, and the legend is built afresh from
    // subcategories_.
    delete legend_;
    legend_ = new QWidget(this);
    auto* row = new QHBoxLayout(legend_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    for (const SubcategoryAmount& s : subcategories_) {
        auto* entry = new QHBoxLayout;
        entry->setSpacing(5);
        entry->addWidget(new ColorSwatch(s.color, 8, 2));
        entry->addWidget(new ResultLabel(s.label, 11, QFont::Normal, ResultLook::Tone::secondary));
        auto* bytes = new ResultLabel(Formatting::bytes(s.bytes), 11, QFont::Normal,
                                      ResultLook::Tone::tertiary);
        bytes->setMonospacedDigits(true);
        entry->addWidget(bytes);
        row->addLayout(entry);
    }
    row->addStretch(1);
    // layout() is the column made in the constructor, so the new legend always lands below the
    // strip.
    layout()->addWidget(legend_);
}

} // namespace sorvek
