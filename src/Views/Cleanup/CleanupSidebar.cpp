/*
 * Builds the cleanup screen's left column from the model. On each relevant model change it throws
 * the column away and builds a new one, and a burst of signals is coalesced into one rebuild on
 * the next event-loop turn. refresh creates a fresh content widget through the build methods in a
 * fixed order and records the widgets it made: the scope button, the three filter rows and the
 * manage link. It then lays the filter rows out for the current width and brings the ignored-paths
 * popover up to date. The popover outlives rebuilds, reads the model's exclusion set and closes
 * once that set is empty.
 */
#include "Views/Cleanup/CleanupSidebar.h"

#include "Models/CleanupExclusionsStore.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Cleanup/IgnoredPathsList.h"
#include "Views/Cleanup/LinkButton.h"
#include "Views/Kit/ClockFollower.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/FocusSpot.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/PopupPlacement.h"
#include "Views/Kit/RoundedSurface.h"
#include "Views/Kit/SorvekButton.h"
#include "Views/Kit/SymbolView.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Kit/ToneLabel.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace sorvek {

namespace {

// The suggestions of a tier (all of them without one): how many, and their bytes. Counted in
// place: a copy of a card of ten thousand items is felt at every rebuild.
std::pair<int, int64_t> tierFigures(const SorvekModel::Suggestions& list,
                                    CleanupSidebar::TierFilter tier) {
    // A null tier matches every suggestion. A suggestion whose items have no node still adds to
    // the count but adds no bytes. Bytes are gathered through FreedSpace::Sum per node rather than
    // by summing item.space directly.
    int count = 0;
    FreedSpace::Sum total;
    for (const CleanupSuggestion& s : list)
        if (!tier || s.tier == *tier) {
            ++count;
            for (const CleanupItem& item : s.items)
                if (item.node)
                    total.add(*item.node, item.space);
        }
    return {count, total.bytes()};
}

// Upper-casing only changes scripts that have case; every section heading shares this 10 pt
// demibold tertiary style.
ToneLabel* sectionTitle(const QString& title, QWidget* parent) {
    return new ToneLabel(title.toUpper(), 10, QFont::DemiBold, Tone::tertiary(), parent);
}

// One tier filter: dot, title, size over count, on a wash while selected. The title keeps one
// line: where it does not fit beside the figures, they go on a line of their own below it.
class FilterRow : public QAbstractButton {
public:
    // These constants are used both by arrange and by widthBeside. Changing a spacing in one
    // without the other makes the stacking decision disagree with the real layout.
    static constexpr int kMargin = 8;  // left and right
    static constexpr int kSpacing = 8; // between the dot, the title and the figures
    static constexpr int kGap = 6;     // more before the figures
    static constexpr int kDot = 8;

