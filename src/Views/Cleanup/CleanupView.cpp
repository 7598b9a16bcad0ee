/*
 * Shows the cleanup suggestions as up to two tier sections of cards beside a tier-filter sidebar,
 * under a header with the total freeable bytes and above an action bar that moves the selection to
 * the Trash after a confirmation. Model signals about suggestions or uninstall plans queue one
 * rebuild per event-loop turn. That rebuild first records a Place (scroll offset, each card's
 * fold, box offset and focused line), then throws away the body and builds fresh cards. makeCard
 * matches each new card to the recorded Place by id or by kind, and settlePlace restores the
 * scroll on a later turn. Selection and cleaning-progress signals only refresh the existing cards
 * and the bar, without rebuilding.
 */
#include "Views/Cleanup/CleanupView.h"

#include "Views/Cleanup/ActionBarFrame.h"

#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "ViewModels/ModelInteraction.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Cleanup/CleanupCard.h"
#include "Views/Cleanup/CleanupSidebar.h"
#include "Views/Cleanup/ItemRow.h"
#include "Views/Cleanup/Spinner.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/Divider.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/FocusSpot.h"
#include "Views/Kit/ListKeys.h"
#include "Views/Kit/PageScroll.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/PressKeys.h"
#include "Views/Kit/RoundedSurface.h"
#include "Views/Kit/SorvekButton.h"
#include "Views/Kit/SorvekIconBadge.h"
#include "Views/Kit/SymbolView.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Kit/TabOrder.h"
#include "Views/Kit/ToneLabel.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace sorvek {

namespace {

// The safe tier maps to 0 and every other tier to 1; the result indexes the two-slot arrays
// sections_, toggles_ and hiddenLines_.
int tierIndex(CleanupTier tier) {
    return tier == CleanupTier::safe ? 0 : 1;
}

// What a card stands for in any analysis of the folder (each gives its suggestions new ids):
// its rule, known by its symbol, tier and title.
QString kindOf(const CleanupSuggestion& s) {
    // For example, symbol "trash", the review tier and title "Caches" give "trash|1|Caches". A
    // counted title key, when present, stands in for the displayed title, so the key stays the
    // same when only the count in the title changes.
    return s.symbol + QLatin1Char('|') + QString::number(tierIndex(s.tier)) + QLatin1Char('|') +
           (s.countedTitleKey ? QString::fromUtf8(s.countedTitleKey) : s.title.text());
}

// A plain text button: no frame, the label in a tone.
class TextButton : public QAbstractButton {
public:
    // Used for a section's fold toggle and its "+ n more" line; both are clicked to change the
    // fold.
    TextButton(const QString& text, qreal pixelSize, Tone tone, QWidget* parent)
        : QAbstractButton(parent), tone_(tone) {
        setText(text);
        setFont(SystemFont::make(pixelSize));
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override {
        // The text's advance and line height, each plus two pixels.
        return {fontMetrics().horizontalAdvance(text()) + 2, fontMetrics().height() + 2};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QColor c = tone_.resolve(this);
        // A pressed button dims its colour: an opaque tone (alpha 1.0) draws at alpha 0.7.
        if (isDown())
            c.setAlphaF(c.alphaF() * 0.7);
        p.setPen(c);
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
        // The focus ring is painted after the text, so it lies over it.
        FocusRing::paintFor(p, this, QRectF(rect()), 3);
    }

private:
    Tone tone_;
};

} // namespace

CleanupView::CleanupView(SorvekModel& model, bool scrolls, QWidget* parent)
    : QWidget(parent), model_(model), scrolls_(scrolls), safeColor_(Palette::success),
      reviewColor_(Palette::caution) {
    // A click on an empty place takes the keys from the control that had them (a card's check
    // box), which Space would press.
    setFocusPolicy(Qt::ClickFocus);
    // The sidebar, a one-pixel vertical divider and the content column sit side by side with no
    // margins or spacing.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // The sidebar's filter choice comes back through setTierFilter, which rebuilds the body.
    sidebar_ = new CleanupSidebar(model_, Palette::success, Palette::caution, this);
    sidebar_->setFixedWidth(216);
    sidebar_->setOnTierFilter([this](TierFilter filter) { setTierFilter(filter); });
    row->addWidget(sidebar_);
    row->addWidget(new Divider(Qt::Vertical, 1, this));

    auto* column = new QWidget(this);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);

