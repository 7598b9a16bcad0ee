// A card's lines in its scroll box on cards of thousands of lines: End, Page Down held, a drag
// of the bar's handle and the wheel reach the end with the line that holds the keys in view and
// ringed, and what one End builds does not grow with the card's length. A drag or the wheel
// leaves the keys on their line, and the next key acts on it in view.
#include "Views/Cleanup/CleanupCard.h"

#include "Views/Cleanup/ItemRow.h"
#include "Views/Kit/ApplicationStyle.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/FoldPanel.h"
#include "Views/Kit/Motion.h"
#include "Views/Kit/PageScroll.h"
#include "Views/Kit/Palette.h"
#include "support/ShownWindow.h"
#include "support/SourceLanguage.h"
#include "support/WaitUntil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace sorvek::test {
namespace {

// `count` bytecode caches of distinct folders, the largest first.
CleanupSuggestion caches(size_t count) {
    CleanupSuggestion s{QUuid::createUuid(),      QStringLiteral("Caches"),
                        QStringLiteral("detail"), QStringLiteral("tray.full.fill"),
                        CleanupTier::safe,        {}};
    for (size_t i = 0; i < count; ++i) {
        const std::string path = "/data/p" + std::to_string(i) + "/__pycache__";
        s.items.push_back({QUuid::createUuid(),
                           FileNode::make(path, "__pycache__", true, int64_t(count - i) * 4096),
                           QStringLiteral("__pycache__"), std::nullopt});
    }
    return s;
}

// Cards in a page that scrolls, as the cleanup screen holds them, in the application's style,
// motion reduced.
class CardLinesTest : public testing::Test {
protected:
    void SetUp() override {
        savedStyle_ = QApplication::style()->name();
        QApplication::setStyle(new ApplicationStyle);
        Motion::setReduceMotionHook([] { return true; });
    }
    void TearDown() override {
        page.reset();
        Motion::setReduceMotionHook({});
        QApplication::setStyle(savedStyle_);
    }

    // Shows a page with a card for each of `counts` lines, each unfolded.
    void show(std::initializer_list<size_t> counts) {
        page = std::make_unique<QScrollArea>();
        page->setWidgetResizable(true);
        PageScroll::followKeyboard(*page);
        auto* content = new QWidget;
        // As the cleanup page, a press beside the cards gives the page the keys.
        content->setFocusPolicy(Qt::ClickFocus);
        auto* column = new QVBoxLayout(content);
        column->setSpacing(22);
        for (size_t count : counts) {
            CleanupSuggestion s = caches(count);
            CleanupCard::Callbacks callbacks;
            callbacks.isItemSelected = [this](const CleanupItem& item) {
                return ticked.count(item.id) > 0;
            };
            const size_t index = cards.size();
            callbacks.toggleItem = [this, index](const CleanupItem& item) {
                if (!ticked.erase(item.id))
                    ticked.insert(item.id);
                cards[index]->refreshItems();
            };
            auto* card = new CleanupCard(s, Palette::success, CleanupCard::Selection::none,
                                         std::move(callbacks), true, content);
            cards.push_back(card);
            sorted.push_back(CleanupCard::sortedItems(s));
            column->addWidget(card);
            card->setExpanded(true);
        }
        column->addStretch(1);
        page->setWidget(content);
        ASSERT_TRUE(showExposed(*page, {800, 700}));
        page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
        ASSERT_TRUE(waitUntil([&] {
            for (CleanupCard* card : cards)
                if (card->itemFold()->isMoving() || card->rows().empty())
                    return false;
            return true;
        }));
    }

