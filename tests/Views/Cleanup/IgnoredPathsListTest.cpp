#include "Views/Cleanup/IgnoredPathsList.h"

#include "Utilities/Formatting.h"
#include "Views/Cleanup/IgnoredPathRows.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/ToneLabel.h"
#include "support/ShownWindow.h"
#include "support/SourceLanguage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sorvek {
namespace {

// Ascending, as the store keeps them.
std::vector<std::string> manyPaths(int count) {
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "/srv/p%05d/node_modules", i);
        paths.emplace_back(name);
    }
    return paths;
}

// The list in a shown window, noting what it was asked to restore.
struct ShownList {
    QWidget window;
    IgnoredPathsList* list = nullptr;
    std::vector<std::string> restored;

    explicit ShownList(std::vector<std::string> paths) {
        auto* layout = new QVBoxLayout(&window);
        list = new IgnoredPathsList(
            std::move(paths), [this](const std::string& path) { restored.push_back(path); }, [] {},
            &window);
        layout->addWidget(list);
    }
    bool show() { return test::showExposed(window, {460, 340}); }
    IgnoredPathRows* rows() const { return list->rows(); }
    // Whether line `index` lies whole in what the list shows, showing its path.
    bool shows(int index) const {
        IgnoredPathRows* r = rows();
        if (!r->viewport()->rect().contains(r->rowRect(index)))
            return false;
        const QString text = Formatting::tildePath(r->paths()[size_t(index)]);
        for (ToneLabel* label : r->viewport()->findChildren<ToneLabel*>())
            if (label->isVisible() && label->text() == text &&
                test::shownWithin(label, r->viewport(), r->viewport()->rect()))
                return true;
        return false;
    }
};

