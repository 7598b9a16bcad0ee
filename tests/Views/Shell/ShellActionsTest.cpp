/*
 * Checks the shell's commands, its alert dialog and its main window against a live model. The
 * fixture builds a ShellActions over the test's model with empty hooks, and tests drive the model
 * by phase, selection, focus and real scans, then read which actions are enabled. The model's
 * state alone decides that. Alert dialogs run modally, so each answer is posted with a zero-delay
 * timer before run() and fires inside the dialog's own event loop. The main window tests show a
 * real window, then check the rebuilt content and the keys that go up a folder.
 */
#include "Views/Shell/ShellActions.h"
#include "Models/Pref.h"
#include "Utilities/L10n.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Result/ResultToolbar.h"
#include "Views/Result/SymbolButton.h"
#include "Views/Shell/AlertDialog.h"
#include "Views/Shell/ContentView.h"
#include "Views/Shell/MainWindow.h"
#include "support/ModelTestKit.h"
#include "support/PictureProbe.h"
#include "support/ShownWindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace sorvek::test {
namespace {

using Phase = SorvekModel::Phase;

// Each test gets a fresh ShellActions on the fixture's model, with the scripted interaction from
// ModelTest answering any chooser or alert.
class ShellActionsTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        actions = std::make_unique<ShellActions>(*model, ShellActions::Hooks{});
    }
    void TearDown() override {
        // The actions were built over *model, so they are destroyed before the model's own
        // teardown runs.
        actions.reset();
        ModelTest::TearDown();
    }
    // Linear search of the direct children; the first match wins, and nullptr comes back when no
    // child has the name.
    NodeRef child(const NodeRef& of, std::string_view name) {
        for (FileNode* c : of->children())
            if (c->name() == name)
                return refInTree(of, c);
        return nullptr;
    }
    std::unique_ptr<ShellActions> actions;
};

// Before any scan, commands that need a result or a selection are off, and the commands that start
// a scan or open windows are on.
TEST_F(ShellActionsTest, BeforeAnyResultOnlyTheScanCommandsAreEnabled) {
    for (QAction* a : {actions->quickLook, actions->reveal, actions->trash, actions->goUp,
                       actions->goTop, actions->search, actions->cancelScan})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    for (QAction* a : actions->viewModes)
        EXPECT_FALSE(a->isEnabled());
    for (QAction* a : {actions->newScan, actions->openFolder, actions->scanHome, actions->rescan,
                       actions->settings, actions->checkForUpdates, actions->feedback})
        EXPECT_TRUE(a->isEnabled());
    // Of the disabled commands, only cancelScan is rechecked, once a scan phase is set.
    model->setPhase(Phase::scanning);
    EXPECT_TRUE(actions->cancelScan->isEnabled());
}

TEST_F(ShellActionsTest, RescanWithoutARootOpensTheChooser) {
    // A nullopt chosen folder makes the scripted chooser answer with nothing, so one folder
    // request is made and no scan starts.
    interaction->chosenFolder = std::nullopt;
    actions->rescan->trigger();
    ASSERT_EQ(interaction->folderRequests.size(), 1u);
    EXPECT_EQ(model->phase(), Phase::idle);
}

TEST_F(ShellActionsTest, TrashNeedsAnAttachedNonRootNonAggregateSelectionAndNoCleanup) {
    folderWithFiles("top/inner");
    ASSERT_TRUE(scanToEnd(tmp / "top"));
    // Waits for the cleanup analysis that follows the scan to finish before the trash rules are
    // checked; the wait's result is not asserted.
    waitUntil([&] { return !model->isAnalyzingCleanup(); });
    const NodeRef root = model->root();
    const NodeRef inner = child(root, "inner");
    ASSERT_TRUE(inner);

    // The root can be revealed but not trashed.
    model->setSelection(root);
    EXPECT_FALSE(actions->trash->isEnabled());
    EXPECT_TRUE(actions->reveal->isEnabled());
    model->setSelection(inner);
    EXPECT_TRUE(actions->trash->isEnabled());
    // An aggregate node is not a single item, so trash turns off even though it is attached under
    // the root.
    model->setSelection(FileNode::makeAggregate(root, "3 items", 100, 3));
    EXPECT_FALSE(actions->trash->isEnabled());
    model->setSelection(inner);
    // A cleanup in progress disables trash; clearing the flag enables it again for the same
    // selection.
    model->setIsCleaning(true);
    EXPECT_FALSE(actions->trash->isEnabled());
    model->setIsCleaning(false);
    EXPECT_TRUE(actions->trash->isEnabled());

    // Up and top only below the root.
    EXPECT_FALSE(actions->goUp->isEnabled());
    EXPECT_FALSE(actions->goTop->isEnabled());
    // Entering inner puts the focus below the root, which enables up and top; goTop then returns
    // the focus to root.
    model->enter(inner);
    EXPECT_TRUE(actions->goUp->isEnabled());
    EXPECT_TRUE(actions->goTop->isEnabled());
    actions->goTop->trigger();
    EXPECT_EQ(model->focus(), root);

    // The trash command asks the user; the scripted answer here is "cancel" (second button).
    interaction->answers = {1};
    // Inner is selected again so trash is enabled. Answer 1 cancels, so an alert was shown but no
    // cleaning started.
    model->setSelection(inner);
    actions->trash->trigger();
    ASSERT_FALSE(interaction->alerts.empty());
    EXPECT_FALSE(model->isCleaning());
}

