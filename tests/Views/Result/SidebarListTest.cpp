#include "Views/Result/SidebarList.h"

#include "Views/Kit/FocusRing.h"
#include "support/ShownWindow.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace sorvek::test {
namespace {

// A list of three rows between two buttons, in an active window; its rows stay the same rows
// throughout, so nothing but the list itself moves the current row.
class SidebarListTest : public ::testing::Test {
protected:
    void SetUp() override {
        FocusRing::followFocusChanges();
        window = std::make_unique<QWidget>(nullptr, Qt::Window);
        auto* column = new QVBoxLayout(window.get());
        before = new QPushButton(QStringLiteral("Before"));
        list = new SidebarList;
        after = new QPushButton(QStringLiteral("After"));
        column->addWidget(before);
        column->addWidget(list);
        column->addWidget(after);
        for (const char* name : {"one", "two", "three"}) {
            auto* row = new QPushButton(QString::fromLatin1(name));
            row->setFocusPolicy(Qt::NoFocus);
            rows.push_back(row);
        }
    }
    void show() {
        ASSERT_TRUE(showExposed(*window, {300, 240}));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
    // The row that shows the ring, or null.
    QAbstractButton* ringed() const {
        for (QAbstractButton* row : list->rows())
            if (list->ringsRow(row))
                return row;
        return nullptr;
    }

    std::unique_ptr<QWidget> window;
    QPushButton* before = nullptr;
    SidebarList* list = nullptr;
    QPushButton* after = nullptr;
    std::vector<QAbstractButton*> rows;
};

// The arrows move the ring off the chosen row; Tab out and back (either way) brings it back to
// the row shown chosen, where the keys then act.
TEST_F(SidebarListTest, TabBackComesInOnTheChosenRowAfterTheArrowsMovedAway) {
    list->setRows(rows, 1, 1);
    show();
    before->setFocus(Qt::OtherFocusReason);
    key(Qt::Key_Tab);
    ASSERT_TRUE(list->hasFocus());
    EXPECT_EQ(ringed(), rows[1]);

    struct Case {
        const char* what;
        Qt::Key away, back;
        QPushButton* outside;
    };
    const Case cases[] = {{"out forward, back with Backtab", Qt::Key_Tab, Qt::Key_Backtab, after},
                          {"out backward, back with Tab", Qt::Key_Backtab, Qt::Key_Tab, before}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        key(Qt::Key_Up);
        ASSERT_EQ(list->current(), rows[0]);
        EXPECT_EQ(ringed(), rows[0]);
        key(c.away);
        ASSERT_TRUE(c.outside->hasFocus());
        EXPECT_EQ(ringed(), nullptr);
        key(c.back);
        ASSERT_TRUE(list->hasFocus());
        EXPECT_EQ(list->current(), rows[1]) << "Tab came back on the row the arrows left";
        EXPECT_EQ(ringed(), rows[1]);
    }
    QSignalSpy chosen(rows[1], &QAbstractButton::clicked);
    key(Qt::Key_Return);
    EXPECT_EQ(chosen.count(), 1);
}

// A press on a row makes it current though no new rows are built: the list takes the keys with
// no ring, Space presses the row pressed, and the arrows go on from it.
TEST_F(SidebarListTest, APressMakesItsRowCurrent) {
    list->setRows(rows, 0, 0);
    show();
    before->setFocus(Qt::OtherFocusReason);
    QSignalSpy third(rows[2], &QAbstractButton::clicked);
    QSignalSpy first(rows[0], &QAbstractButton::clicked);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      rows[2]->mapTo(window.get(), rows[2]->rect().center()));
    ASSERT_EQ(third.count(), 1);
    ASSERT_TRUE(waitUntil([&] { return list->hasFocus(); }));
    EXPECT_EQ(list->current(), rows[2]);
    EXPECT_EQ(ringed(), nullptr) << "a click shows no ring";

    key(Qt::Key_Space);
    EXPECT_EQ(third.count(), 2);
    EXPECT_EQ(first.count(), 0);
    key(Qt::Key_Up);
    EXPECT_EQ(list->current(), rows[1]);
}

} // namespace
} // namespace sorvek::test
