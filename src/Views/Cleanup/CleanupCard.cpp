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
#include "Views/Kit/ListKeys.h"
#include "Views/Kit/Motion.h"
#include "Views/Kit/PageScroll.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/PressKeys.h"
#include "Views/Kit/SorvekIconBadge.h"
#include "Views/Kit/SymbolView.h"
#include "Views/Kit/TabOrder.h"
#include "Views/Kit/ToneLabel.h"

#include <QContextMenuEvent>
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

namespace sorvek {

namespace {

constexpr size_t kLazyBatch = 30;
constexpr int kFoldMs = 150;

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
    : QWidget(parent), suggestion_(std::move(suggestion)), accent_(accent), selection_(selection),
      callbacks_(std::move(callbacks)), scrolls_(scrolls) {
    // The card is known by what it holds, the same in a new analysis of the same folder.
    FocusSpot::setKey(this,
                      QStringLiteral("card:") + suggestion_.symbol + QLatin1Char(':') +
                          (suggestion_.items.empty() || !suggestion_.items.front().node
                               ? suggestion_.id.toString()
                               : QString::fromStdString(suggestion_.items.front().node->path())));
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
    auto* badge = new SorvekIconBadge(suggestion_.symbol, accent_.resolve(this), 36, summary_);
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    summaryRow->addWidget(badge);

    auto* texts = new QWidget(summary_);
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* title =
        new ToneLabel(suggestion_.title.text(), 14, QFont::DemiBold, Tone::primary(), texts);
    title->setObjectName(QStringLiteral("cardTitle"));
    column->addWidget(title);
    auto* detail =
        new ToneLabel(suggestion_.detail.text(), 11, QFont::Normal, Tone::secondary(), texts);
    detail->setObjectName(QStringLiteral("cardDetail"));
    detail->setWordWrap(true);
    detail->setMaximumLines(2);
    column->addWidget(detail);
    const std::vector<std::string> icons = suggestion_.iconPaths(5);
    if (!icons.empty()) {
        column->addSpacing(3);
        auto* strip = new AppIconStrip(icons, 20, 5, texts);
        strip->setObjectName(QStringLiteral("cardIcons"));
        column->addWidget(strip, 0, Qt::AlignLeft);
    }
    texts->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    summaryRow->addWidget(texts, 1);
    summaryRow->addSpacing(10);

    auto* size = new ToneLabel(Formatting::bytes(suggestion_.totalSize()), 15, QFont::DemiBold,
                               Tone::primary(), summary_);
    size->setObjectName(QStringLiteral("cardSize"));
    summaryRow->addWidget(size);
    auto* countRow = new QHBoxLayout;
    countRow->setSpacing(3);
    countRow->addWidget(new ToneLabel(Lfn("%lld 项", {suggestion_.items.size()}), 11, QFont::Normal,
                                      Tone::secondary(), summary_));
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
    for (ItemRow* row : rows_) {
        row->setSelected(callbacks_.isItemSelected && callbacks_.isItemSelected(row->item()));
        row->refreshLeftovers();
    }
}

void CleanupCard::refreshPlans() {
    for (ItemRow* row : rows_)
        row->setPlan(callbacks_.uninstallPlan ? callbacks_.uninstallPlan(row->item())
                                              : std::nullopt);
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
        scrollLayout_ = nullptr;
        rows_.clear();
    }
    fold_->setOpen(expanded_);
    refreshHeader();
    emit expandedChanged(expanded_);
}

std::vector<CleanupItem> CleanupCard::sortedItems(const CleanupSuggestion& suggestion) {
    std::vector<CleanupItem> items = suggestion.items;
    std::stable_sort(items.begin(), items.end(), [](const CleanupItem& a, const CleanupItem& b) {
        return (a.node ? a.node->size() : 0) > (b.node ? b.node->size() : 0);
    });
    return items;
}

ItemRow* CleanupCard::makeRow(const CleanupItem& item, QWidget* parent) {
    ItemRow::Actions actions;
    actions.isLeftoverSelected = callbacks_.isLeftoverSelected;
    actions.toggleLeftover = callbacks_.toggleLeftover;
    actions.toggle = [this, item] {
        if (callbacks_.toggleItem)
            callbacks_.toggleItem(item);
    };
    actions.onReveal = [this, item] {
        if (callbacks_.onReveal)
            callbacks_.onReveal(item.node);
    };
    actions.onIgnore = [this, item] {
        if (callbacks_.onIgnoreItems)
            callbacks_.onIgnoreItems({item});
    };
    const bool selected = callbacks_.isItemSelected && callbacks_.isItemSelected(item);
    auto plan = callbacks_.uninstallPlan ? callbacks_.uninstallPlan(item) : std::nullopt;
    auto* row = new ItemRow(item, selected, std::move(plan), std::move(actions), parent);
    // The lines are a list of the keys: they move the focus along them.
    row->mainRow()->installEventFilter(this);
    rows_.push_back(row);
    return row;
}

bool CleanupCard::moveAlongLines(QWidget* line, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!ListKeys::moves(*key))
        return false;
    const auto at = std::find_if(rows_.begin(), rows_.end(),
                                 [&](const ItemRow* row) { return row->mainRow() == line; });
    if (at == rows_.end())
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    // Lines of a scroll box not built yet are built as far as the keys may go.
    const size_t index = size_t(at - rows_.begin());
    addRows(key->key() == Qt::Key_End ? sorted_.size() : index + 1 + kLazyBatch);
    if (scrollLayout_)
        scrollLayout_->activate();
    std::vector<QWidget*> lines;
    for (ItemRow* row : rows_)
        lines.push_back(row->mainRow());
    return ListKeys::moveFocus(*key, lines, line);
}

