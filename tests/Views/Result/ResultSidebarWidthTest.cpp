#include "Models/PersistentStores.h"
#include "Models/Pref.h"
#include "Models/Preferences.h"
#include "Utilities/Formatting.h"
#include "Utilities/KeyedStateFile.h"
#include "Utilities/L10n.h"
#include "Views/Kit/AppFont.h"
#include "Views/Kit/WindowGeometry.h"
#include "Views/Result/LegendRow.h"
#include "Views/Result/NavRow.h"
#include "Views/Result/ResultController.h"
#include "Views/Result/ResultScreen.h"
#include "Views/Result/ResultSidebar.h"
#include "Views/Result/ResultSplitter.h"
#include "Views/Shell/ContentView.h"
#include "Views/Shell/MainWindow.h"
#include "Views/Shell/ShellActions.h"
#include "support/ModelTestKit.h"
#include "support/ShownWindow.h"
#include "support/SourceLanguage.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSplitterHandle>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

namespace sorvek::test {
namespace {

class ResultSidebarWidthTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        Pref::registerDefaults();
        Pref::setBool(Pref::hasCompletedOnboarding, true);
        loadMoviesAndDocs(*model);
    }

    void TearDown() override {
        Formatting::setUseBinaryUnits(false);
        L10nOverride::followSystem();
        Formatting::syncLocale(std::nullopt);
        QApplication::setFont(savedFont);
        ModelTest::TearDown();
    }

    static ResultScreen* screenOf(MainWindow& window) { return window.findChild<ResultScreen*>(); }

    SourceLanguage source;
    QFont savedFont = QApplication::font();
};

// The label called `name` of a sidebar row and the row's figure: both read whole, side by side,
// within the width of the part of the sidebar that shows (scrolled to, the row is seen whole).
void expectWhole(QWidget* row, QWidget* shown, const QString& text) {
    SCOPED_TRACE(text.toStdString());
    const QRect placed(row->mapTo(shown, QPoint(0, 0)), row->size());
    ASSERT_TRUE(row->isVisible());
    EXPECT_GE(placed.left(), 0);
    EXPECT_LE(placed.right(), shown->width() - 1);
    auto* name = row->findChild<QLabel*>(QStringLiteral("name"));
    auto* figure = row->findChild<QLabel*>(QStringLiteral("figure"));
    ASSERT_TRUE(name && figure);
    EXPECT_EQ(name->text(), text);
    for (QLabel* label : {name, figure}) {
        EXPECT_TRUE(shownWithin(label, row, row->rect())) << label->text().toStdString();
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()),
                  label->contentsRect().width())
            << label->text().toStdString();
    }
    EXPECT_LE(name->geometry().right(), figure->geometry().left());
}

// At the default size, in every language and unit, the usual home folders' names and every
// category name read whole beside the widest figure the formatting gives (the largest 64-bit
// size), in the regular weight and in the bold one of a selected row or active category.
TEST_F(ResultSidebarWidthTest, UsualNamesAndEveryCategoryReadWholeBesideTheWidestFigures) {
    constexpr int64_t largest = std::numeric_limits<int64_t>::max();
    const char* const folders[] = {"Downloads", "Documents", "Pictures", "Projects"};
    std::vector<NodeRef> navItems;
    for (const char* name : folders)
        navItems.push_back(FileNode::make(std::string("/data/root/") + name, name, true, largest));
    std::vector<CategoryAmount> breakdown;
    for (const StorageCategory category : StorageCategory::allCases())
        breakdown.push_back({category, largest});

    for (const bool binary : {false, true}) {
        Formatting::setUseBinaryUnits(binary);
        for (const char* language : {"en", "zh-Hans", "zh-Hant"}) {
            SCOPED_TRACE(std::string(language) + (binary ? " binary" : " decimal"));
            L10nOverride::set(QString::fromLatin1(language));
            Formatting::syncLocale(QString::fromLatin1(language));
            AppFont::apply();
            ShellActions actions(*model, {});
            MainWindow window(*model, actions);
            ASSERT_TRUE(showExposed(window, {1180, 780}));
            ResultScreen* screen = screenOf(window);
            ASSERT_TRUE(screen && screen->isVisible());
            // The model's news would replace the rows shown here.
            auto* controller = window.findChild<ResultController*>();
            ASSERT_TRUE(controller);
            controller->blockSignals(true);
            ResultSidebar* sidebar = screen->sidebar();
            auto* scroll = sidebar->findChild<QScrollArea*>();
            ASSERT_TRUE(scroll);
            // Each category active once, each folder selected in turn.
            for (size_t turn = 0; turn + 1 < StorageCategory::count; ++turn) {
                ResultScreen::Inputs in = screen->inputs();
                in.navItems = navItems;
                in.breakdown = breakdown;
                in.activeCategory = StorageCategory::allCases()[turn];
                in.selection = navItems[turn % navItems.size()];
                screen->setInputs(in);
                // Laid out as on screen (a scroll bar that comes narrows the rows once more).
                for (int pass = 0; pass < 5; ++pass)
                    QCoreApplication::processEvents();
                const std::vector<NavRow*> nav = sidebar->navRows();
                ASSERT_EQ(nav.size(), navItems.size());
                EXPECT_EQ(nav[0]->findChild<QLabel*>(QStringLiteral("figure"))->text(),
                          binary ? Formatting::bytes(largest, true)
                                 : Formatting::bytes(largest, false));
                if (std::string_view(language) == "en") {
                    EXPECT_EQ(nav[0]->findChild<QLabel*>(QStringLiteral("figure"))->text(),
                              binary ? QStringLiteral("8,388,608 TiB")
                                     : QStringLiteral("9,223,372.04 TB"));
                }
                for (size_t i = 0; i < nav.size(); ++i)
                    expectWhole(nav[i], scroll->viewport(), QString::fromLatin1(folders[i]));
                const std::vector<LegendRow*> legend = sidebar->legendRows();
                ASSERT_EQ(legend.size(), StorageCategory::count - 1); // without "other"
                for (LegendRow* row : legend)
                    expectWhole(row, scroll->viewport(), row->item().category.label());
            }
        }
    }
}