TEST_F(ShellActionsTest, ViewModesAndSearchSwitchTheModeOfALoadedResult) {
    folderWithFiles("docs");
    ASSERT_TRUE(scanToEnd(tmp / "docs"));
    for (QAction* a : actions->viewModes)
        EXPECT_TRUE(a->isEnabled());
    // viewModes is indexed by the ViewMode value.
    actions->viewModes[size_t(ViewMode::largest)]->trigger();
    EXPECT_EQ(model->viewMode(), ViewMode::largest);
    // Search switches to the dashboard and raises the focus request counter by exactly one.
    const int request = model->searchFocusRequest();
    actions->search->trigger();
    EXPECT_EQ(model->viewMode(), ViewMode::dashboard);
    EXPECT_EQ(model->searchFocusRequest(), request + 1);
    // Index 2 carries Ctrl+3: a mode's digit is its index plus one.
    EXPECT_EQ(actions->viewModes[2]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_3));
    EXPECT_EQ(actions->settings->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));

    // A standalone bar shows that populate adds exactly four menus, in this order.
    QMenuBar bar;
    actions->populate(&bar);
    QStringList titles;
    for (QAction* m : bar.actions())
        titles << m->text();
    EXPECT_EQ(titles, (QStringList{L("文件"), L("项目"), L("视图"), L("帮助")}));
}

