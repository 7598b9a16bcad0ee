#include "Views/Cleanup/CleanupCard.h"

#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Views/Cleanup/GlyphButton.h"
#include "Views/Cleanup/ItemRow.h"
#include "Views/Kit/AppIconStrip.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/Divider.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/FocusSpot.h"
#include "Views/Kit/FoldPanel.h"
#include "Views/Kit/ItemKeys.h"
#include "Views/Kit/ListKeys.h"
#include "Views/Kit/Motion.h"
#include "Views/Kit/PageScroll.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/PressKeys.h"
#include "Views/Kit/SorvekIconBadge.h"
#include "Views/Kit/SymbolView.h"
#include "Views/Kit/TabOrder.h"
#include "Views/Kit/ToneLabel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

namespace sorvek {

namespace {

constexpr int kFoldMs = 150;

// What a scroll box's lines lie on: as tall as all of them, with only those in view built.
class LinesHost : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> resized;

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (resized)
            resized();
    }
};

// The header: a faint accent wash while hovered and collapsed, and the keyboard's ring of the
// summary, in the room the summary keeps round its content.
class CardHeader : public QWidget {
public:
    using QWidget::QWidget;
    bool wash = false;
    QWidget* summary = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (wash) {
            QPainterPath path;
            const QRectF r = rect();
            // Only the top corners follow the card's rounding.
            path.addRoundedRect(r.adjusted(1, 1, -1, 0), 9, 9);
            p.fillPath(path, Tone::accent(0.04).resolve(this));
        }
        if (summary)
            FocusRing::paintFor(p, summary, QRectF(summary->geometry()), 8,
                                Palette::card.resolve(this));
    }
};

} // namespace

CleanupCard::CleanupCard(CleanupSuggestion suggestion, AdaptiveColor accent, Selection selection,
                         Callbacks callbacks, bool scrolls, QWidget* parent)
    : CleanupCard(std::make_shared<const CleanupSuggestion>(std::move(suggestion)), accent,
                  selection, std::move(callbacks), scrolls, parent) {}

