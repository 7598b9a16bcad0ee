#include "Views/Kit/FocusRing.h"

#include "Models/FileNode.h"
#include "Models/QuickLocation.h"
#include "Utilities/PostToMain.h"
#include "Views/Cleanup/LinkButton.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/ApplicationStyle.h"
#include "Views/Kit/DiskTreemap.h"
#include "Views/Kit/Motion.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/PlainButton.h"
#include "Views/Kit/SorvekButton.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Result/ResultSearchField.h"
#include "Views/Shell/AlertDialog.h"
#include "Views/Start/PrimaryActionButton.h"
#include "Views/Start/QuickCard.h"
#include "support/ShownWindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace sorvek {
namespace focusring {
namespace {

constexpr int64_t GB = 1'000'000'000;

NodeRef sampleTree() {
    std::vector<NodeRef> children;
    int64_t total = 0;
    for (int i = 0; i < 6; ++i) {
        const std::string name = "f" + std::to_string(i);
        children.push_back(FileNode::make("/t/" + name, name, i % 2 == 0, (6 - i) * GB));
        total += (6 - i) * GB;
    }
    return FileNode::make("/t", "t", true, total, children);
}

struct Control {
    const char* what;
    std::function<QWidget*()> make;
    bool labelled = true; // text or symbols the ring must leave whole
};

class FocusRingTest : public ::testing::TestWithParam<ColorScheme> {
protected:
    void SetUp() override {
        savedPalette = QApplication::palette();
        savedStyle = QApplication::style()->name();
        QApplication::setStyle(new ApplicationStyle);
        QApplication::setPalette(Appearance::applicationPalette(GetParam()));
        // Presses and hovers settle at once, so pictures differ only by the ring.
        Motion::setReduceMotionHook([] { return true; });
    }
    void TearDown() override {
        Motion::setReduceMotionHook({});
        QApplication::setStyle(savedStyle);
        QApplication::setPalette(savedPalette);
    }
    QPalette savedPalette;
    QString savedStyle;
};

// Each of our controls, in a shown window after a standard button: Tab draws a ring that stands
// out by 3:1 from what was there and from what is around the control, clear of its label; a
// click on it draws none.
TEST_P(FocusRingTest, TabDrawsAVisibleRingAndAClickDoesNot) {
    const Control controls[] = {
        {"primary button", [] { return new SorvekButton(QStringLiteral("Start"), true); }},
        {"plain button", [] { return new SorvekButton(QStringLiteral("Later"), false); }},
        {"borderless button",
         [] {
             return new PlainButton(QStringLiteral("Skip"), SystemFont::make(13),
                                    PlainButton::Tone());
         }},
        {"borderless button with a symbol",
         [] {
             auto* b = new PlainButton(QStringLiteral("Cancel Scan"), SystemFont::make(13),
                                       [](ColorScheme) { return QColor(255, 59, 48); });
             b->setSymbol(QStringLiteral("xmark"), 12);
             return b;
         }},
        {"borderless button in Chinese",
         [] {
             return new PlainButton(QStringLiteral("取消扫描"), SystemFont::make(13),
                                    PlainButton::Tone());
         }},
        {"link", [] { return new LinkButton(QStringLiteral("Restore all"), 11); }},
        {"link in Chinese", [] { return new LinkButton(QStringLiteral("擦擦屏幕"), 11); }},
        {"start action",
         [] {
             return new PrimaryActionButton(QStringLiteral("folder"), 16,
                                            QStringLiteral("Choose a folder"),
                                            SystemFont::make(14, QFont::DemiBold), true);
         }},
        {"location card",
         [] {
             QuickLocation location;
             location.name = QStringLiteral("Home");
             location.symbol = QStringLiteral("house");
             location.tint = {0.2, 0.5, 0.8};
             location.url = "/home/a";
             location.subtitle = QStringLiteral("/home/a");
             auto* card = new QuickCard(location);
             card->setFixedSize(150, 110);
             return card;
         }},
        {"view switcher",
         [] {
             auto* b = new QToolButton;
             b->setText(QStringLiteral("Largest Files"));
             b->setCheckable(true);
             b->setAutoRaise(true);
             b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
             return b;
         }},
        {"search field", [] { return new ResultSearchField; }},
        {"treemap",
         [] {
             auto* map = new DiskTreemap(sampleTree());
             map->setFixedSize(320, 200);
             return map;
         },
         false},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.what);
        QWidget window(nullptr, Qt::Window);
        Appearance::force(&window, GetParam());
        auto* row = new QHBoxLayout(&window);
        row->setContentsMargins(20, 20, 20, 20);
        auto* before = new QPushButton(QStringLiteral("Before"));
        row->addWidget(before);
        QWidget* control = c.make();
        row->addWidget(control);
        ASSERT_TRUE(test::showExposed(window, window.sizeHint()));
        QApplication::setActiveWindow(&window);
        before->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return before->hasFocus(); }, 2000));
        const QImage unfocused = test::picture(control);
        const QImage windowBefore = test::picture(&window);

        QTest::keyClick(&window, Qt::Key_Tab);
        // The control, or the part of it that takes the keys (the search field's entry).
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused == control || control->isAncestorOf(focused));
        EXPECT_TRUE(FocusRing::shows(focused));
        const QImage ringed = test::picture(control);
        // At least a thin line around the control, well seen against what it covers.
        const int perimeter = control->width() + control->height();
        EXPECT_GE(test::pixelsChangedBy(unfocused, ringed, FocusRing::kMinimumContrast), perimeter)
            << "no ring after Tab";
        // A line of its own against what lies around the control, clear of its label.
        const QImage windowAfter = test::picture(&window);
        const QRect area(control->mapTo(&window, QPoint(0, 0)), control->size());
        EXPECT_TRUE(
            test::ringStandsOut(windowBefore, windowAfter, area, FocusRing::kMinimumContrast))
            << "the ring melts into what is around the control";
        if (c.labelled) {
            EXPECT_EQ(test::labelPixelsCovered(windowBefore, windowAfter, area,
                                               FocusRing::kMinimumContrast),
                      0)
                << "the ring crosses the label";
        }

        // The mouse takes the focus from the standard button and back: no ring either time.
        QTest::mouseClick(before, Qt::LeftButton);
        if (focused->focusPolicy() & Qt::ClickFocus) {
            QTest::mouseClick(focused, Qt::LeftButton, {}, QPoint(4, focused->height() / 2));
            ASSERT_TRUE(focused->hasFocus());
        } else {
            // Keyboard only: the click leaves it where Tab put it, after the other button.
            focused->setFocus(Qt::MouseFocusReason);
        }
        QTest::mouseMove(before);
        EXPECT_FALSE(FocusRing::shows(focused));
        EXPECT_LT(
            test::pixelsChangedBy(unfocused, test::picture(control), FocusRing::kMinimumContrast),
            perimeter / 4)
            << "a ring after a click";
    }
}