TEST(AlertDialogTest, ReturnAndEscPickTheButtonsTheQuestionNames) {
    const QStringList buttons{L("移到废纸篓"), L("取消")};
    // Esc answers cancel; the dialog shows its texts as plain text and the notes in a
    // scrolling area.
    AlertDialog dialog(AlertDialog::Style::warning, QStringLiteral("<b>t</b>"), QStringLiteral("m"),
                       buttons, QStringLiteral("notes"), nullptr, 1, 1);
    // The timer is posted before run(), so close() fires inside the dialog's loop. With the
    // trailing arguments 1, 1, closing answers 1, and button 1 is also the default.
    QTimer::singleShot(0, &dialog, [&] { dialog.close(); });
    EXPECT_EQ(dialog.run(), 1);
    EXPECT_TRUE(dialog.button(1)->isDefault());
    // Without those arguments, button 0 is the default, and clicking it answers 0.
    AlertDialog again(AlertDialog::Style::warning, QStringLiteral("t"), {}, buttons, {});
    EXPECT_TRUE(again.button(0)->isDefault());
    QTimer::singleShot(0, &again, [&] { again.button(0)->click(); });
    EXPECT_EQ(again.run(), 0);
    // Without a named cancel button, Esc answers the last one ("later").
    AlertDialog update(AlertDialog::Style::informational, QStringLiteral("t"), {},
                       {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, {});
    QTimer::singleShot(0, &update, [&] { update.close(); });
    // Three buttons and none named as cancel: closing answers the last index, 2.
    EXPECT_EQ(update.run(), 2);
}

// A message of one line a failed item: a few show as the message; many scroll in a box, every
// line kept, and the dialog with its buttons stays the height of a screen whatever their number.
TEST(AlertDialogTest, AMessageOfManyLinesScrollsAndTheDialogStaysOnTheScreen) {
    // Three lines stay in a plain label. 1,500 lines go into the scrolling box, and the dialog's
    // height hint stays at 600 or below.
    for (int lines : {3, 1'500}) {
        SCOPED_TRACE(lines);
        QStringList message;
        for (int i = 0; i < lines; ++i)
            message << QStringLiteral("__pycache__：item %1 is in use").arg(i);
        // An empty button list still yields a button 0, which the key test below relies on as OK.
        AlertDialog dialog(AlertDialog::Style::warning, QStringLiteral("t"), message.join('\n'), {},
                           {});
        auto* box = dialog.findChild<QPlainTextEdit*>(QStringLiteral("alertScrollingText"));
        auto* label = dialog.findChild<QLabel*>(QStringLiteral("alertMessage"));
        if (lines == 3) {
            ASSERT_TRUE(label);
            EXPECT_EQ(label->text(), message.join('\n'));
            EXPECT_FALSE(box);
            continue;
        }
        ASSERT_TRUE(box);
        EXPECT_FALSE(label);
        EXPECT_EQ(box->toPlainText(), message.join('\n'));
        EXPECT_LE(dialog.sizeHint().height(), 600);
    }
}

// The "nothing moved" alert with a line a failed item: its box is a stop of Tab from OK, shows
// the ring, and scrolls by the keys (a line, a page, to either end, also with Ctrl); Return
// still answers OK from it.
TEST(AlertDialogTest, TheBoxOfManyLinesTakesTheKeysAndScrollsByThem) {
    // Noted as the application's style notes it: whether the keys moved the focus.
    FocusRing::followFocusChanges();
    QStringList message;
    for (int i = 0; i < 1'500; ++i)
        message << QStringLiteral("~/proj/__pycache__/m%1.pyc：in use").arg(i);
    AlertDialog dialog(AlertDialog::Style::warning, QStringLiteral("t"), message.join('\n'), {},
                       {});
    auto* box = dialog.findChild<QPlainTextEdit*>(QStringLiteral("alertScrollingText"));
    ASSERT_TRUE(box);
    // Shown at its own size hint, so the box's scroll range depends only on the dialog's own
    // height.
    ASSERT_TRUE(showExposed(dialog, dialog.sizeHint()));
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // The dialog opens with the keys on OK.
    ASSERT_EQ(QApplication::focusWidget(), dialog.button(0));

    QTest::keyClick(dialog.button(0), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), box) << "Tab does not reach the list";
    EXPECT_TRUE(FocusRing::shows(box));
    QScrollBar* bar = box->verticalScrollBar();
    // Without a scroll range, none of the steps below could move.
    ASSERT_GT(bar->maximum(), 0);
    struct Step {
        QKeyCombination key;
        std::function<bool(int before, int after)> moved;
    };
    const auto down = [](int before, int after) { return after > before; };
    const auto up = [](int before, int after) { return after < before; };
    const auto end = [&](int, int after) { return after == bar->maximum(); };
    const auto home = [](int, int after) { return after == 0; };
    // The order matters: Down and PageDown start from the top, and the ends are checked last. Up
    // and PageUp are each reset to the middle first, so they have room to move.
    const Step steps[] = {
        {Qt::Key_Down, down},
        {Qt::Key_PageDown,
         [&](int before, int after) { return after >= before + bar->pageStep(); }},
        {Qt::Key_Up, up},
        {Qt::Key_PageUp, up},
        {Qt::CTRL | Qt::Key_End, end},
        {Qt::CTRL | Qt::Key_Home, home},
        {Qt::Key_End, end},
        {Qt::Key_Home, home},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(QKeySequence(s.key).toString().toStdString());
        if (s.key.key() == Qt::Key_Up || s.key.key() == Qt::Key_PageUp)
            bar->setValue(bar->maximum() / 2);
        const int before = bar->value();
        QTest::keyClick(box, s.key.key(), s.key.keyboardModifiers());
        EXPECT_TRUE(s.moved(before, bar->value())) << before << " to " << bar->value();
        // Scroll keys must not move the focus out of the box.
        EXPECT_EQ(QApplication::focusWidget(), box);
    }
    // Return pressed inside the box still answers OK, index 0.
    QTimer::singleShot(0, &dialog, [&] { QTest::keyClick(box, Qt::Key_Return); });
    EXPECT_EQ(dialog.run(), 0);
}

// On a high-density screen the picture of each kind of alert is drawn for the screen's pixels,
// not blown up from a small bitmap.
TEST(AlertDialogTest, TheIconIsDrawnAtTheScreensPixelRatio) {
    for (AlertDialog::Style style : {AlertDialog::Style::warning, AlertDialog::Style::critical,
                                     AlertDialog::Style::informational}) {
        AlertDialog dialog(style, QStringLiteral("t"), QStringLiteral("m"), {}, {});
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // The icon is taken as the first widget of the dialog's layout and must be at least 32
        // wide.
        QWidget* icon = dialog.layout()->itemAt(0)->widget();
        ASSERT_TRUE(icon);
        EXPECT_GE(icon->width(), 32);
        const QImage picture = pictureAtRatio2(*icon);
        // The picture grabbed at ratio 2 must pass 40 by the helper's measure of detail finer than
        // logical pixels.
        EXPECT_GT(finerThanLogicalPixels(picture), 40) << int(style);
        dialog.hide();
    }
}

} // namespace
} // namespace sorvek::test

