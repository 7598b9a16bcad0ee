/*
 * The largest-files page: a header with title, scope, total and composition strip; filter pickers;
 * column headings; a stack holding a status panel or the file list; and an action bar for ticking
 * and moving files to the Trash. Every shown value comes from the model: the model's signals call
 * refresh, which rewrites texts, enablement and the stack's page, while the pickers and buttons
 * only write back to the model. Selection changes go through selectionMoved, and how far the list
 * scrolls then depends on follow_, which fromList sets only while a change started from the list
 * runs. A Place records the top visible row and its offset, so that after a recount, a rebuild or
 * a show, restorePlace can scroll the list back once.
 */
#include "Views/Largest/LargestFilesView.h"

#include "Models/FileTree.h"
#include "Models/FreedSpace.h"

#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/DoubleClickGuard.h"
#include "Views/Kit/FocusSpot.h"
#include "Views/Kit/ItemKeys.h"
#include "Views/Kit/PaddedPushButton.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/SorvekButton.h"
#include "Views/Kit/SorvekIconBadge.h"
#include "Views/Kit/Symbols.h"
#include "Views/Kit/SystemColors.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Largest/ActivitySpinner.h"
#include "Views/Largest/FileCompositionStrip.h"
#include "Views/Largest/LargeFileList.h"
#include "Views/Largest/MiddleElidedLabel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <unordered_set>

#include <algorithm>

