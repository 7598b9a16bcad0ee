#include "Views/Shell/WindowedInteraction.h"

#include "Models/TempLayout.h"
#include "support/ShownWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>

#include <gtest/gtest.h>

namespace sorvek {
namespace {

class WindowedInteractionTest : public test::TempLayoutTest {};

// The folder chooser, as shown, starts in the home folder whatever folder the program was
// started in.
TEST_F(WindowedInteractionTest, FolderChooserOpensInTheHomeFolder) {
    const QString started = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(tmp.makeDir("elsewhere")));
    WindowedInteraction interaction([]() -> QWidget* { return nullptr; });
    QString shownIn;
    QTimer poll; // looks for the chooser while it runs its own loop, then cancels it
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            shownIn = dialog->directory().absolutePath();
            poll.stop();
            dialog->reject();
        }
    });
    poll.start();
    EXPECT_EQ(interaction.chooseFolder(QStringLiteral("扫描"), QStringLiteral("…")), std::nullopt);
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
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window, 1000));
}

} // namespace
} // namespace sorvek
