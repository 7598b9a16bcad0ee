/*
 * Builds one cleanup item's row. The row has a main line with a tick box, icon, name, subtitle,
 * hover-only reveal and ignore buttons and the held size. An application with an uninstall plan
 * also gets a block of tickable leftover lines and of background items to handle by hand.
 * ItemRow's event filter turns clicks, keys and menu requests on the main line into calls to the
 * Actions callbacks, and each leftover line calls its own. The owner answers by calling
 * setSelected, setItem or setPlan. App details load once the row is first shown, and a token drops
 * answers for a path the row no longer shows.
 */
#include "Views/Cleanup/ItemRow.h"

#include "Models/AppDetailsStore.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Utilities/PostToMain.h"
#include "Views/Cleanup/GlyphButton.h"
#include "Views/Kit/FileIconView.h"
#include "Views/Kit/FileIcons.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/FocusSpot.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/PressKeys.h"
#include "Views/Kit/SymbolView.h"
#include "Views/Kit/TabOrder.h"
#include "Views/Kit/ToneLabel.h"
#include "Views/Result/ResultLook.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace sorvek {

namespace {

// Shared by every row: while it holds a callable, loadDetails asks it instead of AppDetailsStore.
ItemRow::DetailsLoader& loaderHook() {
    static ItemRow::DetailsLoader loader;
    return loader;
}

QFuture<std::optional<AppDetails>> loadDetails(const std::string& path) {
    // An empty std::function tests false, so the store is used by default.
    if (const auto& hook = loaderHook())
        return hook(path);
    return AppDetailsStore::details(path);
}

// The main line paints its own hover wash, and the keyboard's ring inside its padding.
class HoverLine : public QWidget {
public:
    using QWidget::QWidget;
    // Set only by ItemRow::setHovering, which also repaints the line.
    bool hovering = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The hover wash is the accent at 6% opacity over the whole line.
        if (hovering)
            p.fillRect(rect(), Tone::accent(0.06).resolve(this));
        // Clear of the card's border at the sides, where it would melt into it.
        FocusRing::paintFor(p, this, QRectF(rect()).adjusted(6, 0, -6, 0), 5,
                            Palette::card.resolve(this));
    }
};

// The block under an application: it draws the keyboard's ring of its leftover lines, in the
// gaps around them, which keep the lines where they are.
class UninstallBlock : public QWidget {
public:
    using QWidget::QWidget;
    // The spacing between the block's lines, which the ring fills.
    static constexpr int kSpacing = 3;

protected:
    void paintEvent(QPaintEvent*) override {
        // Only a focused direct child of the block, such as a leftover line, gets a ring. Focus
        // anywhere else leaves the block unpainted.
        QWidget* focus = focusWidget();
        if (!focus || focus->parentWidget() != this)
            return;
        QPainter p(this);
        const int room = kSpacing;
        // The focused line's rect grows by the block spacing on each side, so the ring fills the
        // gaps and never moves a line.
        FocusRing::paintFor(p, focus, QRectF(focus->geometry()).adjusted(-room, -room, room, room),
                            5, Palette::card.resolve(this));
    }
};

// A leftover line: a click, or Space or Return while it has the focus, ticks that leftover only.
// A click also gives it the keys, so Space goes on from the line clicked.
class LeftoverLine : public QWidget {
public:
    LeftoverLine(std::function<void()> toggle, QWidget* parent)
        : QWidget(parent), toggle_(std::move(toggle)) {
        setObjectName(QStringLiteral("leftoverLine"));
        // StrongFocus lets both Tab and a click give the line the keys.
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    bool event(QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
            // Only the left button toggles. Other releases fall through to QWidget.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                toggle_();
                return true;
            }
            break;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
            // When PressKeys::handle reports the override or the press as handled, the event stops
            // here. Otherwise it goes on to QWidget.
            if (PressKeys::handle(event, toggle_))
                return true;
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // The block draws the ring.
            parentWidget()->update();
            break;
        default:
            break;
        }
        return QWidget::event(event);
    }

private:
    std::function<void()> toggle_;
};