    // The child labels are created once here; each later arrange only moves these same widgets
    // into new layouts.
    FilterRow(const QString& title, int count, int64_t bytes, Tone dot, bool selected,
              QWidget* parent)
        : QAbstractButton(parent), selected_(selected) {
        setCursor(Qt::PointingHandCursor);
        setText(title);
        // A radius of 4 on an 8-pixel square draws a full circle.
        dot_ = new RoundedSurface(4, dot, {}, this);
        dot_->setFixedSize(kDot, kDot);
        name_ = new ToneLabel(title, 12, QFont::Normal, Tone::primary(), this);
        name_->setObjectName(QStringLiteral("filterTitle"));
        size_ = new ToneLabel(Formatting::bytes(bytes), 10, QFont::Normal, Tone::primary(), this);
        size_->setObjectName(QStringLiteral("filterBytes"));
        separator_ = new ToneLabel(QStringLiteral("·"), 10, QFont::Normal, Tone::tertiary(), this);
        number_ =
            new ToneLabel(Lfn("%lld 项", {count}), 10, QFont::Normal, Tone::secondary(), this);
        number_->setObjectName(QStringLiteral("filterCount"));
        // This must run after every child exists. It lets a press anywhere on the row reach the
        // button instead of stopping at a label.
        for (QWidget* child : findChildren<QWidget*>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Every row starts side by side; CleanupSidebar::arrangeFilter may switch it to stacked
        // once the sidebar's width is known.
        arrange(false);
    }
    bool isSelectedRow() const { return selected_; }
    // The row's size is whatever its current layout asks for, so it changes when arrange swaps
    // layouts.
    QSize sizeHint() const override { return layout()->sizeHint(); }

    // The width the title and the widest figures a tier can have need side by side: the
    // largest byte count in either unit, and more suggestions than the analysis ever makes.
    int widthBeside() const {
        // The largest int64 is formatted in both modes of Formatting::bytes, and the wider text is
        // kept. The result is therefore the same for every tier, whatever its real figures.
        static const int64_t widestBytes = std::numeric_limits<int64_t>::max();
        const QFontMetrics figures(size_->font());
        const int bytes = std::max(figures.horizontalAdvance(Formatting::bytes(widestBytes, false)),
                                   figures.horizontalAdvance(Formatting::bytes(widestBytes, true)));
        const int count = QFontMetrics(number_->font()).horizontalAdvance(Lfn("%lld 项", {9999}));
        // This mirrors the side-by-side layout: both margins, the dot, a spacing, the title, a
        // spacing plus the extra gap, a spacing, the figures, and 2 px of slack. For example, a 60
        // px title with 70 px figures gives 16+8+8+60+8+6+8+70+2 = 186.
        return 2 * kMargin + kDot + kSpacing + name_->minimumSizeHint().width() + kSpacing + kGap +
               kSpacing + std::max(bytes, count) + 2;
    }
    bool isStacked() const { return stacked_; }
    // The early return keeps a resize from rebuilding the layout when the mode has not changed.
    void setStacked(bool stacked) {
        if (stacked != stacked_)
            arrange(stacked);
    }

protected:
    // The wash and the focus ring share the 7 px radius. Only the selected row gets the accent
    // wash.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (selected_) {
            QPainterPath path;
            path.addRoundedRect(QRectF(rect()), 7, 7);
            p.fillPath(path, Tone::accent(0.14).resolve(this));
        }
        FocusRing::paintFor(p, this, QRectF(rect()), 7, Palette::sidebar.resolve(this));
    }

private:
    // Beside: dot, title, and the size over the count at the trailing edge. Stacked: dot and
    // title, and under the title the size and the count on one line.
    void arrange(bool stacked) {
        stacked_ = stacked;
        // Qt refuses to install a second layout on a widget that already has one. Deleting the
        // layout does not delete the labels, because the row owns them, so they can be placed
        // again.
        delete layout();
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(kMargin, 5, kMargin, 5);
        column->setSpacing(1);
        auto* line = new QHBoxLayout;
        line->setSpacing(kSpacing);
        line->addWidget(dot_);
        line->addWidget(name_, 1);
        column->addLayout(line);
        // Side by side, the figures hug the trailing edge. Stacked, they start under the title.
        const Qt::Alignment figuresAlign = stacked ? Qt::AlignLeft : Qt::AlignRight;
        size_->setAlignment(figuresAlign | Qt::AlignVCenter);
        number_->setAlignment(figuresAlign | Qt::AlignVCenter);
        // The separator sits only on the stacked line. Side by side it stays hidden and outside
        // any layout.
        separator_->setVisible(stacked);
        if (stacked) {
            auto* figures = new QHBoxLayout;
            figures->setSpacing(4);
            // This indent equals the dot plus its spacing, so the figures start exactly under the
            // title's first letter.
            figures->addSpacing(kDot + kSpacing);
            figures->addWidget(size_);
            figures->addWidget(separator_);
            figures->addWidget(number_);
            figures->addStretch(1);
            column->addLayout(figures);
        } else {
            line->addSpacing(kGap);
            auto* figures = new QVBoxLayout;
            figures->setSpacing(0);
            figures->addWidget(size_);
            figures->addWidget(number_);
            line->addLayout(figures);
        }
        // updateGeometry makes the parent layout read the new size hint; stacking adds height.
        updateGeometry();
    }

    bool selected_;
    bool stacked_ = false;
    QWidget* dot_;
    ToneLabel* name_;
    ToneLabel* size_;
    ToneLabel* separator_;
    ToneLabel* number_;
};