// A click that hides the focused control hands the focus on as Tab would (a page switched by
// the mouse): the control that receives it draws no ring. A key that does the same still rings.
TEST_P(FocusRingTest, FocusHandedOnByAClickDrawsNoRing) {
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "by a key" : "by a click");
        QWidget window(nullptr, Qt::Window);
        Appearance::force(&window, GetParam());
        auto* row = new QHBoxLayout(&window);
        row->setContentsMargins(20, 20, 20, 20);
        auto* page = new QPushButton(QStringLiteral("Switch"));
        auto* next = new SorvekButton(QStringLiteral("New Analysis"), false);
        row->addWidget(page);
        row->addWidget(next);
        QObject::connect(page, &QPushButton::clicked, page, &QWidget::hide);
        ASSERT_TRUE(test::showExposed(window, window.sizeHint()));
        QApplication::setActiveWindow(&window);
        page->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->hasFocus(); }, 2000));
        if (byKey)
            QTest::keyClick(page, Qt::Key_Space);
        else
            QTest::mouseClick(page, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return next->hasFocus(); }, 2000));
        EXPECT_EQ(FocusRing::shows(next), byKey);
    }
}

// A confirmation over a window whose focus a click put on a control: answered with the keys
// (Tab to its first button, Return), the focus comes back to the control with the ring, the
// keyboard having moved it last; answered with a click, it comes back without.
TEST_P(FocusRingTest, AConfirmationAnsweredByTheKeysLeavesTheRingWhereTheFocusReturns) {
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "answered by the keys" : "answered by a click");
        QWidget window(nullptr, Qt::Window);
        Appearance::force(&window, GetParam());
        auto* row = new QHBoxLayout(&window);
        row->setContentsMargins(20, 20, 20, 20);
        auto* other = new QPushButton(QStringLiteral("Other"));
        auto* list = new SorvekButton(QStringLiteral("List"), false);
        row->addWidget(other);
        row->addWidget(list);
        ASSERT_TRUE(test::showExposed(window, window.sizeHint()));
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                          list->mapTo(&window, list->rect().center()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }, 2000));
        ASSERT_FALSE(FocusRing::shows(list));

        AlertDialog alert(AlertDialog::Style::warning, QStringLiteral("Move to the Trash?"),
                          QString(), {QStringLiteral("Move to Trash"), QStringLiteral("Cancel")},
                          QString(), &window, 1, 1);
        bool answered = false;
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, &alert, [&] {
            if (!alert.isVisible())
                return;
            answer.stop();
            QApplication::setActiveWindow(&alert);
            if (!QTest::qWaitForWindowActive(&alert)) {
                alert.close();
                return;
            }
            if (byKey) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            } else {
                QPushButton* b = alert.button(0);
                QTest::mouseClick(alert.windowHandle(), Qt::LeftButton, {},
                                  b->mapTo(&alert, b->rect().center()));
            }
            answered = true;
        });
        answer.start();
        EXPECT_EQ(alert.run(), 0);
        ASSERT_TRUE(answered);
        EXPECT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }, 2000));
        EXPECT_EQ(FocusRing::shows(list), byKey);
    }
}