// What the line stands for, kept across a rebuild of the cards: the item's path.
QString focusKey(const CleanupItem& item) {
    // An item without a node falls back to its id, so every item gets a key.
    return QStringLiteral("item:") +
           (item.node ? QString::fromStdString(item.node->path()) : item.id.toString());
}

} // namespace

void ItemRow::setDetailsLoader(DetailsLoader loader) {
    // This replaces the loader for every row. An empty loader sends later loads back to
    // AppDetailsStore.
    loaderHook() = std::move(loader);
}

ItemRow::ItemRow(CleanupItem item, bool isSelected, std::optional<AppUninstallPlan> plan,
                 Actions actions, QWidget* parent)
    : QWidget(parent), item_(std::move(item)), isSelected_(isSelected), plan_(std::move(plan)),
      actions_(std::move(actions)) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    FocusSpot::setKey(this, focusKey(item_));
    // The main line has to be built first. rebuildUninstallBlock adds its block below it in
    // layout_ and places it after mainRow_ in the Tab order.
    buildMainRow();
    rebuildUninstallBlock();
}

void ItemRow::buildMainRow() {
    // setHovering casts mainRow_ back to HoverLine, so mainRow_ must stay one.
    auto* line = new HoverLine(this);
    mainRow_ = line;
    // WA_Hover brings HoverEnter and HoverLeave events. The filter installed next turns them,
    // clicks, keys and menu requests into row actions.
    mainRow_->setAttribute(Qt::WA_Hover);
    mainRow_->installEventFilter(this);
    mainRow_->setCursor(Qt::PointingHandCursor);
    // A stop of Tab: Space or Return ticks the item, the menu key opens its menu (reveal,
    // ignore). A click gives it the keys too, so they act on the line clicked.
    mainRow_->setFocusPolicy(Qt::StrongFocus);
    auto* row = new QHBoxLayout(mainRow_);
    row->setContentsMargins(16, 5, 16, 5);
    row->setSpacing(8);

    check_ = new SymbolView(QString(), 12, Tone::secondary(0.6), mainRow_);
    row->addWidget(check_);

    const bool dir = item_.node && item_.node->isDirectory();
    icon_ = new FileIconView(item_.iconPath, dir ? QStringLiteral("folder") : QStringLiteral("doc"),
                             Tone::secondary().resolve(this), 18, 0.66, false, mainRow_);
    // The icon lets clicks through, so they reach the main line's filter.
    icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon_);

    nameColumn_ = new QWidget(mainRow_);
    nameColumn_->setObjectName(QStringLiteral("nameColumn"));
    auto* column = new QVBoxLayout(nameColumn_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    name_ = new ToneLabel(item_.displayName, 12, QFont::Normal, Tone::primary(), nameColumn_);
    name_->setElideMiddle(true);
    subtitle_ = new ToneLabel(QString(), 10, QFont::Normal, Tone::secondary(), nameColumn_);
    subtitle_->setElideMiddle(true);
    column->addWidget(name_);
    column->addWidget(subtitle_);
    // The name column takes the spare width, stretch 1, and its labels elide in the middle when
    // space runs short.
    nameColumn_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(nameColumn_, 1);
    row->addSpacing(8);

    hoverActions_ = new QWidget(mainRow_);
    auto* actionsRow = new QHBoxLayout(hoverActions_);
    actionsRow->setContentsMargins(0, 0, 0, 0);
    actionsRow->setSpacing(6);
    revealButton_ = new GlyphButton(QStringLiteral("arrow.up.forward.app"), 11, Tone::secondary(),
                                    QSize(16, 16), hoverActions_);
    revealButton_->setToolTip(L("在 Finder 中显示").toHtmlEscaped());
    ignoreButton_ = new GlyphButton(QStringLiteral("eye.slash"), 11, Tone::secondary(),
                                    QSize(16, 16), hoverActions_);
    ignoreButton_->setToolTip(L("忽略此项（不再提示）").toHtmlEscaped());
    actionsRow->addWidget(revealButton_);
    actionsRow->addWidget(ignoreButton_);
    connect(revealButton_, &QAbstractButton::clicked, this, [this] {
        if (actions_.onReveal)
            actions_.onReveal();
    });
    connect(ignoreButton_, &QAbstractButton::clicked, this, [this] {
        if (actions_.onIgnore)
            actions_.onIgnore();
    });
    // Invisible and deaf without hover, but keeping its place.
    QSizePolicy keep = hoverActions_->sizePolicy();
    // Because the hidden buttons keep their size, the name column does not get wider or narrower
    // as hover comes and goes.
    keep.setRetainSizeWhenHidden(true);
    hoverActions_->setSizePolicy(keep);
    // The buttons start hidden, and setHovering shows them.
    hoverActions_->setVisible(false);
    row->addWidget(hoverActions_);

    // The figure, behind a mark where some of its files keep a link outside it; the hover
    // of both says why.
    figure_ = new QWidget(mainRow_);
    figure_->setObjectName(QStringLiteral("itemFigure"));
    auto* figureRow = new QHBoxLayout(figure_);
    figureRow->setContentsMargins(0, 0, 0, 0);
    figureRow->setSpacing(4);
    linkMark_ = new SymbolView(QStringLiteral("info.circle"), 10, Tone::tertiary(), figure_);
    linkMark_->setObjectName(QStringLiteral("itemLinkMark"));
    // The mark stays hidden until refreshMainRow finds a link note.
    linkMark_->setVisible(false);
    figureRow->addWidget(linkMark_);
    size_ = new ToneLabel(QString(), 11, QFont::Normal, Tone::secondary(), figure_);
    size_->setObjectName(QStringLiteral("itemSize"));
    figureRow->addWidget(size_);
    row->addWidget(figure_);

    // With DefaultContextMenu, a right click or the menu key sends a ContextMenu event, which the
    // filter catches and answers with makeContextMenu.
    mainRow_->setContextMenuPolicy(Qt::DefaultContextMenu);
    layout_->addWidget(mainRow_);
    refreshMainRow();
}

