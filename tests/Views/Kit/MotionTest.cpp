/*
 * Tests how animated views behave when motion is allowed and when it is reduced. Either a hook set
 * through ReducedMotion or a DesktopSettings reader supplies the setting, and the reader talks to
 * a fake settings portal on a private D-Bus. The kTransitions table builds each component inside a
 * window before the window is shown. The table-driven test then triggers the change and checks
 * that exactly one QVariantAnimation runs, with the listed duration and curve, or that none runs
 * and the end state shows at once. Other tests cover repeating views that stop and restart as the
 * setting flips or the window hides, the wipe hint's fades, pulse easing and the quick card's
 * lift. Every count of animations comes from running(), which looks at all QVariantAnimation
 * descendants of a widget.
 */
#include "Views/Kit/Motion.h"

#include "Platform/DesktopSettings.h"
#include "Views/Cleanup/CleanupCard.h"
#include "Views/Cleanup/ItemRow.h"
#include "Views/Cleanup/Spinner.h"
#include "Views/Kit/DiskTreemap.h"
#include "Views/Kit/FoldPanel.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/ScanActivityGlyph.h"
#include "Views/Kit/SorvekButton.h"
#include "Views/Kit/SorvekMark.h"
#include "Views/Kit/Spring.h"
#include "Views/Largest/ActivitySpinner.h"
#include "Views/Largest/LargeFileRow.h"
#include "Views/Result/CapacityHeader.h"
#include "Views/Scanning/BlinkingCursor.h"
#include "Views/Scanning/IndeterminateBar.h"
#include "Views/Scanning/LiveCompositionTreemap.h"
#include "Views/Scanning/PulsingDot.h"
#include "Views/Settings/ScreenWipeOverlay.h"
#include "Views/Settings/ScreenWipeState.h"
#include "Views/Shell/TrashToast.h"
#include "Views/Start/DropStrip.h"
#include "Views/Start/PrimaryActionButton.h"
#include "Views/Start/QuickCard.h"
#include "support/CapacityInputs.h"
#include "support/FakeSettingsPortal.h"
#include "support/SourceLanguage.h"

