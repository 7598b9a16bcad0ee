/*
 * Turns the model's volume, category, cleanup and scan state into the popover's inputs. They are
 * rebuilt after any of six model signals and once at construction. derive uses the model's volume
 * when it knows a size and the boot volume otherwise, keeps the first three categories, and totals
 * the safe-tier suggestions. Most popover actions dismiss the tray first, then bring a window
 * forward, start or choose a scan, switch to cleanup, or trigger the settings shortcut item. Each
 * showing records a boot-volume sample into the usage history, which the weekly change is later
 * read from.
 */
#include "Views/Settings/MenuBarContent.h"

#include "Models/UsageHistoryStore.h"
#include "Utilities/L10n.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Kit/ClockFollower.h"
#include "Views/Kit/WindowFront.h"
#include "Views/Settings/MenuBarPopover.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>

namespace sorvek {

MenuBarContent::MenuBarContent(SorvekModel& model, std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent), model_(model), dismiss_(std::move(dismiss)),
      popover_(new MenuBarPopover({}, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(popover_);

    // Several model changes in one turn rebuild once.
    auto queue = [this] {
        // Further signals that arrive before the zero-delay timer fires are dropped, because the
        // one refresh reads all current values.
        if (refreshQueued_)
            return;
        refreshQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            // The flag is cleared before refresh, so a signal emitted during the refresh queues
            // another one.
            refreshQueued_ = false;
            refresh();
        });
    };
    connect(&model_, &SorvekModel::volumeNameChanged, this, queue);
    connect(&model_, &SorvekModel::volumeTotalBytesChanged, this, queue);
    connect(&model_, &SorvekModel::volumeUsedBytesChanged, this, queue);
    connect(&model_, &SorvekModel::categoryBreakdownChanged, this, queue);
    connect(&model_, &SorvekModel::cleanupSuggestionsChanged, this, queue);
    connect(&model_, &SorvekModel::recentScansChanged, this, queue);
    refresh();
    // Each minute tick only refreshes the popover's relative times, without rebuilding.
    ClockFollower::attach(this, model_.minuteTicker(), [this] { popover_->refreshTimes(); });
}

MenuBarContent::Derived MenuBarContent::derive(const SorvekModel& model,
                                               const std::optional<VolumeInfo>& bootVolume) {
    Derived d;
    // A total of zero means the model knows no volume. When used bytes exceed the total, the
    // available figure clamps to zero instead of going negative.
    if (model.volumeTotalBytes() >= 1) {
        d.volumeName = model.volumeName();
        d.usedBytes = model.volumeUsedBytes();
        d.availableBytes = std::max<int64_t>(0, model.volumeTotalBytes() - model.volumeUsedBytes());
        d.volumeKnown = true;
        // The model's volume is the boot volume when it has the boot volume's name and size.
        d.isBootVolume = bootVolume && bootVolume->name == model.volumeName() &&
                         bootVolume->totalBytes == model.volumeTotalBytes();
    } else if (bootVolume) {
        d.volumeName = bootVolume->name;
        d.usedBytes = bootVolume->usedBytes;
        d.availableBytes = std::max<int64_t>(0, bootVolume->totalBytes - bootVolume->usedBytes);
        d.volumeKnown = true;
        d.isBootVolume = true;
    } else {
        // With neither source the figures stay zero and volumeKnown stays false, under a generic
        // name.
        d.volumeName = L("磁盘");
    }

    const auto& breakdown = model.categoryBreakdown();
    // Takes the first three entries in the model's order; with only two entries, both are taken.
    d.topCategories.assign(breakdown.begin(),
                           breakdown.begin() + std::min<size_t>(3, breakdown.size()));
    FreedSpace::Sum cleanable;
    for (const CleanupSuggestion& s : model.cleanupSuggestions()) {
        // Only the safe tier counts toward the figure and the count. A suggestion with no items
        // still adds one to the count.
        if (s.tier != CleanupTier::safe)
            continue;
        ++d.cleanableCount;
        for (const CleanupItem& item : s.items)
            if (item.node)
                cleanable.add(*item.node, item.space);
    }
    d.cleanableBytes = cleanable.bytes();
    if (!model.recentScans().empty())
        d.lastScan = model.recentScans().front().date;
    return d;
}

std::optional<int64_t> MenuBarContent::usageSample(const std::optional<VolumeInfo>& bootVolume) {
    // Zero or negative usage records nothing, so such a reading never puts a zero into the
    // history.
    if (!bootVolume || bootVolume->usedBytes <= 0)
        return std::nullopt;
    return bootVolume->usedBytes;
}