// The popover's window: the scheme's card colour with a hairline, whatever the desktop's
// palette says.
class PopoverFrame : public QWidget {
public:
    // As a Qt::Popup window it closes by itself when the user clicks outside it.
    explicit PopoverFrame(QWidget* parent) : QWidget(parent, Qt::Popup) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Palette::card.resolve(this));
        p.setPen(Palette::border.resolve(this));
        // A half-pixel inset puts the 1 px line on whole pixels inside the window rather than half
        // outside it.
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

// This returns the section widget and hands its margin-less column layout back through out.
QWidget* stack(QWidget* parent, int spacing, QVBoxLayout** out) {
    auto* w = new QWidget(parent);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(spacing);
    *out = v;
    return w;
}

} // namespace

CleanupSidebar::CleanupSidebar(SorvekModel& model, AdaptiveColor safeColor,
                               AdaptiveColor reviewColor, QWidget* parent)
    : QWidget(parent), model_(model), safeColor_(safeColor), reviewColor_(reviewColor) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The first build runs before the signals are connected, so the column is complete as soon as
    // the constructor returns.
    refresh();

    // With this as the timer's context, a pending rebuild is dropped if the sidebar is destroyed
    // first.
    auto later = [this] {
        // Several model changes in a row rebuild once.
        if (refreshQueued_)
            return;
        refreshQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            refreshQueued_ = false;
            refresh();
        });
    };
    // Any of these nine signals rebuilds the whole column. They cover scope, tree, focus,
    // suggestions, exclusions, history, scan target and volume changes.
    for (auto signal : {&SorvekModel::cleanupScopeNodeChanged, &SorvekModel::rootChanged,
                        &SorvekModel::focusChanged, &SorvekModel::cleanupSuggestionsChanged,
                        &SorvekModel::cleanupExclusionsChanged, &SorvekModel::cleanupHistoryChanged,
                        &SorvekModel::treeVersionChanged, &SorvekModel::scanRootURLChanged,
                        &SorvekModel::volumeNameChanged})
        connect(&model_, signal, this, later);
}

// This replaces any earlier callback. While none is set, a row click changes the filter here
// directly (see buildFilter).
void CleanupSidebar::setOnTierFilter(std::function<void(TierFilter)> onChange) {
    onTierFilter_ = std::move(onChange);
}

// Equal values return early. Otherwise the column rebuilds at once rather than on the next turn.
void CleanupSidebar::setFilterIsHome(bool home) {
    if (filterIsHome_ == home)
        return;
    filterIsHome_ = home;
    refresh();
}

// Comparing optionals treats "all" (nullopt) as one distinct value. Setting the same filter again
// costs nothing.
void CleanupSidebar::setTierFilter(TierFilter filter) {
    if (tierFilter_ == filter)
        return;
    tierFilter_ = filter;
    refresh();
}

QAbstractButton* CleanupSidebar::filterButton(TierFilter tier) const {
    // The indices follow the row order in buildFilter: 0 is all, 1 is safe, and any other tier is
    // 2.
    return filterButtons_[!tier ? 0 : (*tier == CleanupTier::safe ? 1 : 2)];
}

// The scope counts only if it differs from the root and the root is among its ancestors. A scope
// node left over from an earlier tree, or a missing scope or root, gives false.
bool CleanupSidebar::isScopeActive(const SorvekModel& model) {
    const NodeRef& scope = model.cleanupScopeNode();
    const NodeRef& root = model.root();
    if (!scope || !root || scope == root)
        return false;
    for (const FileNode* at = scope.get(); at; at = at->parent())
        if (at == root.get())
            return true;
    return false;
}

QString CleanupSidebar::scopeName(const SorvekModel& model) {
    if (!isScopeActive(model))
        return model.scanTargetName();
    const QString name = model.cleanupScopeNode()->displayName();
    // A node with an empty display name is shown as "/".
    return name.isEmpty() ? QStringLiteral("/") : name;
}

