#include "Layout/Treemap.h"
#include "Views/Result/FoldedItemsList.h"
#include "Views/Result/FoldedItemsSheet.h"
#include "Views/Result/LegendRow.h"
#include "Views/Result/NavRow.h"
#include "Views/Result/ResultScreen.h"
#include "Views/Result/ResultSearchField.h"
#include "Views/Result/ResultSidebar.h"
#include "Views/Result/SelectablePath.h"
#include "Views/Result/SelectionInspector.h"
#include "Views/Result/SidebarList.h"
#include "Views/Result/SymbolButton.h"

#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Views/Kit/AppFont.h"
#include "Views/Kit/FocusRing.h"
#include "support/DrawnTexts.h"
#include "support/ShownWindow.h"
#include "support/SourceLanguage.h"
#include "support/TreeBuilder.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPromise>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <map>

namespace sorvek {
namespace {

// Details answered by the test, one promise per path asked.
struct ControlledDetails {
    std::map<std::string, std::shared_ptr<QPromise<std::optional<AppDetails>>>> pending;
    ControlledDetails() {
        SelectionInspector::setDetailsSourceForTesting([this](const std::string& path) {
            auto promise = std::make_shared<QPromise<std::optional<AppDetails>>>();
            promise->start();
            pending[path] = promise;
            return promise->future();
        });
    }
    ~ControlledDetails() { SelectionInspector::setDetailsSourceForTesting({}); }
    void answer(const std::string& path, const QString& vendor) {
        AppDetails d;
        d.vendor = vendor;
        answer(path, d);
    }
    void answer(const std::string& path, const AppDetails& d) {
        pending.at(path)->addResult(std::optional<AppDetails>(d));
        pending.at(path)->finish();
        QCoreApplication::processEvents();
    }
};

TEST(SelectionInspectorTest, ALateAnswerForTheEarlierApplicationIsNeverShown) {
    test::SourceLanguage source;
    ControlledDetails details;
    const NodeRef a = FileNode::make("/Apps/A.app", "A.app", true, 10);
    const NodeRef b = FileNode::make("/Apps/B.app", "B.app", true, 10);
    SelectionInspector inspector(a, nullptr, true);
    inspector.setInputs(b, nullptr, true);
    details.answer("/Apps/A.app", QStringLiteral("Vendor A"));
    EXPECT_FALSE(inspector.details());
    details.answer("/Apps/B.app", QStringLiteral("Vendor B"));
    ASSERT_TRUE(inspector.details());
    EXPECT_EQ(*inspector.details()->vendor, QStringLiteral("Vendor B"));
    const auto facts = inspector.facts();
    ASSERT_GE(facts.size(), 3u);
    EXPECT_EQ(facts[1], std::make_pair(QStringLiteral("开发商"), QStringLiteral("Vendor B")));
    EXPECT_EQ(facts[2], std::make_pair(QStringLiteral("上次打开"), QStringLiteral("无打开记录")));
}

// In the sidebar's width: a short path whole on one line, a long one on two lines shortened in
// the middle; either can be selected, and copying takes the whole path.
TEST(SelectionInspectorTest, PathTakesAtMostTwoLinesAndCopiesWhole) {
    const std::string deep = "/srv/archive/projects/2024/client-with-a-long-name/deliverables/"
                             "final-renders/version-17/" +
                             std::string(40, 'x') + ".mov";
    for (const std::string& path : {std::string("/srv/a.mov"), deep}) {
        const NodeRef node = FileNode::make(path, path.substr(path.rfind('/') + 1), false, 10);
        SelectionInspector inspector(node, nullptr, true);
        ASSERT_TRUE(test::showExposed(inspector, {212, 260}));
        QTest::qWait(20);
        SelectablePath* text = inspector.pathText();
        ASSERT_NE(text, nullptr);
        const QString full = QString::fromStdString(path);
        const int line = QFontMetrics(text->font()).lineSpacing();
        if (path == deep) {
            EXPECT_TRUE(text->shownText().contains(QChar(0x2026))) << "shortened in the middle";
            EXPECT_TRUE(text->shownText().startsWith(QStringLiteral("/srv/")));
            EXPECT_TRUE(text->shownText().endsWith(QStringLiteral(".mov")));
            EXPECT_GT(text->height(), line);
        } else {
            EXPECT_EQ(text->shownText(), full);
        }
        EXPECT_LE(text->height(), 2 * line + 4) << "at most two lines";
        EXPECT_TRUE(text->textInteractionFlags() & Qt::TextSelectableByMouse);

        QGuiApplication::clipboard()->clear();
        text->setFocus();
        text->selectAll();
        QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), full);
    }
}

