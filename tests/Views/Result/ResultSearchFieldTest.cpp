/*
 * Tests the search field's key and focus handling in a real, active window. Each case builds a
 * FieldWindow, gives the entry focus where needed and watches the field's moved, submitted and
 * textEdited signals with QSignalSpy.
 */
#include "Views/Result/ResultSearchField.h"
#include "Views/Result/SymbolButton.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace sorvek {
namespace {

// A shown, active window holding the field, so focus behaves as on screen.
struct FieldWindow {
    QWidget window;
    ResultSearchField* field;
    QLineEdit* other;
    // The text and request go straight to the field; the second line edit exists so focus has
    // somewhere else to go.
    explicit FieldWindow(const QString& text = {}, int request = 0) {
        field = new ResultSearchField(text, request, &window);
        other = new QLineEdit(&window);
        other->move(0, 60);
        window.resize(300, 120);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // Focus starts on the other line edit, so the field is unfocused until a case focuses it;
        // the focus-request case depends on this.
        other->setFocus();
    }
};

TEST(ResultSearchFieldTest, ArrowsMoveWithoutReachingTheEntryAndReturnSubmits) {
    FieldWindow w(QStringLiteral("abc"));
    w.field->entry()->setFocus();
    w.field->entry()->setCursorPosition(1);
    QSignalSpy moved(w.field, &ResultSearchField::moved);
    QSignalSpy submitted(w.field, &ResultSearchField::submitted);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(w.field->entry(), Qt::Key_Down);
    QTest::keyClick(w.field->entry(), Qt::Key_Up);
    QTest::keyClick(w.field->entry(), Qt::Key_Return);
    // Three Down presses give +1 each and one Up gives -1, so four moves in all.
    ASSERT_EQ(moved.count(), 4);
    EXPECT_EQ(moved[0][0].toInt(), 1);
    EXPECT_EQ(moved[2][0].toInt(), 1);
    EXPECT_EQ(moved[3][0].toInt(), -1);
    EXPECT_EQ(submitted.count(), 1);
    // The cursor still sits at 1, so the arrows never reached the QLineEdit, which would have
    // moved it to an end.
    EXPECT_EQ(w.field->entry()->cursorPosition(), 1);
}

TEST(ResultSearchFieldTest, EscapeClearsTheTextThenGivesUpTheFocus) {
    FieldWindow w;
    QSignalSpy edited(w.field, &ResultSearchField::textEdited);
    w.field->entry()->setFocus();
    QTest::keyClicks(w.field->entry(), QStringLiteral("mo"));
    EXPECT_FALSE(w.field->clearButton()->isHidden());
    QTest::keyClick(w.field->entry(), Qt::Key_Escape);
    EXPECT_EQ(w.field->text(), QString());
    EXPECT_EQ(edited.last()[0].toString(), QString());
    EXPECT_FALSE(w.field->isFocused());
    EXPECT_TRUE(w.field->clearButton()->isHidden());

    // An empty field only loses the focus.
    w.field->entry()->setFocus();
    // The edit count is recorded so the second Escape, on an empty field, can be shown to add no
    // edit.
    const int edits = edited.count();
    QTest::keyClick(w.field->entry(), Qt::Key_Escape);
    EXPECT_FALSE(w.field->isFocused());
    EXPECT_EQ(edited.count(), edits);
}

TEST(ResultSearchFieldTest, ClearButtonEmptiesTheTextAndKeepsTheFocus) {
    FieldWindow w;
    w.field->entry()->setFocus();
    QTest::keyClicks(w.field->entry(), QStringLiteral("x"));
    // The spy starts after typing, so only the clear button's edit is counted.
    QSignalSpy edited(w.field, &ResultSearchField::textEdited);
    w.field->clearButton()->click();
    EXPECT_EQ(w.field->text(), QString());
    ASSERT_EQ(edited.count(), 1);
    EXPECT_TRUE(w.field->isFocused());
}

TEST(ResultSearchFieldTest, OnlyAChangedFocusRequestTakesTheFocus) {
    // Request 3 at construction and 3 again take no focus; only the change to 4 does.
    FieldWindow w(QString(), 3);
    EXPECT_FALSE(w.field->isFocused());
    w.field->setFocusRequest(3);
    EXPECT_FALSE(w.field->isFocused());
    w.field->setFocusRequest(4);
    EXPECT_TRUE(w.field->isFocused());
}

} // namespace
} // namespace sorvek