void CleanupSidebar::refresh() {
    // A filter or scope button that had the focus has it again in the new sidebar.
    const FocusSpot::Keeper keep(content_);
    if (content_) {
        // The old column is hidden at once but deleted later. A click from one of its own rows may
        // be what triggered this refresh, so deleting it now would pull the sender out from under
        // the running signal.
        content_->hide();
        content_->deleteLater();
    }
    content_ = new QWidget(this);
    auto* v = new QVBoxLayout(content_);
    v->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    v->setSpacing(20);
    v->addWidget(buildScope());
    v->addWidget(buildFilter());
    // This is null when nothing is ignored, and the ignoredSection() accessor returns it as is.
    ignoredSection_ = buildIgnored();
    if (ignoredSection_)
        v->addWidget(ignoredSection_);
    v->addWidget(buildSafetyNote());
    // The stretch pushes the history section to the bottom of the column.
    v->addStretch(1);
    v->addWidget(buildHistory());
    static_cast<QVBoxLayout*>(layout())->addWidget(content_);
    // This needs the filter rows just built. It runs before show so the first paint already has
    // the right mode.
    arrangeFilter();
    content_->show();
    // The popover is refreshed last, so it reflects the exclusion set this build used.
    refreshPopover();
}

void CleanupSidebar::arrangeFilter() {
    // Every row alike, and alike whatever the figures: beside the titles while each title and
    // the widest figures fit on one line, under them otherwise.
    const int width = this->width() - 2 * kPadding;
    bool stacked = false;
    // One row that does not fit is enough to stack all of them, so the three always look alike.
    for (QAbstractButton* row : filterButtons_)
        stacked = stacked || (row && static_cast<FilterRow*>(row)->widthBeside() > width);
    for (QAbstractButton* row : filterButtons_)
        if (row)
            static_cast<FilterRow*>(row)->setStacked(stacked);
}

void CleanupSidebar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrangeFilter();
}

QWidget* CleanupSidebar::buildScope() {
    QVBoxLayout* v;
    QWidget* section = stack(content_, 8, &v);
    v->addWidget(sectionTitle(L("范围"), section));
    const bool active = isScopeActive(model_);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(
        new SymbolView(active ? QStringLiteral("folder") : QStringLiteral("internaldrive"), 12,
                       Tone::accent(), section));
    auto* name = new ToneLabel(scopeName(model_), 12, QFont::Medium, Tone::primary(), section);
    name->setObjectName(QStringLiteral("scopeName"));
    name->setElideMiddle(true);
    row->addWidget(name, 1);
    v->addLayout(row);

    // This is reset because any earlier button died with the old column. It stays null when
    // neither action applies.
    scopeButton_ = nullptr;
    const NodeRef& focus = model_.focus();
    // An active scope offers the way back to the whole scan. Otherwise the column offers to narrow
    // to the result page's focus, but only when that focus is a folder other than the root.
    if (active) {
        scopeButton_ = new SorvekButton(L("改为整个扫描"), false, section);
        connect(scopeButton_, &QAbstractButton::clicked, this,
                [this] { model_.setCleanupScope(nullptr); });
    } else if (focus && focus != model_.root()) {
        QString focusName = focus->displayName();
        scopeButton_ = new SorvekButton(Lf("只看「%@」", {focusName}), false, section);
        // Qt may treat tooltip text as rich text; escaping keeps the translation literal.
        scopeButton_->setToolTip(L("只分析结果页当前所在的文件夹").toHtmlEscaped());
        connect(scopeButton_, &QAbstractButton::clicked, this,
                [this, focus] { model_.setCleanupScope(focus); });
    }
    if (scopeButton_) {
        // The width cap is 188 px, and the button is aligned left rather than stretched across the
        // column.
        scopeButton_->setMaximumWidth(188);
        v->addWidget(scopeButton_, 0, Qt::AlignLeft);
    }
    return section;
}

