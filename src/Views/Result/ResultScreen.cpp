/*
 * Builds the result screen from one Inputs value: a column of toolbar, divider and a splitter that
 * holds the sidebar and main pane, plus a search panel floating over the top right corner. The
 * three helpers in the anonymous namespace cut Inputs into each child's own inputs, and sync
 * pushes them down at construction and on every setInputs. Signals from the children come back
 * through lambdas that call the matching std::function in Inputs, skipping empty ones. The screen
 * itself keeps only the highlighted search row, which resets when the hits or the query change,
 * and the folded-items sheet, which setInputs closes when the shown folder or the tree version
 * changes.
 */
#include "Views/Result/ResultScreen.h"

#include "Layout/Treemap.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/FocusSpot.h"
#include "Views/Kit/ItemKeys.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/WindowGeometry.h"
#include "Views/Result/FoldedItemsSheet.h"
#include "Views/Result/MainPane.h"
#include "Views/Result/ResultDivider.h"
#include "Views/Result/ResultSearchField.h"
#include "Views/Result/ResultSidebar.h"
#include "Views/Result/ResultSplitter.h"
#include "Views/Result/ResultToolbar.h"
#include "Views/Result/SearchResultsPanel.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace sorvek {

namespace {

// Besides the plain fields, the toolbar gets the two computed strings: the detail chip (none at
// the root) and the item count.
ResultToolbar::Inputs toolbarInputs(const ResultScreen::Inputs& in) {
    return {in.crumbs,
            in.canGoBack,
            in.searchText,
            in.searchFocusRequest,
            ResultScreen::detail(in),
            ResultScreen::trailingInfo(in)};
}

ResultSidebar::Inputs sidebarInputs(const ResultScreen::Inputs& in) {
    // The shown folder itself is never offered as the selection.
    NodeRef selection = in.selection.get() == in.subject.get() ? nullptr : in.selection;
    return {in.navItems, in.breakdown,         in.activeCategory, selection,
            in.subject,  in.canTrashSelection, in.scrolls};
}

// Header figures go together into out.header; selectedID carries only the raw pointer, so the pane
// matches the selection by node identity.
MainPane::Inputs paneInputs(const ResultScreen::Inputs& in) {
    MainPane::Inputs out;
    out.header = {in.usedBytes,
                  in.availableBytes,
                  in.isVolume,
                  in.isRoot,
                  in.fractionOfRoot,
                  in.systemUsedBytes,
                  in.systemAvailableBytes,
                  in.breakdown,
                  in.activeCategory,
                  in.explainExpanded};
    out.purposeSubcategories = in.purposeSubcategories;
    out.treemapSubject = in.subject;
    out.emptyNote = ResultScreen::emptyMapNote(in);
    out.version = in.version;
    out.searchText = in.searchText;
    out.selectedID = in.selection.get();
    out.staleNames = in.staleNames;
    out.staleIconPaths = in.staleIconPaths;
    out.staleBytes = in.staleBytes;
    out.hasStale = in.hasStale;
    return out;
}

} // namespace

