/*
 * Builds the receipt's sidebar once, in the constructor, from a cleanup result and the lifetime
 * history, as three stacked sections that are never updated afterwards. The first section chooses
 * one outcome (all put back, deleted for good, or moved to the trash) and applies that same choice
 * to its headline, amount and detail line. The disk section switches on whether a total capacity
 * is present. The paint event fills the whole column with the sidebar palette colour.
 */
#include "Views/Cleanup/SuccessSidebar.h"

#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Views/Kit/Legibility.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/RoundedSurface.h"
#include "Views/Kit/SymbolView.h"
#include "Views/Kit/ToneLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace sorvek {

namespace {

ToneLabel* sectionTitle(const QString& title, QWidget* parent) {
    // Section titles are upper-cased and drawn small in the tertiary tone.
    return new ToneLabel(title.toUpper(), 11, QFont::DemiBold, Tone::tertiary(), parent);
}

// A line of the sidebar: the column is narrow, so a longer translation or figure wraps.
ToneLabel* line(const QString& text, qreal pixelSize, QFont::Weight weight, const Tone& tone,
                QWidget* parent) {
    auto* label = new ToneLabel(text, pixelSize, weight, tone, parent);
    label->setWordWrap(true);
    return label;
}

// Each section sits in its own zero-margin widget, so sections are spaced by the outer layout's 18
// px while their lines use the section's own spacing; the inner layout is returned for adding
// lines.
QVBoxLayout* section(QVBoxLayout* into, QWidget* parent, int spacing) {
    auto* w = new QWidget(parent);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(spacing);
    into->addWidget(w);
    return v;
}

} // namespace

int64_t SuccessSidebar::roundedSeconds(double seconds) {
    // std::round halves away from zero: 2.5 gives 3, 2.4 gives 2 and -2.5 gives -3.
    return int64_t(std::round(seconds));
}

bool SuccessSidebar::isFullyDeleted(const CleanupResult& r) {
    // Needs a permanent deletion attempt with no tracked trashed item and a zero untracked trash
    // count; a single item still in the trash makes it false.
    return r.hasAttemptedPermanentDeletion && r.trashedItems.empty() && r.untrackedTrashCount == 0;
}

SuccessSidebar::SuccessSidebar(const CleanupResult& result, const CleanupHistory& history,
                               const QString& volumeName, AdaptiveColor green, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(18);

    // This cleanup.
    QVBoxLayout* v = section(layout, this, 5);
    v->addWidget(sectionTitle(L("本次清理"), this));
    auto* card = new RoundedSurface(9, Tone::of(green, 0.14), {}, this);
    auto* c = new QVBoxLayout(card);
    c->setContentsMargins(10, 10, 10, 10);
    c->setSpacing(4);
    // What happened last, as the headline says it: after a deletion for good, what went.
    const bool deleted = result.hasAttemptedPermanentDeletion;
    // All-put-back is tested first, so it wins over a permanent deletion; the amount and detail
    // line below keep the same precedence.
    const bool allPutBack = result.isAllPutBack();
    auto* label = new QHBoxLayout;
    label->setSpacing(4);
    label->addWidget(new SymbolView(QStringLiteral("trash"), 12, Tone::of(green), card));
    auto* what = line(allPutBack ? L("已放回原处")
                      : deleted  ? L("已永久删除")
                                 : L("已移到废纸篓"),
                      12, QFont::Medium, Tone::of(green), card);
    // On the card's green wash the green itself deepens as far as it must to be read.
    what->setTone([green](ColorScheme s) {
        const QColor ink = green.resolve(s);
        QColor wash = ink;
        wash.setAlphaF(0.14f);
        // The wash is the green at 14% alpha composited over the sidebar colour of the same
        // scheme, matching the card fill, and the ink is adjusted against that result.
        return Legibility::atLeast(ink, Legibility::over(wash, Palette::sidebar.resolve(s)));
    });
    what->setObjectName(QStringLiteral("cleanupLabel"));
    label->addWidget(what, 1);
    c->addLayout(label);
    auto* amount = new ToneLabel(Formatting::bytes(allPutBack ? result.bytesPutBack()
                                                   : deleted  ? result.permanentlyDeletedBytes
                                                              : result.trashedBytes),
                                 22, QFont::Bold, Tone::primary(), card);
    amount->setObjectName(QStringLiteral("cleanupAmount"));
    c->addWidget(amount);
    if (allPutBack)
        c->addWidget(line(Lfn("%lld 项已放回原处", {result.itemsPutBack()}), 11, QFont::Normal,
                          Tone::secondary(), card));
    else if (deleted)
        c->addWidget(
            line(Lfn("本次共移入 %@ · 已永久删除 %lld 项",
                     {Formatting::bytes(result.trashedBytes), result.permanentlyDeletedCount}),
                 11, QFont::Normal, Tone::secondary(), card));
    else
        c->addWidget(
            line(Lfn("%lld 项 · 用时 %lld 秒", {result.itemCount, roundedSeconds(result.duration)}),
                 11, QFont::Normal, Tone::secondary(), card));
    v->addWidget(card);

    // Disk status.
    v = section(layout, this, 5);
    v->addWidget(sectionTitle(L("磁盘状态"), this));
    auto* volume = new QHBoxLayout;
    volume->setSpacing(4);
    volume->addWidget(new SymbolView(QStringLiteral("internaldrive"), 13, Tone::primary(), this));
    // An empty volume name falls back to a generic scan label; long names are elided in the
    // middle.
    auto* name = new ToneLabel(volumeName.isEmpty() ? L("本次扫描") : volumeName, 13, QFont::Medium,
                               Tone::primary(), this);
    name->setElideMiddle(true);
    volume->addWidget(name, 1);
    v->addLayout(volume);
    // With a capacity below 1, only the used size after removal is shown, instead of available and
    // total space.
    if (result.totalCapacity < 1) {
        v->addWidget(line(Lf("本目录移除后约 %@", {Formatting::bytes(result.usedAfter)}), 11,
                          QFont::Normal, Tone::secondary(), this));
    } else {
        v->addWidget(
            line(Lf("系统报告可用 %@ / 共 %@", {Formatting::bytes(result.systemAvailableAfter),
                                                Formatting::bytes(result.totalCapacity)}),
                 11, QFont::Normal, Tone::secondary(), this));
        // Skipped only when isFullyDeleted holds, that is when nothing of this cleanup remains in
        // the trash.
        if (!isFullyDeleted(result))
            v->addWidget(
                line(L("可用空间以系统报告为准"), 10, QFont::Normal, Tone::tertiary(), this));
    }

    // Lifetime totals.
    v = section(layout, this, 4);
    v->addWidget(sectionTitle(L("累计成就"), this));
    v->addWidget(line(Lf("已清理 %@", {Formatting::bytes(history.totalFreedBytes)}), 13,
                      QFont::Medium, Tone::primary(), this));
    v->addWidget(line(Lfn("共 %lld 次清理", {history.cleanupCount}), 11, QFont::Normal,
                      Tone::secondary(), this));
    // The trailing stretch keeps the sections packed at the top of a taller column.
    layout->addStretch(1);
}

QStringList SuccessSidebar::texts() const {
    QStringList out;
    // Collects every ToneLabel descendant, including those on the card, in the order findChildren
    // returns them.
    for (const ToneLabel* label : findChildren<ToneLabel*>())
        out << label->text();
    return out;
}

void SuccessSidebar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Palette::sidebar.resolve(this));
}

} // namespace sorvek
