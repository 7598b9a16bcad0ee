#include "Views/Kit/FocusRing.h"
#include "Views/Largest/FilePreviewSheet.h"
#include "Views/Largest/LargeFileList.h"
#include "Views/Largest/NativeFilePreview.h"
#include "Views/Largest/PreviewWindowController.h"
#include "Views/Shell/ContentView.h"
#include "support/ShownWindow.h"
#include "support/TreeBuilder.h"
#include "support/WindowTest.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>

#include <gtest/gtest.h>

namespace sorvek::test {
namespace previewkeys {
namespace {

constexpr int64_t MB = 1'000'000;

// The preview window as the keyboard opens it from Largest Files in the real window: the keys
// are on what it shows, Space closes it again, and its buttons take Space and Return only once
// Tab has put the ring on them.
class PreviewKeysTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));

        ModelServices services;
        services.interaction = interaction;
        services.preview = PreviewWindowController::presenter();
        services.pools = &pools;
        model = std::make_unique<SorvekModel>(std::move(services));
        TreeBuilder tree(tmp.path());
        tree.file(tree.root(), "trip.mov", 900 * MB);
        tree.file(tree.root(), "notes.txt", 100 * MB);
        root = tree.finish();
        model->setRoot(root);
        model->setScanRootURL(tmp.path());
        model->setViewMode(ViewMode::largest);
        model->setPhase(SorvekModel::Phase::loaded);
        model->setLargestFiles(
            SorvekModel::largestFiles(root, 100, {}, dateNow(), [] { return false; }));
        model->setSelection(model->largestFiles().front());

        view = std::make_unique<ContentView>(*model, nullptr, false);
        ASSERT_TRUE(showExposed(*view, {1000, 700}));
        QApplication::setActiveWindow(view.get());
        list = view->findChild<LargeFileList*>();
        ASSERT_TRUE(list);
        for (int i = 0; i < 40 && !list->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : view.get(),
                            Qt::Key_Tab);
        ASSERT_TRUE(FocusRing::shows(list));
    }
    void TearDown() override {
        controller.close();
        view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WindowTest::TearDown();
    }

    // Space on the list; answers the preview window once it has the keys.
    QWidget* openWithSpace() {
        QTest::keyClick(list, Qt::Key_Space);
        QWidget* window = controller.window();
        EXPECT_TRUE(window);
        if (!window)
            return nullptr;
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        return window;
    }

    // Nothing went to the file manager: no reveal (whose failure alerts and copies the path).
    void expectNothingRevealed() {
        EXPECT_TRUE(interaction->revealed.empty());
        EXPECT_TRUE(interaction->alerts.empty());
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    }

    PreviewWindowController& controller = PreviewWindowController::shared();
    NodeRef root;
    std::unique_ptr<ContentView> view;
    LargeFileList* list = nullptr;
};

TEST_F(PreviewKeysTest, SpaceOpensAndSpaceCloses) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(openWithSpace());
        FilePreviewSheet* sheet = controller.sheet();
        EXPECT_EQ(QApplication::focusWidget(), sheet->preview());
        EXPECT_FALSE(sheet->revealButton()->hasFocus());

        // Held down from opening, the key repeats: the window stays.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                         true);
        QApplication::sendEvent(sheet->preview(), &repeat);
        EXPECT_TRUE(controller.window());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_FALSE(controller.window());
        EXPECT_EQ(model->previewURL(), std::nullopt);
        expectNothingRevealed();
        // The keys are back on the list, for the next Space.
        EXPECT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }, 20000));
    }
}

// A button focused without the ring (the first stop of a window, a click) leaves Space and Return
// to the window; Tab's ring on it makes them press it.
TEST_F(PreviewKeysTest, AButtonTakesTheKeysOnlyWithItsRing) {
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        SCOPED_TRACE(key == Qt::Key_Space ? "Space" : "Return");
        interaction->revealed.clear();
        ASSERT_TRUE(openWithSpace());
        QPushButton* reveal = controller.sheet()->revealButton();
        reveal->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(reveal->hasFocus());
        ASSERT_FALSE(FocusRing::shows(reveal));
        QTest::keyClick(reveal, key);
        expectNothingRevealed();

        // Space went on to the window, which it closed.
        EXPECT_EQ(!controller.window(), key == Qt::Key_Space);
        if (!controller.window()) {
            ASSERT_TRUE(openWithSpace());
        }
        reveal = controller.sheet()->revealButton();
        controller.sheet()->preview()->setFocus(Qt::OtherFocusReason);
        for (int i = 0; i < 10 && !reveal->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(FocusRing::shows(reveal));
        QTest::keyClick(reveal, key);
        EXPECT_EQ(interaction->revealed.size(), 1u);
        controller.close();
    }
}

} // namespace
} // namespace previewkeys
} // namespace sorvek::test