namespace sorvek {

namespace {

constexpr int kListedLimit = 100; // the largest-files walk's limit, stated in the subtitle

// Plain text, so names holding markup characters are shown as typed rather than read as rich text.
QLabel* textLabel(const QFont& font, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    return label;
}

// Changes only the WindowText role of the widget's own palette, so the other roles stay;
// refreshColors calls this again on every scheme change.
void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

// Without autoFillBackground the Window colour set in the palette is not painted behind the
// widget.
void setFill(QWidget* widget, const QColor& color) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

// The object name is how refreshColors later finds every such line, the one inside the action bar
// too, to give it the border colour.
QWidget* divider(QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setObjectName(QStringLiteral("divider"));
    return line;
}

} // namespace

// The layout order is the top-to-bottom order of the page; when the page scrolls the content takes
// all spare height, otherwise a trailing stretch takes it and refresh fixes the content's height
// to what it shows.
LargestFilesView::LargestFilesView(SorvekModel& model, bool scrolls, QWidget* parent)
    : QWidget(parent), model_(model), scrolls_(scrolls) {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(buildHeader());
    page->addWidget(buildFilters());
    page->addWidget(divider(this));
    page->addWidget(buildHeadings());
    page->addWidget(buildContent(scrolls), scrolls ? 1 : 0);
    page->addStretch(scrolls ? 0 : 1);
    page->addWidget(buildActionBar());
    // Kept as a raw pointer that is only compared, so selectionMoved can tell a real move from a
    // repeated signal.
    lastSelection_ = model_.selection().get();
    // The Item commands act on the row the list's keys are on; a choice the list does not show
    // (a folder chosen on another screen) is not this screen's.
    ItemKeys::setSource(this, [this]() -> std::optional<NodeRef> { return list_->keysOn(); });
    // Opened on a file chosen elsewhere (the overview, a search): its row shows, as a choice
    // made elsewhere while the page is shown does.
    place_ = Place{nullptr, 0, model_.largeFileFilter(), model_.showingSelectedLargeFiles(),
                   Follow::centre};
    // The Place set just above has no top, so it restores no offset, only centres the model's
    // selection once the list first shows; the pickers exist by now, so refreshFilters can set
    // them before refresh fills the texts and refreshColors colours them.
    connectModel();
    refreshFilters();
    refresh();
    refreshColors();
}

// Carries the scroll place of the view this one replaces; when the old list shows no row, nothing
// is carried.
void LargestFilesView::takePlaceOf(const LargestFilesView& old) {
    Place place = old.placeOf(*old.list_);
    if (!place.top)
        return;
    // Where the list holds the keys, the selected file shows too.
    place.selection = old.window()->focusWidget() == old.list_ ? Follow::keepInView : Follow::stay;
    place_ = place;
    // Deferred one turn of the event loop so this view's list has been laid out; tied to this, so
    // it is dropped if the view goes first.
    QTimer::singleShot(0, this, [this] { restorePlace(); });
}

// The first row whose bottom edge is at or below y 0 in its parent is the top row, and into is how
// far it is pushed above: a row at top -12 gives into 12. An empty list leaves top null.
LargestFilesView::Place LargestFilesView::placeOf(const LargeFileList& list) const {
    Place place;
    place.filter = model_.largeFileFilter();
    place.selectedOnly = model_.showingSelectedLargeFiles();
    for (const LargeFileRow* row : list.rows())
        if (row->geometry().bottom() >= 0) {
            place.top = row->node();
            place.into = -row->geometry().top();
            break;
        }
    return place;
}

// A pending place waits, untouched, until the list is the current page and visible; refresh and
// showEvent call this again.
void LargestFilesView::restorePlace() {
    if (!place_ || content_->currentWidget() != list_ || !list_->isVisible())
        return;
    // Taken out before use, so each place is applied at most once, even when the filter check
    // below then discards it.
    const Place place = *std::exchange(place_, std::nullopt);
    // Files of another filter or view are a list of their own, shown from its top.
    if (place.filter != model_.largeFileFilter() ||
        place.selectedOnly != model_.showingSelectedLargeFiles())
        return;
    // Laid out now, so the offset is in reach.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // A top file no longer listed (moved to the Trash, filtered out) leaves the scroll where the
    // layout put it.
    const std::vector<NodeRef>& files = list_->files();
    if (const auto at = std::find(files.begin(), files.end(), place.top);
        place.top && at != files.end()) {
        // The offset is the row's index times the pitch plus the part scrolled into it, held under
        // one pitch: with a pitch of 52, index 3 and into 70 the value is 156 + 51 = 207, still
        // inside that row.
        const int pitch = LargeFileList::pitch();
        list_->verticalScrollBar()->setValue(int(at - files.begin()) * pitch +
                                             std::min(place.into, pitch - 1));
    }
    // Runs after the offset is set, so centring or keeping the selection in view can move the list
    // away from the restored spot.
    if (place.selection == Follow::centre)
        list_->centreOn(model_.selection());
    else if (place.selection == Follow::keepInView)
        list_->keepInView(model_.selection());
}

// ---- Building -----------------------------------------------------------------------------

QWidget* LargestFilesView::buildHeader() {
    auto* header = new QWidget(this);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(14);

    auto* top = new QHBoxLayout;
    top->setSpacing(14);
    // Made with an invalid colour; refreshColors gives the badge its accent colour.
    badge_ = new SorvekIconBadge(QStringLiteral("chart.bar.xaxis"), QColor(), 46, header);
    top->addWidget(badge_, 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(5);
    title_ = textLabel(SystemFont::make(24, QFont::Bold), header);
    subtitle_ = new MiddleElidedLabel(SystemFont::make(11), header);
    titles->addWidget(title_);
    titles->addWidget(subtitle_);
    top->addLayout(titles, 1);
    top->addSpacing(12);

    auto* totals = new QVBoxLayout;
    totals->setSpacing(3);
    auto* totalLine = new QHBoxLayout;
    totalLine->setSpacing(3);
    QFont valueFont = SystemFont::make(27, QFont::Bold);
    totalValue_ = textLabel(valueFont, header);
    totalUnit_ = textLabel(SystemFont::make(13, QFont::Medium), header);
    // The stretch pushes the total to the right edge.
    totalLine->addStretch(1);
    // Baseline alignment lines up the 27-point value and the 13-point unit.
    totalLine->addWidget(totalValue_, 0, Qt::AlignBaseline);
    totalLine->addWidget(totalUnit_, 0, Qt::AlignBaseline);
    totals->addLayout(totalLine);
    count_ = textLabel(SystemFont::make(10), header);
    count_->setAlignment(Qt::AlignRight);
    totals->addWidget(count_);
    top->addLayout(totals);
    column->addLayout(top);

    strip_ = new FileCompositionStrip(header);
    column->addWidget(strip_);
    return header;
}

// Each picker's item data is what refreshFilters looks up and writeFilterFromPickers reads back: a
// category index, or -1 for all types, and the raw values of the size and date choices.
QWidget* LargestFilesView::buildFilters() {
    filterBar_ = new QWidget(this);
    auto* row = new QHBoxLayout(filterBar_);
    row->setContentsMargins(22, 0, 22, 14);
    row->setSpacing(12);
    const QFont font = SystemFont::make(11);
    // Captures the row, the font and filterBar_ by reference, so it is used only within this
    // function.
    auto picker = [&](const QString& label, int maxWidth) {
        auto* box = new QWidget(filterBar_);
        auto* pair = new QHBoxLayout(box);
        pair->setContentsMargins(0, 0, 0, 0);
        pair->setSpacing(6);
        QLabel* caption = textLabel(font, box);
        caption->setText(label);
        auto* combo = new QComboBox(box);
        combo->setFont(font);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        pair->addWidget(caption);
        pair->addWidget(combo, 1);
        box->setMaximumWidth(maxWidth);
        row->addWidget(box);
        return combo;
    };
    categoryPicker_ = picker(L("类型"), 210);
    categoryPicker_->addItem(L("全部类型"), -1);
    for (StorageCategory category : StorageCategory::allCases())
        categoryPicker_->addItem(category.label(), int(category.index()));
    sizePicker_ = picker(L("大小"), 210);
    for (LargeFileFilter::MinimumSize size : LargeFileFilter::MinimumSize::allCases())
        sizePicker_->addItem(size.label(), qlonglong(size.rawValue()));
    modifiedPicker_ = picker(L("修改"), 260);
    for (LargeFileFilter::Modified modified : LargeFileFilter::Modified::allCases())
        modifiedPicker_->addItem(modified.label(), qlonglong(modified.rawValue()));
    row->addStretch(1);
    resetFilter_ = new PaddedPushButton(L("重置筛选"), filterBar_);
    resetFilter_->setFont(font);
    row->addWidget(resetFilter_);

    // activated is emitted for a user's choice, not for setCurrentIndex, so refreshFilters setting
    // the pickers does not write the filter back to the model.
    for (QComboBox* combo : {categoryPicker_, sizePicker_, modifiedPicker_})
        connect(combo, &QComboBox::activated, this, [this] { writeFilterFromPickers(); });
    // Writes the default filter; the model's change signal then brings the pickers back through
    // refreshFilters.
    connect(resetFilter_, &QPushButton::clicked, this,
            [this] { model_.setLargeFileFilter(LargeFileFilter{}); });
    return filterBar_;
}

QWidget* LargestFilesView::buildHeadings() {
    headings_ = new QWidget(this);
    auto* row = new QHBoxLayout(headings_);
    // The left margin is the row's inset, so the headings start where the rows' dividers do.
    row->setContentsMargins(LargeFileRow::kInset, 9, 22, 9);
    row->setSpacing(12);
    const QFont font = SystemFont::make(10, QFont::DemiBold);
    QLabel* file = textLabel(font, headings_);
    file->setText(L("文件"));
    row->addWidget(file);
    row->addStretch(1);
    QLabel* date = textLabel(font, headings_);
    date->setText(L("修改时间"));
    date->setAlignment(Qt::AlignCenter);
    date->setFixedWidth(90);
    row->addWidget(date);
    QLabel* size = textLabel(font, headings_);
    size->setText(L("大小"));
    size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    size->setFixedWidth(100);
    row->addWidget(size);
    row->addSpacing(46 - 12);
    return headings_;
}

// The stack holds the status panel and the list; refresh decides which one shows.
QWidget* LargestFilesView::buildContent(bool scrolls) {
    content_ = new QStackedWidget(this);

    status_ = new QWidget(content_);
    auto* column = new QVBoxLayout(status_);
    column->setContentsMargins(24, 40, 24, 40);
    column->setSpacing(10);
    column->addStretch(1);
    statusSymbol_ = new QLabel(status_);
    statusSymbol_->setAlignment(Qt::AlignCenter);
    column->addWidget(statusSymbol_, 0, Qt::AlignHCenter);
    statusSpinner_ = new ActivitySpinner(16, status_);
    column->addWidget(statusSpinner_, 0, Qt::AlignHCenter);
    statusText_ = textLabel(SystemFont::make(12), status_);
    statusText_->setAlignment(Qt::AlignCenter);
    column->addWidget(statusText_, 0, Qt::AlignHCenter);
    clearFilter_ = new PaddedPushButton(L("清除筛选"), status_);
    column->addWidget(clearFilter_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    content_->addWidget(status_);
    connect(clearFilter_, &QPushButton::clicked, this,
            [this] { model_.setLargeFileFilter(LargeFileFilter{}); });

    LargeFileList::Callbacks callbacks;
    // Computed for each row by the list; rank counts from 1.
    callbacks.stateOf = [this](const NodeRef& node, int index) {
        LargeFileRow::State state;
        state.rank = index + 1;
        state.selected = model_.isLargeFileSelected(node);
        state.active = model_.selection() == node;
        state.disabled = model_.isCleaning();
        const std::vector<NodeRef>& files = list_->files();
        // The list's first file is the reference, floored at 1 byte so an empty or zero-byte file
        // never divides by zero: a first file of 2 GB and a row of 500 MB give 0.25.
        const int64_t largest =
            files.empty() ? 1 : std::max<int64_t>(FileTree::fileBytes(*files.front()), 1);
        state.fraction = double(FileTree::fileBytes(*node)) / double(largest);
        const NodeRef& root = model_.root();
        // Trash is offered only for a single file that is not the root itself and is still
        // attached under a present root.
        state.canTrash = !node->isAggregate() && root && node != root &&
                         SorvekModel::isAttached(node.get(), root.get());
        return state;
    };
    callbacks.actionsOf = [this](const NodeRef& node) {
        LargeFileRow::Actions actions;
        // Rows hold only a weak reference, so their stored actions do not keep a removed node
        // alive and do nothing once it is gone.
        std::weak_ptr<FileNode> weak = node;
        auto with = [this, weak](auto act) {
            return [this, weak, act] {
                if (NodeRef n = weak.lock())
                    act(n);
            };
        };
        actions.onSelect = with([this](const NodeRef& n) {
            // Follow::stay because the clicked row is already on screen; the list takes focus so
            // the keys act on it next.
            fromList(Follow::stay, [&] { model_.setSelection(n); });
            list_->setFocus(Qt::MouseFocusReason);
        });
        actions.onToggle = with([this](const NodeRef& n) {
            fromList(Follow::stay, [&] { model_.toggleLargeFile(n); });
            list_->setFocus(Qt::MouseFocusReason);
        });
        actions.onPreview = with([this](const NodeRef& n) { model_.preview(n); });
        actions.onLocate = with([this](const NodeRef& n) {
            DoubleClickGuard::clickMoved();
            // Switches to the dashboard only when another mode shows, then jumps to the file
            // there.
            if (model_.viewMode() != ViewMode::dashboard)
                model_.setViewMode(ViewMode::dashboard);
            model_.jump(n);
        });
        actions.onReveal = with([this](const NodeRef& n) { model_.revealInFinder(n); });
        actions.onTrash = with([this](const NodeRef& n) { model_.moveToTrash(n); });
        return actions;
    };
    // Keeps the newly current row scrolled into view, unlike a click, which leaves the scroll
    // alone.
    callbacks.makeCurrent = [this](const NodeRef& n) {
        fromList(Follow::keepInView, [&] { model_.setSelection(n); });
    };
    callbacks.selection = [this] { return model_.selection(); };
    callbacks.preview = [this](const NodeRef& n) { model_.preview(n); };
    callbacks.toggle = [this](const NodeRef& n) {
        fromList(Follow::stay, [&] { model_.toggleLargeFile(n); });
    };
    list_ = new LargeFileList(scrolls, std::move(callbacks), content_);
    FocusSpot::setHome(list_);
    content_->addWidget(list_);
    // Without its own scrolling the stack fills the width, and refresh fixes its height.
    if (!scrolls)
        content_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return content_;
}

QWidget* LargestFilesView::buildActionBar() {
    actionBar_ = new QWidget(this);
    auto* column = new QVBoxLayout(actionBar_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(divider(actionBar_));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(22, 14, 22, 14);
    row->setSpacing(12);
    const QFont font = SystemFont::make(12);

    // The selection buttons and the progress row take turns, by whether a cleanup runs.
    selectionButtons_ = new QWidget(actionBar_);
    auto* buttons = new QHBoxLayout(selectionButtons_);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(12);
    viewSwitch_ = new PaddedPushButton(QString(), selectionButtons_);
    selectAll_ = new PaddedPushButton(L("全选当前结果"), selectionButtons_);
    clearSelection_ = new PaddedPushButton(L("清空选择"), selectionButtons_);
    for (QPushButton* b : {viewSwitch_, selectAll_, clearSelection_}) {
        b->setFont(font);
        buttons->addWidget(b);
    }
    row->addWidget(selectionButtons_);

    progress_ = new QWidget(actionBar_);
    auto* progressRow = new QHBoxLayout(progress_);
    progressRow->setContentsMargins(0, 0, 0, 0);
    progressRow->setSpacing(8);
    progressRow->addWidget(new ActivitySpinner(14, progress_));
    progressText_ = textLabel(font, progress_);
    progressRow->addWidget(progressText_);
    row->addWidget(progress_);

    row->addStretch(1);
    auto* summary = new QVBoxLayout;
    summary->setSpacing(2);
    summary_ = textLabel(SystemFont::make(12, QFont::Medium), actionBar_);
    summary_->setAlignment(Qt::AlignRight);
    keepNote_ = textLabel(SystemFont::make(10), actionBar_);
    keepNote_->setAlignment(Qt::AlignRight);
    keepNote_->setText(L("切换筛选会保留选择"));
    summary->addWidget(summary_);
    summary->addWidget(keepNote_);
    row->addLayout(summary);
    trash_ = new SorvekButton(L("移到废纸篓…"), true, actionBar_);
    row->addWidget(trash_);
    column->addLayout(row);

    // One button flips between the results and the ticked files; refresh sets its label.
    connect(viewSwitch_, &QPushButton::clicked, this,
            [this] { model_.setShowingSelectedLargeFiles(!model_.showingSelectedLargeFiles()); });
    connect(selectAll_, &QPushButton::clicked, this, [this] { model_.selectVisibleLargeFiles(); });
    connect(clearSelection_, &QPushButton::clicked, this,
            [this] { model_.clearLargeFileSelection(); });
    connect(trash_, &QAbstractButton::clicked, this,
            [this] { model_.moveSelectedLargeFilesToTrash(); });
    return actionBar_;
}

// Each listed signal rebuilds the whole page through refresh; a filter change first sets the
// pickers, and a selection change only updates row states and scrolling.
void LargestFilesView::connectModel() {
    auto refreshAll = [this] { refresh(); };
    for (auto signal :
         {&SorvekModel::largestFilesChanged, &SorvekModel::isLoadingLargestFilesChanged,
          &SorvekModel::selectedLargeFilesChanged, &SorvekModel::showingSelectedLargeFilesChanged,
          &SorvekModel::rootChanged, &SorvekModel::isCleaningChanged,
          &SorvekModel::cleaningDoneChanged, &SorvekModel::cleaningTotalChanged,
          &SorvekModel::treeVersionChanged})
        connect(&model_, signal, this, refreshAll);
    connect(&model_, &SorvekModel::largeFileFilterChanged, this, [this] {
        refreshFilters();
        refresh();
    });
    connect(&model_, &SorvekModel::selectionChanged, this, [this] { selectionMoved(); });
}

// ---- State --------------------------------------------------------------------------------

std::vector<NodeRef> LargestFilesView::displayedFiles() const {
    // The ticked view sorts by size, largest first; stable_sort keeps the tick order among files
    // of equal size.
    if (!model_.showingSelectedLargeFiles())
        return model_.largestFiles();
    std::vector<NodeRef> files = model_.selectedLargeFiles();
    std::stable_sort(files.begin(), files.end(),
                     [](const NodeRef& a, const NodeRef& b) {
                         return FileTree::fileBytes(*a) > FileTree::fileBytes(*b);
                     });
    return files;
}

// The ticked view never waits on the walk, as its files are already known.
bool LargestFilesView::isLoading() const {
    return model_.isLoadingLargestFiles() && !model_.showingSelectedLargeFiles();
}

// Restores the outer mode afterwards, so nested calls unwind, and changes made elsewhere keep
// whatever follow_ held before.
void LargestFilesView::fromList(Follow follow, const std::function<void()>& act) {
    const Follow outer = follow_;
    follow_ = follow;
    act();
    follow_ = outer;
}

// Row states refresh on every signal; scrolling happens only when a different node is selected.
void LargestFilesView::selectionMoved() {
    const NodeRef& selected = model_.selection();
    list_->refreshStates();
    if (selected.get() == lastSelection_)
        return;
    lastSelection_ = selected.get();
    // Followed now on the list shown: a place still to be restored is of the time before.
    if (content_->currentWidget() == list_ && list_->isVisible())
        place_.reset();
    // Follow::stay leaves the scroll alone, for changes started by a click in the list.
    switch (follow_) {
    case Follow::centre:
        list_->centreOn(selected);
        break;
    case Follow::keepInView:
        list_->keepInView(selected);
        break;
    case Follow::stay:
        break;
    }
}

// findData gives -1 for a value with no item, which leaves the picker with no choice shown; a
// missing category matches the -1 of all types.
void LargestFilesView::refreshFilters() {
    const LargeFileFilter& filter = model_.largeFileFilter();
    categoryPicker_->setCurrentIndex(
        categoryPicker_->findData(filter.category ? int(filter.category->index()) : -1));
    sizePicker_->setCurrentIndex(sizePicker_->findData(qlonglong(filter.minimumSize.rawValue())));
    modifiedPicker_->setCurrentIndex(
        modifiedPicker_->findData(qlonglong(filter.modified.rawValue())));
    // Reset is available only while some filter is on.
    resetFilter_->setEnabled(filter.isActive());
}

void LargestFilesView::writeFilterFromPickers() {
    LargeFileFilter filter;
    const int category = categoryPicker_->currentData().toInt();
    // The -1 of all types, or any index out of range, leaves the category empty.
    if (category >= 0 && category < int(StorageCategory::count))
        filter.category = StorageCategory::allCases()[size_t(category)];
    // A raw value no choice knows falls back to any.
    filter.minimumSize =
        LargeFileFilter::MinimumSize::fromRawValue(sizePicker_->currentData().toLongLong())
            .value_or(LargeFileFilter::MinimumSize::any);
    filter.modified =
        LargeFileFilter::Modified::fromRawValue(modifiedPicker_->currentData().toLongLong())
            .value_or(LargeFileFilter::Modified::any);
    model_.setLargeFileFilter(filter);
}

// Runs in order: header, filters, content, action bar, and colours last, after every label has its
// text.
void LargestFilesView::refresh() {
    const bool selectedOnly = model_.showingSelectedLargeFiles();
    const bool loading = isLoading();
    const bool cleaning = model_.isCleaning();
    const std::vector<NodeRef> files = displayedFiles();

    // Header.
    title_->setText(selectedOnly ? L("已选项目") : L("最大文件"));
    subtitle_->setText(selectedOnly ? Lf("范围：%@", {model_.scanTargetName()})
                                    : Lfn("范围：%@ · 符合条件的最大 %lld 项",
                                          {model_.scanTargetName(), kListedLimit}));
    // What the listed files take, each once however many of its links are listed.
    int64_t total = 0;
    // Hard links of one file count once: three listed links to a 1 GB file add 1 GB, since insert
    // reports a new group only for the first of them.
    std::unordered_set<uint32_t> linked;
    for (const NodeRef& f : files)
        if (!f->isLinked() || linked.insert(f->linkGroup()).second)
            total += FileTree::fileBytes(*f);
    if (loading) {
        totalValue_->setText(QStringLiteral("—"));
        totalUnit_->clear();
        count_->setText(L("正在统计…"));
    } else {
        // The formatted size is split into number and unit for the two labels.
        const auto [value, unit] = Formatting::splitValueUnit(Formatting::bytes(total));
        totalValue_->setText(value);
        totalUnit_->setText(unit);
        count_->setText(Lfn("当前列表 · %lld 项", {qlonglong(files.size())}));
    }
    strip_->setFiles(files);
    // The strip stays but is dimmed while the files are counted.
    strip_->setOpacity(loading ? 0.3 : 1);

    // Filters.
    filterBar_->setEnabled(!selectedOnly && !cleaning);

    // Content.
    const LargeFileFilter& filter = model_.largeFileFilter();
    QString status;
    QString symbol;
    // While loading, the status has text but no symbol, which shows the spinner; an empty result
    // shows the symbol with a message fitting the view and the filter.
    if (loading) {
        status = L("正在统计…");
    } else if (files.empty()) {
        symbol = QStringLiteral("doc.text.magnifyingglass");
        status = selectedOnly        ? L("尚未选择项目")
                 : filter.isActive() ? L("没有符合条件的文件")
                                     : L("没有可显示的文件");
    }
    if (status.isEmpty()) {
        // The list gets the files before it is made current, so restorePlace can find the top
        // file.
        list_->setFiles(files);
        content_->setCurrentWidget(list_);
        restorePlace();
        // Shown by the keys while the files were counted: the list takes them now.
        FocusSpot::homeWhenHeld(this);
    } else {
        // Counted again (a move to the Trash, a put-back): the list comes back where it was,
        // its selected file still in view where it showed.
        if (content_->currentWidget() == list_ && !list_->files().empty() && !place_) {
            // Saved only when no place is already pending, so a place waiting from before is not
            // overwritten.
            place_ = placeOf(*list_);
            if (list_->shows(model_.selection()))
                place_->selection = Follow::keepInView;
        }
        // The list is emptied while the status shows.
        list_->setFiles({});
        statusSymbolName_ = symbol;
        statusSymbol_->setVisible(!symbol.isEmpty());
        statusSpinner_->setVisible(symbol.isEmpty());
        statusText_->setText(status);
        // Clearing is offered only for an active filter in the results view, and not while the
        // walk runs.
        clearFilter_->setVisible(filter.isActive() && !selectedOnly &&
                                 !model_.isLoadingLargestFiles());
        content_->setCurrentWidget(status_);
        // Focus moves to the page, not left on the hidden list.
        if (list_->hasFocus())
            setFocus();
    }
    // A size hint of -1 height (invalid) is clamped to 0 by the max.
    if (!scrolls_)
        content_->setFixedHeight(content_->currentWidget() == list_
                                     ? std::max(list_->minimumSizeHint().height(), 0)
                                     : status_->sizeHint().height());

    // Action bar.
    const auto& ticked = model_.selectedLargeFiles();
    selectionButtons_->setVisible(!cleaning);
    progress_->setVisible(cleaning);
    progressText_->setText(
        Lf("正在处理 %lld / %lld", {model_.cleaningDone(), model_.cleaningTotal()}));
    viewSwitch_->setText(selectedOnly ? L("返回结果") : L("查看已选"));
    // Disabled only in the results view with nothing ticked; in the ticked view it stays enabled
    // so the user can go back.
    viewSwitch_->setEnabled(!(ticked.empty() && !selectedOnly));
    // Enabled only while it can tick something: not with no results, nor with every result
    // ticked already.
    selectAll_->setEnabled(!selectedOnly && !model_.largeFilesToSelect().empty());
    clearSelection_->setEnabled(!ticked.empty());
    // What moving them frees, as the question and the receipt count it (files: nothing to walk).
    std::vector<const FileNode*> tickedNodes;
    for (const NodeRef& f : ticked)
        tickedNodes.push_back(f.get());
    // One measurement per node, in the same order, so the loop below indexes both vectors
    // together.
    const std::vector<FreedSpace::ItemRef> measured = FreedSpace::measure(tickedNodes);
    FreedSpace::Sum freed;
    for (size_t i = 0; i < tickedNodes.size(); ++i)
        freed.add(*tickedNodes[i], measured[i]);
    const int64_t tickedBytes = freed.bytes();
    QString summary =
        Lf("已选 %lld 项 · %@", {qlonglong(ticked.size()), Formatting::bytes(tickedBytes)});
    // Why it frees less than the files take: some keep a link that stays.
    if (const int64_t kept = freed.keptFiles(); kept > 0)
        summary += QStringLiteral(" · ") + Lfn("%lld 个文件另有硬链接", {kept});
    summary_->setText(summary);
    // Moving to the Trash needs ticked files and no cleanup already running.
    trash_->setEnabled(!ticked.empty() && !cleaning);
    refreshColors();
}

// ---- Look ---------------------------------------------------------------------------------

QString LargestFilesView::titleText() const {
    return title_->text();
}
QString LargestFilesView::subtitleText() const {
    return subtitle_->text();
}
QString LargestFilesView::totalValueText() const {
    return totalValue_->text();
}
QString LargestFilesView::totalUnitText() const {
    return totalUnit_->text();
}
QString LargestFilesView::countText() const {
    return count_->text();
}
QString LargestFilesView::statusText() const {
    // Empty while the list shows, though the label keeps its last text.
    return content_->currentWidget() == status_ ? statusText_->text() : QString();
}
bool LargestFilesView::statusHasSpinner() const {
    // isHidden reads the spinner's own flag, so the answer holds even while the page itself is not
    // shown.
    return content_->currentWidget() == status_ && !statusSpinner_->isHidden();
}
QString LargestFilesView::progressText() const {
    // Empty unless a cleanup runs, though refresh always fills the label.
    return model_.isCleaning() ? progressText_->text() : QString();
}
QString LargestFilesView::summaryText() const {
    return summary_->text();
}

// The restore is deferred until the shown page has been laid out.
void LargestFilesView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Once laid out.
    QTimer::singleShot(0, this, [this] { restorePlace(); });
}

// Recolours before the base class handles the event.
bool LargestFilesView::event(QEvent* event) {
    if (Appearance::restyles(event))
        refreshColors();
    return QWidget::event(event);
}

void LargestFilesView::refreshColors() {
    const ColorScheme scheme = Appearance::resolve(this);
    const QColor ink = Palette::ink.resolve(scheme);
    const QColor secondary = SystemColors::secondaryLabel(scheme);
    badge_->setColor(Palette::accent.resolve(scheme));
    setTextColor(title_, ink);
    subtitle_->setColor(secondary);
    setTextColor(totalValue_, ink);
    for (QLabel* label : {totalUnit_, count_, statusText_, keepNote_})
        setTextColor(label, secondary);
    setTextColor(summary_, ink);
    setTextColor(progressText_, ink);
    // Heading and filter labels have no fields of their own, so they are found among the children
    // each time.
    for (QLabel* label : headings_->findChildren<QLabel*>())
        setTextColor(label, secondary);
    for (QLabel* label : filterBar_->findChildren<QLabel*>())
        setTextColor(label, ink);
    setFill(headings_, withAlpha(Palette::sidebar.resolve(scheme), 0.65));
    // findChildren searches all descendants, so the divider inside the action bar is found too.
    for (QWidget* line : findChildren<QWidget*>(QStringLiteral("divider")))
        setFill(line, Palette::border.resolve(scheme));
    setFill(actionBar_, SystemColors::material(scheme));
    // The symbol is drawn at twice its side and marked with a device pixel ratio of 2, so it shows
    // at the logical size with full detail.
    if (!statusSymbolName_.isEmpty()) {
        const qreal side = Symbols::sideForFontSize(28);
        QPixmap pixmap = QPixmap::fromImage(Symbols::image(statusSymbolName_, secondary, side, 2));
        pixmap.setDevicePixelRatio(2);
        statusSymbol_->setPixmap(pixmap);
    }
}

// Compares the scheme with the last one painted, so colours are refreshed once per change, then
// fills the whole page with the panel colour.
void LargestFilesView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Colours of child labels follow the scheme this page is drawn in (a forced or changed
    // appearance sends no event of its own).
    if (const ColorScheme scheme = Appearance::resolve(this); scheme != paintedScheme_) {
        paintedScheme_ = scheme;
        refreshColors();
    }
    painter.fillRect(rect(), Palette::panel.resolve(Appearance::resolve(this)));
}

} // namespace sorvek