namespace sorvek::test {
namespace {

class MainWindowTest : public ModelTest {};

TEST_F(MainWindowTest, LanguageRebuildMakesNewContentAndKeepsTheResult) {
    // With onboarding marked done, the content is expected on the result route.
    Pref::registerDefaults();
    Pref::setBool(Pref::hasCompletedOnboarding, true);
    folderWithFiles("docs");
    ASSERT_TRUE(scanToEnd(tmp / "docs"));
    ShellActions actions(*model, {});
    MainWindow window(*model, actions);
    EXPECT_GE(window.minimumWidth(), 900);
    EXPECT_GE(window.minimumHeight(), 600);
    // QPointer turns null when the old content is deleted, which shows that rebuild released it.
    QPointer<ContentView> before = window.content();
    ASSERT_EQ(before->currentRoute(), ContentView::Route::result);
    QStringList menus;
    for (QAction* m : window.menuBar()->actions())
        menus << m->text();
    EXPECT_EQ(menus.size(), 4);

    // Rebuild makes new content and a new menu bar of four menus. The scan result and the loaded
    // phase survive it.
    window.rebuild();
    EXPECT_NE(window.content(), before.data());
    EXPECT_EQ(window.content()->currentRoute(), ContentView::Route::result);
    EXPECT_EQ(model->phase(), Phase::loaded);
    EXPECT_EQ(window.menuBar()->actions().size(), 4);
    // The old content is deleted later. Delivering the deferred deletes makes the QPointer null
    // now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(before);
}

// The up button's hint names the keys that go to the enclosing folder, in every language, and
// each key it names does: Alt+Up as Linux file managers have it, and Ctrl+Up.
TEST_F(MainWindowTest, TheUpButtonNamesTheKeysThatGoUp) {
    Pref::registerDefaults();
    Pref::setBool(Pref::hasCompletedOnboarding, true);
    const NodeRef root = loadMoviesAndDocs(*model);
    const NodeRef movies(root, root->children()[0]);
    // Captures the modifier named before "+↑" in the hint, for example "Alt" from "Alt+↑".
    const QRegularExpression named(QStringLiteral("(Alt|Ctrl)\\+↑"));
    struct Language {
        // Restores the system language in its destructor, even when an ASSERT leaves the loop
        // early.
        ~Language() { L10nOverride::followSystem(); }
    } followsTheSystemAfter;
    for (const char* language : {"en", "zh-Hans", "zh-Hant"}) {
        SCOPED_TRACE(language);
        L10nOverride::set(QString::fromLatin1(language));
        // Actions and window are built anew for each language so that the hint is created in that
        // language.
        ShellActions actions(*model, {});
        MainWindow window(*model, actions);
        ASSERT_TRUE(showExposed(window, {1000, 700}));
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        auto* toolbar = window.findChild<ResultToolbar*>();
        ASSERT_TRUE(toolbar);
        const QString hint = toolbar->upButton()->toolTip();
        QStringList keys;
        for (auto it = named.globalMatch(hint); it.hasNext();)
            keys << it.next().captured(1);
        EXPECT_FALSE(keys.isEmpty()) << hint.toStdString();
        EXPECT_TRUE(keys.contains(QStringLiteral("Alt"))) << hint.toStdString();
        for (const QString& key : keys) {
            SCOPED_TRACE(key.toStdString());
            // Every named key is tried from one level below the root, so each press must bring the
            // focus back to root.
            model->enter(movies);
            ASSERT_EQ(model->focus(), movies);
            QCoreApplication::processEvents();
            // The key goes to the focused widget when there is one, otherwise to the window.
            QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
            // "Alt" maps to the Alt modifier, and any other captured name maps to Ctrl.
            QTest::keyClick(to, Qt::Key_Up,
                            key == QLatin1String("Alt") ? Qt::AltModifier : Qt::ControlModifier);
            EXPECT_EQ(model->focus(), root);
        }
    }
}

} // namespace
} // namespace sorvek::test