// A shown text as plain text: no-break spaces as spaces, no word joiners.
QString plainText(QString text) {
    return text.replace(QChar(0xA0), u' ').remove(QChar(0x2060));
}

// The lines a wrapping label draws its text in, at its width.
QStringList drawnLines(const QLabel& label) {
    QTextLayout layout(label.text(), label.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label.contentsRect().width());
        lines << label.text().mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// In the sidebar's width every figure shows whole, in both languages: a value too long for one
// line wraps between its figures (the size and its share, the date and its time of day).
TEST(SelectionInspectorTest, FiguresShowWholeInTheSidebarInEveryLanguage) {
    ControlledDetails details;
    const Date modified = dateFromUnixSeconds(
        double(QDateTime(QDate(2026, 12, 15), QTime(14, 35)).toSecsSinceEpoch()));
    const NodeRef app =
        FileNode::make("/d/Editor.app", "Editor.app", true, 560'000'000, {}, modified);
    const NodeRef big = FileNode::make("/d", "d", true, 1'000'000'000, {app});
    AppDetails answer;
    answer.vendor = QStringLiteral("Example Software");
    answer.version = QStringLiteral("12.4.1");
    answer.fromAppStore = true;
    answer.lastUsed = modified;
    for (const char* language : {"zh-Hans", "en"}) {
        SCOPED_TRACE(language);
        L10nOverride::set(QString::fromLatin1(language));
        Formatting::syncLocale(QString::fromLatin1(language));
        SelectionInspector inspector(app, big, true);
        details.answer(app->path(), answer);
        ASSERT_TRUE(test::showExposed(inspector, {ResultScreen::kSidebarWidth, 420}));
        const auto facts = inspector.facts();
        ASSERT_EQ(facts.size(), 5u);
        const QString time = Formatting::dateParts(modified).second;
        for (const auto& [name, value] : facts) {
            SCOPED_TRACE(value.toStdString());
            QLabel* shown = nullptr;
            for (QLabel* label : inspector.findChildren<QLabel*>())
                if (label->isVisible() && plainText(label->text()) == value)
                    shown = label;
            ASSERT_TRUE(shown);
            if (shown->wordWrap()) {
                EXPECT_LE(shown->heightForWidth(shown->width()), shown->height());
            } else {
                EXPECT_LE(shown->fontMetrics().horizontalAdvance(shown->text()),
                          shown->contentsRect().width());
                continue;
            }
            // Wrapped lines keep each figure whole.
            const QStringList lines = drawnLines(*shown);
            for (const QString& line : lines)
                EXPECT_LE(shown->fontMetrics().horizontalAdvance(line),
                          shown->contentsRect().width())
                    << line.toStdString();
            EXPECT_EQ(plainText(lines.join(u' ')), value) << lines.join(u'|').toStdString();
            if (name == L("修改时间")) {
                EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
                    return plainText(line).contains(plainText(time));
                })) << lines.join(u'|').toStdString();
            }
        }
    }
    L10nOverride::followSystem();
    Formatting::syncLocale(std::nullopt);
}