QWidget* CleanupSidebar::buildFilter() {
    QVBoxLayout* v;
    QWidget* section = stack(content_, 6, &v);
    v->addWidget(sectionTitle(L("显示"), section));
    const SorvekModel::Suggestions& all = model_.cleanupSuggestions();
    struct Row {
        TierFilter tier;
        QString title;
        Tone dot;
    };
    // This order fixes the indices that filterButton maps tiers to.
    const Row rows[] = {
        {std::nullopt, L("全部"), Tone::secondary()},
        {CleanupTier::safe, CleanupTier(CleanupTier::safe).title(), Tone::of(safeColor_)},
        {CleanupTier::review, CleanupTier(CleanupTier::review).title(), Tone::of(reviewColor_)},
    };
    int index = 0;
    for (const Row& r : rows) {
        const auto [count, bytes] = tierFigures(all, r.tier);
        // A row is selected when its tier equals the current filter; the "all" row matches a
        // nullopt filter.
        auto* button = new FilterRow(r.title, count, bytes, r.dot, tierFilter_ == r.tier, section);
        // The tier is captured by value. The rows are rebuilt on every refresh, so nothing else
        // holds it.
        connect(button, &QAbstractButton::clicked, this, [this, tier = r.tier] {
            if (onTierFilter_)
                onTierFilter_(tier);
            else
                setTierFilter(tier);
        });
        // Only the selected row becomes the focus home, and only when setFilterIsHome(true) asked
        // for it.
        if (filterIsHome_ && tierFilter_ == r.tier)
            FocusSpot::setHome(button);
        filterButtons_[index++] = button;
        v->addWidget(button);
    }
    return section;
}

QWidget* CleanupSidebar::buildIgnored() {
    // This is cleared first, so showIgnored falls back to anchoring on the sidebar when the
    // section is absent.
    manageButton_ = nullptr;
    const auto& paths = model_.cleanupExclusions();
    if (paths.empty())
        return nullptr;
    QVBoxLayout* v;
    QWidget* section = stack(content_, 6, &v);
    v->addWidget(sectionTitle(L("已忽略"), section));
    auto* row = new QHBoxLayout;
    // The count is the number of entries in the model's exclusion set.
    auto* count = new ToneLabel(Lfn("%lld 个路径不再提示", {paths.size()}), 10, QFont::Normal,
                                Tone::secondary(), section);
    count->setObjectName(QStringLiteral("ignoredCount"));
    // Beside the button the narrow column leaves a longer translation two lines.
    count->setWordWrap(true);
    row->addWidget(count, 1);
    auto* manage = new LinkButton(L("管理…"), 10, section);
    manageButton_ = manage;
    connect(manage, &QAbstractButton::clicked, this, [this] { showIgnored(); });
    row->addWidget(manage);
    v->addLayout(row);
    return section;
}

QWidget* CleanupSidebar::buildSafetyNote() {
    // The note is drawn on the card colour with a radius of 9, inside the sidebar colour.
    auto* box = new RoundedSurface(9, Tone::of(Palette::card), {}, content_);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(10, 10, 10, 10);
    v->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->setSpacing(5);
    head->addWidget(
        new SymbolView(QStringLiteral("checkmark.shield"), 11, Tone::of(safeColor_), box));
    head->addWidget(new ToneLabel(L("为什么安全？"), 10, QFont::DemiBold, Tone::secondary(), box));
    head->addStretch(1);
    v->addLayout(head);
    auto* text = new ToneLabel(L("「安全可删」均为缓存或构建产物，删除后系统或下次构建会自动重建；"
                                 "所有项目先移到废纸篓，可随时还原。"),
                               10, QFont::Normal, Tone::secondary(), box);
    text->setWordWrap(true);
    v->addWidget(text);
    return box;
}

QWidget* CleanupSidebar::buildHistory() {
    QVBoxLayout* v;
    QWidget* section = stack(content_, 4, &v);
    v->addWidget(sectionTitle(L("清理历史"), section));
    const CleanupHistory& history = model_.cleanupHistory();
    auto* lastLabel =
        new ToneLabel(lastCleanupText(), 10, QFont::Normal, Tone::secondary(), section);
    lastLabel->setObjectName(QStringLiteral("historyLast"));
    historyLast_ = lastLabel;
    // Only a cleanup's time ages with the clock: "no cleanups yet" wakes nothing.
    if (history.lastCleanupDate)
        ClockFollower::attach(
            lastLabel, model_.minuteTicker(),
            [this, lastLabel] { lastLabel->setText(lastCleanupText()); },
            [this](Date now) -> std::optional<Date> {
                // The date is read from the model on each tick rather than captured, so the label
                // follows the history as it is now.
                const std::optional<Date>& last = model_.cleanupHistory().lastCleanupDate;
                return last ? Formatting::relativeTimeChanges(*last, now) : std::nullopt;
            });
    auto* total =
        new ToneLabel(Lf("累计移到废纸篓 %@", {Formatting::bytes(history.totalFreedBytes)}), 10,
                      QFont::Normal, Tone::secondary(), section);
    total->setObjectName(QStringLiteral("historyTotal"));
    for (ToneLabel* label : {lastLabel, total}) {
        label->setWordWrap(true);
        v->addWidget(label);
    }
    return section;
}