#include <QAbstractAnimation>
#include <QEnterEvent>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace sorvek::test {
namespace {

// Sets where reduced motion is read from for one test, and puts it back.
class ReducedMotion {
public:
    explicit ReducedMotion(bool on) { set(on); }
    // Replaces the hook with an empty function, so a later test does not read this test's fixed
    // answer.
    ~ReducedMotion() { Motion::setReduceMotionHook({}); }
    void set(bool on) {
        // Captures on by value, so the hook answers that value until set is called again; one test
        // flips it mid-test this way.
        Motion::setReduceMotionHook([on] { return on; });
    }
};

// findChildren searches recursively by default, so animations owned by nested widgets are counted;
// stopped or paused ones are left out. Tests compare the size to exact counts, e.g. 7 for six
// repeating views plus one strip.
std::vector<QVariantAnimation*> running(const QWidget& root) {
    std::vector<QVariantAnimation*> out;
    for (auto* a : root.findChildren<QVariantAnimation*>())
        if (a->state() == QAbstractAnimation::Running)
            out.push_back(a);
    return out;
}

// Each call makes fresh UUIDs, so two suggestions never share ids; count 3 gives items named
// item0, item1 and item2 under /data.
CleanupSuggestion suggestionOf(size_t count) {
    CleanupSuggestion s{QUuid::createUuid(),      QStringLiteral("缓存"),
                        QStringLiteral("detail"), QStringLiteral("tray.full.fill"),
                        CleanupTier::safe,        {}};
    for (size_t i = 0; i < count; ++i) {
        const std::string name = "item" + std::to_string(i);
        s.items.push_back({QUuid::createUuid(), FileNode::make("/data/" + name, name, true, 100),
                           QString::fromStdString(name), std::nullopt});
    }
    return s;
}

// A quick location whose path is /tmp, shared by the QuickCard tests.
QuickLocation downloads() {
    return {QStringLiteral("downloads"),
            QStringLiteral("Downloads"),
            QStringLiteral("arrow.down.circle.fill"),
            {0.2, 0.5, 0.9},
            "/tmp",
            QString(),
            false};
}

// Sends the enter event straight to the widget at local (5,5), so hover starts wherever the real
// pointer is.
void enter(QWidget* w) {
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(w, &event);
}

// One animated change of one component: made inside a window before it is shown, then
// triggered on screen.
struct Stage {
    // change runs once the window is exposed; atEnd is polled afterwards and must be false right
    // after an eased change and true once it has finished.
    std::function<void()> change;
    std::function<bool()> atEnd;
};

struct Transition {
    const char* name;
    // The duration and curve type expected of the single animation that change must start.
    int milliseconds;
    QEasingCurve::Type curve;
    // Builds the component in the window before it is shown and returns the stage that drives it.
    std::function<Stage(QWidget& window)> make;
};

// Needs window to have a layout already; the caller creates a QVBoxLayout first, and adding the
// widget to it reparents the widget to window, which then owns it.
template <typename T, typename... Args> T* add(QWidget& window, Args&&... args) {
    auto* w = new T(std::forward<Args>(args)...);
    window.layout()->addWidget(w);
    return w;
}

const Transition kTransitions[] = {
    {"explanation unfolds", 180, QEasingCurve::InOutSine,
     [](QWidget& window) {
         auto* header = add<CapacityHeader>(window, measuredMore(false));
         return Stage{[header] { header->toggleExplanation(); },
                      [header] {
                          // Fully open means level 1, visible, and as tall as the explanation it
                          // wraps.
                          FoldPanel* fold = header->explanationFold();
                          return fold->level() == 1 && fold->isVisible() &&
                                 fold->height() == header->explanation()->height();
                      }};
     }},
    {"explanation folds", 180, QEasingCurve::InOutSine,
     [](QWidget& window) {
         auto* header = add<CapacityHeader>(window, measuredMore(true));
         return Stage{[header] { header->toggleExplanation(); },
                      [header] { return header->explanationFold()->isHidden(); }};
     }},
    {"bar tooltip fades in", 150, QEasingCurve::OutCubic,
     [](QWidget& window) {
         auto* header = add<CapacityHeader>(window, measuredMore(false));
         return Stage{[header] { header->bar()->hoverAt(20); },
                      [header] { return header->tooltipOpacity() == 1; }};
     }},
    {"bar tooltip fades out", 150, QEasingCurve::OutCubic,
     [](QWidget& window) {
         auto* header = add<CapacityHeader>(window, measuredMore(false));
         // The hover happens before show, so the tooltip is already up and the change only has to
         // fade it out; the baseline check requires this setup to leave nothing running once the
         // window is exposed.
         header->bar()->hoverAt(20);
         return Stage{
             [header] { header->bar()->hoverEnded(); },
             [header] { return header->tooltipOpacity() == 0 && header->tooltip()->isHidden(); }};
     }},
    {"cleanup card expands", 150, QEasingCurve::InOutSine,
     [](QWidget& window) {
         auto* card =
             add<CleanupCard>(window, suggestionOf(3), Palette::success,
                              CleanupCard::Selection::none, CleanupCard::Callbacks{}, true);
         return Stage{[card] { card->setExpanded(true); },
                      [card] { return card->itemFold()->level() == 1; }};
     }},
    {"cleanup card collapses", 150, QEasingCurve::InOutSine,
     [](QWidget& window) {
         auto* card =
             add<CleanupCard>(window, suggestionOf(3), Palette::success,
                              CleanupCard::Selection::none, CleanupCard::Callbacks{}, true);
         // Expanded before show; the test later asserts that nothing runs after exposure, so this
         // setup must already be settled by then.
         card->setExpanded(true);
         return Stage{[card] { card->setExpanded(false); },
                      [card] { return card->itemFold()->isHidden(); }};
     }},
    {"trash toast comes up", 200, QEasingCurve::OutCubic,
     [](QWidget& window) {
         // The toast is created inside change, on the visible window, rather than in make. The
         // shared QPointer lets change and atEnd see the same toast and becomes null if the toast
         // is deleted.
         auto toast = std::make_shared<QPointer<TrashToast>>();
         return Stage{
             [&window, toast] {
                 *toast = new TrashToast({QUuid::createUuid(), "a.mov", 1}, {}, {}, &window);
                 (*toast)->setRestGeometry(QRect(100, 300, 300, 60));
                 (*toast)->enter();
             },
             [toast] {
                 return (*toast)->presence() == 1 &&
                        (*toast)->geometry() == QRect(100, 300, 300, 60);
             }};
     }},
    {"trash toast goes down", 200, QEasingCurve::OutCubic,
     [](QWidget& window) {
         // A QPointer, because leave may delete the toast; atEnd treats a null pointer as having
         // ended.
         QPointer<TrashToast> toast =
             new TrashToast({QUuid::createUuid(), "a.mov", 1}, {}, {}, &window);
         toast->setRestGeometry(QRect(100, 300, 300, 60));
         toast->enter();
         return Stage{[toast] { toast->leave(); },
                      [toast] { return !toast || toast->presence() == 0; }};
     }},
    {"drop strip lights up", 150, QEasingCurve::OutCubic,
     [](QWidget& window) {
         auto* strip = add<DropStrip>(window);
         return Stage{[strip] { strip->setTargeted(true); },
                      [strip] { return strip->targetLevel() == 1; }};
     }},
    {"quick card hover", 180, QEasingCurve::OutCubic,
     [](QWidget& window) {
         auto* card = add<QuickCard>(window, downloads());
         return Stage{[card] { enter(card); }, [card] { return card->hoverLevel() == 1; }};
     }},
    {"start page button press", 120, QEasingCurve::OutCubic,
     [](QWidget& window) {
         auto* button = add<PrimaryActionButton>(window, QStringLiteral("folder"), 18,
                                                 QStringLiteral("Folder"), QFont(), true);
         return Stage{[button] { QTest::mousePress(button, Qt::LeftButton); },
                      [button] { return button->pressProgress() == 1; }};
     }},
    {"large-file row hover", 120, QEasingCurve::OutCubic,
     [](QWidget& window) {
         auto* row = add<LargeFileRow>(window, FileNode::make("/data/a.mov", "a.mov", false, 10),
                                       LargeFileRow::State{}, LargeFileRow::Actions{});
         return Stage{[row] { enter(row); }, [row] { return row->hoverLevel() == 1; }};
     }},
    {"live composition regroups", 500, QEasingCurve::OutCubic,
     [](QWidget& window) {
         auto* map = add<LiveCompositionTreemap>(window);
         // Gives the treemap height to lay out tiles; the two starting items are set before show,
         // and the change regroups them into three categories.
         map->setMinimumHeight(120);
         map->setItems({{StorageCategory::apps, 600}, {StorageCategory::other, 400}});
         return Stage{[map] {
                          map->setItems({{StorageCategory::apps, 500},
                                         {StorageCategory::videos, 300},
                                         {StorageCategory::other, 200}});
                      },
                      [map] { return !map->isAnimating(); }};
     }},
    {"treemap card fades in", 150, QEasingCurve::OutCubic,
     [](QWidget& window) {
         std::vector<NodeRef> files;
         for (const char* name : {"a", "b", "c"})
             files.push_back(FileNode::make(std::string("/r/") + name, name, false, 100));
         // The root node sums its three 100-byte files to 300, and hovering the first file's node
         // brings up the card whose opacity is checked.
         auto* map = add<DiskTreemap>(window, FileNode::make("/r", "r", true, 300, files));
         map->setMinimumHeight(200);
         const FileNode* first = files[0].get();
         return Stage{[map, first] { map->setPreviewHover(first); },
                      [map] { return map->tooltip() && map->cardOpacity() == 1; }};
     }},
    {"brand mark turns to the pointer", Spring::gentleDuration(), QEasingCurve::Custom,
     [](QWidget& window) {
         auto* mark = add<SorvekMark>(window, 64);
         return Stage{[mark] {
                          // The centre of the 64-pixel mark; a move without buttons is what turns
                          // it toward the pointer.
                          const QPointF centre(32, 32);
                          QMouseEvent move(QEvent::MouseMove, centre, mark->mapToGlobal(centre),
                                           Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                          QApplication::sendEvent(mark, &move);
                      },
                      [mark] { return mark->hoverAmount() == 1; }};
     }},
    {"brand mark leans to a tap", Spring::bouncyDuration(), QEasingCurve::Custom,
     [](QWidget& window) {
         auto* mark = add<SorvekMark>(window, 64);
         return Stage{
             [mark] { QTest::mouseClick(mark, Qt::LeftButton, {}, QPoint(32, 32)); },
             // Reduced, the mark counts the tap but stays upright.
             [mark] { return mark->tilt() == SorvekMark::pokeTilt(1, Motion::reduceMotion()); }};
     }},
    {"button press", 120, QEasingCurve::OutCubic,
     [](QWidget& window) {
         auto* button = add<SorvekButton>(window, QStringLiteral("OK"), true);
         return Stage{[button] { QTest::mousePress(button, Qt::LeftButton); },
                      [button] { return button->pressProgress() == 1; }};
     }},
};

// What the desktop's settings portal answers, and whether that asks for reduced motion.
struct DesktopAnswer {
    // Label printed in assertion messages to tell the portal answers apart.
    const char* what;
    Settings settings;
    // Whether Motion::reduceMotion() must read true after following a reader of these settings.
    bool reduce;
};

TEST(MotionTest, EachTransitionEasesWhenAllowedAndShowsItsEndAtOnceWhenTheDesktopReducesMotion) {
    SourceLanguage source;
    // The portal and reader run on a private bus, so the test skips when no dbus-daemon can start
    // one.
    PrivateBus bus;
    if (!bus.ok())
        GTEST_SKIP() << "no dbus-daemon to run a private bus";
    // GNOME animations on allows motion, and GNOME off reduces it. A KDE duration factor of the
    // string "0" also reduces it.
    const DesktopAnswer desktops[] = {
        {"GNOME animations on", {{{kGnome, "enable-animations"}, QVariant(true)}}, false},
        {"GNOME animations off", {{{kGnome, "enable-animations"}, QVariant(false)}}, true},
        {"KDE animations instant", {{{kKde, "AnimationDurationFactor"}, QVariant("0")}}, true},
    };
    // Gives each reader its own connection name, reader-0, reader-1 and so on, since the loop
    // opens one per answer.
    int readers = 0;
    for (const DesktopAnswer& d : desktops) {
        PortalOnBus portal(bus, d.settings);
        ASSERT_TRUE(portal.ok()) << d.what;
        // The reader the launch installs, here on the test's bus.
        DesktopSettings desktop(bus.connect(QStringLiteral("reader-%1").arg(readers++)));
        // Motion reads the reader's reduceMotion value and listens to its change signal from here
        // on.
        Motion::follow(&desktop, &DesktopSettings::reduceMotion,
                       &DesktopSettings::reduceMotionChanged);
        const bool reduce = d.reduce;
        // Checks that the portal's answer reached Motion before any view is built.
        ASSERT_EQ(Motion::reduceMotion(), reduce) << d.what;
        for (const Transition& t : kTransitions) {
            SCOPED_TRACE(testing::Message() << t.name << ", " << d.what);
            // A fresh window for each transition, so animations left from an earlier one are never
            // counted.
            QWidget window;
            new QVBoxLayout(&window);
            window.resize(720, 520);
            const Stage stage = t.make(window);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            // Nothing may run before the change, so any animation counted after it was started by
            // the change itself.
            ASSERT_TRUE(running(window).empty());

            stage.change();
            const auto animations = running(window);
            // Reduced: no animation may start and the end state must already show, so there is
            // nothing to wait for.
            if (reduce) {
                EXPECT_TRUE(animations.empty());
                EXPECT_TRUE(stage.atEnd());
                continue;
            }
            ASSERT_EQ(animations.size(), 1u);
            EXPECT_EQ(animations[0]->duration(), t.milliseconds);
            EXPECT_EQ(animations[0]->easingCurve().type(), t.curve);
            // Not at the end right after the change, which proves the view eases rather than jumps
            // and then merely reports an animation.
            EXPECT_FALSE(stage.atEnd());
            EXPECT_TRUE(QTest::qWaitFor([&] { return stage.atEnd(); }, 3000));
            // The animation must also stop after reaching its end, not keep running.
            EXPECT_TRUE(running(window).empty());
        }
    }
}

TEST(MotionTest, ExpandingActsAtOnceWhileTheLinesUnfold) {
    SourceLanguage source;
    ReducedMotion motion(false);
    int toggles = 0;
    CleanupCard::Callbacks callbacks;
    callbacks.toggleItem = [&](const CleanupItem&) { ++toggles; };
    CleanupCard card(suggestionOf(3), Palette::success, CleanupCard::Selection::none, callbacks,
                     true);
    card.resize(600, 400);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    card.setExpanded(true);
    // Confirms the unfold is still under way, so the click below lands during the motion.
    ASSERT_TRUE(card.itemFold()->isMoving());
    ASSERT_EQ(card.rows().size(), 3u); // the lines are there, and answer, from the first frame
    // The rows exist from the first frame, so a click on the first row's main row reaches the
    // toggleItem callback at once.
    QTest::mouseClick(card.rows()[0]->mainRow(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(toggles, 1);

    // Folding: the card forgets its lines at once; the fading ones take no clicks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !card.itemFold()->isMoving(); }, 3000));
    // Kept as a QPointer so its deletion after folding can be observed.
    QPointer<QWidget> block = card.itemFold()->content();
    card.setExpanded(false);
    EXPECT_TRUE(card.rows().empty());
    ASSERT_TRUE(block);
    // The fading block ignores the mouse while it folds, so its rows take no clicks.
    EXPECT_TRUE(block->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !block; }, 3000)); // gone once folded
}

// Every view that repeats while shown.
void addRepeatingViews(QVBoxLayout* column) {
    column->addWidget(new PulsingDot);
    column->addWidget(new BlinkingCursor);
    column->addWidget(new IndeterminateBar);
    column->addWidget(new ActivitySpinner);
    column->addWidget(new Spinner);
    column->addWidget(new ScanActivityGlyph);
}

TEST(MotionTest, TurningReducedMotionOnSettlesOpenViewsAndOffStartsThemAgain) {
    ReducedMotion motion(false);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    // What repeats while shown...
    addRepeatingViews(column);
    // ...and a change under way.
    auto* strip = new DropStrip;
    column->addWidget(strip);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    strip->setTargeted(true);
    // Six repeating views plus the strip's targeting fade.
    EXPECT_EQ(running(window).size(), 7u);

    // Only the hook changes here; open views must still settle at once. The strip jumps to level
    // 1, the dot stops and the glyph's arc rests at -90.
    motion.set(true);
    EXPECT_TRUE(running(window).empty());
    EXPECT_EQ(strip->targetLevel(), 1);
    EXPECT_FALSE(window.findChild<PulsingDot*>()->isPulsing());
    EXPECT_EQ(window.findChild<ScanActivityGlyph*>()->arcRotation(), -90);

    motion.set(false);
    // The strip's fade has already ended, so only the six repeating views start again.
    EXPECT_EQ(running(window).size(), 6u); // the repeating ones
    EXPECT_TRUE(window.findChild<ScanActivityGlyph*>()->isSpinning());
    EXPECT_TRUE(window.findChild<Spinner*>()->isSpinning());

    // Shown while reduced, nothing starts.
    motion.set(true);
    // Hiding and showing again with reduced motion on must not restart the repeating views.
    window.hide();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(running(window).empty());
}

// A window hidden (closed into the tray, say, during a scan) wakes nothing: what repeats while
// shown stops with it, and starts again when it is shown.
TEST(MotionTest, AHiddenWindowRunsNoRepeatingAnimation) {
    ReducedMotion motion(false);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    addRepeatingViews(column);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Allowed motion and a shown window: all six repeating views run.
    ASSERT_EQ(running(window).size(), 6u);

    window.hide();
    std::string left;
    // Names the parent class of each animation still running, so a failure says which view kept
    // going.
    for (QVariantAnimation* a : running(window))
        left += std::string(a->parent()->metaObject()->className()) + " ";
    EXPECT_TRUE(left.empty()) << "still running: " << left;

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(running(window).size(), 6u);
}

// The welcome hint fades out, and a touch brings the reminder back: eased, or at once.
TEST(MotionTest, ScreenWipeHintFadesOutAndBackUnlessMotionIsReduced) {
    for (bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduced" : "allowed");
        // Each pass sets its own hook, and the hook is cleared when the pass ends.
        ReducedMotion motion(reduce);
        auto state = std::make_shared<ScreenWipeState>();
        ScreenWipeOverlay overlay(state);
        overlay.resize(400, 300);
        overlay.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&overlay));
        // The overlay's first QVariantAnimation child is taken to be the hint's fade.
        auto* fade = overlay.findChild<QVariantAnimation*>();
        ASSERT_TRUE(fade);
        EXPECT_EQ(fade->state(), QAbstractAnimation::Stopped); // the welcome shows at once
        EXPECT_EQ(overlay.hintOpacity(), 1);

        // After this the hint is expected to go invisible within the three-second wait.
        overlay.setHintPauses(20, 60000);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !overlay.hintVisible(); }, 3000));
        // Fading out takes 1200 ms and ends at opacity 0; coming back takes 180 ms and ends at 1.
        const std::pair<int, qreal> steps[] = {{1200, 0.0}, {180, 1.0}};
        for (const auto& [milliseconds, end] : steps) {
            // The second step is triggered by activity on the shared state, not by a timer.
            if (end == 1.0)
                state->setActivity(1); // a swallowed event
            if (reduce) {
                EXPECT_EQ(fade->state(), QAbstractAnimation::Stopped);
                EXPECT_EQ(overlay.hintOpacity(), end);
                continue;
            }
            // The fade must already be running when each step is checked: the first was started by
            // the pause ending, the second by the activity.
            ASSERT_EQ(fade->state(), QAbstractAnimation::Running) << milliseconds;
            EXPECT_EQ(fade->duration(), milliseconds);
            EXPECT_EQ(fade->easingCurve().type(), QEasingCurve::OutCubic);
            EXPECT_NE(overlay.hintOpacity(), end);
            EXPECT_TRUE(QTest::qWaitFor([&] { return overlay.hintOpacity() == end; }, 3000));
        }
    }
}