// In the sidebar's width the action bar of a folder, its widest (file manager, enter and the
// Trash), shows every title whole in each language. A button given less room than it asks for
// ends its title in "…" rather than in a cut word.
TEST(SelectionInspectorTest, ActionTitlesShowWholeInTheSidebarInEveryLanguage) {
    const NodeRef folder = FileNode::make("/d/node_modules", "node_modules", true, 1000);
    const NodeRef subject = FileNode::make("/d", "d", true, 4000, {folder});
    const QFont savedFont = QApplication::font();
    for (const char* language : {"en", "zh-Hans", "zh-Hant"}) {
        SCOPED_TRACE(language);
        L10nOverride::set(QString::fromLatin1(language));
        AppFont::apply(); // in the face the application shows this language in
        // In a column as wide as the sidebar, which never grows for its content.
        QWidget sidebar;
        sidebar.setFixedWidth(ResultScreen::kSidebarWidth);
        auto* column = new QVBoxLayout(&sidebar);
        column->setContentsMargins(0, 0, 0, 0);
        auto* inspector = new SelectionInspector(folder, subject, true);
        column->addWidget(inspector);
        ASSERT_TRUE(test::showExposed(sidebar, {ResultScreen::kSidebarWidth, 420}));
        QTest::qWait(20);
        for (SymbolButton* button :
             {inspector->revealButton(), inspector->enterButton(), inspector->trashButton()}) {
            ASSERT_NE(button, nullptr);
            SCOPED_TRACE(button->text().toStdString());
            EXPECT_GE(button->width(), button->sizeHint().width());
            EXPECT_EQ(button->shownTitle().toStdString(), button->text().toStdString());
            EXPECT_TRUE(test::shownWithin(button, &sidebar, sidebar.rect()));
            // What the button paints: its whole title, inside it.
            test::DrawnTexts drawn(button->size());
            button->render(&drawn);
            EXPECT_EQ(drawn.joined().toStdString(), button->text().toStdString());
            for (const test::DrawnTexts::Run& run : drawn.runs())
                EXPECT_TRUE(QRectF(button->rect()).contains(run.area)) << run.text.toStdString();
        }
    }
    L10nOverride::followSystem();
    QApplication::setFont(savedFont);

    const QString title = QStringLiteral("A rather long title");
    SymbolButton squeezed(QStringLiteral("arrow.up.forward.app"), 11, ResultLook::Tone::primary);
    squeezed.setTitle(title);
    squeezed.setBordered(true);
    squeezed.resize(squeezed.sizeHint() - QSize(30, 0));
    const QString shown = squeezed.shownTitle();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(title.startsWith(shown.chopped(1))) << shown.toStdString();
    // Painted, the squeezed title ends in "…" too, inside the bezel, rather than running out.
    test::DrawnTexts drawn(squeezed.size());
    squeezed.render(&drawn);
    const QString painted = drawn.joined();
    EXPECT_TRUE(painted.endsWith(QChar(0x2026))) << painted.toStdString();
    EXPECT_TRUE(title.startsWith(painted.chopped(1))) << painted.toStdString();
    for (const test::DrawnTexts::Run& run : drawn.runs())
        EXPECT_LE(run.area.right(), squeezed.width() - 7 + 0.5) << run.text.toStdString();
}

