/*
 * Checks LargeFileRow, one row of the largest-files list, built from a file node, a State and a
 * set of action callbacks that it calls rather than changing its own state. The tests count
 * callbacks through record and read the context menu through entries. They check that an
 * underscore beside Chinese is drawn, that the checkbox only follows State, and that disabled or
 * untrashable rows lose tick and trash. They also render every state's background and leading
 * marker in the light and dark schemes.
 */
#include "Views/Largest/LargeFileRow.h"

#include "LargestTestKit.h"
#include "Utilities/L10n.h"
#include "Views/Kit/FileIconView.h"
#include "Views/Kit/Motion.h"
#include "Views/Kit/Palette.h"
#include "Views/Largest/MiddleElidedLabel.h"
#include "support/ColorText.h"
#include "support/PictureProbe.h"
#include "support/ShownWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace sorvek {
namespace {

using State = LargeFileRow::State;

// One counter per callback, bumped by the lambdas from record.
struct Calls {
    int select = 0, toggle = 0, preview = 0, locate = 0, reveal = 0, trash = 0;
};

// The callbacks go in the order select, toggle, preview, locate, reveal, trash, each capturing c
// by reference, so the Calls must outlive the row.
LargeFileRow::Actions record(Calls& c) {
    return {[&c] { ++c.select; }, [&c] { ++c.toggle; }, [&c] { ++c.preview; },
            [&c] { ++c.locate; }, [&c] { ++c.reveal; }, [&c] { ++c.trash; }};
}

// A 4.2 GB movie with a fixed date by default; passing std::nullopt gives a file with no date.
NodeRef movie(std::optional<Date> date = dateFromUnixNanoseconds(1'700'000'000'000'000'000)) {
    return FileNode::make("/data/Movies/trip.mov", "trip.mov", false, 4'200'000'000, {}, date);
}

// Lists a menu as text: a separator reads "|" and a disabled entry gets a "-" in front, so one
// vector states both order and enabled state.
std::vector<QString> entries(QMenu& menu) {
    std::vector<QString> out;
    for (QAction* a : menu.actions())
        out.push_back(a->isSeparator()
                          ? QStringLiteral("|")
                          : (a->isEnabled() ? QString() : QStringLiteral("-")) + a->text());
    return out;
}

// A name with an underscore beside Chinese: the underscore comes from the Chinese fallback
// font, whose line is taller than a Latin interface face's and hangs lower, so a row sized
// for the interface face alone cut it off. Shown beside the same name with a space instead,
// the underscore's stretch of the row must look different.
TEST(LargeFileRowTest, AnUnderscoreBesideChineseIsDrawn) {
    const QString name = QStringLiteral("文档_2.bin");
    // Renders a row for the given name in an 800 by 120 window and returns the grab. When asked,
    // it also reports the logical area right after the first two characters, one space wide less a
    // pixel and as tall as the row.
    auto shown = [](const QString& shownName, QRect* underscore) {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        const std::string file = shownName.toStdString();
        auto* row = new LargeFileRow(
            FileNode::make("/data/" + file, file, false, 3'000'000, {}, std::nullopt), State{}, {},
            &window);
        column->addWidget(row);
        column->addStretch(1);
        EXPECT_TRUE(test::showExposed(window, QSize(800, 120)));
        // Lets queued events run before the labels are measured and the window is grabbed.
        QTest::qWait(20);
        for (const MiddleElidedLabel* label : row->findChildren<MiddleElidedLabel*>())
            if (underscore && label->text() == shownName) {
                const QFontMetrics fm(label->font());
                const QPoint at = label->mapTo(&window, QPoint(0, 0));
                // Up to where the space ends: past it the other name's "2" begins.
                const int from = at.x() + fm.horizontalAdvance(shownName.left(2));
                *underscore = QRect(from, 0, fm.horizontalAdvance(u' ') - 1, row->height());
            }
        return window.grab().toImage();
    };
    QRect area;
    const QImage with = shown(name, &area);
    const QImage without = shown(QString(name).replace(u'_', u' '), nullptr);
    ASSERT_FALSE(area.isEmpty());
    ASSERT_EQ(with.size(), without.size());
    const qreal scale = with.devicePixelRatio();
    // The logical area becomes inclusive device pixel bounds: with left 100, right 103 and scale
    // 2, that is pixels 200 to 207.
    const QRect pixels(
        QPoint(int(area.left() * scale), int(area.top() * scale)),
        QPoint(int((area.right() + 1) * scale) - 1, int((area.bottom() + 1) * scale) - 1));
    int differing = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            differing += with.pixel(x, y) != without.pixel(x, y);
    EXPECT_GT(differing, 0) << "the underscore of " << name.toStdString() << " is not drawn";
}

TEST(LargeFileRowTest, CheckBoxAsksAndNeverTicksItself) {
    Calls calls;
    LargeFileRow row(movie(), State{}, record(calls));
    row.resize(800, LargeFileRow::rowHeight());
    row.checkBox()->click();
    EXPECT_EQ(calls.toggle, 1);
    EXPECT_FALSE(row.checkBox()->isChecked()); // shows `selected` until the model says so
    row.setState(State{.selected = true});
    EXPECT_TRUE(row.checkBox()->isChecked());

    row.previewButton()->click();
    row.locateButton()->click();
    // A click on the row body at (400, 5), away from the buttons and checkbox, counts as select
    // and adds no toggle.
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(400, 5));
    EXPECT_EQ(calls.preview, 1);
    EXPECT_EQ(calls.locate, 1);
    EXPECT_EQ(calls.select, 1);
    EXPECT_EQ(calls.toggle, 1);
}

TEST(LargeFileRowTest, DisabledOrUntrashableOffersNoTickAndNoTrash) {
    for (const State state : {State{.disabled = true}, State{.canTrash = false}}) {
        Calls calls;
        LargeFileRow row(movie(), state, record(calls));
        EXPECT_FALSE(row.checkBox()->isEnabled());
        std::unique_ptr<QMenu> menu(row.makeContextMenu(nullptr));
        // Both states give the same menu: preview, the tick entry disabled, locate, reveal, a
        // separator, and trash disabled. Only the three enabled entries fire their callbacks.
        EXPECT_EQ(entries(*menu), (std::vector<QString>{
                                      L("快速预览"), QStringLiteral("-") + L("加入选择"),
                                      L("在树图中定位"), L("在 Finder 中显示"), QStringLiteral("|"),
                                      QStringLiteral("-") + L("移到废纸篓")}));
        // What stays allowed still works.
        for (QAction* a : menu->actions())
            if (a->isEnabled())
                a->trigger();
        EXPECT_EQ(calls.preview + calls.locate + calls.reveal, 3);
        EXPECT_EQ(calls.toggle + calls.trash, 0);
    }
    Calls calls;
    LargeFileRow ticked(movie(), State{.selected = true}, record(calls));
    std::unique_ptr<QMenu> menu(ticked.makeContextMenu(nullptr));
    // On a ticked row the tick entry at index 1 carries a different text and still toggles; index
    // 5, past the separator at 4, is trash.
    EXPECT_EQ(menu->actions()[1]->text(), L("取消选择"));
    menu->actions()[1]->trigger();
    menu->actions()[5]->trigger();
    EXPECT_EQ(calls.toggle, 1);
    EXPECT_EQ(calls.trash, 1);
}

TEST(LargeFileRowTest, DatesBarsAndIcons) {
    Calls calls;
    EXPECT_EQ(LargeFileRow(movie(std::nullopt), State{}, record(calls)).dateText(),
              QStringLiteral("—"));
    // barFillWidth clamps the fraction to 0 through 1 before scaling: 1.7 gives the full 100, -0.3
    // gives 0 and 0.25 gives 25.
    EXPECT_DOUBLE_EQ(LargeFileRow::barFillWidth(1.7, 100), 100);
    EXPECT_DOUBLE_EQ(LargeFileRow::barFillWidth(-0.3, 100), 0);
    EXPECT_DOUBLE_EQ(LargeFileRow::barFillWidth(0.25, 100), 25);

    // An application bundle shows its own icon (path given); a plain file its category badge.
    auto app = FileNode::make("/Applications/Tool.app", "Tool.app", true, 9);
    LargeFileRow appRow(app, State{}, record(calls));
    // The app row's icon view gets the bundle's path. The movie row's icon view has none and falls
    // back to the category symbol, film.fill for videos.
    auto* icon = appRow.findChild<FileIconView*>();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->path(), std::optional<std::string>("/Applications/Tool.app"));
    EXPECT_EQ(LargeFileRow::entryCategory(*app), StorageCategory::apps);
    LargeFileRow movieRow(movie(), State{}, record(calls));
    EXPECT_FALSE(movieRow.findChild<FileIconView*>()->path());
    EXPECT_EQ(LargeFileRow::fallbackSymbol(StorageCategory::videos), QStringLiteral("film.fill"));
}