// A button shown only under the mouse (a row's reveal or remove cross) that Tab reaches shows
// its symbol inside the ring, not an empty ring.
TEST_P(FocusRingTest, AHoverOnlyButtonShowsItsSymbolWhenTabReachesIt) {
    QWidget window(nullptr, Qt::Window);
    Appearance::force(&window, GetParam());
    auto* row = new QHBoxLayout(&window);
    row->setContentsMargins(20, 20, 20, 20);
    auto* before = new QPushButton(QStringLiteral("Before"));
    auto* cross = new PlainButton(QString(), SystemFont::make(12), PlainButton::Tone());
    cross->setSymbol(QStringLiteral("xmark"), 12);
    cross->setContentOpacity(0);
    row->addWidget(before);
    row->addWidget(cross);
    ASSERT_TRUE(test::showExposed(window, window.sizeHint()));
    QApplication::setActiveWindow(&window);
    before->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return before->hasFocus(); }, 2000));
    const QImage hidden = test::picture(cross);

    QTest::keyClick(&window, Qt::Key_Tab);
    ASSERT_TRUE(cross->hasFocus());
    // Inside the ring: the symbol.
    const QRect inside = cross->rect().marginsRemoved(FocusRing::labelRoom());
    EXPECT_GT(test::pixelsChangedBy(hidden.copy(inside), test::picture(cross).copy(inside),
                                    FocusRing::kMinimumContrast),
              0);
}

INSTANTIATE_TEST_SUITE_P(BothSchemes, FocusRingTest,
                         ::testing::Values(ColorScheme::light, ColorScheme::dark),
                         [](const auto& info) {
                             return info.param == ColorScheme::dark ? "dark" : "light";
                         });

// Where the accent would not stand out (a filled primary button), the ring takes black or
// white instead; elsewhere the accent.
TEST(FocusRingColorTest, StandsOutFromWhatItLiesOn) {
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark})
        for (const QColor& behind : {Palette::panel.resolve(scheme), Palette::card.resolve(scheme),
                                     Palette::sidebar.resolve(scheme), Palette::accentFill(),
                                     Palette::accent.resolve(scheme)}) {
            const QColor ring = FocusRing::color(scheme, behind);
            EXPECT_GE(contrastRatio(ring, behind), FocusRing::kMinimumContrast)
                << int(scheme) << " " << behind.name().toStdString();
        }
    EXPECT_EQ(FocusRing::color(ColorScheme::light, Palette::panel.resolve(ColorScheme::light)),
              Palette::accent.resolve(ColorScheme::light));
}

// The ring follows every event of the main thread, the calls other threads post there among
// them: it reads none before its hand-over is marked (else a race for the thread sanitizer).
TEST(FocusRingFollowTest, ReadsACallPostedFromAnotherThreadOnlyAfterItsHandOver) {
    FocusRing::followFocusChanges();
    bool ran = false;
    std::thread poster([&ran] { postToMain([&ran] { ran = true; }); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, 5000));
    poster.join();
}

// So do the style's other application-wide filters: the keys that open a context menu and the
// guard against the second press of a double-click.
TEST(FocusRingFollowTest, TheStylesFiltersReadAPostedCallOnlyAfterItsHandOver) {
    ApplicationStyle style;
    bool ran = false;
    std::thread poster([&ran] { postToMain([&ran] { ran = true; }); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, 5000));
    poster.join();
}

} // namespace
} // namespace focusring
} // namespace sorvek
