/*
 * Creates every menu command as a QAction owned by this object, each a small lambda over the model
 * or over a hook the application supplies. retranslate sets their titles, populate places them in
 * four menus, and refresh enables each one by the model's phase, its view mode and the item the
 * keys are on. refresh is wired to model signals, focus changes and ItemKeys target changes. Some
 * of these are queued so that the window's new screen exists before the item is looked up. The
 * Item commands act on keyedItem, found from the focused widget of the window the actions were
 * added to.
 */
#include "Views/Shell/ShellActions.h"

#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Kit/ItemKeys.h"
#include "Views/Shell/ContentView.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>

namespace sorvek {

ShellActions::ShellActions(SorvekModel& model, Hooks hooks, QObject* parent)
    : QObject(parent), model_(model), hooks_(std::move(hooks)) {
    // Wraps an optional hook so that an action with no hook given does nothing when triggered.
    auto hook = [](const std::function<void()>& f) {
        return [f] {
            if (f)
                f();
        };
    };
    about = make(hook(hooks_.about));
    about->setMenuRole(QAction::AboutRole);
    checkForUpdates = make(hook(hooks_.checkForUpdates));
    feedback = make(hook(hooks_.feedback));
    newScan = make([this] { model_.newScan(); });
    newScan->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    openFolder = make([this] { model_.chooseFolder(); });
    openFolder->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    scanHome = make([this] {
        // encodeName gives the home path in the file system's encoding before it becomes a
        // std::string.
        model_.startScan(QFile::encodeName(Formatting::homePath()).toStdString(), false);
    });
    scanHome->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H));
    // Without a root yet, the rescan command falls back to asking for a folder.
    rescan = make([this] {
        if (const auto& root = model_.scanRootURL())
            model_.startScan(*root, false);
        else
            model_.chooseFolder();
    });
    rescan->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    cancelScan = make([this] {
        if (model_.phase() == SorvekModel::Phase::scanning)
            model_.cancelScan();
    });
    cancelScan->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Period));
    settings = make(hook(hooks_.settings));
    settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    settings->setMenuRole(QAction::PreferencesRole);
    quit = make(hook(hooks_.quit));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setMenuRole(QAction::QuitRole);

    quickLook = make([this] {
        const NodeRef item = keyedItem();
        // A null item, or one the model cannot preview, does nothing.
        if (!model_.canPreview(item))
            return;
        // The item chosen is previewed as chosen; a row or line the keys are on without being
        // chosen is previewed without changing the choice.
        if (item == model_.selection())
            model_.preview(item);
        else
            model_.setPreviewURL(item->path());
    });
    quickLook->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    reveal = make([this] {
        if (const NodeRef item = keyedItem(); model_.phase() == SorvekModel::Phase::loaded && item)
            model_.revealInFinder(item);
    });
    reveal->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    trash = make([this] { moveSelectionToTrash(); });
    trash->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Backspace), QKeySequence(Qt::CTRL | Qt::Key_Delete)});
    goUp = make([this] { model_.goUp(); });
    // Alt+Up as Linux file managers have it, beside Ctrl+Up.
    goUp->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Up), QKeySequence(Qt::ALT | Qt::Key_Up)});
    goTop = make([this] { model_.reset(); });
    goTop->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up));
    // The shortcuts are Ctrl+1, Ctrl+2 and so on, taken from the mode's integer value, so the mode
    // with value 0 gets Ctrl+1; viewModes is indexed the same way.
    for (ViewMode mode : ViewMode::allCases()) {
        QAction* a = make([this, mode] {
            if (model_.phase() == SorvekModel::Phase::loaded && model_.viewMode() != mode)
                model_.setViewMode(mode);
        });
        a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + int(mode))));
        viewModes[size_t(mode)] = a;
    }
    search = make([this] {
        if (model_.phase() != SorvekModel::Phase::loaded)
            return;
        if (model_.viewMode() != ViewMode::dashboard)
            model_.setViewMode(ViewMode::dashboard);
        // The counter gets a new value on each press, so repeated Ctrl+F presses each count as a
        // change.
        model_.setSearchFocusRequest(model_.searchFocusRequest() + 1);
    });
    search->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));

    for (auto signal :
         {&SorvekModel::phaseChanged, &SorvekModel::selectionChanged, &SorvekModel::focusChanged,
          &SorvekModel::rootChanged, &SorvekModel::viewModeChanged, &SorvekModel::isCleaningChanged,
          &SorvekModel::selectedLargeFilesChanged, &SorvekModel::treeVersionChanged})
        connect(&model_, signal, this, [this] { refresh(); });
    // Once the window shows the screen these bring, which may answer for the Item commands.
    for (auto signal : {&SorvekModel::phaseChanged, &SorvekModel::viewModeChanged,
                        &SorvekModel::lastCleanupResultChanged})
        connect(&model_, signal, this, [this] { refresh(); }, Qt::QueuedConnection);
    // What the Item commands act on follows the keys.
    connect(qApp, &QApplication::focusChanged, this, [this] { refresh(); });
    connect(ItemKeys::notifier(), &ItemKeys::targetChanged, this, [this] { refresh(); });
    retranslate();
    refresh();
}