TEST(SelectionInspectorTest, ShareActionsAndKinds) {
    test::SourceLanguage source;
    const NodeRef file = FileNode::make("/d/a.pdf", "a.pdf", false, 1000);
    const NodeRef subject = FileNode::make("/d", "d", true, 4000, {file});
    SelectionInspector inspector(file, subject, false);
    EXPECT_TRUE(inspector.sizeText().endsWith(QStringLiteral(" · 占本层 25%")));
    EXPECT_TRUE(inspector.previewButton());
    EXPECT_FALSE(inspector.enterButton());
    EXPECT_FALSE(inspector.trashButton()->isEnabled());
    EXPECT_TRUE(inspector.revealButton()->isEnabled());

    const NodeRef folder = FileNode::make("/d/sub", "sub", true, 1000);
    inspector.setInputs(folder, subject, true);
    EXPECT_TRUE(inspector.enterButton());
    EXPECT_FALSE(inspector.previewButton());
    EXPECT_EQ(inspector.kindLabel(), QStringLiteral("文件夹"));
    EXPECT_TRUE(inspector.trashButton()->isEnabled());

    // The shown folder itself, and a folder of 0 bytes, give the size alone.
    inspector.setInputs(subject, subject, true);
    EXPECT_FALSE(inspector.sizeText().contains(QStringLiteral("占本层")));
    inspector.setInputs(file, FileNode::make("/e", "e", true, 0), true);
    EXPECT_FALSE(inspector.sizeText().contains(QStringLiteral("占本层")));

    const NodeRef aggregate = FileNode::makeAggregate(subject, "12 items", 500, 12);
    inspector.setInputs(aggregate, subject, true);
    EXPECT_EQ(inspector.symbol(), QStringLiteral("ellipsis.circle.fill"));
    EXPECT_FALSE(inspector.revealButton());
    EXPECT_FALSE(inspector.trashButton());
}

// A share of the shown folder is given only for what lies in it, however deep; a node selected
// elsewhere in the tree (from the largest files) has none, whatever its size.
TEST(SelectionInspectorTest, AShareOnlyForWhatLiesInTheShownFolder) {
    test::SourceLanguage source;
    const NodeRef deep = FileNode::make("/r/shown/sub/deep.bin", "deep.bin", false, 100);
    const NodeRef sub = FileNode::make("/r/shown/sub", "sub", true, 100, {deep});
    const NodeRef own = FileNode::make("/r/shown/own.bin", "own.bin", false, 300);
    const NodeRef shown = FileNode::make("/r/shown", "shown", true, 400, {sub, own});
    const NodeRef far = FileNode::make("/r/far/huge.bin", "huge.bin", false, 4300);
    const NodeRef farFolder = FileNode::make("/r/far", "far", true, 4300, {far});
    const NodeRef root = FileNode::make("/r", "r", true, 4700, {shown, farFolder});
    const struct {
        const char* what;
        NodeRef node;
        const char* share; // none: the size alone
    } cases[] = {
        {"a child", own, "占本层 75%"},
        {"a grandchild", deep, "占本层 25%"},
        {"a folder elsewhere, larger", farFolder, nullptr},
        {"a file elsewhere, larger", far, nullptr},
        {"the folder above", root, nullptr},
        {"the folder itself", shown, nullptr},
    };
    for (const auto& c : cases) {
        SelectionInspector inspector(c.node, shown, true);
        const QString size = inspector.sizeText();
        if (c.share)
            EXPECT_EQ(size, Formatting::bytes(c.node->size()) + QStringLiteral(" · ") +
                                QString::fromUtf8(c.share))
                << c.what;
        else
            EXPECT_EQ(size, Formatting::bytes(c.node->size())) << c.what;
    }
}

