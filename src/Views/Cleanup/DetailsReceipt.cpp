/*
 * Builds the cleanup receipt's list of groups. It shows a header, then one row per detail, sorted
 * by the bytes still gone with the largest first, up to a visible count. The remaining details
 * fold into one muted row. The free function row lays out every row the same way, so the folded
 * row lines up with the others. FoldedTitle keeps that row's title within its width by dropping
 * names from the end on each resize.
 */
#include "Views/Cleanup/DetailsReceipt.h"

#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Views/Kit/Divider.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/RoundedSurface.h"
#include "Views/Kit/SymbolView.h"
#include "Views/Kit/ToneLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace sorvek {

namespace {

// The folded row's title: as many of the small groups' names as fit, each whole, then how many
// more there are; never a name cut in the middle.
class FoldedTitle : public ToneLabel {
public:
    FoldedTitle(QStringList titles, QWidget* parent)
        : ToneLabel(QString(), 13.5, QFont::Normal, sorvek::Tone::primary(), parent),
          titles_(std::move(titles)) {
        setElideMiddle(true); // sized as the other titles are
        setElideMode(Qt::ElideRight);
        // Starts with every name; the first resize then trims the list to the width the layout
        // gives.
        setText(withNames(titles_.size()));
    }

    // The title with the first `shown` names.
    QString withNames(qsizetype shown) const {
        const qsizetype count = titles_.size();
        // With shown at zero the parenthesis with names is left out, and only the count remains.
        if (shown <= 0)
            return Lfn("+ %lld 项小项", {count});
        // shown must not exceed the list's size, as first() requires; resizeEvent only counts down
        // from the size.
        const QString names = titles_.first(shown).join(L("、"));
        return Lfn("+ %lld 项小项（%@）",
                   {count, shown >= count ? names : Lfn("%@ 及另外 %lld 项", {names, count - shown})});
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        ToneLabel::resizeEvent(event);
        const int width = contentsRect().width();
        qsizetype shown = titles_.size();
        QString text = withNames(shown);
        // Drops one name at a time from the end until the text fits. For example, five names with
        // room for two end as the first two plus "3 more". At zero names the bare count stays even
        // if it is still too wide.
        while (shown > 0 && fontMetrics().horizontalAdvance(text) > width)
            text = withNames(--shown);
        // Setting the text only when it changed spares an update when a new width keeps the same
        // names.
        if (text != this->text())
            setText(text);
    }

private:
    QStringList titles_;
};

// A group's row: its check mark, title, what of it was put back, and its bytes (none when all of
// it was).
QWidget* row(bool checkmark, ToneLabel* text, int64_t bytes, int64_t putBack, bool muted,
             AdaptiveColor green, QWidget* parent) {
    auto* w =
        muted ? new RoundedSurface(0, Tone::secondary(0.06), {}, parent) : new QWidget(parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(14, 11, 14, 11);
    h->setSpacing(12);
    auto* mark = new QWidget(w);
    // The mark column has a fixed width whether or not it holds a check, so titles of ticked and
    // unticked rows start at the same x.
    mark->setFixedWidth(20);
    if (checkmark) {
        auto* m = new QHBoxLayout(mark);
        m->setContentsMargins(0, 0, 0, 0);
        m->addWidget(new SymbolView(QStringLiteral("checkmark"), 13, Tone::of(green), mark), 0,
                     Qt::AlignCenter);
    }
    h->addWidget(mark);
    // Callers build the title without a parent; here it joins the row.
    text->setParent(w);
    h->addWidget(text, 1);
    if (putBack > 0) {
        h->addWidget(new ToneLabel(Lfn("%lld 项已放回原处", {putBack}), 12, QFont::Normal,
                                   Tone::secondary(), w));
    }
    h->addSpacing(10);
    // A group with 0 bytes and nothing put back still shows its zero size. One with 0 bytes and
    // put-back items shows only the put-back count.
    if (bytes > 0 || putBack == 0)
        h->addWidget(new ToneLabel(Formatting::bytes(bytes), 13, QFont::Medium,
                                   muted ? Tone::secondary() : Tone::primary(), w));
    return w;
}

} // namespace

DetailsReceipt::DetailsReceipt(const CleanupResult& result, AdaptiveColor green, int visibleCount,
                               QWidget* parent)
    : QWidget(parent) {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(9);
    auto* header = new QHBoxLayout;
    header->addWidget(new ToneLabel(L("清理明细"), 15, QFont::DemiBold, Tone::primary(), this));
    header->addStretch(1);
    header->addWidget(new ToneLabel(L("从上到下，按移入废纸篓的大小排序"), 12, QFont::Normal,
                                    Tone::secondary(), this));
    v->addLayout(header);

    auto* list = new RoundedSurface(11, Tone::of(Palette::card), Tone::secondary(0.14), this);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // Largest first by what is still gone: a restored item takes its bytes out of its row.
    std::vector<size_t> order(result.details.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // stable_sort keeps details of equal size in their order in the result.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return result.details[a].bytes > result.details[b].bytes;
    });
    // A negative visibleCount is treated as zero, so every detail lands in the folded row.
    const size_t visible = std::min(order.size(), size_t(std::max(visibleCount, 0)));
    const bool hasRest = order.size() > visible;
    for (size_t i = 0; i < visible; ++i) {
        const auto& d = result.details[order[i]];
        // A group whose every item has left the Trash (restored, most likely) is ticked no
        // more.
        auto* title = new ToneLabel(d.title.text(), 13.5, QFont::Normal, Tone::primary());
        title->setElideMiddle(true);
        rows->addWidget(
            row(!result.detailLeftTrash(order[i]), title, d.bytes, d.putBack, false, green, list));
        ++rowCount_;
        // A divider follows each shown row except the last, unless the folded row comes after it.
        // Three shown rows with a rest give three dividers; without a rest they give two.
        if (i + 1 < visible || hasRest) {
            rows->addWidget(new Divider(Qt::Horizontal, 1, list));
            ++dividerCount_;
        }
    }
    if (hasRest) {
        QStringList titles;
        int64_t putBack = 0;
        for (size_t i = visible; i < order.size(); ++i) {
            titles << result.details[order[i]].title.text();
            foldedBytes_ += result.details[order[i]].bytes;
            putBack += result.details[order[i]].putBack;
        }
        // Created without a parent; row() reparents it. foldedTitle_ keeps the text with every
        // name, taken before any resize trims it.
        folded_ = new FoldedTitle(titles, nullptr);
        foldedTitle_ = folded_->text();
        rows->addWidget(row(false, folded_, foldedBytes_, putBack, true, green, list));
    }
    v->addWidget(list);
}

QString DetailsReceipt::foldedShownText() const {
    // Empty when every detail got its own row.
    return folded_ ? folded_->shownText() : QString();
}

} // namespace sorvek
