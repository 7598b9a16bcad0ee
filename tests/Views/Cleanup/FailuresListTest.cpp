#include "Views/Cleanup/FailuresList.h"

#include "Views/Cleanup/CleanupSuccessView.h"
#include "Views/Kit/ToneLabel.h"
#include "support/ModelTestKit.h"
#include "support/ShownWindow.h"
#include "support/SourceLanguage.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace sorvek::test {
namespace {

constexpr int kShortReasons = 3;

QString reasonFor(int i) {
    switch (i % kShortReasons) {
    case 0:
        return QStringLiteral("Permission denied");
    case 1:
        return QStringLiteral("The item is in use by another program");
    default:
        // Long enough to wrap into a few lines beside the name.
        return QStringLiteral("The item could not be moved to the Trash because the folder that "
                              "holds it does not allow changes; check who owns it and try again");
    }
}

QString nameFor(int i) {
    return i % 7 == 3 ? QStringLiteral("缓存文件夹-%1").arg(i, 5, 10, QChar(u'0'))
                      : QStringLiteral("item-%1").arg(i, 5, 10, QChar(u'0'));
}

CleanupResult withFailures(int count) {
    CleanupResult r;
    r.id = QUuid::createUuid();
    r.itemCount = count;
    r.duration = 1;
    for (int i = 0; i < count; ++i) {
        const QString name = nameFor(i);
        // Some summary entries have no path.
        const std::string path =
            i % 5 == 4 ? std::string() : "/srv/data/project-" + std::to_string(i) + "/__pycache__";
        r.failures.push_back({QUuid::createUuid(), name, path, reasonFor(i)});
    }
    return r;
}

class FailuresListTest : public ModelTest {
protected:
    SourceLanguage source;

    void set(const CleanupResult& r) {
        model->setLastCleanupResult(r);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
};

// What the page shows of the list: its labels, and whether the one naming `name` is shown
// whole inside the page's viewport.
struct Seen {
    int labels = 0;
    bool nameInView = false;
};

Seen seen(const CleanupSuccessView& view, const QString& name) {
    Seen out;
    const auto* list = view.findChild<FailuresList*>();
    const auto* area = view.findChild<QScrollArea*>();
    if (!list || !area)
        return out;
    const QList<ToneLabel*> labels = list->findChildren<ToneLabel*>();
    out.labels = int(labels.size());
    for (const ToneLabel* label : labels)
        if (label->text() == name && shownWithin(label, area->viewport(), area->viewport()->rect()))
            out.nameInView = true;
    return out;
}

// A cleanup that left thousands of items where they were: the receipt makes the rows the page
// shows, not one per failure, when it opens and when the page is scrolled to its end.
TEST_F(FailuresListTest, RowsAreMadeForWhatThePageShows) {
    constexpr int kFew = 100;
    constexpr int kMany = 10'000;
    // 800 pixels of page hold fewer than 40 rows; a row is three labels and the header one.
    constexpr int kMostLabels = 1 + 3 * 40;
    std::map<int, Seen> opened, atEnd;
    for (const int count : {kFew, kMany}) {
        set(withFailures(count));
        CleanupSuccessView view(*model, true);
        ASSERT_TRUE(showExposed(view, QSize(1180, 800)));
        auto* area = view.findChild<QScrollArea*>();
        ASSERT_TRUE(area);
        const QString last = nameFor(count - 1);
        opened[count] = seen(view, last);

        // The page's end: the last failure's row is there, in view.
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());

        EXPECT_TRUE(waitUntil([&] { return seen(view, last).nameInView; }, 10'000)) << count;
        atEnd[count] = seen(view, last);
        EXPECT_LE(atEnd[count].labels, kMostLabels) << count;
    }
    EXPECT_LE(opened[kMany].labels, kMostLabels);
    EXPECT_EQ(opened[kMany].labels, opened[kFew].labels);
    EXPECT_EQ(atEnd[kMany].labels, atEnd[kFew].labels);
}

// A row is as tall as its own layout asks at its width (a reason wrapped into lines, a name
// in a Chinese face, no path), one line between rows, as when every row was made; also after
// the page gets narrower and the reasons wrap further.
TEST_F(FailuresListTest, RowsStackAtTheHeightTheirLayoutAsks) {
    set(withFailures(40));
    CleanupSuccessView view(*model, true);
    for (const int width : {1180, 760}) {
        ASSERT_TRUE(showExposed(view, QSize(width, 2400)));
        QCoreApplication::processEvents();
        auto* list = view.findChild<FailuresList*>();
        ASSERT_TRUE(list);
        std::set<int> heights;
        const QWidget* above = nullptr;
        for (int i = 0; i < 40; ++i) {
            const QWidget* row = list->rowFor(i);
            if (!row) {
                above = nullptr;
                continue;
            }
            EXPECT_TRUE(row->isVisible()) << i;
            EXPECT_EQ(row->height(), row->heightForWidth(row->width())) << width << " " << i;
            if (above) {
                EXPECT_EQ(row->y(), above->geometry().bottom() + 1 + 1) << width << " " << i;
            }
            above = row;
            heights.insert(row->height());
        }
        // The long reasons wrap and some rows have no path: rows of several heights were seen.
        EXPECT_GE(heights.size(), 3u) << width;
    }
}

} // namespace
} // namespace sorvek::test