QAction* ShellActions::make(std::function<void()> action) {
    auto* a = new QAction(this);
    // WindowShortcut keeps each shortcut to the window the action is added to, which MainWindow
    // does for all of them.
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, [action = std::move(action)] { action(); });
    return a;
}

NodeRef ShellActions::keyedItem() const {
    // The window the commands were placed in; none (a test of the commands alone): the choice.
    QWidget* window = nullptr;
    // trash stands for all the actions: the first associated widget that is not a menu or menu bar
    // gives the window.
    for (QObject* o : trash->associatedObjects())
        if (auto* w = qobject_cast<QWidget*>(o); w && !qobject_cast<QMenu*>(w) &&
                                                 !qobject_cast<QMenuBar*>(w)) {
            window = w->window();
            break;
        }
    if (!window)
        return model_.selection();
    const QWidget* from = window->focusWidget();
    // Keys outside the window's content (nowhere, the menu bar): the shown screen answers.
    const auto* content = dynamic_cast<const ContentView*>(window);
    for (const QObject* child : window->children())
        if (!content)
            content = dynamic_cast<const ContentView*>(child);
    if (content && (!from || (from != content && !content->isAncestorOf(from))))
        from = content;
    // When the focus yields no target, the model's selection is the fallback.
    return ItemKeys::target(from ? from : window).value_or(model_.selection());
}

bool ShellActions::canTrashKeyedItem() const {
    // Trash works only on a loaded result; in other phases the command stays disabled.
    if (model_.phase() != SorvekModel::Phase::loaded)
        return false;
    // Largest Files moves the files ticked in its list. Cleanup Suggestions move what is ticked
    // on the cards, through the page's own button and question; a receipt shows what moved.
    if (model_.viewMode() == ViewMode::largest)
        return model_.canTrashSelection();
    if (model_.viewMode() == ViewMode::cleanup)
        return false;
    // Other view modes trash the item the keys are on, if the model allows it.
    return model_.canTrash(keyedItem());
}

void ShellActions::moveSelectionToTrash() {
    // Checked again on trigger, with the same rules that enable the action.
    if (!canTrashKeyedItem())
        return;
    if (model_.viewMode() == ViewMode::largest) {
        model_.moveSelectedLargeFilesToTrash();
        return;
    }
    model_.moveToTrash(keyedItem());
}

void ShellActions::retranslate() {
    about->setText(L("关于 Sorvek"));
    checkForUpdates->setText(L("检查更新…"));
    feedback->setText(L("意见反馈…"));
    newScan->setText(L("新的分析"));
    openFolder->setText(L("打开文件夹…"));
    scanHome->setText(L("分析个人文件夹"));
    rescan->setText(L("重新扫描"));
    cancelScan->setText(L("取消扫描"));
    settings->setText(L("设置…"));
    quit->setText(L("退出 Sorvek"));
    quickLook->setText(L("快速预览"));
    reveal->setText(L("在 Finder 中显示"));
    trash->setText(L("移到废纸篓"));
    goUp->setText(L("上一级"));
    goTop->setText(L("回到顶层"));
    for (ViewMode mode : ViewMode::allCases())
        viewModes[size_t(mode)]->setText(mode.label());
    search->setText(L("搜索…"));
}

void ShellActions::refresh() {
    // keyedItem reads the widgets associated with trash, so nothing is done while trash does not
    // yet exist.
    if (!trash)
        return;
    using Phase = SorvekModel::Phase;
    const bool loaded = model_.phase() == Phase::loaded;
    cancelScan->setEnabled(model_.phase() == Phase::scanning);
    const NodeRef item = keyedItem();
    quickLook->setEnabled(model_.canPreview(item));
    // Reveal needs only a keyed item on a loaded result, while quick look asks the model.
    reveal->setEnabled(loaded && item != nullptr);
    trash->setEnabled(canTrashKeyedItem());
    const NodeRef& focus = model_.focus();
    // Go up and go to top both need a focus node with a parent, so both are disabled at the top.
    const bool hasParent = loaded && focus && focus->parent() != nullptr;
    goUp->setEnabled(hasParent);
    goTop->setEnabled(hasParent);
    for (QAction* a : viewModes)
        a->setEnabled(loaded);
    search->setEnabled(loaded);
}

// The same action objects are added to the menus, so their enabled state and titles follow refresh
// and retranslate; MainWindow clears the bar and calls this again after a language change.
void ShellActions::populate(QMenuBar* bar) const {
    QMenu* file = bar->addMenu(L("文件"));
    file->addAction(newScan);
    file->addAction(openFolder);
    file->addSeparator();
    file->addAction(scanHome);
    file->addAction(rescan);
    file->addAction(cancelScan);
    file->addSeparator();
    file->addAction(settings);
    file->addSeparator();
    file->addAction(quit);

    QMenu* item = bar->addMenu(L("项目"));
    item->addAction(quickLook);
    item->addAction(reveal);
    item->addAction(trash);
    item->addSeparator();
    item->addAction(goUp);
    item->addAction(goTop);

    QMenu* view = bar->addMenu(L("视图"));
    for (QAction* a : viewModes)
        view->addAction(a);
    view->addSeparator();
    view->addAction(search);

    QMenu* help = bar->addMenu(L("帮助"));
    help->addAction(checkForUpdates);
    help->addAction(feedback);
    help->addSeparator();
    help->addAction(about);
}

} // namespace sorvek