// Children are built before the splitter sizes are set and the signals are wired; sync(true) runs
// last, once every child exists.
ResultScreen::ResultScreen(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    toolbar_ = new ResultToolbar(toolbarInputs(inputs_), this);
    column->addWidget(toolbar_);
    column->addWidget(new ResultDivider(Qt::Horizontal, this));
    splitter_ = new ResultSplitter(Qt::Horizontal, this);
    sidebar_ = new ResultSidebar(sidebarInputs(inputs_), splitter_);
    sidebar_->setMinimumWidth(kSidebarWidth);
    sidebar_->setMaximumWidth(kSidebarMaxWidth);
    main_ = new MainPane(paneInputs(inputs_), splitter_);
    splitter_->addWidget(sidebar_);
    splitter_->addWidget(main_);
    // A wider or narrower window gives or takes the main pane's width only.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    const QString splitterName = QString::fromLatin1(kSplitterName);
    // With no saved state, the sidebar starts as wide as its names need, capped at
    // kSidebarMaxWidth: a wish of 300 gives 300, one of 700 gives 560.
    if (!WindowGeometry::restoreSplitter(*splitter_, splitterName)) {
        const int sidebar = std::min(sidebar_->wholeNamesWidth(kSidebarWidth), kSidebarMaxWidth);
        // width() may still be small before the first layout; max(1, ...) keeps the main pane's
        // share positive, e.g. {300, 1} at width 0.
        splitter_->setSizes({sidebar, std::max(1, width() - sidebar)});
    }
    // Each drag saves the state under the same name that the restore above reads.
    connect(splitter_, &QSplitter::splitterMoved, this,
            [this, splitterName] { WindowGeometry::saveSplitter(*splitter_, splitterName); });
    column->addWidget(splitter_, 1);

    // A child outside the layout, so it floats over the splitter; placePanel positions it.
    panel_ = new SearchResultsPanel(this);
    panel_->hide();

    connect(toolbar_, &ResultToolbar::goBack, this, [this] {
        if (inputs_.onGoBack)
            inputs_.onGoBack();
    });
    connect(toolbar_, &ResultToolbar::crumbClicked, this,
            [this](const NodeRef& node) { call(inputs_.onCrumb, node); });
    connect(toolbar_, &ResultToolbar::searchTextEdited, this, [this](const QString& text) {
        if (inputs_.setSearchText)
            inputs_.setSearchText(text);
    });
    connect(toolbar_, &ResultToolbar::submitSearch, this, &ResultScreen::submitSearch);
    connect(toolbar_, &ResultToolbar::searchMove, this, &ResultScreen::moveSearch);

    // The sidebar's legend and the main pane's header both route a category change through this
    // one lambda.
    auto setCategory = [this](std::optional<StorageCategory> category) {
        if (inputs_.setActiveCategory)
            inputs_.setActiveCategory(category);
    };
    connect(sidebar_, &ResultSidebar::activeCategoryChanged, this, setCategory);
    connect(main_, &MainPane::activeCategoryChanged, this, setCategory);
    // A click on a sidebar row (selectItem) enters it, while keyboard choice (chooseItem) only
    // selects it.
    connect(sidebar_, &ResultSidebar::selectItem, this,
            [this](const NodeRef& n) { call(inputs_.onEnter, n); });
    connect(sidebar_, &ResultSidebar::chooseItem, this,
            [this](const NodeRef& n) { call(inputs_.onSelect, n); });
    connect(sidebar_, &ResultSidebar::enter, this,
            [this](const NodeRef& n) { call(inputs_.onEnter, n); });
    connect(sidebar_, &ResultSidebar::preview, this,
            [this](const NodeRef& n) { call(inputs_.onPreview, n); });
    connect(sidebar_, &ResultSidebar::reveal, this,
            [this](const NodeRef& n) { call(inputs_.onReveal, n); });
    connect(sidebar_, &ResultSidebar::trash, this,
            [this](const NodeRef& n) { call(inputs_.onTrash, n); });
    connect(main_, &MainPane::enter, this, [this](const NodeRef& n) { call(inputs_.onEnter, n); });
    connect(main_, &MainPane::select, this,
            [this](const NodeRef& n) { call(inputs_.onSelect, n); });
    connect(main_, &MainPane::preview, this,
            [this](const NodeRef& n) { call(inputs_.onPreview, n); });
    connect(main_, &MainPane::reveal, this,
            [this](const NodeRef& n) { call(inputs_.onReveal, n); });
    connect(main_, &MainPane::trash, this, [this](const NodeRef& n) { call(inputs_.onTrash, n); });
    // The aggregate clicked in the treemap picks which folder's folded children the sheet lists.
    connect(main_, &MainPane::expandAggregate, this, [this](const NodeRef& n) { showFolded(n); });
    connect(main_, &MainPane::viewCleanup, this, [this] {
        if (inputs_.onViewCleanup)
            inputs_.onViewCleanup();
    });
    connect(panel_, &SearchResultsPanel::open, this, &ResultScreen::openHit);
    // While the field holds the keys over its hits (Up and Down move among them), the Item
    // commands act on the hit highlighted, or on none while there is no hit; the field keeps its
    // own editing keys.
    ItemKeys::setSource(toolbar_->searchField(), [this]() -> std::optional<NodeRef> {
        // No answer from this source while the panel is hidden; while it shows, the highlighted
        // hit among the first n rows, or an empty NodeRef when the index falls outside them.
        if (panel_->isHidden())
            return std::nullopt;
        const int n = std::min(int(inputs_.searchHits.size()), kMaxSearchRows);
        return highlightedHit_ >= 0 && highlightedHit_ < n
                   ? inputs_.searchHits[size_t(highlightedHit_)].node
                   : NodeRef();
    });
    sync(true);
}