    // Created without a parent: in scroll mode the scroll area takes it through setWidget,
    // otherwise it is reparented to the column below.
    content_ = new QWidget;
    contentLayout_ = new QVBoxLayout(content_);
    contentLayout_->setContentsMargins(22, 22, 22, 22);
    contentLayout_->setSpacing(22);
    contentLayout_->setAlignment(Qt::AlignTop);
    // The header is added first; every body that rebuildBody builds is appended after it in
    // contentLayout_.
    header_ = buildHeader(content_);
    contentLayout_->addWidget(header_);

    if (scrolls_) {
        scrollArea_ = new QScrollArea(column);
        scrollArea_->setFrameShape(QFrame::NoFrame);
        scrollArea_->setWidgetResizable(true);
        scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        PageScroll::followKeyboard(*scrollArea_);
        scrollArea_->viewport()->setAutoFillBackground(false);
        scrollArea_->setWidget(content_);
        // The cards' lines moved under a pointer that stayed: the one under it is hovered.
        connect(scrollArea_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
            // A line's part scrolled out of the page is under nothing.
            const QWidget* page = scrollArea_->viewport();
            // The cursor is mapped into the viewport: outside it, cards stop showing a hover even
            // where a line now lies under the pointer.
            const bool inPage = page->rect().contains(page->mapFromGlobal(QCursor::pos()));
            for (CleanupCard* card : cards_)
                card->followPointer(inPage);
        });
        // Gone from the page: a line hovered since it scrolled has no leave of its own.
        scrollArea_->viewport()->installEventFilter(this);
        columnLayout->addWidget(scrollArea_, 1);
    } else {
        // Without scrolling, the content is top-aligned in the column and keeps its natural
        // height.
        content_->setParent(column);
        columnLayout->addWidget(content_, 1, Qt::AlignTop);
        columnLayout->addStretch(0);
    }
    // The action bar stays below the content in both modes, outside any scrolling.
    columnLayout->addWidget(buildActionBar(column));
    row->addWidget(column, 1);

    // The first build: body_ is still null, so no Place is recorded.
    rebuildBody();
    refreshHeader();
    refreshActionBar();

    auto rebuild = [this] { queueRebuild(); };
    for (auto signal :
         {&SorvekModel::cleanupSuggestionsChanged, &SorvekModel::uninstallPlansChanged})
        connect(&model_, signal, this, rebuild);
    // The analysis's state and the ignored paths show only on a page without a card (its empty
    // block, the filter as its home): an ignore does not build a card of thousands of lines again
    // while the analysis that drops it runs.
    auto rebuildWithoutCards = [this] {
        // Once cards exist, analysis-state and exclusion changes are ignored; a suggestions change
        // still rebuilds through the handler above.
        if (cards_.empty())
            queueRebuild();
    };
    for (auto signal :
         {&SorvekModel::isAnalyzingCleanupChanged, &SorvekModel::cleanupExclusionsChanged})
        connect(&model_, signal, this, rebuildWithoutCards);
    // Root, scope, tree and volume changes only reword the header and never rebuild the cards.
    auto header = [this] { refreshHeader(); };
    for (auto signal : {&SorvekModel::rootChanged, &SorvekModel::cleanupScopeNodeChanged,
                        &SorvekModel::treeVersionChanged, &SorvekModel::scanRootURLChanged,
                        &SorvekModel::volumeNameChanged})
        connect(&model_, signal, this, header);
    // Ticks update the existing cards in place.
    auto selection = [this] { refreshSelection(); };
    for (auto signal :
         {&SorvekModel::selectedItemIDsChanged, &SorvekModel::deselectedLeftoversChanged})
        connect(&model_, signal, this, selection);
    // Cleaning progress touches only the action bar.
    auto bar = [this] { refreshActionBar(); };
    for (auto signal : {&SorvekModel::isCleaningChanged, &SorvekModel::cleaningDoneChanged,
                        &SorvekModel::cleaningTotalChanged})
        connect(&model_, signal, this, bar);
}

int64_t CleanupView::totalBytes(const std::vector<CleanupSuggestion>& suggestions) {
    return CleanupSuggestion::freedBytes(suggestions);
}

void CleanupView::queueRebuild() {
    // Several signals in one turn cost a single rebuild: the flag stays set until the zero timer
    // runs.
    if (rebuildQueued_)
        return;
    rebuildQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        rebuildQueued_ = false;
        // If the light or dark scheme changed since the last build, the header is replaced in
        // place, because its badge was given a colour already resolved for the old scheme.
        if (builtScheme_ != int(Appearance::resolve(this))) {
            // The header's badge holds a resolved colour.
            QWidget* fresh = buildHeader(content_);
            contentLayout_->replaceWidget(header_, fresh);
            header_->deleteLater();
            header_ = fresh;
        }
        rebuildBody();
        refreshHeader();
        refreshActionBar();
    });
}