void ItemRow::refreshMainRow() {
    // Every text, tone and tooltip is rewritten from item_, isSelected_ and details_. Each setter
    // that changes one of them calls this.
    check_->setSymbol(isSelected_ ? QStringLiteral("checkmark.square.fill")
                                  : QStringLiteral("square"));
    check_->setTone(isSelected_ ? Tone::accent() : Tone::secondary(0.6));
    name_->setText(item_.displayName);
    subtitle_->setText(subtitle());
    // An item without a node gets the tooltip of an empty path.
    const QString tilde = item_.node ? Formatting::tildePath(item_.node->path()) : QString();
    nameColumn_->setToolTip(ResultLook::tooltip(tilde));
    // What it holds, as the folder lists show it; where some of its files keep a link outside
    // it, the mark and its hover say what moving it alone frees.
    size_->setText(Formatting::bytes(item_.heldBytes()));
    const QString note = linkNote();
    linkMark_->setVisible(!note.isEmpty());
    // The note is escaped for the rich-text tooltip. An empty note leaves an empty tooltip and
    // description.
    figure_->setToolTip(note.toHtmlEscaped());
    mainRow_->setAccessibleDescription(note);
}

QString ItemRow::linkNote() const {
    // For example, 3 linked files give a note with that count and the bytes freed by moving the
    // item alone. A count of 0 gives an empty note, which hides the mark.
    const int64_t linked = item_.linkedFiles();
    if (linked < 1)
        return {};
    return Lfn("其中 %lld 个文件另有硬链接；单独移走可释放 %@",
               {qlonglong(linked), Formatting::bytes(item_.freedBytes())});
}

QString ItemRow::subtitle() const {
    if (!item_.node)
        return {};
    // Details replace the path only for an app whose loaded details are not empty. Before they
    // load, or for anything else, the subtitle is the tilde path.
    if (item_.node->isApp() && details_ && !details_->isEmpty()) {
        QStringList parts;
        if (details_->vendor)
            parts << *details_->vendor;
        if (details_->version)
            parts << *details_->version;
        // With no last-used date, the row still adds a part saying there is no record of opening.
        // So non-empty details always give at least one part, joined to the others by " · ".
        if (details_->lastUsed)
            parts << Lf("上次打开 %@", {Formatting::day(*details_->lastUsed)});
        else
            parts << L("无打开记录");
        if (details_->fromAppStore)
            parts << L("App Store 可重装");
        return parts.join(QStringLiteral(" · "));
    }
    return Formatting::tildePath(item_.node->path());
}