ResultScreen::~ResultScreen() = default;

// The folder's bytes and its share of the root, then the held note after another separator when
// there is one.
std::optional<QString> ResultScreen::detail(const Inputs& in) {
    if (in.isRoot)
        return std::nullopt;
    const QString detail =
        Lf("%@ · 占总 %@", {Formatting::bytes(in.usedBytes), Formatting::percent(in.fractionOfRoot)});
    return in.heldNote.isEmpty() ? detail : detail + QStringLiteral(" · ") + in.heldNote;
}

// Empty unless there is a subject with a held note and none of its children has treemap area; then
// the note, plus a second line naming where it is counted once countedIn is known.
QString ResultScreen::emptyMapNote(const Inputs& in) {
    if (!in.subject || in.heldNote.isEmpty())
        return {};
    const auto children = in.subject->children();
    if (std::any_of(children.begin(), children.end(),
                    [](const FileNode* c) { return Treemap::hasArea(*c); }))
        return {};
    return in.countedIn.isEmpty() ? in.heldNote
                                  : in.heldNote + u'\n' + Lf("计在 %@", {in.countedIn});
}

QString ResultScreen::trailingInfo(const Inputs& in) {
    return Lfn("%lld 个项目", {qlonglong(in.itemCount)});
}

// The comparison has to run before the move, since inputs_ is overwritten.
void ResultScreen::setInputs(Inputs inputs) {
    // A sheet listing nodes of another folder or of an older tree must not outlive them.
    const bool treeChanged =
        inputs.subject.get() != inputs_.subject.get() || inputs.version != inputs_.version;
    inputs_ = std::move(inputs);
    if (treeChanged)
        closeFolded();
    sync(false);
}

// With first set, the hit count and query are only recorded; later calls compare against them to
// decide whether the highlight resets.
void ResultScreen::sync(bool first) {
    toolbar_->setInputs(toolbarInputs(inputs_));
    sidebar_->setInputs(sidebarInputs(inputs_));
    main_->setInputs(paneInputs(inputs_));
    // Other hits, or hits of another query, start from the first: a new search never opens on
    // the place the last one's arrows left.
    if (!first &&
        (inputs_.searchHits.size() != shownHitCount_ || inputs_.searchText != shownHitText_))
        highlightedHit_ = 0;
    shownHitCount_ = inputs_.searchHits.size();
    shownHitText_ = inputs_.searchText;
    panel_->setInputs({inputs_.searchHits, inputs_.isSearching, kMaxSearchRows, highlightedHit_,
                       inputs_.searchMatchCount});
    // Shown exactly while the query is non-empty, and placed afterwards because placePanel skips a
    // hidden panel.
    panel_->setVisible(!inputs_.searchText.isEmpty());
    placePanel();
    // ItemKeys hears of the change only while the search field holds the keys, as its source
    // answers for the highlighted hit only then.
    if (toolbar_->searchField()->isFocused())
        ItemKeys::changed();
}

void ResultScreen::placePanel() {
    if (panel_->isHidden())
        return;
    const int m = SearchResultsPanel::kShadowMargin;
    // The shadow margin is added back so the visible card sits 14 px from the right edge: width
    // 1000, panel 340, margin 10 gives x 656, y 40.
    panel_->move(width() - 14 - panel_->width() + m, 50 - m);
    panel_->raise();
}

void ResultScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placePanel();
}

// The index is clamped into all hits, not only the rows shown: with 3 hits, highlight 5 opens hit
// 2 and highlight -1 opens hit 0.
void ResultScreen::submitSearch() {
    const auto& hits = inputs_.searchHits;
    if (hits.empty())
        return;
    const size_t index = std::min(size_t(std::max(highlightedHit_, 0)), hits.size() - 1);
    openHit(hits[index].node);
}

void ResultScreen::openHit(const NodeRef& node) {
    call(inputs_.onOpenHit, node);
    // The keys follow the hit to where it is shown, out of the emptied search field.
    FocusSpot::goHome(this, FocusRing::keysLast());
}

// Wraps around the rows shown: with 5 rows, row 4 plus 1 gives 0, and row 0 minus 1 gives ((-1 %
// 5) + 5) % 5 = 4.
void ResultScreen::moveSearch(int step) {
    const int n = std::min(int(inputs_.searchHits.size()), kMaxSearchRows);
    if (n == 0)
        return;
    highlightHit(((highlightedHit_ + step) % n + n) % n);
}

// Out-of-range indexes are ignored; only the panel is refreshed, not the whole screen.
void ResultScreen::highlightHit(int index) {
    const int n = std::min(int(inputs_.searchHits.size()), kMaxSearchRows);
    if (index < 0 || index >= n)
        return;
    highlightedHit_ = index;
    panel_->setInputs({inputs_.searchHits, inputs_.isSearching, kMaxSearchRows, highlightedHit_,
                       inputs_.searchMatchCount});
    if (toolbar_->searchField()->isFocused())
        ItemKeys::changed();
}

void ResultScreen::showFolded(const NodeRef& aggregate) {
    // Only one sheet at a time; a second request while one is open does nothing.
    if (sheet_)
        return;
    showingFolded_ = true;
    NodeRef folder = inputs_.subject;
    QString parentName = inputs_.crumbs.empty() ? QString() : inputs_.crumbs.back().name;
    // The treemap also draws the aggregates of folders below the shown one.
    if (aggregate && aggregate->isAggregate() && aggregate->parent() &&
        aggregate->parent() != inputs_.subject.get()) {
        // The folder becomes the aggregate's own parent, built from the aggregate reference, and
        // the sheet is titled with that folder's name instead of the last crumb.
        folder = NodeRef(aggregate, aggregate->parent());
        parentName = folder->displayName();
    }
    // Without a foldedItems callback, or without a folder, the sheet opens empty.
    auto items =
        inputs_.foldedItems && folder ? inputs_.foldedItems(folder) : std::vector<NodeRef>{};
    sheet_ = new FoldedItemsSheet(parentName, std::move(items), this);
    // Any way the dialog finishes clears the screen's state; opening or trashing an item closes
    // the sheet before the callback runs.
    connect(sheet_, &QDialog::finished, this, [this] { closeFolded(); });
    connect(sheet_, &FoldedItemsSheet::openItem, this, [this](const NodeRef& node) {
        closeFolded();
        call(inputs_.onOpenHit, node);
    });
    connect(sheet_, &FoldedItemsSheet::revealItem, this,
            [this](const NodeRef& node) { call(inputs_.onReveal, node); });
    connect(sheet_, &FoldedItemsSheet::trashItem, this, [this](const NodeRef& node) {
        closeFolded();
        call(inputs_.onTrash, node);
    });
    sheet_->open();
}

void ResultScreen::closeFolded() {
    showingFolded_ = false;
    if (sheet_) {
        // sheet_ is cleared before hiding, so a nested call sees no sheet; deleteLater defers
        // deletion, since this can run inside one of the sheet's own signals.
        FoldedItemsSheet* sheet = sheet_;
        sheet_ = nullptr;
        sheet->hide();
        sheet->deleteLater();
    }
}

void ResultScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Palette::panel.resolve(this));
}

} // namespace sorvek