QString CleanupSidebar::lastCleanupText() const {
    const CleanupHistory& history = model_.cleanupHistory();
    // The time is relative to model_.now(), so the wording stays consistent with the clock the
    // ticker follows.
    return history.lastCleanupDate
               ? Lf("上次清理 %@",
                    {Formatting::relativeTime(*history.lastCleanupDate, model_.now())})
               : L("尚无清理记录");
}

void CleanupSidebar::restore(const std::string& path) {
    // The store hands back the paths it still holds after removal, and these replace the model's
    // set.
    auto paths = CleanupExclusionsStore::remove(path);
    model_.setCleanupExclusions(SorvekModel::PathSet(paths.begin(), paths.end()));
    // Without a scanned tree there is nothing to analyse; the exclusion change alone queues a
    // sidebar refresh.
    if (model_.root())
        model_.analyzeCleanup();
}

void CleanupSidebar::restoreAll() {
    CleanupExclusionsStore::removeAll();
    model_.setCleanupExclusions({});
    if (model_.root())
        model_.analyzeCleanup();
    // The popover is closed directly, as nothing is left to list.
    if (popover_)
        popover_->close();
}

void CleanupSidebar::showIgnored() {
    if (!popover_) {
        auto* frame = new PopoverFrame(this);
        // With WA_DeleteOnClose the frame is destroyed after it closes. The QPointer popover_ then
        // clears, so the next call builds a new frame.
        frame->setAttribute(Qt::WA_DeleteOnClose);
        auto* v = new QVBoxLayout(frame);
        v->setContentsMargins(0, 0, 0, 0);
        popover_ = frame;
    }
    // This fills the list, or closes the frame when there are no exclusions.
    refreshPopover();
    if (!popover_)
        return;
    // Beside the button, on its trailing side.
    QWidget* anchor = manageButton_ ? manageButton_ : this;
    // The popover is placed 6 px from the manage link on its trailing side, or beside the whole
    // sidebar when the link is absent.
    PopupPlacement::placeBeside(*popover_, *anchor, PopupPlacement::Side::trailing, 6);
    popover_->show();
}

bool CleanupSidebar::isShowingIgnored() const {
    return popover_ && popover_->isVisible();
}

IgnoredPathsList* CleanupSidebar::ignoredList() const {
    return popover_ ? popover_->findChild<IgnoredPathsList*>() : nullptr;
}

void CleanupSidebar::refreshPopover() {
    if (!popover_)
        return;
    const auto& set = model_.cleanupExclusions();
    if (set.empty()) {
        // The section and its button are gone: so is the popover.
        popover_->close();
        return;
    }
    // If a list is already shown it is updated in place. It is resized only when its paths
    // actually differ, so an unrelated rebuild does not jump the popover.
    if (auto* shown = popover_->findChild<IgnoredPathsList*>()) {
        // What is left, where the list was.
        std::vector<std::string> paths(set.begin(), set.end());
        if (shown->paths() != paths) {
            shown->setPaths(std::move(paths));
            popover_->adjustSize();
        }
        return;
    }
    auto* list = new IgnoredPathsList(
        std::vector<std::string>(set.begin(), set.end()),
        [this](const std::string& path) {
            // Rebuilding the list from inside its own button's click: later.
            QTimer::singleShot(0, this, [this, path] { restore(path); });
        },
        [this] { QTimer::singleShot(0, this, [this] { restoreAll(); }); }, popover_);
    // The list goes into the layout the frame got in showIgnored, with no margins, so the frame's
    // hairline borders it directly.
    popover_->layout()->addWidget(list);
    popover_->adjustSize();
}

void CleanupSidebar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The column fills itself with the sidebar colour rather than relying on the window palette.
    p.fillRect(rect(), Palette::sidebar.resolve(this));
}

} // namespace sorvek