    // The first line of card `c`, given the keys as Tab gives them.
    QWidget* firstLine(size_t c = 0) {
        QWidget* line = cards[c]->rows().front()->mainRow();
        line->setFocus(Qt::TabFocusReason);
        return line;
    }
    // Where in card `c`'s order the line holding the keys stands; -1 where none does.
    int focusedLine(size_t c = 0) const {
        const QWidget* focus = QApplication::focusWidget();
        for (const ItemRow* row : cards[c]->rows())
            if (row->mainRow() == focus)
                for (size_t i = 0; i < sorted[c].size(); ++i)
                    if (sorted[c][i].id == row->item().id)
                        return int(i);
        return -1;
    }
    // The built line of card `c` that shows item `line`; null where it is not built.
    const ItemRow* rowFor(size_t line, size_t c = 0) const {
        for (const ItemRow* row : cards[c]->rows())
            if (row->item().id == sorted[c][line].id)
                return row;
        return nullptr;
    }
    // The main line of item `line` of card `c`; null where it is not built.
    const QWidget* lineOf(size_t line, size_t c = 0) const {
        const ItemRow* row = rowFor(line, c);
        return row ? row->mainRow() : nullptr;
    }
    // The handle of a scroll bar, where a press grabs it.
    static QRect handleOf(QScrollBar* bar) {
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.subControls = QStyle::SC_All;
        option.orientation = Qt::Vertical;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                            QStyle::SC_ScrollBarSlider, bar);
    }
    // Presses the handle of `bar`, moves it down to `y` in steps, and lets it go there.
    static void dragHandle(QScrollBar* bar, int y) {
        const QRect handle = handleOf(bar);
        ASSERT_FALSE(handle.isEmpty());
        QTest::mousePress(bar, Qt::LeftButton, {}, handle.center());
        ASSERT_TRUE(bar->isSliderDown());
        for (int at = handle.center().y(); at < y; at += 20)
            QTest::mouseMove(bar, QPoint(handle.center().x(), at));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(handle.center().x(), y));
    }
    // The line widgets of card `c` that exist now, shown or waiting to show another line.
    size_t linesAlive(size_t c = 0) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return size_t(cards[c]->itemScrollArea()->findChildren<ItemRow*>().size());
    }
    // How many lines the box of card `c` shows at once, at most (one cut at each edge).
    size_t linesInView(size_t c = 0) const {
        const ItemRow* row = cards[c]->rows().front();
        return size_t(cards[c]->itemScrollArea()->viewport()->height() / row->height()) + 2;
    }
    // One notch of the wheel (down unless `delta` says up) over the box of card `c`; whether the
    // box took it (one it leaves goes on to the page around it).
    bool wheelTaken(size_t c = 0, int delta = -120) {
        QWidget* over = cards[c]->itemScrollArea()->viewport();
        const QPointF at(over->width() / 2.0, over->height() / 2.0);
        QWheelEvent event(at, over->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &event);
        return event.isAccepted();
    }

    std::unique_ptr<QScrollArea> page;
    std::vector<CleanupCard*> cards;
    std::vector<std::vector<CleanupItem>> sorted;
    std::set<QUuid> ticked;

private:
    SourceLanguage source_;
    QString savedStyle_;
};

// End on the first line: the last line holds the keys, shows whole in the box, ringed, and
// Return ticks it. The lines built for it are what the box shows, on a card of 1,000 lines as
// on one of 10,000: the shorter card first, so a list that builds every line fails at once.
TEST_F(CardLinesTest, EndBuildsWhatTheBoxShowsAndReturnTicksTheLastLine) {
    std::vector<size_t> alive;
    for (size_t count : {size_t(1000), size_t(10000)}) {
        SCOPED_TRACE(testing::Message() << count << " lines");
        cards.clear(), sorted.clear(), ticked.clear();
        show({count});
        QTest::keyClick(firstLine(), Qt::Key_End);
        const int last = int(count) - 1;
        ASSERT_EQ(focusedLine(), last) << "the keys are not on the last line";
        const size_t built = linesAlive();
        // What the box shows, and the line the keys came from.
        ASSERT_LE(built, linesInView() + 1) << "End built more lines than the box shows";
        alive.push_back(built);
        EXPECT_TRUE(waitUntil([&] { return wholeInView(lineOf(size_t(last))); }))
            << "the last line is out of view";
        EXPECT_TRUE(FocusRing::shows(QApplication::focusWidget())) << "no ring";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(ticked, std::set<QUuid>{sorted[0][size_t(last)].id}) << "not the last line";
    }
    EXPECT_EQ(alive[0], alive[1]) << "what one End builds grows with the list";
}

