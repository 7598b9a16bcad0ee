/*
 * Shows the receipt of the last cleanup: a sidebar summary beside a column with the headline,
 * before/after bars, details and failures. The column may also hold a card for permanently
 * deleting what is still in the Trash, a reminder card and an action bar. The whole body is
 * rebuilt from model_.lastCleanupResult() when the receipt, history, volume name, cleaning state,
 * the monthly-reminder preference or the resolved colour scheme changes, with rebuilds coalesced
 * to one per event-loop turn. Progress signals only update the spinner and button states in place.
 * A rebuild keeps the scroll position for the same receipt and sends focus home when the deletion
 * button holding it disappears.
 */
#include "Views/Cleanup/CleanupSuccessView.h"

#include "Views/Cleanup/ActionBarFrame.h"

#include "Models/Pref.h"
#include "Models/Preferences.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Cleanup/BeforeAfterBars.h"
#include "Views/Cleanup/DetailsReceipt.h"
#include "Views/Cleanup/FailuresList.h"
#include "Views/Cleanup/LinkButton.h"
#include "Views/Cleanup/Spinner.h"
#include "Views/Cleanup/SuccessSidebar.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/Divider.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/FocusSpot.h"
#include "Views/Kit/PageScroll.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/RoundedSurface.h"
#include "Views/Kit/SorvekButton.h"
#include "Views/Kit/SymbolView.h"
#include "Views/Kit/Symbols.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Kit/ToneLabel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace sorvek {

namespace {

// The headline badge: a ring, a disc and the symbol, all in the tint.
class HeroBadge : public QWidget {
public:
    // The badge is 4 px taller than its 76 px circle. The symbol name is also stored as a property
    // so badgeSymbol() can read it back.
    HeroBadge(AdaptiveColor tint, QString symbol, QWidget* parent)
        : QWidget(parent), tint_(tint), symbol_(std::move(symbol)) {
        setFixedSize(76, 80);
        setObjectName(QStringLiteral("heroBadge"));
        setProperty("symbol", symbol_);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor tint = tint_.resolve(this);
        QColor ring = tint;
        ring.setAlphaF(0.22f);
        p.setPen(QPen(ring, 1));
        p.setBrush(Qt::NoBrush);
        // The half-pixel inset and 75 px diameter keep the 1 px ring inside the 76 px square.
        p.drawEllipse(QRectF(0.5, 0.5, 75, 75));
        QColor disc = tint;
        disc.setAlphaF(0.13f);
        p.setPen(Qt::NoPen);
        p.setBrush(disc);
        // The 60 px disc sits 8 px in on every side (8+60+8 = 76), so it is centred within the
        // ring.
        p.drawEllipse(QRectF(8, 8, 60, 60));
        Symbols::paint(p, QRectF(0, 0, 76, 76), symbol_, tint, Symbols::sideForFontSize(20));
    }

private:
    AdaptiveColor tint_;
    QString symbol_;
};

// The receipt column: centred content at most 720 wide.
QWidget* centred(QWidget* inner, QWidget* parent) {
    // The stretches weigh 1:100:1. The inner widget takes almost all the width until it reaches
    // 720 px, and beyond that the two side stretches split the rest evenly.
    auto* w = new QWidget(parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addStretch(1);
    // The inner widget is reparented here, so callers may create it under any parent.
    inner->setParent(w);
    inner->setMaximumWidth(720);
    inner->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    h->addWidget(inner, 100);
    h->addStretch(1);
    return w;
}

// This returns an empty string for a null root, a missing label or a hidden one, so the accessors
// report absent lines as empty.
QString named(const QWidget* root, const char* name) {
    if (!root)
        return {};
    auto* label = root->findChild<ToneLabel*>(QLatin1String(name));
    return label && !label->isHidden() ? label->text() : QString();
}

} // namespace

// The result is clear only with no trash failures, no deletion failures and no item left
// untracked. Anything else turns the headline to the caution tint and the exclamation badge.
bool CleanupSuccessView::isAllClear(const CleanupResult& r) {
    return r.failures.empty() && r.deletionFailures.empty() && r.untrackedTrashCount == 0;
}

bool CleanupSuccessView::isFullyDeleted(const CleanupResult& r) {
    return SuccessSidebar::isFullyDeleted(r);
}

CleanupSuccessView::CleanupSuccessView(SorvekModel& model, bool scrolls, QWidget* parent)
    : QWidget(parent), model_(model), scrolls_(scrolls) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A click takes the focus, for Return; Tab passes by, as the receipt draws no ring.
    setFocusPolicy(Qt::ClickFocus);
    // The first build runs before the connections, so the view is complete when constructed.
    rebuild();