void ItemRow::setItem(CleanupItem item) {
    // A missing node on either side counts as a new path, so the details are dropped.
    const bool newPath = !item_.node || !item.node || item_.node->path() != item.node->path();
    item_ = std::move(item);
    FocusSpot::setKey(this, focusKey(item_));
    if (icon_)
        icon_->setPath(item_.iconPath);
    if (newPath) {
        details_.reset();
        // Before the first show, loading waits for showEvent.
        if (shown_)
            startDetails();
    }
    refreshMainRow();
}

void ItemRow::setSelected(bool selected) {
    // An unchanged state returns before anything is repainted.
    if (isSelected_ == selected)
        return;
    isSelected_ = selected;
    refreshMainRow();
    // The leftovers are refreshed too, because their header's tone follows isSelected_.
    refreshLeftovers();
}

void ItemRow::setPlan(std::optional<AppUninstallPlan> plan) {
    plan_ = std::move(plan);
    // Every setPlan rebuilds the whole block, even when the plan did not change.
    rebuildUninstallBlock();
}

void ItemRow::setHovering(bool hovering) {
    if (hovering_ == hovering)
        return;
    hovering_ = hovering;
    static_cast<HoverLine*>(mainRow_)->hovering = hovering;
    hoverActions_->setVisible(hovering);
    mainRow_->update();
}

void ItemRow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show starts a load. Later shows keep what was loaded until setItem changes
    // the path.
    if (!shown_) {
        shown_ = true;
        startDetails();
    }
}

void ItemRow::startDetails() {
    details_.reset();
    // Each start bumps the token, so any answer still pending from an earlier start fails the
    // check in the callback.
    const quint64 token = ++detailsToken_;
    detailsPath_ = item_.node ? item_.node->path() : std::string();
    // The subtitle goes back to the path and listeners hear of it before any load begins, also for
    // items that are not apps and never load.
    refreshMainRow();
    emit detailsChanged();
    if (!item_.node || !item_.node->isApp())
        return;
    // A copy of the path is captured, so the callback compares it with detailsPath_ as it stands
    // when the answer comes.
    const std::string path = detailsPath_;
    deliverOnMain(loadDetails(path), this, [this, token, path](std::optional<AppDetails> loaded) {
        // A late answer for a path this row no longer shows is dropped.
        if (token != detailsToken_ || path != detailsPath_)
            return;
        // Storing std::nullopt here leaves the subtitle showing the path.
        details_ = std::move(loaded);
        refreshMainRow();
        emit detailsChanged();
    });
}

