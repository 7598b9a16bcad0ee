/*
 * Shows the recent list: a header with a clear button, over a card of RecentRow lines separated by
 * hairlines. rebuild() merges the model's recent scans and held results into entries_, makes one
 * row per entry in rows_ at the same index, and runs whenever either source changes. A detached
 * thread then stats the remembered paths and posts the answer back. Each answer carries a token,
 * so only the answer to the latest request lands. A clock follower reworks the relative times at
 * the earliest moment any of them would read differently.
 */
#include "Views/Start/RecentSection.h"

#include "Models/RecentScansStore.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Utilities/PostToMain.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Kit/ClockFollower.h"
#include "Views/Kit/Divider.h"
#include "Views/Kit/FocusSpot.h"
#include "Views/Kit/ListKeys.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/PlainButton.h"
#include "Views/Kit/RoundedSurface.h"
#include "Views/Kit/TextStyle.h"
#include "Views/Kit/ToneLabel.h"
#include "Views/Start/RecentRow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <thread>

namespace sorvek {

RecentSection::RecentSection(SorvekModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->addWidget(new ToneLabel(L("最近"), TextStyle::headline(), ToneLabel::label()));
    header->addStretch(1);
    clear_ = new PlainButton(L("清除历史"), TextStyle::caption(), ToneLabel::of(Palette::accent));
    header->addWidget(clear_);
    column->addLayout(header);

    auto* card = new RoundedSurface(
        10, [](ColorScheme s) { return Palette::card.resolve(s); },
        [](ColorScheme s) { return Palette::border.resolve(s); });
    list_ = card;
    listLayout_ = new QVBoxLayout(card);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(0);
    column->addWidget(card);

    connect(clear_, &QAbstractButton::clicked, this, &RecentSection::clearHistory);
    connect(&model_, &SorvekModel::recentScansChanged, this, &RecentSection::rebuild);
    connect(&model_, &SorvekModel::resultCacheChanged, this, &RecentSection::rebuild);
    rebuild();
    // The first callback rewrites every row's time; the second returns the soonest change time
    // across the entries, or nothing when no time will change.
    clock_ = ClockFollower::attach(
        this, model_.minuteTicker(),
        [this] {
            const Date now = model_.now();
            for (RecentRow* row : rows_)
                row->setNow(now);
        },
        [this](Date now) {
            std::optional<Date> first;
            for (const RecentEntry& entry : entries_) {
                const std::optional<Date> at = Formatting::relativeTimeChanges(entry.date, now);
                if (at && (!first || *at < *first))
                    first = at;
            }
            return first;
        });
}

void RecentSection::rebuild() {
    // A row (or its remove button) that had the focus has it again, or the next one does.
    const FocusSpot::Keeper keep(this);
    // entries_ and rows_ are filled in step below, so rows_[r] always shows entries_[r];
    // applyExistence relies on this.
    entries_ = RecentEntry::merge(model_.recentScans(), model_.resultCache());
    while (QLayoutItem* item = listLayout_->takeAt(0)) {
        // Deleted later: the row that was clicked may still be on the stack.
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    rows_.clear();
    const Date now = model_.now();
    for (size_t i = 0; i < entries_.size(); ++i) {
        auto* row = new RecentRow(entries_[i], now);
        const std::string id = entries_[i].id;
        FocusSpot::setKey(row, QStringLiteral("recent:") + QString::fromStdString(id));
        // Entries are looked up by id when the signal fires, not held by reference, since a
        // rebuild replaces entries_. An id no longer listed does nothing, and when two entries
        // share an id the first is used.
        auto find = [this, id]() -> const RecentEntry* {
            for (const RecentEntry& e : entries_)
                if (e.id == id)
                    return &e;
            return nullptr;
        };
        connect(row, &RecentRow::openRequested, this, [this, find] {
            if (const RecentEntry* e = find())
                open(*e);
        });
        connect(row, &RecentRow::removeRequested, this, [this, find] {
            if (const RecentEntry* e = find())
                remove(*e);
        });
        // The rows are a list of the keys: they move the focus along the rows that open.
        row->installEventFilter(this);
        listLayout_->addWidget(row);
        rows_.push_back(row);
        // Dividers go only between rows, so n rows get n − 1 hairlines.
        if (i + 1 < entries_.size())
            listLayout_->addWidget(Divider::hairline(Qt::Horizontal, 0.5));
    }
    // A scan just made says "just now" and turns a minute later.
    if (clock_)
        clock_->textsChanged();
    // Every rebuild starts a fresh check, since the new rows all begin as existing.
    checkExistence();
    emit entriesUpdated();
}

bool RecentSection::eventFilter(QObject* watched, QEvent* event) {
    // Accepting ShortcutOverride keeps a shortcut on the same key from taking it. The key then
    // arrives as a KeyPress, which moves the focus.
    if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        ListKeys::moves(*static_cast<QKeyEvent*>(event))) {
        std::vector<QWidget*> openable;
        for (RecentRow* row : rows_)
            if (row->isOpenable())
                openable.push_back(row);
        auto* row = static_cast<QWidget*>(watched);
        const QWidget* focus = QApplication::focusWidget();
        // Acts only when the watched row is openable and holds the focus itself or through a child
        // such as its remove button; otherwise the key passes on.
        if (std::find(openable.begin(), openable.end(), row) != openable.end() && focus &&
            (focus == row || row->isAncestorOf(focus))) {
            if (event->type() == QEvent::ShortcutOverride)
                event->accept();
            else
                ListKeys::moveFocus(*static_cast<QKeyEvent*>(event), openable, row);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RecentSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Folders come and go while the page is away.
    if (!checking_)
        checkExistence();
}

void RecentSection::checkExistence() {
    std::vector<std::string> paths;
    for (const RecentEntry& e : entries_)
        if (e.fromRecentList)
            paths.push_back(e.path);
    // Bumped even when there is nothing to check, so an answer still on its way for the old
    // entries is dropped.
    const int token = ++token_;
    if (paths.empty()) {
        checking_ = false;
        return;
    }
    checking_ = true;
    // A thread of its own, not a pool's: a stat on a dead network mount can hang for good,
    // and must neither freeze the page nor hold a worker the model's jobs wait for.
    QPointer<RecentSection> self(this);
    // paths is moved into the thread, then copied into the posted call, where it pairs with exists
    // by index.
    std::thread([self, token, paths = std::move(paths)] {
        std::vector<bool> exists = RecentEntry::existing(paths);
        postToMain(self, [token, paths, exists = std::move(exists)](RecentSection& s) {
            s.applyExistence(token, paths, exists);
        });
    }).detach();
}

void RecentSection::applyExistence(int token, const std::vector<std::string>& paths,
                                   const std::vector<bool>& exists) {
    // An answer from before a later rebuild or check is dropped, and checking_ stays as the newer
    // request set it.
    if (token != token_)
        return;
    checking_ = false;
    // Each path marks every recent-list entry with that path, and the row at the same index.
    for (size_t i = 0; i < paths.size(); ++i)
        for (size_t r = 0; r < entries_.size(); ++r)
            if (entries_[r].fromRecentList && entries_[r].path == paths[i]) {
                entries_[r].exists = exists[i];
                rows_[r]->setExists(exists[i]);
            }
    emit entriesUpdated();
}

void RecentSection::open(const RecentEntry& entry) {
    // A held result is returned to even when its folder is gone. A remembered scan is scanned
    // again only if its path still exists; otherwise nothing happens.
    if (entry.cached) {
        model_.returnToResult(*entry.cached);
    } else if (entry.exists) {
        model_.startScan(entry.path, false);
    }
}

void RecentSection::remove(const RecentEntry& entry) {
    // Each change rebuilds the entries, `entry` among them.
    const std::optional<QUuid> held =
        entry.cached ? std::optional<QUuid>(entry.cached->id) : std::nullopt;
    // The store hands back the remaining list, which the model then takes.
    model_.setRecentScans(RecentScansStore::remove(entry.path));
    // A result still held for the path would keep the row listed, moved to the end: it goes
    // with the row.
    if (held) {
        SorvekModel::CachedResults cache = model_.resultCache();
        // Only the one held result matched by id is dropped; other results for the same path stay.
        std::erase_if(cache, [&](const CachedResult& c) { return c.id == *held; });
        model_.setResultCache(std::move(cache));
    }
}

void RecentSection::clearHistory() {
    // Held results are left alone, so they stay listed as cache-only rows without remove buttons.
    RecentScansStore::removeAll();
    model_.setRecentScans({});
}

} // namespace sorvek