    auto later = [this] { queueRebuild(); };
    // These four signals change what the receipt shows, so each queues a full rebuild.
    for (auto signal : {&SorvekModel::lastCleanupResultChanged, &SorvekModel::cleanupHistoryChanged,
                        &SorvekModel::volumeNameChanged, &SorvekModel::isCleaningChanged})
        connect(&model_, signal, this, later);
    auto progress = [this] { refreshProgress(); };
    // Progress ticks arrive often. They only update the spinner text and button states, with no
    // rebuild.
    for (auto signal : {&SorvekModel::cleaningDoneChanged, &SorvekModel::cleaningTotalChanged})
        connect(&model_, signal, this, progress);
    connect(Preferences::instance(), &Preferences::changed, this, [this](const QString& key) {
        // Only the reminder key matters; the rebuild redraws the reminder button as on or off.
        if (key == Pref::monthlyScanReminder)
            queueRebuild();
    });
}

void CleanupSuccessView::queueRebuild() {
    // Further requests within the same event-loop turn are dropped.
    if (rebuildQueued_)
        return;
    rebuildQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        rebuildQueued_ = false;
        rebuild();
    });
}

void CleanupSuccessView::rebuild() {
    // This is captured before build, because build clears deleteButton_ and replaces the widgets.
    const bool deletionHadKeys = deleteButton_ && window()->focusWidget() == deleteButton_;
    const bool keyboard = FocusRing::cameByKeys(deleteButton_);
    {
        // The Keeper is scoped to end before the check below. That way the restored focus exists
        // before a move home is decided.
        const FocusSpot::Keeper keep(body_);
        build();
    }
    // The deletion asked for took its button away: the keys go to the receipt's own action,
    // not to a neighbour (the screen wipe's link, the reminder's button).
    if (deletionHadKeys && (!deleteButton_ || deleteButton_->isHidden()))
        FocusSpot::goHome(this, keyboard);
}

