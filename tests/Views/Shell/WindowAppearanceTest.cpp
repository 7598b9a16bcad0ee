/*
 * Checks the application's colours and motion settings against the desktop: a dark preference must
 * darken every top-level surface and keep each sidebar's labels readable, unticked check boxes
 * must show an outline in both schemes, reduced motion must come from the desktop at launch, and
 * following the system must prefer the desktop's stated scheme over any palette set here. The
 * helpers measure a grab of the real window: luminance and contrast give the ratio of two colours,
 * over blends a translucent text colour onto the sampled background, and weakestLabel and
 * outlineContrast scan labels or a box's edges for the lowest ratio.
 */
#include "AppDelegate.h"

#include "Models/Pref.h"
#include "Platform/DesktopSettings.h"
#include "Utilities/L10n.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Cleanup/CleanupSidebar.h"
#include "Views/Cleanup/SuccessSidebar.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/Motion.h"
#include "Views/Kit/ToneLabel.h"
#include "Views/Largest/LargeFileRow.h"
#include "Views/Result/ResultLabel.h"
#include "Views/Result/ResultSidebar.h"
#include "Views/Scanning/ScanSidebar.h"
#include "Views/Shell/MainWindow.h"

#include "Models/TempLayout.h"
#include "Views/Shell/LaunchedAppTest.h"
#include "support/ShownWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QMenuBar>
#include <QMessageBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