TEST(FoldedItemsSheetTest, FilterKeepsInOrderMatchesAndABlankFilterMatchesNothing) {
    test::SourceLanguage source;
    const std::vector<NodeRef> items = {
        FileNode::make("/f/a_big_case.txt", "a_big_case.txt", false, 30),
        FileNode::make("/f/cab.txt", "cab.txt", false, 20),
        FileNode::make("/f/abc.log", "abc.log", false, 10)};
    auto names = [](const std::vector<NodeRef>& nodes) {
        std::vector<std::string> out;
        for (const NodeRef& n : nodes)
            out.emplace_back(n->name());
        return out;
    };
    EXPECT_EQ(names(FoldedItemsSheet::filtered(items, QStringLiteral("ABC"))),
              (std::vector<std::string>{"a_big_case.txt", "abc.log"}));
    EXPECT_EQ(FoldedItemsSheet::filtered(items, QString()).size(), 3u);
    EXPECT_TRUE(FoldedItemsSheet::filtered(items, QStringLiteral("   ")).empty());

    FoldedItemsSheet sheet(QStringLiteral("Downloads"), items);
    EXPECT_EQ(sheet.title(), QStringLiteral("「Downloads」中未在树图铺开的项目"));
    EXPECT_EQ(sheet.subtitle(), QStringLiteral("3 项 · 共 60 字节 · 按大小排序"));
    EXPECT_FALSE(sheet.showsEmptyLine());
    sheet.setFilter(QStringLiteral("zzz"));
    EXPECT_TRUE(sheet.showsEmptyLine());
    EXPECT_EQ(sheet.subtitle(), QStringLiteral("3 项 · 共 60 字节 · 按大小排序"));
    sheet.setFilter(QStringLiteral("ABC"));
    EXPECT_EQ(sheet.list()->items().size(), 2u);
}

TEST(FoldedItemsSheetTest, RowButtonsActOnlyOnTheirOwnAction) {
    const std::vector<NodeRef> items = {FileNode::make("/f/a.txt", "a.txt", false, 30),
                                        FileNode::make("/f/b.txt", "b.txt", false, 20)};
    FoldedItemsSheet sheet(QStringLiteral("f"), items);
    sheet.show();
    FoldedItemsList* list = sheet.list();
    QSignalSpy opened(&sheet, &FoldedItemsSheet::openItem);
    QSignalSpy revealed(&sheet, &FoldedItemsSheet::revealItem);
    const QPoint inRow(40, FoldedItemsList::rowHeight() + 10);
    QMouseEvent move(QEvent::MouseMove, inRow, list->viewport()->mapToGlobal(inRow), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &move);
    ASSERT_EQ(list->hoveredRow(), 1);
    // Find the reveal button along the row's middle line.
    QPoint reveal;
    const int middle = FoldedItemsList::rowHeight() * 3 / 2;
    for (int x = 0; x < list->viewport()->width(); ++x)
        if (list->partAt({x, middle}).first == FoldedItemsList::Part::reveal) {
            reveal = {x, middle};
            break;
        }
    ASSERT_FALSE(reveal.isNull());
    list->clickAt(reveal);
    EXPECT_EQ(revealed.count(), 1);
    EXPECT_EQ(opened.count(), 0);
    list->clickAt(inRow);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened[0][0].value<NodeRef>().get(), items[1].get());
}

