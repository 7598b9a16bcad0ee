/*
 * Drives WindowedInteraction's blocking modal calls inside a running event loop. Each test starts
 * a 10 ms QTimer before calling chooseFolder or runAlert. The timer's slot finds the dialog
 * through QApplication::activeModalWidget, inspects or clicks it, and ends it so the call can
 * return. The timer has to start before the call, because the call does not return until its
 * dialog closes. Each slot stops its timer once it has acted, so it cannot fire into a later
 * dialog.
 */
#include "Views/Shell/WindowedInteraction.h"

#include "Models/TempLayout.h"
#include "ViewModels/ModelInteraction.h"
#include "Views/Shell/AlertDialog.h"
#include "support/ShownWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include <gtest/gtest.h>

namespace sorvek {
namespace {

class WindowedInteractionTest : public test::TempLayoutTest {};

// The folder chooser, as shown, starts in the home folder whatever folder the program was
// started in.
TEST_F(WindowedInteractionTest, FolderChooserOpensInTheHomeFolder) {
    // Kept so the process's working folder can be put back; tests that run later in the same
    // binary would otherwise start from the temporary folder.
    const QString started = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(tmp.makeDir("elsewhere")));
    // A provider that returns nullptr shows the chooser with no parent window.
    WindowedInteraction interaction([]() -> QWidget* { return nullptr; });
    QString shownIn;
    QTimer poll; // looks for the chooser while it runs its own loop, then cancels it
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            shownIn = dialog->directory().absolutePath();
            poll.stop();
            // Rejecting cancels the chooser, which is why chooseFolder is expected to give
            // std::nullopt.
            dialog->reject();
        }
    });
    poll.start();
    EXPECT_EQ(interaction.chooseFolder(QStringLiteral("扫描"), QStringLiteral("…")), std::nullopt);
    // Restored straight after the call and before any check, so a failing expectation does not
    // leave the working folder changed.
    QDir::setCurrent(started);
    EXPECT_EQ(
        shownIn.toStdString(),
        QDir(QString::fromStdString(PlatformLayout::current()->home)).absolutePath().toStdString());
}

// Answered, the chooser gives the keys back to the window it came from.
TEST_F(WindowedInteractionTest, TheWindowTakesTheKeysBackAfterTheChooser) {
    QWidget window(nullptr, Qt::Window);
    ASSERT_TRUE(test::showExposed(window, {400, 300}));
    QApplication::setActiveWindow(&window);
    // The provider hands over the shown window, so the chooser is tied to it and activation has a
    // window to return to.
    WindowedInteraction interaction([&]() -> QWidget* { return &window; });
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            poll.stop();
            dialog->reject();
        }
    });
    poll.start();
    EXPECT_EQ(interaction.chooseFolder(QStringLiteral("扫描"), QStringLiteral("…")), std::nullopt);
    // Waits up to 1000 ms for the window to become active again once the chooser has closed.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window, 1000));
}

// A question whose figure is still measured: only its cancel button answers until the figure
// is in; a click on the action meanwhile answers nothing. Filled, the action answers.
TEST_F(WindowedInteractionTest, AQuestionsActionWaitsForItsFigure) {
    WindowedInteraction interaction([]() -> QWidget* { return nullptr; });
    ModelAlert alert;
    alert.title = QStringLiteral("移到废纸篓？");
    alert.message = QStringLiteral("正在计算…");
    alert.buttons = {QStringLiteral("移到废纸篓"), QStringLiteral("取消")};
    // The second button is both the default and the cancel button. The action is index 0, which is
    // what runAlert is expected to return.
    alert.defaultButton = 1;
    alert.cancelButton = 1;
    // A shared AlertFill keeps the message as a placeholder until fill() is called on it; fill()
    // then puts the figure in its place while the dialog stays open.
    alert.fill = std::make_shared<AlertFill>();
    const auto shows = [](AlertDialog* dialog, const QString& text) {
        const auto labels = dialog->findChildren<QLabel*>();
        return std::any_of(labels.begin(), labels.end(),
                           [&](const QLabel* label) { return label->text() == text; });
    };
    struct Seen {
        // The defaults are the opposite of what the test expects, so a slot that never ran cannot
        // pass by chance.
        bool actionEnabled = true, cancelEnabled = false, placeholder = false;
    } before, after;
    bool done = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<AlertDialog*>(QApplication::activeModalWidget());
        // The done flag stops the slot from acting twice if a tick was already queued when the
        // timer stopped.
        if (!dialog || !dialog->isVisible() || done)
            return;
        done = true;
        poll.stop();
        before = {dialog->button(0)->isEnabled(), dialog->button(1)->isEnabled(),
                  shows(dialog, alert.message)};
        // This click lands while the action is still disabled, so it must not answer the dialog.
        QTest::mouseClick(dialog->button(0), Qt::LeftButton);
        alert.fill->fill(QStringLiteral("12 KB · 3 个文件"));
        after = {dialog->button(0)->isEnabled(), dialog->button(1)->isEnabled(),
                 shows(dialog, QStringLiteral("12 KB · 3 个文件"))};
        QTest::mouseClick(dialog->button(0), Qt::LeftButton);
    });
    poll.start();
    // A first click that had answered would also give 0. The before.actionEnabled check is what
    // proves the action waited for its figure.
    EXPECT_EQ(interaction.runAlert(alert), 0);
    ASSERT_TRUE(done);
    EXPECT_FALSE(before.actionEnabled) << "the action answers before its figure";
    EXPECT_TRUE(before.cancelEnabled);
    EXPECT_TRUE(before.placeholder);
    EXPECT_TRUE(after.actionEnabled);
    EXPECT_TRUE(after.cancelEnabled);
    EXPECT_TRUE(after.placeholder);
}

} // namespace
} // namespace sorvek
