#include "Models/Pref.h"
#include "ServiceProvider.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/ApplicationStyle.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/Motion.h"
#include "Views/Shell/ContentView.h"
#include "support/ModelTestKit.h"
#include "support/ShownWindow.h"
#include "support/TreeBuilder.h"

#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <gtest/gtest.h>

#include <functional>

namespace sorvek::test {
namespace tabstops {
namespace {

constexpr int64_t MB = 1'000'000;

QString describe(const QWidget* w) {
    QString text = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        text += QLatin1Char('#') + w->objectName();
    if (const QVariant label = w->property("text"); label.isValid())
        text += QStringLiteral(" \"%1\"").arg(label.toString());
    return text;
}

// The main window's content in each screen, in either scheme, as the keyboard walks it.
class TabStopsTest : public ModelTest, public ::testing::WithParamInterface<ColorScheme> {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        Pref::registerDefaults();
        SorvekServiceProvider::shared().takePendingURL();
        savedPalette = QApplication::palette();
        savedStyle = QApplication::style()->name();
        QApplication::setStyle(new ApplicationStyle);
        QApplication::setPalette(Appearance::applicationPalette(GetParam()));
        // Chosen in the settings, so every part of the window is built in the scheme.
        Appearance::setPreferenceHook([scheme = GetParam()] { return std::optional(scheme); });
        Motion::setReduceMotionHook([] { return true; });
    }
    void TearDown() override {
        view.reset();
        Appearance::setPreferenceHook(nullptr);
        Motion::setReduceMotionHook({});
        QApplication::setStyle(savedStyle);
        QApplication::setPalette(savedPalette);
        ModelTest::TearDown();
    }

    void loadTree() {
        TreeBuilder tree("/data/root");
        FileNode* movies = tree.folder(tree.root(), "Movies");
        FileNode* docs = tree.folder(tree.root(), "Docs");
        tree.file(movies, "trip.mov", 900 * MB);
        tree.file(movies, "wedding.mov", 700 * MB);
        tree.file(docs, "thesis.pdf", 300 * MB);
        tree.file(docs, "notes.txt", 120 * MB);
        root = tree.finish();
        model->setRoot(root);
        model->setScanRootURL(std::string("/data/root"));
        model->setPhase(SorvekModel::Phase::loaded);
        model->setLargestFiles(
            SorvekModel::largestFiles(root, 100, {}, dateNow(), [] { return false; }));
    }

    ContentView& show(bool onboarded = true, QSize size = {1000, 700}) {
        Pref::setBool(Pref::hasCompletedOnboarding, onboarded);
        view = std::make_unique<ContentView>(*model, nullptr, false);
        EXPECT_TRUE(showExposed(*view, size));
        QApplication::setActiveWindow(view.get());
        QCoreApplication::processEvents();
        return *view;
    }

    // Tabs once round the window. Every stop must show that it holds the focus: a ring that
    // changes at least a line's worth of pixels around it by 3:1 and stands out from what lies
    // around it. Answers the stops seen.
    std::vector<QString> walk() {
        std::vector<QString> seen;
        QPointer<QWidget> first;
        for (int i = 0; i < 40; ++i) {
            QWidget* from = QApplication::focusWidget();
            QTest::keyClick(from ? from : view.get(), Qt::Key_Tab);
            QWidget* stop = QApplication::focusWidget();
            if (!stop || stop == first)
                break;
            if (!first)
                first = stop;
            const QString name = describe(stop);
            seen.push_back(name);
            SCOPED_TRACE(name.toStdString());
            EXPECT_TRUE(FocusRing::shows(stop));

            // Where it shows in the window, whole; with room for a ring a parent draws around it.
            QRect shown(stop->mapTo(view.get(), QPoint(0, 0)), stop->size());
            for (QWidget* p = stop->parentWidget(); p && p != view.get(); p = p->parentWidget())
                shown &= QRect(p->mapTo(view.get(), QPoint(0, 0)), p->size());
            shown &= view->rect();
            EXPECT_TRUE(shown.size() == stop->size())
                << "a stop out of sight: " << shown.width() << "x" << shown.height() << " of "
                << stop->width() << "x" << stop->height() << " shown";
            const QRect area = shown.adjusted(-6, -6, 6, 6) & view->rect();
            const QImage ringed = picture(view.get());
            stop->clearFocus();
            const QImage plain = picture(view.get());
            stop->setFocus(Qt::OtherFocusReason);

            EXPECT_GE(
                pixelsChangedBy(plain.copy(area), ringed.copy(area), FocusRing::kMinimumContrast),
                shown.width() + shown.height())
                << "no sign of the focus";
            EXPECT_TRUE(ringStandsOut(plain, ringed, shown, FocusRing::kMinimumContrast))
                << "the ring melts into what is around it";
        }
        return seen;
    }

    QPalette savedPalette;
    QString savedStyle;
    NodeRef root;
    std::unique_ptr<ContentView> view;
};

TEST_P(TabStopsTest, StartPage) {
    show();
    EXPECT_GE(walk().size(), 2u);
}

TEST_P(TabStopsTest, Onboarding) {
    show(false);
    EXPECT_GE(walk().size(), 1u);
}

TEST_P(TabStopsTest, Scanning) {
    model->setScanRootURL(std::string("/data/root"));
    model->setPhase(SorvekModel::Phase::scanning);
    ScanProgress p;
    p.bytes = 1000 * MB;
    p.discoveries.push_back(
        {QUuid::createUuid(), QStringLiteral("~/big.bin"), 200 * MB, dateNow()});
    model->setProgress(p);
    show();
    EXPECT_GE(walk().size(), 1u);
}

TEST_P(TabStopsTest, Overview) {
    loadTree();
    // With the banner of an incomplete scan and its buttons.
    ScanProgress p;
    p.unreadableDirectories = 2;
    model->setProgress(p);
    show();
    EXPECT_GE(walk().size(), 2u);
}

TEST_P(TabStopsTest, LargestFiles) {
    loadTree();
    model->setViewMode(ViewMode::largest);
    show();
    EXPECT_GE(walk().size(), 2u);
}

TEST_P(TabStopsTest, CleanupSuggestions) {
    loadTree();
    model->setViewMode(ViewMode::cleanup);
    show();
    EXPECT_GE(walk().size(), 2u);
}

TEST_P(TabStopsTest, CleanupFinished) {
    loadTree();
    model->setViewMode(ViewMode::cleanup);
    CleanupResult r;
    r.id = QUuid::createUuid();
    r.trashedBytes = 3000;
    r.itemCount = 1;
    r.usedBefore = 10 * MB;
    r.usedAfter = 2 * MB;
    TrashedItem item;
    item.name = QStringLiteral("a");
    item.request.url = std::string("/home/u/.local/share/Trash/files/a");
    item.request.size = 3000;
    r.trashedItems = {item};
    model->setLastCleanupResult(r);
    show(true, {1000, 520});
    // Scrolled to its end, as after a round of Tab: the first stop in the receipt, above, comes
    // back into view.
    for (QScrollArea* scroll : view->findChildren<QScrollArea*>())
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    EXPECT_GE(walk().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(BothSchemes, TabStopsTest,
                         ::testing::Values(ColorScheme::light, ColorScheme::dark),
                         [](const auto& info) {
                             return info.param == ColorScheme::dark ? "dark" : "light";
                         });

} // namespace
} // namespace tabstops
} // namespace sorvek::test