// The folded items take the keys as every list does: Tab brings the ring onto a row, the keys
// move it and keep it in view, and Return or Space open the ringed row as a click does.
TEST(FoldedItemsSheetTest, TheListTakesTheKeysWithARing) {
    test::SourceLanguage source;
    FocusRing::followFocusChanges();
    std::vector<NodeRef> items;
    for (int i = 0; i < 10'000; ++i) {
        const std::string name = "part-" + std::to_string(i) + ".dat";
        items.push_back(FileNode::make("/f/" + name, name, false, 20'000 - i));
    }
    FoldedItemsSheet sheet(QStringLiteral("f"), items);
    ASSERT_TRUE(test::showExposed(sheet, sheet.size()));
    sheet.activateWindow();
    FoldedItemsList* list = sheet.list();
    // Tab from the filter field on: the list is the next stop.
    for (int i = 0; i < 6 && !list->hasFocus(); ++i) {
        QWidget* from = QApplication::focusWidget() ? QApplication::focusWidget() : &sheet;
        QTest::keyClick(from, Qt::Key_Tab);
    }
    ASSERT_TRUE(list->hasFocus());
    EXPECT_TRUE(list->ringsCurrent());
    EXPECT_EQ(list->currentRow(), 0);

    auto inView = [list](int row) { return list->viewport()->rect().contains(list->rowRect(row)); };
    const int perView = list->viewport()->height() / FoldedItemsList::rowHeight();
    struct Step {
        Qt::Key key;
        int expected; // -1: a page down from the top
    };
    for (const Step& step :
         {Step{Qt::Key_Down, 1}, Step{Qt::Key_End, 9'999}, Step{Qt::Key_Up, 9'998},
          Step{Qt::Key_Home, 0}, Step{Qt::Key_PageDown, -1}, Step{Qt::Key_PageUp, 0}}) {
        SCOPED_TRACE(QTest::toString(step.key));
        QTest::keyClick(list, step.key);
        if (step.expected >= 0) {
            EXPECT_EQ(list->currentRow(), step.expected);
        } else {
            EXPECT_GT(list->currentRow(), 1);
            EXPECT_LE(list->currentRow(), perView);
        }
        EXPECT_TRUE(list->ringsCurrent());
        EXPECT_TRUE(inView(list->currentRow()));
    }

    QSignalSpy opened(&sheet, &FoldedItemsSheet::openItem);
    QTest::keyClick(list, Qt::Key_End);
    // The ring is drawn: round the row, as wide as the list.
    const QImage ringed = list->viewport()->grab().toImage();
    sheet.filterField()->setFocus(Qt::TabFocusReason);
    const QImage plain = list->viewport()->grab().toImage();
    EXPECT_GE(test::pixelsChangedBy(plain, ringed, 3.0), list->viewport()->width());
    list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(list->ringsCurrent());
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened[0][0].value<NodeRef>().get(), items.back().get());
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Space);
    ASSERT_EQ(opened.count(), 2);
    EXPECT_EQ(opened[1][0].value<NodeRef>().get(), items[9'998].get());
}

// Records the rectangles painted on a widget.
class PaintedAreas : public QObject {
public:
    std::vector<QRect> areas;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            areas.push_back(static_cast<QPaintEvent*>(event)->rect());
        return QObject::eventFilter(watched, event);
    }
};

// A step of the wheel over the folded items of a folder of 30,000 files paints only the rows it
// brings into view, whatever the list shows; what the window then holds is the list as drawn
// afresh at that place, the ring and the hovered row included.
TEST(FoldedItemsSheetTest, AWheelStepPaintsOnlyWhatItBringsIntoView) {
    test::SourceLanguage source;
    FocusRing::followFocusChanges();
    const NodeRef folder = FileNode::make("/f", "f", true, 0);
    std::vector<NodeRef> items;
    for (int i = 0; i < 30'000; ++i)
        items.push_back(FileNode::make(folder, "IMG_" + std::to_string(100'000 + i) + ".jpg", false,
                                       60'000 - i, Date(std::chrono::hours(470'000 + i))));
    FoldedItemsSheet sheet(QStringLiteral("f"), items);
    ASSERT_TRUE(test::showExposed(sheet, sheet.size()));
    sheet.activateWindow();
    // Activated before the steps are counted: its repaint is not theirs.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    FoldedItemsList* list = sheet.list();
    QWidget* viewport = list->viewport();
    list->setFocus(Qt::TabFocusReason);
    // The ring low in the view, where the steps bring it back up to.
    QTest::keyClick(list, Qt::Key_PageDown);
    ASSERT_TRUE(list->ringsCurrent());
    const int start = list->verticalScrollBar()->value();
    const QPoint pointer(viewport->width() / 3, viewport->height() / 2);
    QMouseEvent move(QEvent::MouseMove, QPointF(pointer), viewport->mapToGlobal(QPointF(pointer)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    ASSERT_GE(list->hoveredRow(), 0);
    QCoreApplication::processEvents();

    PaintedAreas painted;
    viewport->installEventFilter(&painted);
    const int step = 3 * list->verticalScrollBar()->singleStep();
    ASSERT_LT(step + list->pitch(), viewport->height() / 2);
    for (int turn = 0; turn < 12; ++turn) {
        SCOPED_TRACE(turn);
        painted.areas.clear();
        const int delta = turn < 8 ? -120 : 120; // down eight steps, back up four
        QWheelEvent wheel(QPointF(pointer), viewport->mapToGlobal(QPointF(pointer)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &wheel);
        QCoreApplication::processEvents();
        ASSERT_FALSE(painted.areas.empty());
        int height = 0;
        for (const QRect& area : painted.areas)
            height += area.height();
        EXPECT_LE(height, step) << "of " << viewport->height();
    }
    EXPECT_EQ(list->verticalScrollBar()->value(), start + 4 * step);
    ASSERT_TRUE(viewport->rect().intersects(list->rowRect(list->currentRow())));
    viewport->removeEventFilter(&painted);

    // The window's picture of the list against the list painted whole.
    const QImage shown = sheet.windowHandle()->screen()->grabWindow(sheet.winId()).toImage();
    const QImage fresh = viewport->grab().toImage();
    const QRect where(viewport->mapTo(&sheet, QPoint(0, 0)), viewport->size());
    ASSERT_EQ(shown.copy(where).size(), fresh.size());
    EXPECT_EQ(test::pixelsChangedBy(shown.copy(where).convertToFormat(fresh.format()), fresh, 1.1),
              0);
}

TEST(ResultSidebarTest, BarsLegendAndRows) {
    EXPECT_DOUBLE_EQ(NavRow::barWidth(1.0, false, 200), 200);
    EXPECT_DOUBLE_EQ(NavRow::barWidth(0.01, false, 200), 0);  // the test is greater than 1 %
    EXPECT_DOUBLE_EQ(NavRow::barWidth(0.015, false, 200), 4); // at least 4 wide
    EXPECT_DOUBLE_EQ(NavRow::barWidth(1.0, true, 200), 0);    // selected: no bar

    const std::vector<NodeRef> zeros = {FileNode::make("/z/a", "a", false, 0),
                                        FileNode::make("/z/b", "b", false, 0)};
    for (double f : ResultSidebar::fractions(zeros))
        EXPECT_EQ(f, 0);
    const auto legend = ResultSidebar::legend(
        {{StorageCategory::other, 50}, {StorageCategory::apps, 20}, {StorageCategory::photos, 10}});
    ASSERT_EQ(legend.size(), 2u);
    EXPECT_EQ(legend[0].category, StorageCategory::apps);

    ResultSidebar::Inputs in;
    in.navItems = {FileNode::make("/n/x.app", "x.app", true, 100),
                   FileNode::make("/n/y.txt", "y.txt", false, 50)};
    in.breakdown = {{StorageCategory::other, 5}};
    in.scrolls = false;
    ResultSidebar sidebar(in);
    ASSERT_EQ(sidebar.navRows().size(), 2u);
    EXPECT_TRUE(sidebar.legendRows().empty());
    EXPECT_FALSE(sidebar.inspector());
    EXPECT_EQ(NavRow::symbol(*in.navItems[0]), QStringLiteral("app.fill"));

    QSignalSpy category(&sidebar, &ResultSidebar::activeCategoryChanged);
    in.breakdown = {{StorageCategory::apps, 5}, {StorageCategory::photos, 3}};
    in.activeCategory = StorageCategory::apps;
    sidebar.setInputs(in);
    ASSERT_EQ(sidebar.legendRows().size(), 2u);
    sidebar.legendRows()[0]->click(); // the active one: cleared
    sidebar.legendRows()[1]->click(); // another one: moved there
    ASSERT_EQ(category.count(), 2);
    EXPECT_FALSE(category[0][0].value<std::optional<StorageCategory>>());
    EXPECT_EQ(category[1][0].value<std::optional<StorageCategory>>(), StorageCategory::photos);
}

// The lists are built again with new sizes (a scan's progress, a move to the Trash): a list with
// no row current keeps none, so no ring shows on a row no key went to; a list with a row current
// keeps the ring on that row.
TEST(ResultSidebarTest, ARebuildKeepsEachListsCurrentRowOrNone) {
    ResultSidebar::Inputs in;
    in.navItems = {FileNode::make("/n/a", "a", true, 300), FileNode::make("/n/b", "b", true, 200),
                   FileNode::make("/n/c", "c", false, 100)};
    in.breakdown = {{StorageCategory::apps, 5}, {StorageCategory::photos, 3}};
    in.scrolls = false;
    ResultSidebar sidebar(in);
    ASSERT_EQ(sidebar.navRows().size(), 3u);
    ASSERT_EQ(sidebar.legendRows().size(), 2u);
    const auto rebuilt = [&] {
        in.breakdown[0].bytes += 1;
        sidebar.setInputs(in);
    };
    for (int rebuild = 0; rebuild < 2; ++rebuild) {
        SCOPED_TRACE(rebuild);
        EXPECT_EQ(sidebar.navList()->current(), nullptr);
        EXPECT_EQ(sidebar.legendList()->current(), nullptr);
        rebuilt();
    }

    // Down twice: the second row of each list is current, and stays so.
    for (SidebarList* list : {sidebar.navList(), sidebar.legendList()})
        for (int press = 0; press < 2; ++press)
            QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(sidebar.navList()->current(), sidebar.navRows()[1]);
    ASSERT_EQ(sidebar.legendList()->current(), sidebar.legendRows()[1]);
    rebuilt();
    EXPECT_EQ(sidebar.navList()->current(), sidebar.navRows()[1]);
    EXPECT_EQ(sidebar.legendList()->current(), sidebar.legendRows()[1]);
}

// What the sidebar remembers of the folders it showed (the folder left and its rows, to put the
// keys on the neighbour of one that went while open) is held, not pointed at. A rescan shows a
// new tree, and everyone else lets the old one go: while the sidebar may still compare its nodes
// the old tree stays, so no node of the new tree can take the address of one it remembers,
// whatever the allocator hands out; once it remembers none, the old tree goes.
TEST(ResultSidebarTest, WhatItRemembersOfAnEarlierTreeStaysUntilForgotten) {
    auto scanned = [](const char* top) {
        test::TreeBuilder tree(top);
        for (const char* name : {"Alpha", "Beta"}) {
            FileNode* folder = tree.folder(tree.root(), name);
            tree.file(folder, "one.bin", 300);
            tree.file(folder, "two.bin", 200);
        }
        return tree.finish();
    };
    ResultSidebar::Inputs in;
    in.scrolls = false;
    ResultSidebar sidebar(in);
    auto show = [&](const NodeRef& folder) {
        in.subject = folder;
        in.navItems = folder ? Treemap::displayChildren(folder) : std::vector<NodeRef>{};
        sidebar.setInputs(in);
        // The rows replaced go on the next turn.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return sidebar.navRows().size();
    };
    auto child = [](const NodeRef& folder, size_t i) {
        return refInTree(folder, folder->children()[i]);
    };

    NodeRef root = scanned("/data/first");
    const std::weak_ptr<FileNode> firstTree = root;
    ASSERT_EQ(show(root), 2u);
    ASSERT_EQ(show(child(root, 0)), 2u);
    // Rescanned: the sidebar alone may still hold the first tree.
    NodeRef again = scanned("/data/again");
    ASSERT_EQ(show(again), 2u);
    root.reset();
    EXPECT_FALSE(firstTree.expired())
        << "the sidebar remembers nodes of a tree that is gone: a node of another could take "
           "one's address";
    // Into a folder and back up: all it remembers is of the new tree.
    ASSERT_EQ(show(child(again, 1)), 2u);
    ASSERT_EQ(show(again), 2u);
    EXPECT_TRUE(firstTree.expired()) << "the first tree outlives what the sidebar remembers";
}

} // namespace
} // namespace sorvek
