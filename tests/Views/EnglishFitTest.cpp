#include "Models/Pref.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Views/Kit/SorvekButton.h"
#include "Views/Kit/ToneLabel.h"
#include "Views/Shell/ContentView.h"
#include "Views/Shell/Screens.h"
#include "Views/Start/OnboardingView.h"
#include "support/ModelTestKit.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace sorvek::test {
namespace {

class English {
public:
    English() {
        L10nOverride::set(QStringLiteral("en"));
        Formatting::syncLocale(QStringLiteral("en"));
    }
    ~English() {
        L10nOverride::followSystem();
        Formatting::syncLocale(std::nullopt);
    }
};

// The labels of a shown window whose text is cut: one line wider than the label without an
// ellipsis, wrapped lines taller than the label, or a label running past the side of a
// widget that holds it. Scrolling clips only up and down, so only the sides are checked.
QStringList cutTexts(QWidget& window) {
    QStringList cut;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty() || label->textFormat() == Qt::RichText)
            continue;
        const QString text = label->text();
        const auto* tone = qobject_cast<ToneLabel*>(label);
        const bool elides = tone && tone->elideMode() != Qt::ElideNone;
        const QRect box = label->contentsRect();
        const bool limitsLines = tone && tone->maximumLines() > 0; // ends its last line in "…"
        if (label->wordWrap()) {
            if (!limitsLines && label->heightForWidth(label->width()) > label->height() + 1)
                cut << QStringLiteral("too short: ") + text;
        } else if (!elides) {
            int widest = 0;
            for (const QString& line : text.split(u'\n'))
                widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
            if (widest > box.width() + 1)
                cut << QStringLiteral("too narrow: ") + text;
        }
        // Held inside every ancestor and its padding, sideways.
        QRect inWindow(label->mapTo(&window, QPoint(0, 0)), label->size());
        for (QWidget* up = label->parentWidget(); up && up != &window; up = up->parentWidget()) {
            if (qobject_cast<QAbstractScrollArea*>(up))
                continue;
            QRect holder(up->mapTo(&window, QPoint(0, 0)), up->size());
            if (up->layout())
                holder = holder.marginsRemoved(up->layout()->contentsMargins());
            if (inWindow.left() < holder.left() - 1 || inWindow.right() > holder.right() + 1) {
                cut << QStringLiteral("past its holder: ") + text;
                break;
            }
        }
    }
    return cut;
}

class EnglishFitTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        Pref::registerDefaults();
        Pref::setBool(Pref::hasCompletedOnboarding, true);
    }

    // The main window's content at a size, driven to a screen; the texts it cuts.
    QStringList cutOn(const std::function<void(SorvekModel&)>& drive, QSize size) {
        auto m = makeModel();
        ContentView view(*m, nullptr, false);
        drive(*m);
        view.resize(size);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            return {QStringLiteral("not shown")};
        QTest::qWait(50);
        QStringList cut = cutTexts(view);
        m->cancelScan();
        pools.waitForDone();
        return cut;
    }
};

// Every label of every screen fits in English at the window's default and smallest sizes:
// it wraps where there is room or ends in "…", never cut mid-word.
TEST_F(EnglishFitTest, EveryScreenFitsItsTexts) {
    English english;
    const std::string scanned = folderWithFiles("A folder with a rather long name/inner", 3);
    struct Case {
        const char* what;
        std::function<void(SorvekModel&)> drive;
    } cases[] = {
        {"start page", [](SorvekModel&) {}},
        {"scanning", [](SorvekModel& m) { m.applyPreviewScan(); }},
        {"overview",
         [&](SorvekModel& m) {
             m.startScan(tmp / "A folder with a rather long name", true);
             waitUntil([&] { return m.phase() != SorvekModel::Phase::scanning; });
         }},
        {"largest files",
         [&](SorvekModel& m) {
             m.startScan(tmp / "A folder with a rather long name", true);
             waitUntil([&] { return m.phase() != SorvekModel::Phase::scanning; });
             m.setViewMode(ViewMode::largest);
         }},
        {"nothing to show",
         [&](SorvekModel& m) {
             m.startScan(tmp / "not there", true);
             waitUntil([&] { return m.phase() != SorvekModel::Phase::scanning; });
         }},
        {"incomplete scan", [](SorvekModel& m) { m.applyPreviewIncompleteScan(false); }},
        {"cleanup suggestions", [](SorvekModel& m) { m.applyPreviewCleanup(); }},
        {"cleanup receipt", [](SorvekModel& m) { m.applyPreviewCleanupResult(); }},
        // The sidebars' optional lines: ignored paths, and the disk line of a folder scan.
        {"cleanup suggestions with ignored paths",
         [](SorvekModel& m) {
             m.applyPreviewCleanup();
             m.setCleanupExclusions({"/home/someone/Library/Caches/com.example.app"});
         }},
        {"receipt of a folder scan",
         [](SorvekModel& m) {
             m.applyPreviewCleanupResult();
             CleanupResult r = *m.lastCleanupResult();
             r.isVolume = false;
             r.totalCapacity = 0;
             r.usedAfter = 426'300'000;
             m.setLastCleanupResult(std::move(r));
         }},
        // Moved files that keep another hard link: the line that says why they free nothing.
        {"receipt of files that keep a link",
         [](SorvekModel& m) {
             m.applyPreviewCleanupResult();
             CleanupResult r = *m.lastCleanupResult();
             r.keptFiles = 2423;
             m.setLastCleanupResult(std::move(r));
         }},
    };
    // The default window and the smallest, less the menu bar.
    for (QSize size : {QSize(1180, 755), QSize(900, 575)})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << " at " << size.width());
            const QStringList cut = cutOn(c.drive, size);
            EXPECT_TRUE(cut.isEmpty()) << cut.join("\n").toStdString();
        }
}

// The first-launch steps, at the smallest window.
TEST_F(EnglishFitTest, OnboardingStepsFitTheirTexts) {
    English english;
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        QWidget* page = Screens::onboarding([] {}, nullptr);
        std::unique_ptr<QWidget> owner(page);
        if (auto* view = qobject_cast<OnboardingView*>(page))
            for (int i = 0; i < step; ++i)
                view->primaryButton()->click();
        page->resize(900, 575);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
        QTest::qWait(50);
        const QStringList cut = cutTexts(*page);
        EXPECT_TRUE(cut.isEmpty()) << cut.join("\n").toStdString();
    }
}

} // namespace
} // namespace sorvek::test