bool ItemRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mainRow_) {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::HoverEnter:
            setHovering(true);
            break;
        case QEvent::Leave:
        case QEvent::HoverLeave:
            setHovering(false);
            break;
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Only a left release inside the line toggles. A release dragged off the line falls
            // through.
            if (mouse->button() == Qt::LeftButton &&
                mainRow_->rect().contains(mouse->position().toPoint())) {
                if (actions_.toggle)
                    actions_.toggle();
                // The release is consumed even when no toggle callback is set.
                return true;
            }
            break;
        }
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
            // A missing toggle callback is passed on as it is. Whatever PressKeys::handle reports
            // decides whether the key stops here.
            if (PressKeys::handle(event, actions_.toggle))
                return true;
            break;
        case QEvent::ContextMenu: {
            const auto* request = static_cast<QContextMenuEvent*>(event);
            // A right click puts the focus on the line whose menu it opens, as the keys would
            // find it; no ring.
            if (request->reason() == QContextMenuEvent::Mouse)
                mainRow_->setFocus(Qt::MouseFocusReason);
            // A fresh menu is made for each request. It is parented to this row and deletes itself
            // once closed.
            auto* menu = makeContextMenu(this);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            // Asked by the keys, on the line where it shows now: one out of view was scrolled
            // in since the request was placed.
            menu->popup(request->reason() == QContextMenuEvent::Mouse
                            ? request->globalPos()
                            : mainRow_->mapToGlobal(request->pos()));
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QMenu* ItemRow::makeContextMenu(QWidget* parent) {
    // Its actions call the same callbacks as the hover buttons. Passing this row as their context
    // removes those connections if the row is destroyed.
    auto* menu = new QMenu(parent);
    menu->addAction(L("在 Finder 中显示"), this, [this] {
        if (actions_.onReveal)
            actions_.onReveal();
    });
    menu->addAction(L("忽略此项（不再提示）"), this, [this] {
        if (actions_.onIgnore)
            actions_.onIgnore();
    });
    return menu;
}

QString ItemRow::leftoverHeader() const {
    // Empty when there is no block or the plan has no leftovers.
    return leftoverHeader_ ? leftoverHeader_->text() : QString();
}

void ItemRow::rebuildUninstallBlock() {
    // A leftover line that had the focus gets it back in the new block.
    const FocusSpot::Keeper keep(uninstallBlock_);
    if (uninstallBlock_) {
        // The old block is hidden at once and destroyed later in the event loop, so it leaves the
        // layout straight away.
        uninstallBlock_->hide();
        uninstallBlock_->deleteLater();
        uninstallBlock_ = nullptr;
    }
    // Pointers into the old block are cleared before any early return, so refreshLeftovers finds
    // no header and does nothing.
    leftoverHeader_ = nullptr;
    keptNote_ = nullptr;
    leftoverRows_.clear();
    // No plan, or an empty one, leaves the row with no block.
    if (!plan_ || plan_->isEmpty())
        return;

    uninstallBlock_ = new UninstallBlock(this);
    auto* block = new QVBoxLayout(uninstallBlock_);
    block->setContentsMargins(40, 0, 16, 6);
    // UninstallBlock paints its ring inside this spacing, so changing it also changes the ring's
    // room.
    block->setSpacing(UninstallBlock::kSpacing);
    // The header appears only with leftovers. Background items alone are shown without one.
    if (!plan_->leftovers.empty()) {
        auto* header = new QWidget(uninstallBlock_);
        auto* headerRow = new QHBoxLayout(header);
        headerRow->setContentsMargins(0, 0, 0, 0);
        headerRow->setSpacing(5);
        headerRow->addWidget(
            new SymbolView(QStringLiteral("arrow.turn.down.right"), 9, Tone::tertiary(), header));
        leftoverHeader_ = new ToneLabel(QString(), 10.5, QFont::Medium, Tone::secondary(), header);
        keptNote_ = new ToneLabel(QString(), 10, QFont::Normal, Tone::tertiary(), header);
        headerRow->addWidget(leftoverHeader_);
        headerRow->addWidget(keptNote_);
        headerRow->addStretch(1);
        block->addWidget(header);
        // leftoverRows_ follows plan_->leftovers index for index, and refreshLeftovers relies on
        // that order.
        for (const AppLeftover& leftover : plan_->leftovers) {
            QWidget* line = makeLeftoverRow(leftover);
            leftoverRows_.push_back(line);
            block->addWidget(line);
        }
    }
    // Background lines are plain widgets with no focus policy set and no click handling, so only
    // leftover lines can be ticked.
    for (const AppBackgroundItem& background : plan_->backgroundItems) {
        auto* line = new QWidget(uninstallBlock_);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(5);
        row->addWidget(new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), 9,
                                      Tone::of(Palette::caution), line));
        auto* text =
            new ToneLabel(Lf("%@需手动处理：%@", {AppBackgroundItem::label(background.kind),
                                                  Formatting::tildePath(background.url)}),
                          10, QFont::Normal, Tone::secondary(), line);
        text->setElideMiddle(true);
        row->addWidget(text, 1);
        block->addWidget(line);
    }
    layout_->addWidget(uninstallBlock_);
    // The leftover lines come right after the line of their application, also when the block
    // is built again in a shown window.
    TabOrder::placeAfter(mainRow_, uninstallBlock_);
    // Tick marks, tones and the header text are filled only now, once the lines exist.
    refreshLeftovers();
}