void MenuBarContent::refresh() {
    const Derived d = derive(model_, VolumeInfo::cachedBootVolume());
    MenuBarPopover::Inputs in;
    in.volumeName = d.volumeName;
    in.usedBytes = d.usedBytes;
    in.availableBytes = d.availableBytes;
    // The history holds the boot volume only; another volume's figures get no weekly change.
    if (d.isBootVolume && d.usedBytes > 0)
        in.weeklyDelta = UsageHistoryStore::weeklyDelta(d.usedBytes, dateNow());
    in.breakdown = d.topCategories;
    in.cleanableBytes = d.cleanableBytes;
    in.cleanableCount = d.cleanableCount;
    in.lastScan = d.lastScan;
    // The model's clock is read at each call, not once, so the later minute refreshes of the
    // footer use the current time.
    in.now = [model = &model_] { return model->now(); };
    in.onScan = [this] { scanNow(); };
    in.onOpenMain = [this] {
        if (dismiss_)
            dismiss_();
        activate();
    };
    in.onViewCleanup = [this] { openCleanup(); };
    in.onPreferences = [this] {
        if (dismiss_)
            dismiss_();
        openPreferences();
    };
    in.onQuit = [] { QCoreApplication::quit(); };
    popover_->setInputs(std::move(in));
    // After setInputs fixes the popover's new height, this resizes the widget to it under the
    // layout's fixed-size constraint.
    adjustSize();
}

void MenuBarContent::recordUsage() {
    if (auto sample = usageSample(VolumeInfo::cachedBootVolume()))
        UsageHistoryStore::record(*sample, dateNow());
}

void MenuBarContent::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Every showing records one more sample of the boot volume's current use.
    recordUsage();
}

void MenuBarContent::scanNow() {
    if (dismiss_)
        dismiss_();
    activate();
    // A remembered root is rescanned; with none remembered, the model's folder chooser opens
    // instead.
    if (const auto& root = model_.scanRootURL())
        model_.startScan(*root, false);
    else
        model_.chooseFolder();
}

void MenuBarContent::openCleanup() {
    if (dismiss_)
        dismiss_();
    // Switches to the cleanup view only when a scan is loaded; otherwise the window is just
    // brought forward.
    if (model_.phase() == SorvekModel::Phase::loaded) {
        model_.setLastCleanupResult(std::nullopt);
        model_.setViewMode(ViewMode::cleanup);
    }
    activate();
}

void MenuBarContent::activate() {
    QWidget* chosen = nullptr;
    QWidget* fallback = nullptr;
    // A QMainWindow of plain Window type wins at once. Otherwise the first other window or dialog
    // is used, skipping off-screen widgets and those whose sorvekCover property is true.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (type != Qt::Window && type != Qt::Dialog)
            continue;
        if (w->testAttribute(Qt::WA_DontShowOnScreen) || w->property("sorvekCover").toBool())
            continue;
        if (!fallback)
            fallback = w;
        if (qobject_cast<QMainWindow*>(w) && type == Qt::Window) {
            chosen = w;
            break;
        }
    }
    if (!chosen)
        chosen = fallback;
    if (!chosen)
        return;
    WindowFront::bring(*chosen);
}

bool MenuBarContent::triggerSettingsItem(const QList<QAction*>& actions) {
    const QKeySequence wanted(Qt::CTRL | Qt::Key_Comma);
    // Depth first, in order, without recursion.
    std::vector<std::pair<QList<QAction*>, qsizetype>> stack{{actions, 0}};
    while (!stack.empty()) {
        auto& [list, index] = stack.back();
        if (index >= list.size()) {
            stack.pop_back();
            continue;
        }
        // The index is advanced through the reference before emplace_back, which may reallocate
        // the stack and leave the reference dangling; it is not used after that point in this
        // pass.
        QAction* action = list[index++];
        if (!action)
            continue;
        // A disabled match is passed over, and the search goes on to later actions.
        if (action->shortcut() == wanted && action->isEnabled()) {
            action->trigger();
            return true;
        }
        if (QMenu* sub = action->menu())
            stack.emplace_back(sub->actions(), 0);
    }
    return false;
}

void MenuBarContent::openPreferences() {
    // Deferred to the next event-loop turn, after the caller's dismiss has already run.
    QTimer::singleShot(0, qApp, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // Popup menus are skipped as top-level widgets; their actions are reached through the
            // menu bars' submenus.
            if (qobject_cast<QMenu*>(w))
                continue;
            QList<QAction*> actions = w->actions();
            for (QMenuBar* bar : w->findChildren<QMenuBar*>())
                actions += bar->actions();
            if (triggerSettingsItem(actions))
                return;
        }
    });
}

} // namespace sorvek