// The pulse and the cursor go there and back, each way eased in and out: they slow down into
// both turns, the far one included.
TEST(MotionTest, PulseAndCursorEaseIntoBothTurns) {
    ReducedMotion motion(false);
    PulsingDot dot;
    BlinkingCursor cursor;
    for (QWidget* w : {static_cast<QWidget*>(&dot), static_cast<QWidget*>(&cursor)}) {
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        auto* animation = w->findChild<QVariantAnimation*>();
        ASSERT_TRUE(animation);
        // One full there-and-back cycle in milliseconds.
        const int cycle = animation->duration();
        // Seeks the animation to a fraction of its cycle and reads the value there, without
        // waiting for real time to pass.
        auto at = [&](double fraction) {
            animation->setCurrentTime(int(cycle * fraction));
            return animation->currentValue().toReal();
        };
        // The value at 0 and at half a cycle are the two ends, which must lie exactly 1 apart.
        const qreal near = at(0.0), far = at(0.5);
        EXPECT_NEAR(std::abs(far - near), 1.0, 1e-6) << w->metaObject()->className();
        // 5 % of a cycle either side of a turn, an eased value has moved less than 3 % of the way.
        for (double turn : {0.5, 1.0})
            for (double side : {-0.05, 0.05}) {
                // Skips 1.05, which lies past the end of the cycle.
                if (turn + side > 1)
                    continue;
                // At 0.5 the value turns at the far end; at 1.0 it has come back to the near end.
                const qreal end = turn == 0.5 ? far : near;
                EXPECT_LT(std::abs(at(turn + side) - end), 0.03)
                    << w->metaObject()->className() << " at " << turn + side;
            }
        // An ease that is symmetric in and out passes the middle value at mid-time: at a quarter
        // cycle the value is halfway, e.g. 0.5 for ends 0 and 1.
        EXPECT_NEAR(at(0.25), (near + far) / 2, 1e-6) << w->metaObject()->className();
    }
}