QWidget* ItemRow::makeLeftoverRow(const AppLeftover& leftover) {
    // The leftover is captured by value, so the toggle still has it after plan_ is replaced.
    auto* line = new LeftoverLine(
        [this, leftover] {
            if (actions_.toggleLeftover)
                actions_.toggleLeftover(leftover);
        },
        uninstallBlock_);
    FocusSpot::setKey(line, QStringLiteral("leftover:") + QString::fromStdString(leftover.url));
    line->setCursor(Qt::PointingHandCursor);
    line->setToolTip(ResultLook::tooltip(QString::fromStdString(leftover.url)));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* box = new SymbolView(QString(), 10, Tone::secondary(), line);
    // refreshLeftovers finds the box, path and size by these object names.
    box->setObjectName(QStringLiteral("leftoverCheck"));
    auto* path = new ToneLabel(Formatting::tildePath(leftover.url), 10, QFont::Normal,
                               Tone::secondary(), line);
    path->setObjectName(QStringLiteral("leftoverPath"));
    path->setElideMiddle(true);
    auto* size =
        new ToneLabel(Formatting::bytes(leftover.size), 10, QFont::Normal, Tone::secondary(), line);
    size->setObjectName(QStringLiteral("leftoverSize"));
    row->addWidget(box);
    row->addWidget(path, 1);
    row->addSpacing(6);
    row->addWidget(size);
    // The URL and, later, the selected flag are stored as properties on the line.
    line->setProperty("leftoverURL", QString::fromStdString(leftover.url));
    return line;
}

void ItemRow::refreshLeftovers() {
    // With no header there is no block or no leftover, so there is nothing to update.
    if (!plan_ || !leftoverHeader_)
        return;
    int selectedCount = 0;
    int64_t selectedBytes = 0;
    // Bounded by both sizes, in case the lines and the plan ever differ in length.
    for (size_t i = 0; i < plan_->leftovers.size() && i < leftoverRows_.size(); ++i) {
        const AppLeftover& leftover = plan_->leftovers[i];
        // Without an isLeftoverSelected callback, every leftover counts as ticked.
        const bool on = !actions_.isLeftoverSelected || actions_.isLeftoverSelected(leftover);
        if (on) {
            ++selectedCount;
            selectedBytes += leftover.size;
        }
        QWidget* line = leftoverRows_[i];
        auto* box = line->findChild<SymbolView*>(QStringLiteral("leftoverCheck"));
        box->setSymbol(on ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square"));
        box->setTone(on ? Tone::accent() : Tone::secondary(0.6));
        auto* path = line->findChild<ToneLabel*>(QStringLiteral("leftoverPath"));
        // An unticked leftover's path turns tertiary and is struck through, and its size turns
        // tertiary as well.
        path->setTone(on ? Tone::secondary() : Tone::tertiary());
        QFont f = path->font();
        f.setStrikeOut(!on);
        path->setFont(f);
        line->findChild<ToneLabel*>(QStringLiteral("leftoverSize"))
            ->setTone(on ? Tone::secondary() : Tone::tertiary());
        line->setProperty("selected", on);
    }
    // For example, leftovers of 100 and 50 bytes with only the first ticked give 1 item and 100
    // bytes here, and a kept count of 1 below.
    leftoverHeader_->setText(
        Lfn("一并卸载支持文件 %lld 项 · %@", {selectedCount, Formatting::bytes(selectedBytes)}));
    // The header is accented only while the application itself is ticked.
    leftoverHeader_->setTone(isSelected_ ? Tone::accent() : Tone::secondary());
    const int kept = int(plan_->leftovers.size()) - selectedCount;
    // The kept note shows only when at least one leftover is unticked.
    keptNote_->setVisible(kept > 0);
    keptNote_->setText(kept > 0 ? Lf("· 已保留 %lld 项", {kept}) : QString());
}

} // namespace sorvek