CleanupCard::CleanupCard(std::shared_ptr<const CleanupSuggestion> suggestion, AdaptiveColor accent,
                         Selection selection, Callbacks callbacks, bool scrolls, QWidget* parent)
    : QWidget(parent), suggestion_(std::move(suggestion)), accent_(accent), selection_(selection),
      callbacks_(std::move(callbacks)), scrolls_(scrolls) {
    // The card is known by what it holds, the same in a new analysis of the same folder.
    FocusSpot::setKey(this,
                      QStringLiteral("card:") + suggestion_->symbol + QLatin1Char(':') +
                          (suggestion_->items.empty() || !suggestion_->items.front().node
                               ? suggestion_->id.toString()
                               : QString::fromStdString(suggestion_->items.front().node->path())));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new CardHeader(this);
    header_ = header;
    header_->setAttribute(Qt::WA_Hover);
    header_->installEventFilter(this);
    // The check box and the summary are stops of Tab, and a click gives them the keys; the room
    // for their rings comes off the header's margins and spacing, so nothing moves.
    const int room = FocusRing::labelRoom().left();
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(14 - room, 12 - room, 14 - room, 12 - room);
    row->setSpacing(12 - 2 * room);

    check_ = new GlyphButton(QString(), 17, Tone::secondary(0.7), QSize(22, 22), header_);
    check_->setTabStop(true);
    check_->setFocusPolicy(Qt::StrongFocus);
    connect(check_, &QAbstractButton::clicked, this, [this] {
        if (callbacks_.toggleSuggestion)
            callbacks_.toggleSuggestion();
    });
    row->addWidget(check_);

    // Unfolds and folds the items: a click, or Space or Return while it has the focus.
    summary_ = new QWidget(header_);
    summary_->setCursor(Qt::PointingHandCursor);
    summary_->setFocusPolicy(Qt::TabFocus); // a click gives it the keys through the header
    summary_->installEventFilter(this);
    header->summary = summary_;
    auto* summaryRow = new QHBoxLayout(summary_);
    summaryRow->setContentsMargins(FocusRing::labelRoom());
    summaryRow->setSpacing(12);
    auto* badge = new SorvekIconBadge(suggestion_->symbol, accent_.resolve(this), 36, summary_);
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    summaryRow->addWidget(badge);

    auto* texts = new QWidget(summary_);
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* title =
        new ToneLabel(suggestion_->title.text(), 14, QFont::DemiBold, Tone::primary(), texts);
    title->setObjectName(QStringLiteral("cardTitle"));
    column->addWidget(title);
    auto* detail =
        new ToneLabel(suggestion_->detail.text(), 11, QFont::Normal, Tone::secondary(), texts);
    detail->setObjectName(QStringLiteral("cardDetail"));
    detail->setWordWrap(true);
    detail->setMaximumLines(2);
    column->addWidget(detail);
    const std::vector<std::string> icons = suggestion_->iconPaths(5);
    if (!icons.empty()) {
        column->addSpacing(3);
        auto* strip = new AppIconStrip(icons, 20, 5, texts);
        strip->setObjectName(QStringLiteral("cardIcons"));
        column->addWidget(strip, 0, Qt::AlignLeft);
    }
    texts->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    summaryRow->addWidget(texts, 1);
    summaryRow->addSpacing(10);

    auto* size = new ToneLabel(Formatting::bytes(suggestion_->totalSize()), 15, QFont::DemiBold,
                               Tone::primary(), summary_);
    size->setObjectName(QStringLiteral("cardSize"));
    summaryRow->addWidget(size);
    auto* countRow = new QHBoxLayout;
    countRow->setSpacing(3);
    countRow->addWidget(new ToneLabel(Lfn("%lld 项", {suggestion_->items.size()}), 11,
                                      QFont::Normal, Tone::secondary(), summary_));
    chevron_ = new SymbolView(QStringLiteral("chevron.right"), 10, Tone::secondary(), summary_);
    countRow->addWidget(chevron_);
    summaryRow->addLayout(countRow);
    row->addWidget(summary_, 1);

    layout->addWidget(header_);
    // The item lines unfold under the header, fading in; the chevron turns with them.
    fold_ = new FoldPanel(kFoldMs, Motion::easeInOut(), false, this);
    connect(fold_, &FoldPanel::levelChanged, this,
            [this](qreal level) { chevron_->setRotation(90 * level); });
    connect(fold_, &FoldPanel::folded, this, [this] { fold_->setContent(nullptr); });
    layout->addWidget(fold_);
    refreshHeader();
}

QAbstractButton* CleanupCard::checkBox() const {
    return check_;
}

void CleanupCard::refreshHeader() {
    const bool any = selection_ != Selection::none;
    check_->setSymbol(selection_ == Selection::all       ? QStringLiteral("checkmark.square.fill")
                      : selection_ == Selection::partial ? QStringLiteral("minus.square.fill")
                                                         : QStringLiteral("square"));
    check_->setTone(any ? Tone::accent() : Tone::secondary(0.7));
    check_->setToolTip((any ? L("取消勾选这条建议") : L("勾选这条建议")).toHtmlEscaped());
    summary_->setToolTip(
        (expanded_ ? L("收起明细") : L("展开明细，逐条查看 / 单独勾选")).toHtmlEscaped());
    static_cast<CardHeader*>(header_)->wash = hovering_ && !expanded_;
    header_->update();
    update();
}

void CleanupCard::setSelection(Selection selection) {
    selection_ = selection;
    refreshHeader();
    refreshItems();
}

void CleanupCard::refreshItems() {
    for (ItemRow* row : rows()) {
        row->setSelected(callbacks_.isItemSelected && callbacks_.isItemSelected(row->item()));
        row->refreshLeftovers();
    }
}

void CleanupCard::refreshPlans() {
    for (ItemRow* row : rows())
        row->setPlan(callbacks_.uninstallPlan ? callbacks_.uninstallPlan(row->item())
                                              : std::nullopt);
    if (linesHost_) {
        // A plan changes a line's height: every line below it moves.
        measureLines();
        for (auto [line, row] : built_)
            row->setGeometry(0, tops_[line], linesHost_->width(), tops_[line + 1] - tops_[line]);
        placeLines();
    }
    // New leftovers take Tab as their line does.
    markTabStop();
}