void CleanupSuccessView::build() {
    // The scheme recorded here is what paintEvent compares against to notice a light/dark switch.
    builtScheme_ = int(Appearance::resolve(this));
    // The scroll position is read before the old scroll area is scheduled for deletion.
    int keptScroll = scrollArea_ ? scrollArea_->verticalScrollBar()->value() : 0;
    if (body_) {
        // Hiding removes the old body from view now; deleteLater lets a click handler running
        // inside it finish.
        body_->hide();
        body_->deleteLater();
    }
    // Every widget pointer is reset, so refreshProgress, refreshActionBar and the accessors never
    // reach into the dying body. The ones that apply are set again below.
    body_ = nullptr;
    scrollArea_ = nullptr;
    content_ = nullptr;
    deletionCard_ = nullptr;
    progress_ = nullptr;
    progressLabel_ = nullptr;
    deleteButton_ = nullptr;
    actionText_ = nullptr;
    actionNote_ = nullptr;
    trashButton_ = nullptr;
    doneButton_ = nullptr;

    const auto& receipt = model_.lastCleanupResult();
    if (!receipt) {
        // Clearing the ID means the next receipt counts as different and starts at the top.
        shownID_.reset();
        return;
    }
    const CleanupResult& result = *receipt;
    // A different receipt, or the first deletion attempt on this one, starts at the top.
    if (shownID_ != result.id || (shownAttempted_ != result.hasAttemptedPermanentDeletion))
        keptScroll = 0;
    shownID_ = result.id;
    shownAttempted_ = result.hasAttemptedPermanentDeletion;

    body_ = new QWidget(this);
    auto* row = new QHBoxLayout(body_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* sidebar = new SuccessSidebar(result, model_.cleanupHistory(), model_.volumeName(),
                                       Palette::success, body_);
    // The summary sidebar has a fixed width of 204 px, followed by a 1 px vertical divider.
    sidebar->setFixedWidth(204);
    row->addWidget(sidebar);
    row->addWidget(new Divider(Qt::Vertical, 1, body_));

    auto* column = new QWidget(body_);
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    content_ = buildContent(result, column);
    if (scrolls_) {
        scrollArea_ = new QScrollArea(column);
        scrollArea_->setFrameShape(QFrame::NoFrame);
        scrollArea_->setWidgetResizable(true);
        scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        PageScroll::followKeyboard(*scrollArea_);
        scrollArea_->viewport()->setAutoFillBackground(false);
        // The scroll area takes ownership of the centred wrapper, so it needs no parent here.
        scrollArea_->setWidget(centred(content_, nullptr));
        v->addWidget(scrollArea_, 1);
    } else {
        // Without scrolling, the receipt is pinned to the top, with a stretch absorbing the
        // leftover height.
        v->addWidget(centred(content_, column), 0, Qt::AlignTop);
        v->addStretch(1);
    }
    v->addWidget(buildActionBar(column));
    row->addWidget(column, 1);
    static_cast<QHBoxLayout*>(layout())->addWidget(body_);
    body_->show();
    // This applies the current cleaning state to the new progress row and buttons straight away.
    refreshProgress();
    if (scrollArea_) {
        // The contents must be sized before the value is set. Otherwise the scroll bar's range is
        // still empty and the kept position would be clamped to 0.
        scrollArea_->widget()->adjustSize();
        scrollArea_->verticalScrollBar()->setValue(keptScroll);
    }
}

QWidget* CleanupSuccessView::buildContent(const CleanupResult& result, QWidget* parent) {
    auto* w = new QWidget(parent);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(24, 24, 24, 24);
    v->setSpacing(22);
    v->addWidget(buildHero(result, w));
    // Nothing for the card when everything went for good, or came back where it was.
    const bool allPutBack = result.isAllPutBack();
    // The release card is omitted when everything was permanently deleted or everything was put
    // back.
    if (!isFullyDeleted(result) && !allPutBack)
        v->addWidget(buildReleaseCard(result, w));
    v->addWidget(new BeforeAfterBars(result, Palette::success, w));
    v->addWidget(new DetailsReceipt(result, Palette::success, 5, w));
    // Trash failures come first, then deletion failures, in a single list.
    std::vector<CleanupFailure> failures = result.failures;
    failures.insert(failures.end(), result.deletionFailures.begin(), result.deletionFailures.end());
    if (!failures.empty())
        v->addWidget(new FailuresList(std::move(failures), w));
    v->addWidget(buildReminderCard(w));
    // Nothing was cleaned after all: no joke about a clean disk.
    if (!allPutBack)
        v->addWidget(buildScreenWipe(w), 0, Qt::AlignHCenter);
    // Room the receipt does not fill stays below it.
    v->addStretch(1);
    return w;
}

QWidget* CleanupSuccessView::buildHero(const CleanupResult& result, QWidget* parent) {
    const bool clear = isAllClear(result);
    const AdaptiveColor tint = clear ? Palette::success : Palette::caution;
    // Everything back where it came from: the headline says so, with what came back.
    const bool allPutBack = result.isAllPutBack();
    // Put-back bytes win, then permanently deleted bytes once a deletion was attempted, otherwise
    // trashed bytes. For example, a receipt that trashed 3 GB and then permanently deleted 2 GB
    // shows 2 GB.
    const int64_t amount = allPutBack ? result.bytesPutBack()
                           : result.hasAttemptedPermanentDeletion ? result.permanentlyDeletedBytes
                                                                  : result.trashedBytes;
    // The value and unit are split so they can be drawn at different sizes on one baseline.
    const auto [value, unit] = Formatting::splitValueUnit(Formatting::bytes(amount));

    auto* w = new QWidget(parent);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(7);
    v->addWidget(
        new HeroBadge(tint, clear ? QStringLiteral("checkmark") : QStringLiteral("exclamationmark"),
                      w),
        0, Qt::AlignHCenter);
    // An unclear result takes precedence: a partial result is called partial even if everything
    // came back.
    auto* title = new ToneLabel(!clear      ? L("部分完成 · 请检查未完成的项目")
                                : allPutBack ? L("本次移入的项目都已放回原处")
                                             : L("清理完成"),
                                12, QFont::Normal, Tone::secondary(), w);
    title->setObjectName(QStringLiteral("heroTitle"));
    v->addWidget(title, 0, Qt::AlignHCenter);

    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    line->addStretch(1);
    // These sit on one baseline so the large value, its unit and the label align at their text
    // base.
    auto* label = new ToneLabel(allPutBack                           ? L("已放回原处")
                                : result.hasAttemptedPermanentDeletion ? L("已永久删除")
                                                                       : L("已移到废纸篓"),
                                30, QFont::Bold, Tone::primary(), w);
    label->setObjectName(QStringLiteral("heroLabel"));
    line->addWidget(label, 0, Qt::AlignBaseline);
    auto* valueLabel = new ToneLabel(value, 38, QFont::Bold, Tone::primary(), w);
    valueLabel->setObjectName(QStringLiteral("heroValue"));
    line->addWidget(valueLabel, 0, Qt::AlignBaseline);
    line->addSpacing(-5);
    auto* unitLabel = new ToneLabel(unit, 22, QFont::DemiBold, Tone::secondary(), w);
    unitLabel->setObjectName(QStringLiteral("heroUnit"));
    line->addWidget(unitLabel, 0, Qt::AlignBaseline);
    line->addStretch(1);
    v->addLayout(line);

    // This line appears only after a deletion attempt, and not when everything came back.
    if (result.hasAttemptedPermanentDeletion && !allPutBack) {
        auto* deleted = new ToneLabel(
            Lfn("本次共移入 %@ · 已永久删除 %lld 项",
                {Formatting::bytes(result.trashedBytes), result.permanentlyDeletedCount}),
            12, QFont::Normal, Tone::secondary(), w);
        deleted->setObjectName(QStringLiteral("heroDeleted"));
        v->addWidget(deleted, 0, Qt::AlignHCenter);
    }
    // Nothing of the cleanup is left to count: the line says what came back, as the sidebar.
    auto* stats = new ToneLabel(
        allPutBack ? Lfn("%lld 项已放回原处", {result.itemsPutBack()})
                   : Lfn("%lld 个项目 · 用时 %lld 秒 · 移走 %@ 个文件",
                         {result.itemCount, SuccessSidebar::roundedSeconds(result.duration),
                          Formatting::count(result.fileCount)}),
        12, QFont::Normal, Tone::secondary(), w);
    stats->setObjectName(QStringLiteral("heroStats"));
    v->addWidget(stats, 0, Qt::AlignHCenter);
    // Why the files moved free less than they hold.
    if (result.keptFiles > 0 && !allPutBack) {
        auto* kept =
            new ToneLabel(Lfn("%lld 个文件另有硬链接，移走后不会释放空间。", {result.keptFiles}),
                          12, QFont::Normal, Tone::secondary(), w);
        kept->setObjectName(QStringLiteral("heroKeptFiles"));
        kept->setWordWrap(true);
        kept->setAlignment(Qt::AlignHCenter);
        // The whole width, so that it wraps to the lines its text needs.
        v->addWidget(kept);
    }
    return w;
}

QWidget* CleanupSuccessView::buildReleaseCard(const CleanupResult& result, QWidget* parent) {
    auto* card = new RoundedSurface(10, Tone::accent(0.1), {}, parent);
    card->setObjectName(QStringLiteral("deletionCard"));
    // The card is recorded for deletionCard() and for reading its labels back by object name.
    deletionCard_ = card;
    auto* h = new QHBoxLayout(card);
    h->setContentsMargins(14, 12, 14, 12);
    h->setSpacing(12);
    h->addWidget(new SymbolView(QStringLiteral("info.circle"), 18, Tone::accent(), card), 0,
                 Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QString title = L("文件还在废纸篓里，磁盘空间尚未释放");
    // What can be done with what is left: items that left the Trash can no longer be deleted
    // from here. Those put back where they came from are not left to do.
    const int64_t inTrash = result.itemsInTrash();
    const int64_t putBack = result.itemsPutBack();
    // Whatever is neither still in the Trash nor put back is counted as gone. For example, 10
    // trashed, 6 in the Trash and 1 put back gives 3 gone.
    const int64_t gone = int64_t(result.trashedItems.size()) - inTrash - putBack;
    QStringList hints;
    // After an attempt, the title counts items not put back. Its size sums the freed bytes of
    // items not flagged restored.
    if (result.hasAttemptedPermanentDeletion) {
        int64_t left = 0;
        for (const TrashedItem& item : result.trashedItems)
            if (!item.restored)
                left += item.request.freedBytes();
        title = Lfn("尚有 %lld 项未完成 · %@",
                    {int64_t(result.trashedItems.size()) - putBack, Formatting::bytes(left)});
    }
    // With nothing gone there is one general hint. Otherwise a retry hint appears only while items
    // remain in the Trash, and a second hint always explains the gone ones.
    if (gone == 0) {
        hints << L("检查无误后可以在这里永久删除本次移入的项目（不动废纸篓里的其他内容），或稍后在 "
                   "Finder 清空废纸篓。");
    } else {
        if (inTrash > 0)
            hints << Lfn("其中 %lld 项仍在废纸篓里，可以在这里重试永久删除（不动废纸篓里的其他内"
                         "容）。",
                         {inTrash});
        hints << Lfn("%lld 项已不在废纸篓里（可能已被还原或移走），无法在这里删除；请在 Finder "
                     "中检查。",
                     {gone});
    }
    auto* titleLabel = new ToneLabel(title, 13, QFont::Medium, Tone::primary(), card);
    titleLabel->setObjectName(QStringLiteral("deletionTitle"));
    titleLabel->setWordWrap(true); // beside the button a longer translation takes two lines
    texts->addWidget(titleLabel);
    for (const QString& text : hints) {
        auto* hint = new ToneLabel(text, 12, QFont::Normal, Tone::secondary(), card);
        hint->setObjectName(QStringLiteral("deletionHint"));
        hint->setWordWrap(true);
        texts->addWidget(hint);
    }
    // Items the cleanup could not locate in the Trash get their own small note under the hints.
    if (result.untrackedTrashCount > 0) {
        auto* untracked = new ToneLabel(
            Lfn("另有 %lld 项无法定位到废纸篓，请在 Finder 中检查", {result.untrackedTrashCount}),
            10, QFont::Normal, Tone::secondary(), card);
        untracked->setObjectName(QStringLiteral("untracked"));
        untracked->setWordWrap(true);
        texts->addWidget(untracked);
    }
    h->addLayout(texts, 1);
    h->addSpacing(8);

    // The spinner row is built hidden or shown by refreshProgress, which runs at the end of build
    // and on each progress signal.
    progress_ = new QWidget(card);
    auto* p = new QHBoxLayout(progress_);
    p->setContentsMargins(0, 0, 0, 0);
    p->setSpacing(6);
    p->addWidget(new Spinner(12, progress_));
    progressLabel_ = new ToneLabel(QString(), 10, QFont::Normal, Tone::primary(), progress_);
    progressLabel_->setObjectName(QStringLiteral("deletionProgress"));
    p->addWidget(progressLabel_);
    h->addWidget(progress_);

    auto* button = new SorvekButton(result.hasAttemptedPermanentDeletion ? L("重试未完成项目…")
                                                                         : L("永久删除这些项目…"),
                                    false, card);
    button->setObjectName(QStringLiteral("deleteButton"));
    // The button is disabled when nothing is in the Trash. Whether it is even visible is decided
    // separately through deletionOffered_.
    button->setEnabled(result.itemsInTrash() > 0);
    // A deletion (or a retry) is offered only for what is still in the Trash: for items that
    // left it, it could only fail. A receipt that located nothing keeps the resting button.
    deletionOffered_ = result.itemsInTrash() > 0 ||
                       (result.trashedItems.empty() && !result.hasAttemptedPermanentDeletion);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(button, &QAbstractButton::clicked, this, [this] {
        // The model asks first; the question is modal, so after the click.
        QTimer::singleShot(0, this, [this] { model_.permanentlyDeleteTrashedItems(); });
    });
    deleteButton_ = button;
    h->addWidget(button);
    return card;
}

void CleanupSuccessView::refreshProgress() {
    const bool cleaning = model_.isCleaning();
    // progress_ exists only when the release card was built. The label text is kept current even
    // while hidden.
    if (progress_) {
        progress_->setVisible(cleaning);
        progressLabel_->setText(
            Lf("正在处理 %lld / %lld", {model_.cleaningDone(), model_.cleaningTotal()}));
    }
    // Done stays disabled during cleaning. keyPressEvent checks this, so Return does nothing
    // meanwhile.
    if (doneButton_)
        doneButton_->setEnabled(!cleaning);
    if (deleteButton_) {
        const bool offered = !cleaning && deletionOffered_;
        // Hidden with the keys, Qt would hand them to the next control (the reminder's button):
        // they go home first, or stay with the page while its action is dim.
        if (!offered && !deleteButton_->isHidden() && window()->focusWidget() == deleteButton_)
            FocusSpot::goHome(this, FocusRing::cameByKeys(deleteButton_));
        // Showing and hiding the button happens after any focus move, so Qt never passes focus on
        // by itself.
        deleteButton_->setVisible(offered);
    }
    // The page held the keys while its action was busy: they go to it once it is not.
    FocusSpot::homeWhenHeld(this);
}

QWidget* CleanupSuccessView::buildReminderCard(QWidget* parent) {
    auto* card = new RoundedSurface(10, Tone::accent(0.12), {}, parent);
    auto* h = new QHBoxLayout(card);
    h->setContentsMargins(14, 12, 14, 12);
    h->setSpacing(12);
    h->addWidget(new SymbolView(QStringLiteral("calendar.badge.clock"), 18, Tone::accent(), card));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(
        new ToneLabel(L("下个月这些文件可能又会堆起来"), 13, QFont::Medium, Tone::primary(), card));
    auto* detail = new ToneLabel(L("启用每月提醒，满一个月后打开 Sorvek 时会提示你重新扫描"), 12,
                                 QFont::Normal, Tone::secondary(), card);
    detail->setWordWrap(true);
    texts->addWidget(detail);
    h->addLayout(texts, 1);
    h->addSpacing(8);
    // The preference is read at build time. Turning it on emits Preferences::changed, whose
    // handler queues a rebuild that keeps the button showing as on.
    const bool on = Pref::boolValue(Pref::monthlyScanReminder);
    auto* button = new SorvekButton(on ? L("已启用") : L("启用"), false, card);
    button->setObjectName(QStringLiteral("reminderButton"));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setEnabled(!on);
    // The lambda updates the button at once, without waiting for that rebuild.
    connect(button, &QAbstractButton::clicked, this, [button] {
        // Only ever on from here; the settings turn it off.
        Pref::setBool(Pref::monthlyScanReminder, true);
        button->setText(L("已启用"));
        button->setEnabled(false);
    });
    h->addWidget(button);
    return card;
}

QWidget* CleanupSuccessView::buildScreenWipe(QWidget* parent) {
    auto* w = new QWidget(parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    h->addWidget(new SymbolView(QStringLiteral("sparkles"), 11, Tone::tertiary(), w));
    h->addWidget(
        new ToneLabel(L("磁盘清干净了，屏幕呢？"), 11, QFont::Normal, Tone::tertiary(), w));
    auto* link = new LinkButton(L("擦擦屏幕"), 11, w);
    link->setObjectName(QStringLiteral("screenWipe"));
    // It turns on a mode that takes every key.
    FocusSpot::setNoStandIn(link);
    // The view only emits the request; whoever holds the view runs the wipe mode.
    connect(link, &QAbstractButton::clicked, this, [this] { emit screenWipeRequested(); });
    h->addWidget(link);
    return w;
}

QWidget* CleanupSuccessView::buildActionBar(QWidget* parent) {
    auto* bar = new ActionBarFrame(parent);
    QVBoxLayout* v = bar->column();
    auto* h = new QHBoxLayout;
    h->setContentsMargins(20, 12, 20, 12);
    h->setSpacing(12);
    // The icon and text share one widget, so refreshActionBar hides them together.
    actionNote_ = new QWidget(bar);
    auto* label = new QHBoxLayout(actionNote_);
    label->setContentsMargins(0, 0, 0, 0);
    label->setSpacing(4);
    label->addWidget(new SymbolView(QStringLiteral("trash"), 11, Tone::secondary(), actionNote_));
    actionText_ = new ToneLabel(QString(), 11, QFont::Normal, Tone::secondary(), actionNote_);
    label->addWidget(actionText_);
    h->addWidget(actionNote_);
    h->addStretch(1);
    auto* trash = new SorvekButton(L("查看废纸篓"), false, bar);
    connect(trash, &QAbstractButton::clicked, this, [this] { model_.openTrash(); });
    trashButton_ = trash;
    h->addWidget(trash);
    doneButton_ = new SorvekButton(L("完成"), true, bar);
    // Done is the focus home that FocusSpot::goHome sends the keys to.
    FocusSpot::setHome(doneButton_);
    connect(doneButton_, &QAbstractButton::clicked, this,
            [this] { QTimer::singleShot(0, this, [this] { model_.dismissCleanupResult(); }); });
    h->addWidget(doneButton_);
    v->addLayout(h);
    // The note is filled now that actionText_ exists.
    refreshActionBar();
    return bar;
}

void CleanupSuccessView::refreshActionBar() {
    // This returns early when called before the action bar has been built.
    if (!actionText_)
        return;
    const auto& receipt = model_.lastCleanupResult();
    // Nothing of the cleanup is left in the Trash to check.
    actionNote_->setVisible(!(receipt && receipt->isAllPutBack()));
    // This is the default note, unless a later case applies. For example, 5 trashed, none in the
    // Trash, none untracked and 2 put back satisfies 5 > 2, so the third text is used.
    QString text = L("未永久删除的项目仍可在废纸篓中检查");
    if (receipt && isFullyDeleted(*receipt))
        text = L("本次移入的项目已永久删除；可用空间以系统报告为准");
    else if (receipt && receipt->itemsInTrash() == 0 && receipt->untrackedTrashCount == 0 &&
             int64_t(receipt->trashedItems.size()) > receipt->itemsPutBack())
        text = L("未永久删除的项目已不在废纸篓里，请在 Finder 中检查");
    actionText_->setText(text);
}

void CleanupSuccessView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Items may have been restored from the Trash meanwhile: the receipt counts what is still
    // there. The model looks in the background (and again whenever the window is activated).
    model_.checkTrashedItems();
}

void CleanupSuccessView::keyPressEvent(QKeyEvent* event) {
    // Return is "完成", unless a deletion runs.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && doneButton_) {
        if (doneButton_->isEnabled())
            doneButton_->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The accessors below read text back through object names set at build time. Each returns an empty
// string when its label is absent or hidden.
QString CleanupSuccessView::heroTitle() const {
    return named(content_, "heroTitle");
}
QString CleanupSuccessView::heroLabel() const {
    return named(content_, "heroLabel");
}
QString CleanupSuccessView::heroAmount() const {
    return named(content_, "heroValue") + QLatin1Char(' ') + named(content_, "heroUnit");
}
QString CleanupSuccessView::heroDeletedLine() const {
    return named(content_, "heroDeleted");
}
QString CleanupSuccessView::heroStatsLine() const {
    return named(content_, "heroStats");
}
QString CleanupSuccessView::heroKeptLine() const {
    return named(content_, "heroKeptFiles");
}
QString CleanupSuccessView::badgeSymbol() const {
    auto* badge = content_ ? content_->findChild<QWidget*>(QStringLiteral("heroBadge")) : nullptr;
    return badge ? badge->property("symbol").toString() : QString();
}
QWidget* CleanupSuccessView::deletionCard() const {
    return deletionCard_;
}
QString CleanupSuccessView::deletionTitle() const {
    return named(deletionCard_, "deletionTitle");
}
QString CleanupSuccessView::deletionProgress() const {
    // This returns text only while the spinner row is visible, that is, while cleaning.
    return progress_ && !progress_->isHidden() ? progressLabel_->text() : QString();
}
QStringList CleanupSuccessView::deletionHints() const {
    QStringList out;
    if (deletionCard_)
        for (const ToneLabel* label :
             deletionCard_->findChildren<ToneLabel*>(QStringLiteral("deletionHint")))
            out << label->text();
    return out;
}
QString CleanupSuccessView::untrackedLine() const {
    return named(deletionCard_, "untracked");
}
QAbstractButton* CleanupSuccessView::deleteButton() const {
    // A hidden deletion button is reported as null, the same as a missing one.
    return deleteButton_ && !deleteButton_->isHidden() ? deleteButton_ : nullptr;
}
QAbstractButton* CleanupSuccessView::reminderButton() const {
    return content_ ? content_->findChild<QAbstractButton*>(QStringLiteral("reminderButton"))
                    : nullptr;
}
QAbstractButton* CleanupSuccessView::screenWipeButton() const {
    return content_ ? content_->findChild<QAbstractButton*>(QStringLiteral("screenWipe")) : nullptr;
}
QString CleanupSuccessView::actionBarText() const {
    // The action note's text is returned only while the note is shown; it is hidden once
    // everything was put back.
    return actionText_ && !actionNote_->isHidden() ? actionText_->text() : QString();
}

void CleanupSuccessView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Palette::panel.resolve(this));
    // A change of resolved scheme since the last build queues a rebuild rather than rebuilding in
    // the middle of painting.
    if (builtScheme_ != int(Appearance::resolve(this)))
        queueRebuild();
}

} // namespace sorvek