TEST(LargeFileRowTest, BackgroundFollowsActiveThenTickedThenHover) {
    Motion::setReduceMotionHook([] { return true; }); // hover shows at once
    Calls calls;
    LargeFileRow row(movie(), State{}, record(calls));
    Appearance::force(&row, ColorScheme::light);
    EXPECT_EQ(row.backgroundColor().alpha(), 0);
    row.setHovering(true);
    const QColor hover = row.backgroundColor();
    EXPECT_GT(hover.alpha(), 0);
    row.setState(State{.selected = true});
    const QColor ticked = row.backgroundColor();
    EXPECT_NE(ticked, hover);
    row.setState(State{.selected = true, .active = true});
    // Active wins over ticked: a selected active row takes exactly the light scheme's accent wash,
    // even while hovered.
    EXPECT_EQ(row.backgroundColor(), Palette::accentWash.resolve(ColorScheme::light));
    row.setHovering(false);
    // The hook is process-wide, so it is cleared for the tests that follow.
    Motion::setReduceMotionHook({});
}

TEST(LargeFileRowTest, RendersEveryState) {
    Motion::setReduceMotionHook([] { return true; });
    struct Case {
        const char* name;
        State state;
        bool hover;
        bool filled; // plain and disabled rows leave the list's background showing
    };
    const Case cases[] = {
        {"plain", State{.rank = 1, .fraction = 1}, false, false},
        {"hover", State{.rank = 2, .fraction = 0.6}, true, true},
        {"ticked", State{.rank = 3, .selected = true, .fraction = 0.4}, false, true},
        {"active", State{.rank = 4, .selected = true, .active = true, .fraction = 0.3}, false,
         true},
        {"disabled", State{.rank = 5, .disabled = true, .fraction = 0.1}, false, false},
    };
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::dark ? "dark" : "light");
        QWidget frame;
        auto* column = new QVBoxLayout(&frame);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(1);
        Calls calls;
        std::vector<LargeFileRow*> rows;
        for (const Case& c : cases) {
            auto* row = new LargeFileRow(movie(), c.state, record(calls), &frame);
            row->setHovering(c.hover);
            column->addWidget(row);
            rows.push_back(row);
        }
        // Five rows with one pixel between them exactly fill the height of the 820-wide frame.
        const QImage image =
            largesttest::expectPng(frame, QSize(820, 5 * (LargeFileRow::rowHeight() + 1)),
                                   scheme == ColorScheme::dark ? QStringLiteral("rows-dark")
                                                               : QStringLiteral("rows-light"),
                                   scheme);
        ASSERT_FALSE(image.isNull());
        // Probes are given in logical pixels and multiplied by the render scale to address the
        // image.
        const int scale = int(RenderTest::kScale);
        std::vector<std::string> fills;
        for (size_t i = 0; i < rows.size(); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.name);
            const int top = rows[i]->geometry().top();
            // Above the texts, right of the name: only the row's background.
            const QColor shown = image.pixelColor(400 * scale, (top + 4) * scale);
            if (c.filled) {
                EXPECT_GT(shown.alpha(), 0) << test::hexText(shown);
                EXPECT_TRUE(test::showsColour(shown, rows[i]->backgroundColor()))
                    << test::hexText(shown) << " for " << test::hexText(rows[i]->backgroundColor());
                fills.push_back(test::hexText(shown));
            } else {
                EXPECT_EQ(shown.alpha(), 0) << test::hexText(shown);
            }
            // The leading edge at mid-height: the accent marker on the active row only.
            const QColor edge =
                image.pixelColor(1 * scale, (top + LargeFileRow::rowHeight() / 2) * scale);
            // At x 1 and mid-height, the active row shows the accent colour. Every other row shows
            // the same colour as its background probe, which is transparent for plain and disabled
            // rows.
            if (c.state.active)
                EXPECT_EQ(test::hexText(edge), test::hexText(Palette::accent.resolve(scheme)));
            else
                EXPECT_EQ(test::hexText(edge), test::hexText(shown));
        }
        // Hover, ticked and active each look different.
        ASSERT_EQ(fills.size(), 3u);
        // fills holds hover, ticked and active in that order, so the last one must be the scheme's
        // accent wash.
        EXPECT_NE(fills[0], fills[1]);
        EXPECT_NE(fills[1], fills[2]);
        EXPECT_NE(fills[0], fills[2]);
        EXPECT_EQ(fills[2], test::hexText(Palette::accentWash.resolve(scheme)));
    }
    Motion::setReduceMotionHook({});
}

} // namespace
} // namespace sorvek