void CleanupCard::setExpanded(bool expanded) {
    if (expanded_ == expanded)
        return;
    expanded_ = expanded;
    if (expanded_) {
        buildItemBlock();
    } else if (itemBlock_) {
        // The lines stay drawn while they fold away, but no longer take clicks; the card
        // forgets them at once.
        itemBlock_->setAttribute(Qt::WA_TransparentForMouseEvents);
        itemBlock_ = nullptr;
        scrollArea_ = nullptr;
        linesHost_ = nullptr;
        rows_.clear();
        built_.clear();
        spare_.clear();
        tops_.clear();
        heldLine_.reset();
        keptPlace_.reset();
        keysLine_.reset();
    }
    fold_->setOpen(expanded_);
    refreshHeader();
    emit expandedChanged(expanded_);
}

std::vector<CleanupItem> CleanupCard::sortedItems(const CleanupSuggestion& suggestion) {
    // By the figure each line shows, read once per item.
    std::vector<std::pair<int64_t, size_t>> order;
    order.reserve(suggestion.items.size());
    for (size_t i = 0; i < suggestion.items.size(); ++i)
        order.emplace_back(suggestion.items[i].heldBytes(), i);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<CleanupItem> items;
    items.reserve(order.size());
    for (const auto& [bytes, at] : order)
        items.push_back(suggestion.items[at]);
    return items;
}

ItemRow* CleanupCard::makeRow(const CleanupItem& item, QWidget* parent) {
    // The actions act on the item the line shows when they run: a scroll box's line shows
    // another item once it has scrolled out of view.
    auto self = std::make_shared<ItemRow*>(nullptr);
    ItemRow::Actions actions;
    actions.isLeftoverSelected = callbacks_.isLeftoverSelected;
    actions.toggleLeftover = callbacks_.toggleLeftover;
    actions.toggle = [this, self] {
        if (callbacks_.toggleItem)
            callbacks_.toggleItem((*self)->item());
    };
    actions.onReveal = [this, self] {
        if (callbacks_.onReveal)
            callbacks_.onReveal((*self)->item().node);
    };
    actions.onIgnore = [this, self] {
        if (callbacks_.onIgnoreItems)
            callbacks_.onIgnoreItems({(*self)->item()});
    };
    const bool selected = callbacks_.isItemSelected && callbacks_.isItemSelected(item);
    auto plan = callbacks_.uninstallPlan ? callbacks_.uninstallPlan(item) : std::nullopt;
    auto* row = new ItemRow(item, selected, std::move(plan), std::move(actions), parent);
    *self = row;
    // The lines are a list of the keys: they move the focus along them. Show in File Manager and
    // Quick Look given while a line holds the keys act on its item.
    row->mainRow()->installEventFilter(this);
    ItemKeys::setSource(row->mainRow(),
                        [self]() -> std::optional<NodeRef> { return (*self)->item().node; });
    return row;
}

ItemRow* CleanupCard::lineRow(size_t line) {
    const CleanupItem& item = sorted_[line];
    ItemRow* row = nullptr;
    if (spare_.empty()) {
        row = makeRow(item, linesHost_);
    } else {
        // A line gone out of view shows this one.
        row = spare_.back();
        spare_.pop_back();
        row->setHovering(false);
        row->setItem(item);
        row->setSelected(callbacks_.isItemSelected && callbacks_.isItemSelected(item));
        auto plan = callbacks_.uninstallPlan ? callbacks_.uninstallPlan(item) : std::nullopt;
        if (plan || row->plan())
            row->setPlan(std::move(plan));
    }
    row->setGeometry(0, tops_[line], linesHost_->width(), tops_[line + 1] - tops_[line]);
    row->show();
    built_.emplace(line, row);
    return row;
}