// Presses on the splitter's handle and drags it `dx` to the right.
void dragHandle(QSplitterHandle* handle, int dx) {
    const QPoint from = handle->rect().center();
    const QPoint global = handle->mapToGlobal(from);
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, handle->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(handle, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    // The handle moves under the pointer: each step is measured from where it now stands.
    for (int step = 1; step <= 4; ++step)
        send(QEvent::MouseMove, handle->mapFromGlobal(global + QPoint(dx * step / 4, 0)),
             Qt::LeftButton);
    send(QEvent::MouseButtonRelease, handle->mapFromGlobal(global + QPoint(dx, 0)), Qt::NoButton);
}

// The sidebar's edge drags; its width is saved with the windows' frames, apart from the
// preferences, and comes back when the window is built again after the file is read anew.
TEST_F(ResultSidebarWidthTest, TheEdgeDragsAndTheWidthComesBackAfterARestart) {
    L10nOverride::set(QStringLiteral("en"));
    AppFont::apply();
    const QString name = QString::fromLatin1(ResultScreen::kSplitterName);
    int dragged = 0;
    {
        ShellActions actions(*model, {});
        MainWindow window(*model, actions);
        ASSERT_TRUE(showExposed(window, {1180, 780}));
        ResultScreen* screen = screenOf(window);
        ASSERT_TRUE(screen);
        ResultSplitter* splitter = screen->splitter();
        const int before = screen->sidebar()->width();
        ASSERT_GE(before, ResultScreen::kSidebarWidth);
        EXPECT_FALSE(WindowGeometry::hasSplitter(name)); // nothing saved until a drag

        // The grab reaches a few pixels beyond the one-pixel line.
        QSplitterHandle* handle = splitter->handle(1);
        ASSERT_TRUE(handle && handle->isVisible());
        EXPECT_GE(handle->width(), 4);
        EXPECT_EQ(handle->cursor().shape(), Qt::SplitHCursor);

        // The line follows the pointer, within the few pixels either side of it that grab.
        dragHandle(handle, 90);
        dragged = screen->sidebar()->width();
        EXPECT_NEAR(dragged, before + 90, 2);
        EXPECT_TRUE(WindowGeometry::hasSplitter(name));

        // A wider window widens the main pane, not the sidebar.
        window.resize(1400, 780);
        QTest::qWait(20);
        EXPECT_EQ(screen->sidebar()->width(), dragged);

        // Never narrower than the design's width.
        dragHandle(splitter->handle(1), -(dragged + 100));
        EXPECT_EQ(screen->sidebar()->width(), ResultScreen::kSidebarWidth);
        dragHandle(splitter->handle(1), dragged - ResultScreen::kSidebarWidth);
        EXPECT_NEAR(screen->sidebar()->width(), dragged, 2);
        dragged = screen->sidebar()->width();
    }
    ASSERT_TRUE(WindowGeometry::flush(std::chrono::seconds(10)));
    QFile file(WindowGeometry::filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("splitter.ResultSidebar"));
    EXPECT_FALSE(Preferences::value(QStringLiteral("splitter.ResultSidebar")).isValid());

    // A new run: the frames are read from the file again.
    PersistentStores::windowFrames().close(std::chrono::seconds(10));
    ShellActions actions(*model, {});
    MainWindow window(*model, actions);
    ASSERT_TRUE(showExposed(window, {1180, 780}));
    ResultScreen* screen = screenOf(window);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->sidebar()->width(), dragged);
}

} // namespace
} // namespace sorvek::test