// Hover reaches level 1 either way; only the lift differs, 2 when motion is allowed and 0 when
// reduced.
TEST(MotionTest, QuickCardRisesOnlyWhenMotionIsAllowed) {
    for (bool reduce : {false, true}) {
        ReducedMotion motion(reduce);
        QuickCard card(downloads());
        card.resize(card.sizeHint());
        card.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
        enter(&card);
        ASSERT_TRUE(QTest::qWaitFor([&] { return card.hoverLevel() == 1; }, 3000));
        EXPECT_EQ(card.lift(), reduce ? 0 : 2) << reduce;
    }
}

TEST(MotionTest, FollowsTheDesktopsReaderAndOpenViewsSwitchWhenItChanges) {
    PrivateBus bus;
    if (!bus.ok())
        GTEST_SKIP() << "no dbus-daemon to run a private bus";
    PortalOnBus portal(bus, {{{kGnome, "enable-animations"}, QVariant(false)}});
    ASSERT_TRUE(portal.ok());
    // Held in a unique_ptr so the reader can be destroyed mid-test.
    auto desktop = std::make_unique<DesktopSettings>(bus.connect(QStringLiteral("motion")));
    Motion::follow(desktop.get(), &DesktopSettings::reduceMotion,
                   &DesktopSettings::reduceMotionChanged);
    EXPECT_TRUE(Motion::reduceMotion()); // as read at launch

    PulsingDot dot;
    dot.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dot));
    EXPECT_FALSE(dot.isPulsing());
    // The portal's change reaches the reader over D-Bus, so the test waits up to five seconds for
    // the dot to react.
    portal.change(kGnome, QStringLiteral("enable-animations"), QVariant(true));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dot.isPulsing(); }, 5000));
    // A KDE duration factor of 0.0, here a double, reduces motion even though GNOME's setting now
    // allows it.
    portal.change(kKde, QStringLiteral("AnimationDurationFactor"), QVariant(0.0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dot.isPulsing(); }, 5000));

    // A reader that is gone no longer answers: motion is on again.
    desktop.reset();
    // Checked right after the reset, with no waiting: the reader's destruction must already have
    // switched Motion and the open dot.
    EXPECT_FALSE(Motion::reduceMotion());
    EXPECT_TRUE(dot.isPulsing());
}

} // namespace
} // namespace sorvek::test