QWidget* CleanupView::buildHeader(QWidget* parent) {
    // A rounded surface with a 16-pixel radius, an accent wash fill and a 14%-alpha accent edge.
    auto* box = new RoundedSurface(16, Tone::of(Palette::accentWash),
                                   Tone::of(Palette::accent, 0.14), parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(18);
    auto* column = new QVBoxLayout;
    column->setSpacing(8);

    auto* caption = new QHBoxLayout;
    caption->setSpacing(4);
    caption->addWidget(
        new SymbolView(QStringLiteral("sparkles"), 11, Tone::of(Palette::accent), box));
    caption->addWidget(
        new ToneLabel(L("可释放空间"), 11, QFont::DemiBold, Tone::of(Palette::accent), box));
    caption->addStretch(1);
    column->addLayout(caption);

    auto* figures = new QHBoxLayout;
    figures->setSpacing(6);
    // These labels start empty; refreshHeader fills them. They share one baseline, so the 38-pixel
    // figure and the smaller unit and summary line up.
    value_ = new ToneLabel(QString(), 38, QFont::Bold, Tone::of(Palette::ink), box);
    unit_ = new ToneLabel(QString(), 18, QFont::Medium, Tone::secondary(), box);
    summary_ = new ToneLabel(QString(), 11, QFont::Normal, Tone::secondary(), box);
    figures->addWidget(value_, 0, Qt::AlignBaseline);
    figures->addWidget(unit_, 0, Qt::AlignBaseline);
    figures->addWidget(summary_, 0, Qt::AlignBaseline);
    figures->addStretch(1);
    column->addLayout(figures);

    auto* scopeRow = new QHBoxLayout;
    scopeRow->setSpacing(4);
    scopeRow->addWidget(new SymbolView(QStringLiteral("folder"), 11, Tone::secondary(), box));
    scope_ = new ToneLabel(QString(), 11, QFont::Normal, Tone::secondary(), box);
    // Long scope paths are cut in the middle, keeping both ends visible.
    scope_->setElideMiddle(true);
    scopeRow->addWidget(scope_, 1);
    column->addLayout(scopeRow);

    row->addLayout(column, 1);
    row->addWidget(new SorvekIconBadge(QStringLiteral("leaf.arrow.triangle.circlepath"),
                                       Palette::accent.resolve(parent), 58, box));
    return box;
}

void CleanupView::refreshHeader() {
    const auto& list = model_.cleanupSuggestions();
    const int64_t total = totalBytes(list);
    // The formatted size is split so the number and its unit get different fonts.
    const auto [value, unit] = Formatting::splitValueUnit(Formatting::bytes(total));
    value_->setText(value);
    unit_->setText(unit);
    QString summary = Lfn("· %lld 条建议", {list.size()});
    // The share of used space is added only when there is a root of nonzero size, which keeps the
    // division defined. For example, 2 GB out of a 50 GB root passes 0.04 to the percent
    // formatter.
    if (model_.root() && model_.root()->size() > 0)
        summary += QLatin1Char(' ') +
                   Lf("· 占当前已用 %@",
                      {Formatting::percent(double(total) / double(model_.root()->size()))});
    summary_->setText(summary);
    scope_->setText(Lf("范围：%@", {CleanupSidebar::scopeName(model_)}));
}

QString CleanupView::summaryText() const {
    return summary_->text();
}

QString CleanupView::scopeText() const {
    return scope_->text();
}

// Static, so takeFoldsOf can record the place of another, outgoing view. For each card it records
// the id, the kind key, the fold and the box offset. Only for the expanded card whose row holds
// the focus does it also record that row's node path, its line and whether the focus arrived by
// keys.
CleanupView::Place CleanupView::placeOf(const CleanupView& view) {
    Place place;
    if (view.scrollArea_)
        place.offset = view.scrollArea_->verticalScrollBar()->value();
    const QWidget* focus = view.window()->focusWidget();
    for (CleanupCard* card : view.cards_) {
        CardPlace at;
        at.id = card->suggestion().id;
        at.kind = kindOf(card->suggestion());
        at.expanded = card->isExpanded();
        at.box = card->boxPlace();
        // Rows are searched only when something has focus and the card is expanded; otherwise the
        // loop runs over an empty vector.
        for (ItemRow* row : focus && card->isExpanded() ? card->rows() : std::vector<ItemRow*>())
            if (row->isAncestorOf(focus)) {
                // An item without a node records an empty path.
                at.keysPath = row->item().node ? row->item().node->path() : std::string();
                at.keysLine = size_t(card->lineOf(row));
                at.ringed = FocusRing::cameByKeys(focus);
            }
        place.cards.push_back(std::move(at));
    }
    return place;
}

// An exact id match wins. Failing that, the first card of the same kind is used, which lets a new
// analysis with fresh ids find its old card. Without a pending place there is nothing to match.
const CleanupView::CardPlace* CleanupView::placeFor(const CleanupSuggestion& suggestion) const {
    if (!place_)
        return nullptr;
    for (const CardPlace& at : place_->cards)
        if (at.id == suggestion.id)
            return &at;
    const QString kind = kindOf(suggestion);
    for (const CardPlace& at : place_->cards)
        if (at.kind == kind)
            return &at;
    return nullptr;
}

// Runs after buildBody when the focus was inside the old body. keysCard_ and keysLine_ were set by
// makeCard from the card's keepPlace. It does nothing if that line has no row or already holds the
// focus.
void CleanupView::keysToKeptLine() {
    QWidget* focus = window()->focusWidget();
    ItemRow* kept = keysCard_ ? keysCard_->rowAt(keysLine_) : nullptr;
    // This return also covers a missing kept row, which happens when no expanded card recorded a
    // line.
    if (!kept || (focus && kept->isAncestorOf(focus)))
        return;
    // The keys found a line of the card by its item: they stay there.
    for (ItemRow* row : keysCard_->rows())
        if (focus && row->isAncestorOf(focus))
            return;
    // Its item went away: its neighbour, never a control elsewhere.
    FocusRing::restore(kept->mainRow(), keysRinged_);
}

// Run from a zero timer, after the new cards have been built and shown.
void CleanupView::settlePlace() {
    settleQueued_ = false;
    if (!place_)
        return;
    // The pending place is taken out before any work, so a rebuild triggered from here records a
    // new one instead of reusing this one.
    const Place place = *std::exchange(place_, std::nullopt);
    // Laid out now, so every offset is in reach.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (scrollArea_)
        scrollArea_->verticalScrollBar()->setValue(place.offset);
    // Each card restores its own box offset after the page offset is set.
    for (CleanupCard* card : cards_)
        card->settlePlace();
    // What holds the keys shows, on the page too.
    QWidget* focus = window()->focusWidget();
    // Brings the focused control into view with the focus ring's label room as the horizontal
    // margin and a 50-pixel vertical margin.
    if (scrollArea_ && focus && body_ && body_->isAncestorOf(focus))
        scrollArea_->ensureWidgetVisible(focus, FocusRing::labelRoom().left(), 50);
}

void CleanupView::rebuildBody() {
    // Where the user was, unless an earlier rebuild's place is still to be laid out.
    if (!place_ && body_)
        place_ = placeOf(*this);
    QWidget* focus = window()->focusWidget();
    // Checked before buildBody deletes the old body; afterwards the old focus widget is on its way
    // out.
    const bool keysInBody = body_ && focus && body_->isAncestorOf(focus);
    // makeCard sets this again only for a card that keeps a focused line.
    keysCard_ = nullptr;
    buildBody();
    if (keysInBody)
        keysToKeptLine();
    // One settle timer per batch, however many rebuilds queue before it runs.
    if (place_ && !settleQueued_) {
        settleQueued_ = true;
        QTimer::singleShot(0, this, [this] { settlePlace(); });
    }
}

void CleanupView::buildBody() {
    // The card, line or button that had the focus has it again in the new cards.
    const FocusSpot::Keeper keep(body_);
    // Recorded so paintEvent and queueRebuild can detect a later scheme change.
    builtScheme_ = int(Appearance::resolve(this));
    if (body_) {
        // The old body is hidden at once so it never shows beside the new one before deleteLater
        // runs.
        body_->hide();
        body_->deleteLater();
    }
    cards_.clear();
    emptyBlock_ = nullptr;
    // Cleared so the accessors return null for any tier that is not built this time.
    for (int i = 0; i < 2; ++i)
        sections_[i] = nullptr, toggles_[i] = nullptr, hiddenLines_[i] = nullptr;

    body_ = new QWidget(content_);
    auto* v = new QVBoxLayout(body_);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(22);
    // With suggestions, a review filter shows only the review section and a safe filter only the
    // safe one; any other filter shows both. A tier with no suggestions adds nothing.
    if (model_.cleanupSuggestions().empty()) {
        emptyBlock_ = buildEmpty(body_);
        v->addWidget(emptyBlock_);
    } else {
        if (tierFilter_ != CleanupTier::review)
            if (QWidget* s = buildSection(CleanupTier::safe, body_))
                v->addWidget(s);
        if (tierFilter_ != CleanupTier::safe)
            if (QWidget* s = buildSection(CleanupTier::review, body_))
                v->addWidget(s);
    }
    // The first card's line: where the keys go when the screen is shown by them.
    if (!cards_.empty())
        FocusSpot::setHome(cards_.front()->summaryArea());
    // With no card, the filter shown chosen: the screen's first stop that changes nothing.
    sidebar_->setFilterIsHome(cards_.empty() && !model_.isAnalyzingCleanup());
    contentLayout_->addWidget(body_);
    body_->show();
    // The cards come before the action bar below them, after the header (which has no stops).
    TabOrder::placeAfter(scrollArea_ ? static_cast<QWidget*>(scrollArea_) : header_, body_);
    // Shown by the keys while the analysis ran: the first card takes them once it is there; a
    // click gave them to the page, where they stay.
    if (!clickedIn_)
        FocusSpot::homeWhenHeld(this);
}

QWidget* CleanupView::buildEmpty(QWidget* parent) {
    auto* block = new QWidget(parent);
    auto* v = new QVBoxLayout(block);
    v->setContentsMargins(0, 40, 0, 40);
    // While analysing, the block holds only a spinner and a line, and the ignored-paths note is
    // not shown.
    if (model_.isAnalyzingCleanup()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        row->addStretch(1);
        row->addWidget(new Spinner(14, block));
        auto* text =
            new ToneLabel(L("正在分析可清理项…"), 13, QFont::Normal, Tone::secondary(), block);
        text->setObjectName(QStringLiteral("analyzing"));
        row->addWidget(text);
        row->addStretch(1);
        v->addLayout(row);
        return block;
    }
    v->setSpacing(10);
    auto* icon =
        new SymbolView(QStringLiteral("checkmark.seal.fill"), 40, Tone::of(safeColor_), block);
    v->addWidget(icon, 0, Qt::AlignHCenter);
    auto* title = new ToneLabel(L("没有发现可清理项"), 15, QFont::Normal, Tone::primary(), block);
    title->setObjectName(QStringLiteral("emptyTitle"));
    v->addWidget(title, 0, Qt::AlignHCenter);
    v->addWidget(new ToneLabel(L("当前范围内未识别到可安全清理的内容。"), 12, QFont::Normal,
                               Tone::secondary(), block),
                 0, Qt::AlignHCenter);
    // The note about ignored paths appears only when at least one exclusion exists.
    const size_t ignored = model_.cleanupExclusions().size();
    if (ignored > 0) {
        auto* note = new ToneLabel(Lfn("已忽略 %lld 个路径，可在边栏「已忽略」里恢复。", {ignored}),
                                   10, QFont::Normal, Tone::tertiary(), block);
        note->setObjectName(QStringLiteral("emptyIgnored"));
        v->addWidget(note, 0, Qt::AlignHCenter);
    }
    return block;
}

QWidget* CleanupView::buildSection(CleanupTier tier, QWidget* parent) {
    // The model's own suggestions, not copies of them with all their items.
    const SorvekModel::SuggestionRefs list =
        tier == CleanupTier::safe ? model_.safeSuggestions() : model_.reviewSuggestions();
    if (list.empty())
        return nullptr;
    const int index = tierIndex(tier);
    const bool expanded = isExpanded(tier);
    const AdaptiveColor color = tier == CleanupTier::safe ? safeColor_ : reviewColor_;
    const size_t count = list.size();
    // A folded section shows at most collapsedCardCount cards. Say the limit is 3: with 5 cards
    // folded, 3 show and the hidden line counts 2; an unfolded section, or one of 3 or fewer,
    // shows every card.
    const size_t visible = expanded || count <= collapsedCardCount ? count : collapsedCardCount;
    int64_t total = 0;
    int64_t visibleBytes = 0;
    // The sizes of the visible cards are summed apart, so the hidden line can show the rest: total
    // minus visibleBytes.
    for (size_t i = 0; i < count; ++i) {
        const int64_t bytes = list[i].get().totalSize();
        total += bytes;
        visibleBytes += i < visible ? bytes : 0;
    }

    auto* section = new QWidget(parent);
    auto* v = new QVBoxLayout(section);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(7);
    header->addWidget(new SymbolView(tier == CleanupTier::safe
                                         ? QStringLiteral("checkmark.shield.fill")
                                         : QStringLiteral("eye.fill"),
                                     13, Tone::of(color), section));
    header->addWidget(new ToneLabel(tier.title(), 13, QFont::DemiBold, Tone::primary(), section));
    header->addWidget(
        new ToneLabel(Lf("%lld 项 · %@ · %@", {count, Formatting::bytes(total), tier.note()}), 12,
                      QFont::Normal, Tone::secondary(), section));
    header->addStretch(1);
    // The toggle exists only when there are more cards than the fold limit, so for smaller
    // sections toggles_ stays null.
    if (count > collapsedCardCount) {
        auto* toggle = new TextButton(expanded ? L("收起") : L("查看全部 →"), 12,
                                      Tone::of(Palette::accent), section);
        connect(toggle, &QAbstractButton::clicked, this,
                [this, tier] { setExpanded(tier, !isExpanded(tier)); });
        toggles_[index] = toggle;
        header->addWidget(toggle);
    }
    v->addLayout(header);

    for (size_t i = 0; i < visible; ++i)
        v->addWidget(makeCard(list[i].get(), color, section));

    const size_t hidden = count - visible;
    // Only a folded section with more cards than the limit has this line; clicking it always
    // unfolds.
    if (hidden >= 1) {
        auto* line = new TextButton(
            Lf("+ %lld 项更多 · 共 %@", {hidden, Formatting::bytes(total - visibleBytes)}), 12,
            Tone::secondary(), section);
        connect(line, &QAbstractButton::clicked, this, [this, tier] { setExpanded(tier, true); });
        hiddenLines_[index] = line;
        v->addSpacing(4);
        v->addWidget(line, 0, Qt::AlignHCenter);
        v->addSpacing(4);
    }
    sections_[index] = section;
    return section;
}

CleanupCard* CleanupView::makeCard(const CleanupSuggestion& suggestion, AdaptiveColor accent,
                                   QWidget* parent) {
    CleanupCard::Callbacks c;
    // Every callback reads the model when it is called, so the card always sees the current
    // selection.
    c.isItemSelected = [this](const CleanupItem& item) {
        return model_.selectedItemIDs().contains(item.id);
    };
    const QUuid id = suggestion.id;
    // The suggestion is looked up by id at click time, so the toggle acts on the model's current
    // copy; if it is gone, nothing happens.
    c.toggleSuggestion = [this, id] {
        for (const CleanupSuggestion& s : model_.cleanupSuggestions())
            if (s.id == id) {
                model_.toggleCleanup(s);
                return;
            }
    };
    c.toggleItem = [this](const CleanupItem& item) { model_.toggleItem(item); };
    c.uninstallPlan = [this](const CleanupItem& item) { return model_.uninstallPlan(item); };
    c.isLeftoverSelected = [this](const AppLeftover& leftover) {
        return !model_.deselectedLeftovers().contains(leftover.url);
    };
    c.toggleLeftover = [this](const AppLeftover& leftover) { model_.toggleLeftover(leftover); };
    c.onReveal = [this](const NodeRef& node) { model_.revealInFinder(node); };
    c.onIgnoreItems = [this](const std::vector<CleanupItem>& items) {
        // The ignore rebuilds the page: not from inside the clicked row.
        QTimer::singleShot(0, this, [this, items] { model_.ignore(items); });
    };
    // The whole card: found again by its id when the call runs, its items (tens of thousands,
    // maybe) not copied into the call.
    c.onIgnoreSuggestion = [this, id] {
        // Looked up again when the timer fires; if the suggestion is already gone, nothing is
        // ignored.
        QTimer::singleShot(0, this, [this, id] {
            for (const CleanupSuggestion& s : model_.cleanupSuggestions())
                if (s.id == id) {
                    // Held while the ignore tells its changes.
                    const std::shared_ptr<const CleanupSuggestion> going =
                        model_.sharedSuggestion(s);
                    model_.ignore(going->items);
                    return;
                }
        });
    };
    // The model's own suggestion, shared: not a copy of all its items.
    auto* card = new CleanupCard(model_.sharedSuggestion(suggestion), accent,
                                 model_.selection(suggestion), std::move(c), scrolls_, parent);
    // Folds the user makes are remembered by id across rebuilds.
    connect(card, &CleanupCard::expandedChanged, this,
            [this, id](bool expanded) { expandedCards_[id] = expanded; });
    // The same card of a new analysis keeps its fold, its box's offset and its line.
    const CardPlace* was = placeFor(suggestion);
    // A remembered fold for this id wins; without one, the card takes the fold its matched old
    // card had.
    if (expandedCards_.value(id, was && was->expanded))
        card->setExpanded(true);
    // keepPlace gives a line only when the old card held a focused line; that card then becomes
    // the one keysToKeptLine will look at.
    if (was && card->isExpanded())
        if (const auto line = card->keepPlace(was->box, was->keysPath, was->keysLine)) {
            keysCard_ = card;
            keysLine_ = *line;
            keysRinged_ = was->ringed;
        }
    cards_.push_back(card);
    return card;
}

bool CleanupView::isExpanded(CleanupTier tier) const {
    return tier == CleanupTier::safe ? expandedSafe_ : expandedReview_;
}

void CleanupView::setExpanded(CleanupTier tier, bool expanded) {
    // Setting the same fold again is a no-op and does not rebuild.
    bool& flag = tier == CleanupTier::safe ? expandedSafe_ : expandedReview_;
    if (flag == expanded)
        return;
    flag = expanded;
    rebuildBody();
}

// Copies the filter, the section folds and the card folds from an outgoing view, and takes its
// Place as the pending place before rebuilding.
void CleanupView::takeFoldsOf(const CleanupView& old) {
    tierFilter_ = old.tierFilter_;
    sidebar_->setTierFilter(tierFilter_);
    expandedSafe_ = old.expandedSafe_;
    expandedReview_ = old.expandedReview_;
    expandedCards_ = old.expandedCards_;
    place_ = placeOf(old);
    // Now: the focus is given back into the new cards right after.
    rebuildBody();
}

void CleanupView::setTierFilter(TierFilter filter) {
    // Always rebuilds, even when the filter is unchanged.
    tierFilter_ = filter;
    sidebar_->setTierFilter(filter);
    rebuildBody();
}

std::vector<CleanupCard*> CleanupView::cards() const {
    return cards_;
}

std::vector<CleanupCard*> CleanupView::cards(CleanupTier tier) const {
    std::vector<CleanupCard*> out;
    for (CleanupCard* card : cards_)
        if (card->suggestion().tier == tier)
            out.push_back(card);
    return out;
}

QWidget* CleanupView::section(CleanupTier tier) const {
    return sections_[tierIndex(tier)];
}

QAbstractButton* CleanupView::sectionToggle(CleanupTier tier) const {
    return toggles_[tierIndex(tier)];
}

QAbstractButton* CleanupView::hiddenLine(CleanupTier tier) const {
    return hiddenLines_[tierIndex(tier)];
}

void CleanupView::refreshSelection() {
    // Ticks only change selection state, so cards are updated without a rebuild.
    for (CleanupCard* card : cards_)
        card->setSelection(model_.selection(card->suggestion()));
    refreshActionBar();
}

QWidget* CleanupView::buildActionBar(QWidget* parent) {
    auto* bar = new ActionBarFrame(parent);
    QVBoxLayout* v = bar->column();
    auto* row = new QHBoxLayout;
    row->setContentsMargins(20, 12, 20, 12);
    row->setSpacing(14);
    auto* figures = new QVBoxLayout;
    figures->setSpacing(1);
    selectedCount_ = new ToneLabel(QString(), 10, QFont::Normal, Tone::secondary(), bar);
    selectedBytes_ = new ToneLabel(QString(), 15, QFont::DemiBold, Tone::accent(), bar);
    figures->addWidget(selectedCount_);
    figures->addWidget(selectedBytes_);
    row->addLayout(figures);
    row->addStretch(1);

    // Only one of the spinner row and the note is visible: the spinner while cleaning, the note
    // otherwise.
    progress_ = new QWidget(bar);
    auto* progressRow = new QHBoxLayout(progress_);
    progressRow->setContentsMargins(0, 0, 0, 0);
    progressRow->setSpacing(6);
    progressRow->addWidget(new Spinner(12, progress_));
    progressLabel_ = new ToneLabel(QString(), 11, QFont::Normal, Tone::secondary(), progress_);
    progressRow->addWidget(progressLabel_);
    row->addWidget(progress_);
    note_ = new ToneLabel(L("只移到废纸篓，随时可恢复"), 11, QFont::Normal, Tone::secondary(), bar);
    row->addWidget(note_);

    moveButton_ = new SorvekButton(QString(), true, bar);
    connect(moveButton_, &QAbstractButton::clicked, this, [this] {
        // After the click has finished: the question is modal.
        QTimer::singleShot(0, this, [this] { confirmCleanup(); });
    });
    row->addWidget(moveButton_);
    v->addLayout(row);
    return bar;
}

void CleanupView::refreshActionBar() {
    const QString bytes = Formatting::bytes(model_.selectedCleanupBytes());
    // Counts kinds, not items; when ticked files keep an unticked hard link, the line also says
    // how many.
    QString count = Lfn("已选 %lld 类", {model_.selectedCleanupCount()});
    // Why a tick or an untick moves the figure by more or less than the line shows: ticked
    // files keep a link that is not ticked, and free nothing until it goes too.
    const int64_t kept = model_.selectedCleanupKeptFiles();
    if (kept > 0)
        count += QStringLiteral(" · ") + Lfn("%lld 个文件另有硬链接", {kept});
    selectedCount_->setText(count);
    // Escaped because the tooltip would otherwise be read as rich text.
    selectedCount_->setToolTip(
        kept > 0 ? Lfn("%lld 个文件另有硬链接，移走后不会释放空间。", {kept}).toHtmlEscaped()
                 : QString());
    selectedBytes_->setText(bytes);
    const bool cleaning = model_.isCleaning();
    progress_->setVisible(cleaning);
    note_->setVisible(!cleaning);
    progressLabel_->setText(
        Lf("正在移到废纸篓 %lld / %lld", {model_.cleaningDone(), model_.cleaningTotal()}));
    moveButton_->setText(Lf("移到废纸篓（%@）", {bytes}));
    // Enabled only with at least one ticked item and no cleaning under way.
    moveButton_->setEnabled(!model_.selectedItemIDs().empty() && !cleaning);
    // The byte figure in the text changes its width.
    moveButton_->updateGeometry();
}

QString CleanupView::selectionCountText() const {
    return selectedCount_->text();
}

QString CleanupView::progressText() const {
    // Returns whichever text is shown: the progress count while cleaning, the note otherwise.
    // isVisibleTo judges this relative to the view, so it still works while the window is hidden.
    return progress_->isVisibleTo(const_cast<CleanupView*>(this)) ? progressLabel_->text()
                                                                  : note_->text();
}

void CleanupView::confirmCleanup() {
    // Checked again because the confirmation runs a turn after the click, when the state may have
    // changed.
    if (model_.selectedItemIDs().empty() || model_.isCleaning())
        return;
    const QString bytes = Formatting::bytes(model_.selectedCleanupBytes());
    ModelAlert alert;
    alert.style = ModelAlert::Style::warning;
    alert.title = L("将选中项移到废纸篓？");
    alert.message = Lfn("将把已选 %lld 类、共 %@ 的内容移到废纸篓，可随时从废纸篓恢复。",
                        {model_.selectedCleanupCount(), bytes});
    // The figure is less than the items' sizes: say why.
    if (const int64_t kept = model_.selectedCleanupKeptFiles(); kept > 0)
        alert.message +=
            QLatin1Char('\n') + Lfn("%lld 个文件另有硬链接，移走后不会释放空间。", {kept});
    alert.buttons = {Lf("移到废纸篓（%@）", {bytes}), L("取消")};
    // Return never moves anything: Cancel is the default, and Esc answers it too.
    alert.defaultButton = 1;
    alert.cancelButton = 1;
    if (model_.interaction().runAlert(alert) == 0)
        model_.performCleanup();
}

bool CleanupView::event(QEvent* event) {
    // Its keys, while it holds them itself, before any shortcut of the window.
    if (event->type() == QEvent::ShortcutOverride && hasFocus()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (PressKeys::isPress(event) || ListKeys::moves(*key)) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

bool CleanupView::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the viewport clears every card's hover; the viewport's event still passes through to
    // the base filter.
    if (scrollArea_ && watched == scrollArea_->viewport() && event->type() == QEvent::Leave)
        for (CleanupCard* card : cards_)
            card->followPointer(false);
    return QWidget::eventFilter(watched, event);
}

void CleanupView::focusInEvent(QFocusEvent* event) {
    // True only for mouse focus; focus that arrives any other way clears it.
    clickedIn_ = event->reason() == Qt::MouseFocusReason;
    QWidget::focusInEvent(event);
}

void CleanupView::keyPressEvent(QKeyEvent* event) {
    if (PressKeys::isPress(event)) {
        // Nothing is chosen here.
        event->accept();
        return;
    }
    // Keys other than list moves, and any key when there is no card, go to the base class.
    if (!ListKeys::moves(*event) || cards_.empty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    // End and the keys going up pick the last card, the others the first.
    const int key = event->key();
    // Up, End and PageUp give the focus to the last card's summary with a backtab reason; Down,
    // Home and PageDown give it to the first card's with a tab reason.
    const bool last = key == Qt::Key_Up || key == Qt::Key_End || key == Qt::Key_PageUp;
    QWidget* summary = (last ? cards_.back() : cards_.front())->summaryArea();
    summary->setFocus(last ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    event->accept();
}

void CleanupView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // After filling the panel, a scheme change noticed while painting queues a rebuild, because
    // badges hold colours resolved for the old scheme.
    p.fillRect(rect(), Palette::panel.resolve(this));
    // Badges hold resolved colours: a changed scheme builds them again.
    if (builtScheme_ != int(Appearance::resolve(this)))
        queueRebuild();
}

} // namespace sorvek
