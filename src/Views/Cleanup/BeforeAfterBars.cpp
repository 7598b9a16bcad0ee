/*
 * Shows used space before and after a cleanup as two labelled bars inside a tinted surface.
 * fraction() adds a percentage only for volume scans with a known capacity, and barWidth() sets
 * how far each fill reaches. Each row's labels and bar get object names carrying the row's index,
 * and each bar stores its width as a property. That lets figureText() and drawnWidth() read a row
 * back by index.
 */
#include "Views/Cleanup/BeforeAfterBars.h"

#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Views/Kit/RoundedSurface.h"
#include "Views/Kit/ToneLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace sorvek {

namespace {

// Fills a full-width track with a faint secondary tone, then covers it from the left with a pill
// `width_` times the width, in the row's tone.
class Bar : public QWidget {
public:
    Bar(double width, Tone tone, QWidget* parent) : QWidget(parent), width_(width), tone_(tone) {
        setFixedHeight(8);
        // Kept only so drawnWidth() can read the share back without knowing this private class.
        setProperty("drawnWidth", width);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = rect();
        QPainterPath track;
        // A corner radius of half the height makes both ends fully round.
        track.addRoundedRect(r, r.height() / 2, r.height() / 2);
        p.fillPath(track, Tone::secondary(0.18).resolve(this));
        QPainterPath fill;
        fill.addRoundedRect(QRectF(r.x(), r.y(), r.width() * width_, r.height()), r.height() / 2,
                            r.height() / 2);
        p.fillPath(fill, tone_.resolve(this));
    }

private:
    double width_;
    Tone tone_;
};

} // namespace

std::optional<double> BeforeAfterBars::fraction(const CleanupResult& r, int64_t used) {
    // Folder scans and volumes with no capacity get no percentage, and a figure above capacity is
    // capped at 100 %.
    if (!r.isVolume || r.totalCapacity < 1)
        return std::nullopt;
    return std::min(double(used) / double(r.totalCapacity), 1.0);
}

double BeforeAfterBars::barWidth(const CleanupResult& r, int64_t used) {
    // Without a capacity, the before figure becomes the scale, floored at 1 so the division never
    // divides by zero. With usedBefore 500 and used 400, the result is 0.8.
    const double d =
        r.totalCapacity >= 1 ? double(r.totalCapacity) : double(std::max<int64_t>(r.usedBefore, 1));
    const double ratio = double(used) / d;
    // Tiny ratios are raised so a bar stays visible: 1 GB of 100 GB gives 0.01, drawn as 0.02.
    return ratio < 0.02 ? 0.02 : std::min(ratio, 1.0);
}

BeforeAfterBars::BeforeAfterBars(const CleanupResult& result, AdaptiveColor green, QWidget* parent)
    : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* box = new RoundedSurface(12, Tone::of(green, 0.08), {}, this);
    outer->addWidget(box);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(12);
    struct Row {
        QString label;
        int64_t used;
        Tone tone;
        bool bold;
    };
    const Row rows[] = {
        {L("移除前（扫描实测）"), result.usedBefore, Tone::secondary(0.7), false},
        {L("移除后（估算）"), result.usedAfter, Tone::of(green), true},
    };
    // Row 0 is before and row 1 is after, matching the names figureText and drawnWidth look up.
    int index = 0;
    for (const Row& row : rows) {
        auto* w = new QWidget(box);
        auto* column = new QVBoxLayout(w);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        const QFont::Weight weight = row.bold ? QFont::DemiBold : QFont::Normal;
        auto* line = new QHBoxLayout;
        line->setSpacing(0);
        line->addWidget(new ToneLabel(row.label, 13, weight, Tone::primary(), w));
        line->addStretch(1);
        auto* size = new ToneLabel(Formatting::bytes(row.used), 13, weight, Tone::primary(), w);
        size->setObjectName(QStringLiteral("barSize%1").arg(index));
        line->addWidget(size);
        if (auto share = fraction(result, row.used)) {
            auto* percent = new ToneLabel(Lf(" · %@", {Formatting::percent(*share)}), 13, weight,
                                          Tone::secondary(), w);
            percent->setObjectName(QStringLiteral("barPercent%1").arg(index));
            line->addWidget(percent);
        }
        column->addLayout(line);
        auto* bar = new Bar(barWidth(result, row.used), row.tone, w);
        bar->setObjectName(QStringLiteral("bar%1").arg(index));
        column->addWidget(bar);
        v->addWidget(w);
        ++index;
    }
}

QString BeforeAfterBars::figureText(int row) const {
    QString text;
    if (auto* size = findChild<ToneLabel*>(QStringLiteral("barSize%1").arg(row)))
        text = size->text();
    // Appended with no separator, because the percent text starts with its own " · ".
    if (auto* percent = findChild<ToneLabel*>(QStringLiteral("barPercent%1").arg(row)))
        text += percent->text();
    return text;
}

double BeforeAfterBars::drawnWidth(int row) const {
    auto* bar = findChild<QWidget*>(QStringLiteral("bar%1").arg(row));
    // An unknown row yields 0.
    return bar ? bar->property("drawnWidth").toDouble() : 0;
}

} // namespace sorvek