// Page Down held from the first line of a freshly unfolded card: every press moves a page, and
// the line that holds the keys shows whole in the box, ringed.
TEST_F(CardLinesTest, PageDownHeldKeepsTheCurrentLineInView) {
    for (size_t count : {size_t(1000), size_t(10000)}) {
        SCOPED_TRACE(testing::Message() << count << " lines");
        cards.clear(), sorted.clear();
        show({count});
        firstLine();
        // A page is the lines the box shows whole: each press goes on by all but one of them.
        const int step = int(linesInView()) - 3;
        constexpr int kPresses = 40;
        for (int press = 0; press < kPresses; ++press) {
            // Held: the presses come without the window drawing in between.
            QKeyEvent key(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(QApplication::focusWidget(), &key);
        }
        const int now = focusedLine();
        ASSERT_EQ(now, std::min(kPresses * step, int(count) - 1)) << "the keys went astray";
        EXPECT_TRUE(wholeInView(lineOf(size_t(now)))) << "line " << now;
        EXPECT_TRUE(FocusRing::shows(QApplication::focusWidget())) << "no ring";
        EXPECT_LE(linesAlive(), linesInView() + 1);
    }
}

// The bar's handle dragged to the bottom: the box shows its last line and stays at the end.
TEST_F(CardLinesTest, DraggingTheHandleToTheBottomReachesTheEnd) {
    show({10000});
    QWidget* first = firstLine();
    QScrollBar* bar = cards[0]->itemScrollArea()->verticalScrollBar();
    dragHandle(bar, bar->height() + 40);
    // Whatever the box does after the drag, it stays at its end.
    QTest::qWait(50);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_TRUE(wholeInView(lineOf(9999))) << "the last line is not shown";
    // The keys stay on the line that had them, out of view; Down goes on from it.
    EXPECT_EQ(QApplication::focusWidget(), first);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(focusedLine(), 1);
    EXPECT_TRUE(waitUntil([&] { return wholeInView(lineOf(1)); }));
}

// The handle dragged while a line in view holds the keys, ringed: they stay on it, and the next
// key acts on it (Space ticks it, Down goes on to the next) and shows the line it leaves them on.
TEST_F(CardLinesTest, TheKeysStayOnTheirLineThroughADragOfTheHandle) {
    const struct {
        const char* what;
        Qt::Key key;
        int keysAfter;
        bool ticks;
    } cases[] = {{"Space", Qt::Key_Space, 3, true}, {"Down", Qt::Key_Down, 4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cards.clear(), sorted.clear(), ticked.clear();
        show({3000});
        firstLine();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QWidget* line = QApplication::focusWidget();
        ASSERT_EQ(focusedLine(), 3);
        ASSERT_TRUE(FocusRing::shows(line));
        ASSERT_TRUE(wholeInView(line));
        QScrollBar* bar = cards[0]->itemScrollArea()->verticalScrollBar();
        dragHandle(bar, bar->height() / 2);
        ASSERT_FALSE(wholeInView(lineOf(3))) << "the drag left the line in view";
        EXPECT_EQ(focusedLine(), 3) << "the drag took the keys off the line";
        EXPECT_TRUE(FocusRing::shows(QApplication::focusWidget())) << "the drag took the ring";
        QTest::keyClick(QApplication::focusWidget(), c.key);
        EXPECT_EQ(focusedLine(), c.keysAfter);
        EXPECT_EQ(ticked.count(sorted[0][3].id), c.ticks ? 1u : 0u);
        EXPECT_TRUE(waitUntil([&] { return wholeInView(lineOf(size_t(c.keysAfter))); }))
            << "the line holding the keys is out of view";
        EXPECT_TRUE(FocusRing::shows(QApplication::focusWidget())) << "no ring";
    }
}

// The wheel takes a ringed line out of view; Space or Return then ticks it and shows it first,
// and the Menu key shows it first and opens its menu on it.
TEST_F(CardLinesTest, AKeyOnALineWheeledOutOfViewShowsIt) {
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Menu}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        cards.clear(), sorted.clear(), ticked.clear();
        show({1000});
        QTest::keyClick(firstLine(), Qt::Key_Down);
        QWidget* line = QApplication::focusWidget();
        ASSERT_EQ(focusedLine(), 1);
        for (int notch = 0; notch < 20; ++notch)
            ASSERT_TRUE(wheelTaken());
        ASSERT_FALSE(wholeInView(line)) << "the wheel left the line in view";
        QTest::keyClick(line, key);
        if (key == Qt::Key_Menu) {
            ASSERT_TRUE(waitUntil([] {
                return qobject_cast<QMenu*>(QApplication::activePopupWidget());
            })) << "the Menu key opened nothing";
            QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            EXPECT_EQ(menu->parentWidget(), rowFor(1)) << "the menu of another line";
            EXPECT_TRUE(wholeInView(line)) << "the menu opened on a line out of view";
            // Where the line shows now, not where it was before.
            const QRect lineOnScreen(line->mapToGlobal(QPoint(0, 0)), line->size());
            EXPECT_TRUE(menu->geometry().adjusted(-1, -1, 1, 1).intersects(lineOnScreen))
                << "the menu opened away from its line: at " << menu->geometry().x() << ","
                << menu->geometry().y() << " " << menu->width() << "x" << menu->height()
                << ", the line at " << lineOnScreen.x() << "," << lineOnScreen.y() << " "
                << lineOnScreen.width() << "x" << lineOnScreen.height();
            EXPECT_TRUE(ticked.empty());
            menu->close();
            ASSERT_TRUE(waitUntil([] { return !QApplication::activePopupWidget(); }));
        } else {
            EXPECT_EQ(ticked, std::set<QUuid>{sorted[0][1].id});
            EXPECT_TRUE(wholeInView(line)) << "the line changed out of view";
        }
        EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == line; }))
            << "the keys left the line";
    }
}