// End brings the last of the ignored paths into view with the ring, and what the list made for
// it is what the view holds, however many paths there are.
TEST(IgnoredPathsListTest, EndShowsTheLastLineMakingOnlyWhatTheViewHolds) {
    test::SourceLanguage source;
    FocusRing::followFocusChanges();
    std::map<int, int> made;
    for (int count : {100, 10'000}) {
        SCOPED_TRACE(count);
        ShownList shown(manyPaths(count));
        ASSERT_TRUE(shown.show());
        IgnoredPathRows* rows = shown.rows();
        rows->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(rows->hasFocus());
        QTest::keyClick(rows, Qt::Key_End);
        EXPECT_EQ(rows->currentRow(), count - 1);
        EXPECT_TRUE(rows->ringsCurrent());
        EXPECT_TRUE(shown.shows(count - 1));
        // The restore buttons that exist: the lines in view, and the one for all.
        made[count] = int(shown.list->findChildren<QAbstractButton*>().size());
        EXPECT_LE(made[count], rows->viewport()->height() / rows->pitch() + 3);
    }
    EXPECT_EQ(made[100], made[10'000]);
}

// The lines take the keys as every list does: Tab rings the first, the keys move the ring and
// keep it in view, Return and Space restore only the ringed line; a press gives the list the
// keys without a ring, and its button restores its own line.
TEST(IgnoredPathsListTest, KeysMoveTheRingAndReturnOrSpaceRestoreTheRingedLine) {
    test::SourceLanguage source;
    FocusRing::followFocusChanges();
    const std::vector<std::string> paths = manyPaths(1'000);
    ShownList shown(paths);
    ASSERT_TRUE(shown.show());
    IgnoredPathRows* rows = shown.rows();
    shown.window.activateWindow();
    shown.list->restoreAllButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(rows->hasFocus());
    EXPECT_TRUE(FocusRing::shows(rows));
    EXPECT_EQ(rows->currentRow(), 0);

    struct Step {
        Qt::Key key;
        int expected; // -1: further down than one line, within the view's reach
    };
    const int perView = rows->viewport()->height() / rows->pitch();
    for (const Step& step :
         {Step{Qt::Key_Down, 1}, Step{Qt::Key_End, 999}, Step{Qt::Key_Up, 998},
          Step{Qt::Key_Home, 0}, Step{Qt::Key_PageDown, -1}, Step{Qt::Key_PageUp, 0}}) {
        SCOPED_TRACE(QTest::toString(step.key));
        QTest::keyClick(rows, step.key);
        if (step.expected >= 0) {
            EXPECT_EQ(rows->currentRow(), step.expected);
        } else {
            EXPECT_GT(rows->currentRow(), 1);
            EXPECT_LE(rows->currentRow(), perView);
        }
        EXPECT_TRUE(rows->ringsCurrent());
        EXPECT_TRUE(shown.shows(rows->currentRow()));
    }

    QTest::keyClick(rows, Qt::Key_End);
    // The ring is drawn: round the line, as wide as the list.
    const QImage ringed = rows->viewport()->grab().toImage();
    shown.list->restoreAllButton()->setFocus(Qt::TabFocusReason);
    const QImage plain = rows->viewport()->grab().toImage();
    EXPECT_GE(test::pixelsChangedBy(plain, ringed, 3.0), rows->viewport()->width());
    rows->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(rows->ringsCurrent());
    QTest::keyClick(rows, Qt::Key_Return);
    EXPECT_EQ(shown.restored, std::vector<std::string>{paths.back()});
    QTest::keyClick(rows, Qt::Key_Up);
    QTest::keyClick(rows, Qt::Key_Space);
    EXPECT_EQ(shown.restored, (std::vector<std::string>{paths.back(), paths[998]}));

    // A press on a line's path: the keys come with it, the ring does not, and Return acts on
    // no line the user cannot see ringed.
    shown.restored.clear();
    rows->clearFocus();
    const QRect second = rows->rowRect(rows->currentRow() - 2);
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, second.topLeft() + QPoint(20, 8));
    EXPECT_TRUE(rows->hasFocus());
    EXPECT_EQ(rows->currentRow(), 996);
    EXPECT_FALSE(rows->ringsCurrent());
    QTest::keyClick(rows, Qt::Key_Return);
    EXPECT_TRUE(shown.restored.empty());

    // A line's own button restores its line.
    const std::vector<QAbstractButton*> buttons = shown.list->restoreButtons();
    ASSERT_GE(buttons.size(), 2u);
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    ASSERT_EQ(shown.restored.size(), 1u);
    const int clicked = rows->currentRow();
    EXPECT_EQ(shown.restored[0], paths[size_t(clicked)]);
    EXPECT_TRUE(rows->hasFocus());
}

// Page Down and Page Up go to the last and the first line shown whole, and so leave the list
// where it was, also where the view falls one pixel short of a whole number of lines.
TEST(IgnoredPathsListTest, APageGoesToTheLastLineShownWholeWithoutMovingTheList) {
    test::SourceLanguage source;
    FocusRing::followFocusChanges();
    IgnoredPathRows rows([](const std::string&) {});
    rows.setPaths(manyPaths(100));
    constexpr int kLines = 6;
    ASSERT_TRUE(test::showExposed(rows, {420, kLines * rows.pitch() - 1}));
    ASSERT_EQ(rows.viewport()->height(), kLines * rows.pitch() - 1);
    rows.setFocus(Qt::TabFocusReason);
    struct Case {
        Qt::Key from;
        Qt::Key page;
        int expected; // the last line of the view misses its bottom pixel
    };
    for (const Case& c : {Case{Qt::Key_Home, Qt::Key_PageDown, kLines - 2},
                          Case{Qt::Key_End, Qt::Key_PageUp, 99 - (kLines - 2)}}) {
        SCOPED_TRACE(QTest::toString(c.page));
        QTest::keyClick(&rows, c.from);
        const int scrolled = rows.verticalScrollBar()->value();
        QTest::keyClick(&rows, c.page);
        EXPECT_EQ(rows.currentRow(), c.expected);
        EXPECT_EQ(rows.verticalScrollBar()->value(), scrolled);
        EXPECT_TRUE(rows.viewport()->rect().contains(rows.rowRect(rows.currentRow())));
    }
}

} // namespace
} // namespace sorvek