namespace sorvek {
namespace {

// Relative luminance from 0 (black) to 1 (white): each channel is linearised (a straight segment
// below 0.04045, a 2.4 power curve above), then weighted so green counts most. Example: a 0.5 grey
// gives about 0.214.
double luminance(const QColor& c) {
    auto channel = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The ratio runs from 1 (equal colours) to 21 (black on white: 1.05 / 0.05); the 0.05 offsets keep
// black from dividing by zero, and the order of the arguments does not matter.
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Alpha-blends top onto under and returns an opaque colour, ignoring under's own alpha. Example:
// black at alpha 0.5 over white gives a 0.5 grey, about 3.98 against white.
QColor over(const QColor& top, const QColor& under) {
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + under.redF() * (1 - a)),
                            float(top.greenF() * a + under.greenF() * (1 - a)),
                            float(top.blueF() * a + under.blueF() * (1 - a)));
}

// ToneLabel and ResultLabel report their colour through resolvedColor, so reading the palette
// alone could measure the wrong colour for them.
QColor textColor(const QLabel* label) {
    if (auto* tone = qobject_cast<const ToneLabel*>(label))
        return tone->resolvedColor();
    if (auto* result = qobject_cast<const ResultLabel*>(label))
        return result->resolvedColor();
    return label->palette().color(label->foregroundRole());
}

// The lowest contrast of the shown labels inside `sidebar`, against what the window draws
// behind each of them; names the label.
std::pair<double, QString> weakestLabel(QWidget& window, QWidget* sidebar) {
    // The grab is in device pixels, so widget geometry is scaled by this ratio before sampling.
    const QImage picture = window.grab().toImage();
    const qreal ratio = picture.devicePixelRatio();
    // Starting at 100, above the largest possible ratio of 21, lets the first measured label
    // replace it; with no label measured the pair stays 100 with an empty name.
    std::pair<double, QString> weakest{100.0, QString()};
    for (QLabel* label : sidebar->findChildren<QLabel*>()) {
        // Hidden or blank labels draw no text, so they are skipped.
        if (!label->isVisible() || label->text().trimmed().isEmpty())
            continue;
        const QRect area(label->mapTo(&window, QPoint(0, 0)) * ratio, label->size() * ratio);
        // Intersecting with the image keeps a label that runs past the window's edge from sampling
        // outside the grab.
        const QColor background = test::backgroundOf(picture, area & picture.rect());
        const double c = contrast(over(textColor(label), background), background);
        if (c < weakest.first)
            weakest = {c, label->text()};
    }
    return weakest;
}

// How an unticked box stands out: over its four sides, the weakest contrast between its
// outline (the strongest of the pixels at its edge) and what lies just outside it.
double outlineContrast(QCheckBox* box) {
    // The whole window is grabbed so that pixels just outside the box can be read.
    QWidget* window = box->window();
    const QImage picture = window->grab().toImage();
    const qreal ratio = picture.devicePixelRatio();
    QStyleOptionButton option;
    option.initFrom(box);
    // The style, not the widget's rectangle, says where the indicator square sits inside the box.
    const QRect indicator =
        box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    const QRect r(box->mapTo(window, indicator.topLeft()) * ratio, indicator.size() * ratio);
    const QPoint mid = r.center();
    // Each side's midpoint, paired with the unit step that points into the square.
    const std::pair<QPoint, QPoint> sides[] = {{{r.left(), mid.y()}, {1, 0}},
                                               {{r.right(), mid.y()}, {-1, 0}},
                                               {{mid.x(), r.top()}, {0, 1}},
                                               {{mid.x(), r.bottom()}, {0, -1}}};
    double weakest = 100;
    for (const auto& [edge, inward] : sides) {
        // Three pixels outward stands for what lies behind the box. Example: a left edge at x = 10
        // samples x = 7.
        const QColor outside = picture.pixelColor(edge - 3 * inward);
        double strongest = 1;
        // Four pixels, from one outside to two inside the edge, so an outline drawn a pixel off
        // still counts: with x = 10 that is x = 9 to 12. Starting at 1, the lowest ratio, scores
        // an invisible outline as 1.
        for (int step = -1; step <= 2; ++step)
            strongest =
                std::max(strongest, contrast(picture.pixelColor(edge + step * inward), outside));
        // A box counts only as well as its faintest side.
        weakest = std::min(weakest, strongest);
    }
    return weakest;
}

// Three folders of 3000 and one file of 500, so the root's 9500 equals the sum of its children.
NodeRef sampleRoot() {
    std::vector<NodeRef> children;
    for (const char* name : {"Videos", "Archives", "Photos"})
        children.push_back(FileNode::make(std::string("/r/") + name, name, true, 3000));
    children.push_back(FileNode::make("/r/notes.txt", "notes.txt", false, 500));
    return FileNode::make("/r", "r", true, 9500, children);
}

class WindowAppearanceTest : public test::LaunchedAppTest {};

TEST_F(WindowAppearanceTest, DarkPreferenceDarkensEveryWindowAndKeepsSidebarTextReadable) {
    launchWithMainWindow(AppAppearance::dark);
    MainWindow* window = delegate->mainWindow();
    ASSERT_TRUE(test::showExposed(*window, {1100, 720}));
    delegate->showSettings();
    QWidget* settings = shownWindowNamed(QStringLiteral("SettingsWindow"));
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
    // A message box parented to the main window stands for a dialog.
    QMessageBox dialog(QMessageBox::Information, QStringLiteral("Sorvek"), QStringLiteral("…"),
                       QMessageBox::Ok, window);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    // QColor lightness runs from 0 to 255; 90 and 200 below separate dark from light.
    auto lightness = [](const QWidget* w) {
        return w->palette().color(QPalette::Window).lightness();
    };
    const std::pair<const char*, const QWidget*> surfaces[] = {
        {"main window", window},
        {"menu bar", window->menuBar()},
        {"menu", window->menuBar()->actions().at(0)->menu()},
        {"dialog", &dialog},
        {"settings window", settings},
    };
    for (const auto& [what, widget] : surfaces)
        EXPECT_LE(lightness(widget), 90) << what;

    // Every sidebar, in the window as shown.
    SorvekModel& model = delegate->model();
    const NodeRef root = sampleRoot();
    model.setRoot(root);
    model.setSelection(refInTree(root, root->children()[0])); // the inspector too
    // Routes run in order on one model, so each starts from the state the previous one left: the
    // receipt follows the cleanup view, and scanning comes last.
    struct Route {
        const char* what;
        std::function<void()> go;
        std::function<QWidget*()> sidebar;
    } routes[] = {
        {"result",
         [&] {
             model.setPhase(SorvekModel::Phase::loaded);
             model.setViewMode(ViewMode::dashboard);
         },
         [&] { return window->findChild<ResultSidebar*>(); }},
        {"cleanup", [&] { model.setViewMode(ViewMode::cleanup); },
         [&] { return window->findChild<CleanupSidebar*>(); }},
        {"receipt", [&] { model.setLastCleanupResult(CleanupResult{}); },
         [&] { return window->findChild<SuccessSidebar*>(); }},
        {"scanning", [&] { model.setPhase(SorvekModel::Phase::scanning); },
         [&] { return window->findChild<ScanSidebar*>(); }},
    };
    for (const Route& route : routes) {
        route.go();
        QWidget* sidebar = nullptr;
        // The sidebar can appear only once the model change has been handled, so it is polled for
        // up to 5 seconds.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                sidebar = route.sidebar();
                return sidebar && sidebar->isVisible();
            },
            5000))
            << route.what;
        // Lets pending events run before the window is grabbed.
        QTest::qWait(50);
        const auto [ratio, text] = weakestLabel(*window, sidebar);
        // 4.5 is the lowest ratio accepted for sidebar text; the message names the weakest label.
        EXPECT_GE(ratio, 4.5) << route.what << ": \"" << text.toStdString() << "\"";
    }

    // Back to light: the palette follows.
    Pref::setAppearance(AppAppearance::light);
    QTest::qWait(50); // the windows hear of the new palette through the event loop
    for (const auto& [what, widget] : surfaces)
        EXPECT_GE(lightness(widget), 200) << what;
}