// A card's lines are one stop of Tab, as every list is, on a card of 300 lines as on one of
// 10,000: Tab from the line that holds the keys goes at once to the next card's check box,
// Shift+Tab from there comes back to that line (the wheel scrolled it out of view meanwhile),
// whole in view and ringed, Shift+Tab from the line
// goes to the card's summary, and Tab from the summary comes back to the line. A card of a few
// lines, which sit in the card without a box, is one stop too. What the round builds is what the
// box shows, the same for both lengths.
TEST_F(CardLinesTest, TheLinesAreOneStopOfTab) {
    auto focus = [] { return QApplication::focusWidget(); };
    std::vector<size_t> alive;
    for (size_t count : {size_t(300), size_t(10000)}) {
        SCOPED_TRACE(testing::Message() << count << " lines");
        cards.clear(), sorted.clear(), ticked.clear();
        show({count, 5, 3});
        firstLine();
        for (int press = 0; press < 3; ++press)
            QTest::keyClick(focus(), Qt::Key_PageDown);
        const int held = focusedLine();
        ASSERT_GT(held, 10) << "the keys did not go down the lines";

        QTest::keyClick(focus(), Qt::Key_Tab);
        ASSERT_EQ(focus(), cards[1]->checkBox())
            << "one Tab left the keys on line " << focusedLine() << " of the card";
        // The wheel takes the line out of view, the box building others in its place.
        for (int notch = 0; notch < 30; ++notch)
            ASSERT_TRUE(wheelTaken());
        ASSERT_FALSE(wholeInView(lineOf(size_t(held))));
        QTest::keyClick(focus(), Qt::Key_Backtab);
        EXPECT_EQ(focusedLine(), held) << "Shift+Tab came back to another line";
        EXPECT_TRUE(waitUntil([&] { return wholeInView(lineOf(size_t(held))); }));
        EXPECT_TRUE(FocusRing::shows(focus())) << "no ring";
        QTest::keyClick(focus(), Qt::Key_Backtab);
        EXPECT_EQ(focus(), cards[0]->summaryArea()) << "Shift+Tab from a line went elsewhere";
        QTest::keyClick(focus(), Qt::Key_Tab);
        EXPECT_EQ(focusedLine(), held) << "Tab came back to another line";
        alive.push_back(linesAlive());
        EXPECT_LE(alive.back(), linesInView() + 1);

        // Lines in the card: from the second, Tab goes to the next card, and back.
        ASSERT_FALSE(cards[1]->itemScrollArea());
        cards[1]->rows().front()->mainRow()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(focus(), Qt::Key_Down);
        ASSERT_EQ(focusedLine(1), 1);
        QTest::keyClick(focus(), Qt::Key_Tab);
        EXPECT_EQ(focus(), cards[2]->checkBox()) << "Tab stayed in the card's lines";
        QTest::keyClick(focus(), Qt::Key_Backtab);
        EXPECT_EQ(focusedLine(1), 1);
        QTest::keyClick(focus(), Qt::Key_Backtab);
        EXPECT_EQ(focus(), cards[1]->summaryArea());
    }
    EXPECT_EQ(alive[0], alive[1]) << "what the round of Tab builds grows with the card";
}