void CleanupCard::buildItemBlock() {
    sorted_ = sortedItems(suggestion_);
    rows_.clear();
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
        auto* inner = new QWidget;
        inner->setAutoFillBackground(false);
        scrollArea_->viewport()->setAutoFillBackground(false);
        scrollLayout_ = new QVBoxLayout(inner);
        scrollLayout_->setContentsMargins(0, 0, 0, 0);
        scrollLayout_->setSpacing(0);
        scrollLayout_->addStretch(1);
        scrollArea_->setWidget(inner);
        // Lines are built as the list scrolls towards them.
        addRows(kLazyBatch);
        connect(scrollArea_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
            QScrollBar* bar = scrollArea_->verticalScrollBar();
            if (v >= bar->maximum() - scrollBoxHeight / 2)
                addRows(rows_.size() + kLazyBatch);
        });
        block->addWidget(scrollArea_);
    } else {
        for (const CleanupItem& item : sorted_)
            block->addWidget(makeRow(item, itemBlock_));
    }
    fold_->setContent(itemBlock_);
    // The lines come right after the summary that unfolded them.
    TabOrder::placeAfter(summary_, itemBlock_);
}

void CleanupCard::addRows(size_t upTo) {
    if (!scrollLayout_)
        return;
    upTo = std::min(upTo, sorted_.size());
    QWidget* inner = scrollArea_->widget();
    for (size_t i = rows_.size(); i < upTo; ++i) {
        ItemRow* row = makeRow(sorted_[i], inner);
        scrollLayout_->insertWidget(scrollLayout_->count() - 1, row);
        if (inner->isVisible())
            row->show();
    }
    TabOrder::placeAfter(summary_, itemBlock_);
}

std::vector<ItemRow*> CleanupCard::rows() const {
    return rows_;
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
        if (callbacks_.onIgnoreItems)
            callbacks_.onIgnoreItems(suggestion_.items);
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
    if (watched != header_ && watched != summary_ && watched->isWidgetType() &&
        moveAlongLines(static_cast<QWidget*>(watched), event))
        return true;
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