bool CleanupCard::moveAlongLines(QWidget* line, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!ListKeys::moves(*key))
        return false;
    if (!linesHost_) {
        const auto at = std::find_if(rows_.begin(), rows_.end(),
                                     [&](const ItemRow* row) { return row->mainRow() == line; });
        if (at == rows_.end())
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        std::vector<QWidget*> lines;
        for (ItemRow* row : rows_)
            lines.push_back(row->mainRow());
        return ListKeys::moveFocus(*key, lines, line);
    }
    // A scroll box: the keys go by where the lines lie, built or not; only the line they reach
    // is built, with those in view round it.
    const auto at = std::find_if(built_.begin(), built_.end(), [&](const auto& entry) {
        return entry.second->mainRow() == line;
    });
    if (at == built_.end())
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    const int current = int(at->first);
    const int to = ListKeys::target(
        *key, current, int(sorted_.size()),
        [this](int i) {
            return ListKeys::Span{tops_[size_t(i)], tops_[size_t(i)] + mainHeight_};
        },
        scrollArea_->viewport()->height());
    if (to < 0)
        return true;
    QWidget* target = showLine(size_t(to))->mainRow();
    if (target->hasFocus())
        FocusRing::keysMovedIn(target); // at an end: the line shows where the keys are
    else
        target->setFocus(to > current ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void CleanupCard::keysOnLine(QWidget* line, QEvent* event) {
    const auto at = std::find_if(built_.begin(), built_.end(), [&](const auto& entry) {
        return entry.second->mainRow() == line;
    });
    if (at == built_.end())
        return;
    switch (event->type()) {
    case QEvent::FocusIn: {
        // A press on the box's bar leaves the keys on the line: the bar's side stands for it, so
        // the press finds the focus already there rather than handing it to the page.
        scrollArea_->verticalScrollBar()->parentWidget()->setFocusProxy(line);
        // Tab back into the box, which the wheel scrolled meanwhile: the line shows.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            showLine(at->first);
        break;
    }
    case QEvent::KeyPress:
        // A key that acts on the line shows it first, as the keys that move along the lines do.
        if (PressKeys::isPress(event))
            showLine(at->first);
        break;
    case QEvent::ContextMenu:
        if (static_cast<QContextMenuEvent*>(event)->reason() != QContextMenuEvent::Mouse)
            showLine(at->first);
        break;
    default:
        break;
    }
}

void CleanupCard::markTabStop() {
    const std::vector<ItemRow*> lines = rows();
    if (lines.empty())
        return;
    ItemRow* stop = keysLine_ ? rowAt(*keysLine_) : nullptr;
    if (!stop)
        stop = lines.front();
    for (ItemRow* row : lines) {
        const Qt::FocusPolicy policy = row == stop ? Qt::StrongFocus : Qt::ClickFocus;
        row->mainRow()->setFocusPolicy(policy);
        for (QWidget* leftover : row->leftoverRows()) {
            leftover->setFocusPolicy(policy);
            // Told when it takes the keys, so its line becomes the stop.
            leftover->installEventFilter(this);
        }
    }
}

void CleanupCard::keysCameTo(QWidget* stop) {
    for (ItemRow* row : rows()) {
        const auto& leftovers = row->leftoverRows();
        if (row->mainRow() != stop &&
            std::find(leftovers.begin(), leftovers.end(), stop) == leftovers.end())
            continue;
        const int line = lineOf(row);
        if (line >= 0 && keysLine_ != size_t(line)) {
            keysLine_ = size_t(line);
            markTabStop();
        }
        return;
    }
}

int CleanupCard::heightOf(const std::optional<AppUninstallPlan>& plan, const CleanupItem& item) {
    const bool block = plan && !plan->isEmpty();
    const std::pair<size_t, size_t> shape =
        block ? std::pair(plan->leftovers.size() + 1, plan->backgroundItems.size())
              : std::pair(size_t(0), size_t(0));
    if (const auto known = shapeHeights_.find(shape); known != shapeHeights_.end())
        return known->second;
    // Measured on a line of that kind, never shown.
    ItemRow sample(item, false, plan, {}, linesHost_);
    sample.ensurePolished();
    const int height = sample.sizeHint().height();
    shapeHeights_[shape] = height;
    return height;
}

void CleanupCard::measureLines() {
    const size_t count = sorted_.size();
    tops_.assign(count + 1, 0);
    for (size_t i = 0; i < count; ++i) {
        const auto plan =
            callbacks_.uninstallPlan ? callbacks_.uninstallPlan(sorted_[i]) : std::nullopt;
        tops_[i + 1] = tops_[i] + heightOf(plan, sorted_[i]);
    }
    mainHeight_ = count ? heightOf(std::nullopt, sorted_.front()) : 0;
    linesHost_->setFixedHeight(tops_[count]);
}

void CleanupCard::placeLines() {
    if (!linesHost_ || sorted_.empty())
        return;
    const size_t count = sorted_.size();
    const int top = scrollArea_->verticalScrollBar()->value();
    const int bottom = top + std::max(scrollArea_->viewport()->height(), scrollBoxHeight);
    const auto end = tops_.begin() + ptrdiff_t(count);
    size_t first = size_t(
        std::max<ptrdiff_t>(std::upper_bound(tops_.begin(), end, top) - tops_.begin() - 1, 0));
    size_t last = size_t(
        std::max<ptrdiff_t>(std::lower_bound(tops_.begin(), end, bottom) - tops_.begin() - 1, 0));
    first = std::min(first, count - 1);
    last = std::clamp(last, first, count - 1);

    // Lines out of view go, but for the one holding the keys (also while another window has
    // them, or Tab took them out of the box, to come back to it), which stays where it lies;
    // their rows wait, hidden, to show lines coming into view.
    QWidget* focus = window()->focusWidget();
    bool changed = false;
    for (auto it = built_.begin(); it != built_.end();) {
        ItemRow* row = it->second;
        if ((it->first < first || it->first > last) && !(focus && row->isAncestorOf(focus)) &&
            it->first != heldLine_ && it->first != keysLine_) {
            row->hide();
            spare_.push_back(row);
            it = built_.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    for (size_t line = first; line <= last; ++line) {
        if (!built_.count(line)) {
            lineRow(line);
            changed = true;
        }
    }
    if (changed)
        orderLines();
}

void CleanupCard::followPointer(bool mayHover) {
    const QPoint pointer = QCursor::pos();
    // A line's part scrolled out of its box is under nothing.
    const QWidget* box = scrollArea_ ? scrollArea_->viewport() : nullptr;
    const bool inLines = mayHover && (!box || box->rect().contains(box->mapFromGlobal(pointer)));
    for (ItemRow* row : rows()) {
        const QWidget* main = row->mainRow();
        row->setHovering(inLines && row->isVisible() &&
                         main->rect().contains(main->mapFromGlobal(pointer)));
    }
}

void CleanupCard::orderLines() {
    // The built lines in their order, after the summary; of them, Tab stops at one.
    QWidget* previous = summary_;
    for (auto [line, row] : built_) {
        QWidget::setTabOrder(previous, row->mainRow());
        previous = row->mainRow();
        for (QWidget* leftover : row->leftoverRows()) {
            QWidget::setTabOrder(previous, leftover);
            previous = leftover;
        }
    }
    markTabStop();
}

ItemRow* CleanupCard::showLine(size_t line) {
    QScrollBar* bar = scrollArea_->verticalScrollBar();
    const int top = tops_[line];
    const int bottom = top + mainHeight_;
    const int shown = scrollArea_->viewport()->height();
    if (top < bar->value())
        bar->setValue(top);
    else if (bottom > bar->value() + shown)
        bar->setValue(bottom - shown);
    placeLines();
    if (!built_.count(line)) {
        // Out of reach of the bar (a box not laid out yet): built where it lies all the same.
        lineRow(line);
        orderLines();
    }
    return built_.at(line);
}

CleanupCard::BoxPlace CleanupCard::boxPlace() const {
    if (!linesHost_ || sorted_.empty())
        return {};
    const int top = scrollArea_->verticalScrollBar()->value();
    const auto end = tops_.begin() + ptrdiff_t(sorted_.size());
    const size_t line = size_t(
        std::max<ptrdiff_t>(std::upper_bound(tops_.begin(), end, top) - tops_.begin() - 1, 0));
    return {line, top - tops_[line]};
}

std::optional<size_t> CleanupCard::keepPlace(BoxPlace box, const std::string& keysPath,
                                             std::optional<size_t> keysLine) {
    if (!expanded_ || sorted_.empty())
        return std::nullopt;
    if (linesHost_)
        keptPlace_ = box;
    if (keysPath.empty() && !keysLine)
        return std::nullopt;
    std::optional<size_t> line;
    if (!keysPath.empty())
        for (size_t i = 0; i < sorted_.size() && !line; ++i)
            if (sorted_[i].node && sorted_[i].node->path() == keysPath)
                line = i;
    if (!line && keysLine)
        line = std::min(*keysLine, sorted_.size() - 1);
    if (!line)
        return std::nullopt;
    keysLine_ = line;
    markTabStop();
    if (linesHost_) {
        // Built where it lies, so the keys can come back to it before the box is laid out.
        heldLine_ = line;
        if (!built_.count(*line)) {
            lineRow(*line);
            orderLines();
        }
    }
    return line;
}

void CleanupCard::settlePlace() {
    if (!scrollArea_)
        return;
    if (const std::optional<BoxPlace> box = std::exchange(keptPlace_, std::nullopt)) {
        const size_t line = std::min(box->line, sorted_.size() - 1);
        const int height = tops_[line + 1] - tops_[line];
        scrollArea_->verticalScrollBar()->setValue(tops_[line] + std::min(box->into, height - 1));
    }
    if (ItemRow* row = heldLine_ ? rowAt(*heldLine_) : nullptr) {
        const QWidget* focus = window()->focusWidget();
        if (focus && row->isAncestorOf(focus))
            showLine(*heldLine_);
    }
    heldLine_.reset();
    placeLines();
}

ItemRow* CleanupCard::rowAt(size_t line) const {
    if (!linesHost_)
        return line < rows_.size() ? rows_[line] : nullptr;
    const auto found = built_.find(line);
    return found == built_.end() ? nullptr : found->second;
}

int CleanupCard::lineOf(const ItemRow* row) const {
    if (!linesHost_) {
        const auto at = std::find(rows_.begin(), rows_.end(), row);
        return at == rows_.end() ? -1 : int(at - rows_.begin());
    }
    for (auto [line, built] : built_)
        if (built == row)
            return int(line);
    return -1;
}

void CleanupCard::buildItemBlock() {
    sorted_ = sortedItems(*suggestion_);
    rows_.clear();
    built_.clear();
    spare_.clear();
    keysLine_.reset();
    itemBlock_ = new QWidget(this);
    auto* block = new QVBoxLayout(itemBlock_);
    block->setContentsMargins(0, 0, 0, 6);
    block->setSpacing(0);
    auto* dividerRow = new QHBoxLayout;
    dividerRow->setContentsMargins(14, 0, 14, 0);
    dividerRow->addWidget(new Divider(Qt::Horizontal, 1, itemBlock_));
    block->addLayout(dividerRow);

    if (scrolls_ && sorted_.size() > inlineItemLimit) {
        scrollArea_ = new QScrollArea(itemBlock_);
        scrollArea_->setFixedHeight(scrollBoxHeight);
        scrollArea_->setFrameShape(QFrame::NoFrame);
        scrollArea_->setWidgetResizable(true);
        scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scrollArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        PageScroll::followKeyboard(*scrollArea_);
        auto* host = new LinesHost;
        host->setAutoFillBackground(false);
        scrollArea_->viewport()->setAutoFillBackground(false);
        linesHost_ = host;
        scrollArea_->setWidget(host);
        // Every line has its place from the start, so the bar, the wheel and the keys reach
        // the end at once; only the lines in view are built, as the box scrolls.
        measureLines();
        QScrollArea* area = scrollArea_;
        host->resized = [this, area] {
            if (area != scrollArea_)
                return;
            for (auto [line, row] : built_)
                row->resize(linesHost_->width(), row->height());
            placeLines();
        };
        QScrollBar* bar = scrollArea_->verticalScrollBar();
        connect(bar, &QScrollBar::valueChanged, area, [this, area] {
            if (area != scrollArea_)
                return;
            placeLines();
            followPointer();
        });
        // Gone from the box: a line hovered since it scrolled has no leave of its own.
        scrollArea_->viewport()->installEventFilter(this);
        connect(bar, &QScrollBar::rangeChanged, area, [this, area] {
            if (area == scrollArea_)
                placeLines();
        });
        placeLines();
        block->addWidget(scrollArea_);
    } else {
        for (const CleanupItem& item : sorted_) {
            ItemRow* row = makeRow(item, itemBlock_);
            rows_.push_back(row);
            block->addWidget(row);
        }
    }
    fold_->setContent(itemBlock_);
    // The lines come right after the summary that unfolded them.
    TabOrder::placeAfter(summary_, itemBlock_);
    markTabStop();
}

std::vector<ItemRow*> CleanupCard::rows() const {
    if (!linesHost_)
        return rows_;
    std::vector<ItemRow*> out;
    out.reserve(built_.size());
    for (auto [line, row] : built_)
        out.push_back(row);
    return out;
}

QMenu* CleanupCard::makeContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->addAction(selection_ == Selection::all ? L("取消全选") : L("全选"), this, [this] {
        if (callbacks_.toggleSuggestion)
            callbacks_.toggleSuggestion();
    });
    menu->addSeparator();
    menu->addAction(L("忽略这条建议（不再提示）"), this, [this] {
        // Every item, selected or not, in the suggestion's own order.
        if (callbacks_.onIgnoreSuggestion)
            callbacks_.onIgnoreSuggestion();
        else if (callbacks_.onIgnoreItems)
            callbacks_.onIgnoreItems(suggestion_->items);
    });
    return menu;
}

void CleanupCard::contextMenuEvent(QContextMenuEvent* event) {
    // The summary stands for the card: a right click leaves the focus there, where the keys
    // open the same menu.
    if (event->reason() == QContextMenuEvent::Mouse)
        summary_->setFocus(Qt::MouseFocusReason);
    QMenu* menu = makeContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

bool CleanupCard::eventFilter(QObject* watched, QEvent* event) {
    if (scrollArea_ && watched == scrollArea_->viewport()) {
        if (event->type() == QEvent::Leave)
            followPointer(false);
        return QWidget::eventFilter(watched, event);
    }
    if (watched != header_ && watched != summary_ && watched->isWidgetType() &&
        moveAlongLines(static_cast<QWidget*>(watched), event))
        return true;
    if (event->type() == QEvent::FocusIn && watched != header_ && watched != summary_ &&
        watched->isWidgetType())
        keysCameTo(static_cast<QWidget*>(watched));
    if (linesHost_ && watched != header_ && watched != summary_ && watched->isWidgetType())
        keysOnLine(static_cast<QWidget*>(watched), event);
    if (watched == header_) {
        if (event->type() == QEvent::HoverEnter || event->type() == QEvent::Enter) {
            hovering_ = true;
            refreshHeader();
        } else if (event->type() == QEvent::HoverLeave || event->type() == QEvent::Leave) {
            hovering_ = false;
            refreshHeader();
        } else if (event->type() == QEvent::MouseButtonPress) {
            // A press the check box did not take: on the summary or beside it. The summary,
            // which stands for the card, takes the keys rather than leaving them where they were.
            summary_->setFocus(Qt::MouseFocusReason);
        }
    } else if (watched == summary_) {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                setExpanded(!expanded_);
                return true;
            }
            break;
        case QEvent::ShortcutOverride: // the summary's keys, before any shortcut of the window
        case QEvent::KeyPress:
            if (PressKeys::handle(event, [this] { setExpanded(!expanded_); }))
                return true;
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            header_->update();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CleanupCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    QPainterPath fill;
    fill.addRoundedRect(r, 10, 10);
    p.fillPath(fill, Palette::card.resolve(this));
    QPainterPath edge;
    edge.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 9.5, 9.5);
    QColor stroke;
    if (selection_ == Selection::none) {
        stroke = Palette::border.resolve(this);
    } else {
        stroke = Palette::accent.resolve(this);
        stroke.setAlphaF(0.45f);
    }
    p.strokePath(edge, QPen(stroke, 1));
}

} // namespace sorvek