// The wheel over the first of two unfolded cards: its box takes every notch until it shows its
// last line, and only then leaves the wheel to the page.
TEST_F(CardLinesTest, TheWheelScrollsTheBoxToItsEndBeforeThePage) {
    show({5000, 5000});
    QScrollBar* bar = cards[0]->itemScrollArea()->verticalScrollBar();
    // Three steps of 20 pixels a notch: 5,000 lines of under 60 pixels take fewer than 5,000.
    int notches = 0;
    while (notches < 5000 && wheelTaken())
        ++notches;
    ASSERT_LT(notches, 5000) << "the box never let the wheel go";
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_TRUE(wholeInView(lineOf(4999)))
        << "the box let the wheel go before its last line, after " << notches << " notches";
    EXPECT_LE(linesAlive(), linesInView() + 1) << "the wheel left lines built behind it";
    // The second card's box is where it was.
    EXPECT_EQ(cards[1]->itemScrollArea()->verticalScrollBar()->value(), 0);
}

// The pointer rests on a line of the box, which shows its hover wash and icons; the keys then
// scroll the box under it, far (Page Down, End, Home) and a line at a time (Down past the last
// line in view). After each key the line hovered is the one under the pointer now (or none,
// between two), never the line that was there; once the pointer leaves the box, none is.
TEST_F(CardLinesTest, TheHoverFollowsWhatTheKeysScrollUnderThePointer) {
    show({1000});
    firstLine();
    QWidget* over = rowFor(2)->mainRow();
    QTest::mouseMove(over, over->rect().center());
    ASSERT_TRUE(waitUntil([&] { return rowFor(2)->isHovering(); })) << "no hover to follow";
    const QPoint pointer = over->mapToGlobal(over->rect().center());
    auto name = [&](const ItemRow* row) {
        return row ? row->item().node->path() : std::string("no line");
    };
    std::vector<Qt::Key> keys{Qt::Key_PageDown, Qt::Key_End, Qt::Key_Home};
    keys.insert(keys.end(), linesInView() + 3, Qt::Key_Down);
    QScrollBar* bar = cards[0]->itemScrollArea()->verticalScrollBar();
    int scrolls = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(testing::Message()
                     << "key " << i << ": " << QKeySequence(keys[i]).toString().toStdString());
        const int was = bar->value();
        QTest::keyClick(QApplication::focusWidget(), keys[i]);
        scrolls += bar->value() != was;
        const ItemRow* under = nullptr;
        std::vector<const ItemRow*> hovered;
        for (const ItemRow* row : cards[0]->rows()) {
            if (!row->isVisible())
                continue;
            const QWidget* line = row->mainRow();
            if (line->rect().contains(line->mapFromGlobal(pointer)))
                under = row;
            if (row->isHovering())
                hovered.push_back(row);
        }
        ASSERT_EQ(hovered,
                  under ? std::vector<const ItemRow*>{under} : std::vector<const ItemRow*>{})
            << "under the pointer: " << name(under)
            << "; hovered: " << (hovered.empty() ? std::string("none") : name(hovered.front()));
        if (under) {
            EXPECT_TRUE(under->revealButton()->isVisible()) << "no icons on the line";
        }
    }
    EXPECT_GE(scrolls, 5) << "the keys hardly scrolled the box";
    // The pointer leaves the box for the card's header: no line stays hovered.
    QTest::mouseMove(cards[0]->summaryArea());
    for (const ItemRow* row : cards[0]->rows())
        EXPECT_FALSE(row->isVisible() && row->isHovering()) << name(row) << " stays hovered";
}

} // namespace
} // namespace sorvek::test