// An unticked box must be seen against the window in either scheme: in a largest-files row
// and in the settings.
TEST_F(WindowAppearanceTest, UntickedBoxesStandOutInBothSchemes) {
    // Onboarding is marked complete before the delegate is built and launched directly, without
    // launchWithMainWindow.
    Pref::registerDefaults();
    Pref::setBool(Pref::hasCompletedOnboarding, true);
    delegate = std::make_unique<AppDelegate>();
    delegate->applicationDidFinishLaunching(nullptr);
    delegate->showSettings();
    QWidget* settings = shownWindowNamed(QStringLiteral("SettingsWindow"));
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
    QCheckBox* login = nullptr;
    // Found by its localised accessible name; if several boxes match, the last one wins.
    for (QCheckBox* box : settings->findChildren<QCheckBox*>())
        if (box->accessibleName() == L("登录时自动启动 Sorvek"))
            login = box;
    ASSERT_NE(login, nullptr);
    // The row gets a window of its own, 20 pixels taller than a row, so the pixels around its box
    // belong to that window.
    QWidget rowWindow;
    auto* layout = new QVBoxLayout(&rowWindow);
    auto* row = new LargeFileRow(FileNode::make("/d/big.iso", "big.iso", false, 4'000'000'000),
                                 LargeFileRow::State{}, {}, &rowWindow);
    layout->addWidget(row);
    ASSERT_TRUE(test::showExposed(rowWindow, {700, LargeFileRow::rowHeight() + 20}));

    const std::pair<const char*, QCheckBox*> boxes[] = {
        {"largest-files row", row->checkBox()},
        {"login item", login},
    };
    // Dark first, then light, each applied while both windows stay open.
    for (AppAppearance appearance : {AppAppearance::dark, AppAppearance::light}) {
        Pref::setAppearance(appearance);
        QTest::qWait(50); // the windows hear of the new palette through the event loop
        for (const auto& [what, box] : boxes) {
            // Only unticked boxes are under test, so a box ticked by default stops the test.
            ASSERT_FALSE(box->isChecked()) << what;
            // 3.0 is the lowest outline ratio accepted.
            EXPECT_GE(outlineContrast(box), 3.0)
                << what << " in " << appearance.rawValue().toStdString();
        }
    }
}

TEST_F(WindowAppearanceTest, LaunchTakesReducedMotionFromTheDesktopAndHearsItsChanges) {
    DesktopSettings& desktop = DesktopSettings::shared();
    const bool desktopSays = desktop.reduceMotion();
    // The hook answers the opposite of the desktop, so the expectation below holds only if launch
    // takes the desktop's value over the hook.
    Motion::setReduceMotionHook([desktopSays] { return !desktopSays; }); // not the desktop
    delegate = std::make_unique<AppDelegate>();
    delegate->applicationDidFinishLaunching(nullptr);
    EXPECT_EQ(Motion::reduceMotion(), desktopSays);

    QObject context;
    int heard = 0;
    Motion::watch(&context, [&] { ++heard; });
    // A change signalled by the desktop must reach the watcher exactly once.
    emit desktop.reduceMotionChanged();
    EXPECT_EQ(heard, 1);
}

// "Follow the system": the desktop's stated scheme, else its own palette, never the palette
// this application set itself.
TEST_F(WindowAppearanceTest, FollowingTheSystemTakesTheDesktopsSchemeElseItsPalette) {
    // With no stored preference the appearance follows the system, and the desktop hook returns
    // whatever desktop holds at each call.
    Appearance::setPreferenceHook([] { return std::nullopt; });
    std::optional<ColorScheme> desktop;
    Appearance::setDesktopHook([&] { return desktop; });
    QWidget window;
    ASSERT_TRUE(test::showExposed(window, {300, 200}));
    // Each read waits 20 ms so the palette change is delivered first.
    auto lightness = [&] {
        QTest::qWait(20);
        return window.palette().color(QPalette::Window).lightness();
    };
    desktop = ColorScheme::dark;
    Appearance::applyToApplication();
    EXPECT_LE(lightness(), 90);
    desktop = ColorScheme::light;
    Appearance::applyToApplication();
    EXPECT_GE(lightness(), 200);
    desktop = ColorScheme::dark;
    // Leaves the application's own palette dark just before the desktop stops stating a scheme.
    Appearance::applyToApplication();
    // No portal any more: the desktop's light palette decides, not the dark one set here.
    desktop.reset();
    Appearance::applyToApplication();
    // Light is expected right after a dark palette was applied, so system() must read the
    // desktop's own palette, not the application's.
    EXPECT_EQ(Appearance::system(), ColorScheme::light);
    EXPECT_GE(lightness(), 200);
}

} // namespace
} // namespace sorvek
