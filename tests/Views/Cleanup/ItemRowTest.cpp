/*
 * Tests one cleanup row. Its subtitle starts as the "~" path and, only for paths ending in ".app",
 * is replaced by details the test supplies through a swapped-in loader. An answer for a path the
 * row no longer holds is dropped. Hover decides whether the reveal and ignore buttons show, and
 * clicks toggle either the item or a single leftover. ScriptedDetails installs the loader for its
 * own lifetime and finishes each future only when the test calls answer, so each test sets when
 * details arrive.
 */
#include "Views/Cleanup/ItemRow.h"

#include "Utilities/Formatting.h"
#include "support/SourceLanguage.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPromise>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <QMenu>

#include <set>

namespace sorvek::test {
namespace {

// The name is the text after the last slash. With no slash, rfind gives npos, npos + 1 wraps to
// zero and the name is the whole path. Each call makes a fresh UUID.
CleanupItem itemAt(const std::string& path, bool directory = true, int64_t size = 1000) {
    const std::string name = path.substr(path.rfind('/') + 1);
    return {QUuid::createUuid(), FileNode::make(path, name, directory, size),
            QString::fromStdString(name), std::nullopt};
}

// Details answered by the test, one promise per requested path.
class ScriptedDetails {
public:
    // Each load the row asks for is recorded and kept pending; the promise is started, so the
    // returned future runs unfinished until answer.
    ScriptedDetails() {
        ItemRow::setDetailsLoader([this](const std::string& path) {
            requested.push_back(path);
            auto promise = std::make_shared<QPromise<std::optional<AppDetails>>>();
            promise->start();
            pending.emplace_back(path, promise);
            return promise->future();
        });
    }
    // Clears the loader so rows made after this object is gone do not call through the captured
    // this.
    ~ScriptedDetails() { ItemRow::setDetailsLoader({}); }

    // Finishes every pending promise for the path with the details, then resets it so a second
    // answer for the same path does nothing. processEvents lets the row receive the result before
    // the test looks.
    void answer(const std::string& path, std::optional<AppDetails> details) {
        for (auto& [p, promise] : pending)
            if (p == path && promise) {
                promise->addResult(details);
                promise->finish();
                promise.reset();
            }
        QCoreApplication::processEvents();
    }

    std::vector<std::string> requested;
    // Answered entries stay with a null pointer rather than being erased.
    std::vector<std::pair<std::string, std::shared_ptr<QPromise<std::optional<AppDetails>>>>>
        pending;
};

TEST(ItemRowTest, SubtitleShowsThePathOrTheApplicationsDetails) {
    SourceLanguage source;
    ScriptedDetails scripted;
    const Date used = dateFromUnixSeconds(1'700'000'000);
    struct Case {
        const char* what;
        std::string path;
        std::optional<AppDetails> details;
        QString expected; // empty: the path with "~"
    };
    const Case cases[] = {
        {"a folder loads nothing", "/data/cache/folder", std::nullopt, {}},
        {"empty details", "/Applications/Empty.app", AppDetails{}, {}},
        {"only a version", "/Applications/Version.app",
         AppDetails{std::nullopt, QStringLiteral("2.1"), std::nullopt, false},
         QStringLiteral("2.1 · 无打开记录")},
        {"everything, from the store", "/Applications/Full.app",
         AppDetails{QStringLiteral("Acme <b>Inc</b>"), QStringLiteral("3.0"), used, true},
         QStringLiteral("Acme <b>Inc</b> · 3.0 · 上次打开 ") + Formatting::day(used) +
             QStringLiteral(" · App Store 可重装")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ItemRow row(itemAt(c.path), false, std::nullopt, {});
        row.show();
        QCoreApplication::processEvents();
        // Until the details arrive the path stands in.
        EXPECT_EQ(row.subtitle(), Formatting::tildePath(c.path));
        // The folder case checks only that its path stays; it is never answered and never loaded.
        const bool isApp = c.path.ends_with(".app");
        if (!isApp)
            continue;
        // For empty details the expected text is empty, so the row must fall back to the "~" path.
        scripted.answer(c.path, c.details);
        EXPECT_EQ(row.subtitle(),
                  c.expected.isEmpty() ? Formatting::tildePath(c.path) : c.expected);
    }
    // The folder asked for nothing: three applications, three loads.
    EXPECT_EQ(scripted.requested.size(), 3u);
}

TEST(ItemRowTest, ALateAnswerForAnEarlierPathIsDropped) {
    SourceLanguage source;
    ScriptedDetails scripted;
    ItemRow row(itemAt("/Applications/Old.app"), false, std::nullopt, {});
    row.show();
    QCoreApplication::processEvents();
    // Changing the item asks for the new path's details at once, after the old request.
    row.setItem(itemAt("/Applications/New.app"));
    ASSERT_EQ(scripted.requested,
              (std::vector<std::string>{"/Applications/Old.app", "/Applications/New.app"}));

    // The old path answers last-but-one: never shown on the new app's row.
    scripted.answer(
        "/Applications/Old.app",
        AppDetails{QStringLiteral("Old Vendor"), QStringLiteral("1.0"), std::nullopt, false});
    // The old path's answer gives the row no details and leaves the new path as the subtitle.
    EXPECT_FALSE(row.details());
    EXPECT_EQ(row.subtitle(), QStringLiteral("/Applications/New.app"));
    // With a vendor but no last-opened date, the vendor is followed by the same never-opened text
    // as the version-only case.
    scripted.answer("/Applications/New.app",
                    AppDetails{QStringLiteral("New Vendor"), std::nullopt, std::nullopt, false});
    EXPECT_EQ(row.subtitle(), QStringLiteral("New Vendor · 无打开记录"));
}

TEST(ItemRowTest, HoverActionsAndClicks) {
    SourceLanguage source;
    int toggles = 0, reveals = 0, ignores = 0;
    std::vector<std::string> leftoverToggles;
    // Leftovers whose url is in off read as unselected; every other reads as selected.
    std::set<std::string> off{"/home/u/Library/Logs/Foo"};
    ItemRow::Actions actions;
    actions.toggle = [&] { ++toggles; };
    actions.onReveal = [&] { ++reveals; };
    actions.onIgnore = [&] { ++ignores; };
    actions.isLeftoverSelected = [&](const AppLeftover& l) { return !off.contains(l.url); };
    actions.toggleLeftover = [&](const AppLeftover& l) { leftoverToggles.push_back(l.url); };
    AppUninstallPlan plan;
    auto folder = [](std::string url, uint64_t fileID, int64_t size) {
        AppLeftover l;
        l.url = std::move(url);
        l.isDirectory = true;
        l.fileID = fileID;
        l.size = size;
        return l;
    };
    plan.leftovers = {folder("/home/u/Library/Application Support/Foo", 1, 3000),
                      folder("/home/u/Library/Logs/Foo", 2, 1000)};
    plan.backgroundItems = {
        {"/Library/LaunchAgents/foo.plist", AppBackgroundItem::Kind::loginAgent}};
    ItemRow row(itemAt("/data/Foo.app"), true, plan, actions);
    // Sized to its hint so the main row has a height to click into.
    row.resize(600, row.sizeHint().height());
    row.show();

    // Without hover the actions neither show nor take clicks.
    EXPECT_FALSE(row.revealButton()->isVisible());
    // Stands in for the pointer entering; the buttons show only while it is true.
    row.setHovering(true);
    EXPECT_TRUE(row.revealButton()->isVisible());
    row.revealButton()->click();
    row.ignoreButton()->click();
    EXPECT_EQ(reveals, 1);
    EXPECT_EQ(ignores, 1);
    row.setHovering(false);
    EXPECT_FALSE(row.ignoreButton()->isVisible());

    // A path from the disk shows as written in its tooltip, never as markup.
    ItemRow odd(itemAt("/data/<b>A&B</b>"), false, std::nullopt, {});
    QTextDocument doc;
    // The tooltip is parsed as HTML. Reading back the raw path as plain text shows that its
    // brackets and ampersand were escaped.
    doc.setHtml(odd.mainRow()->findChild<QWidget*>(QStringLiteral("nameColumn"))->toolTip());
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("/data/<b>A&B</b>"));

    // The context menu always offers both.
    QMenu* menu = row.makeContextMenu(&row);
    ASSERT_EQ(menu->actions().size(), 2);
    // The second action is ignore, taking ignores from 1 to 2.
    menu->actions()[1]->trigger();
    EXPECT_EQ(ignores, 2);

    // A click on the line toggles the item; one on a leftover line only that leftover.
    QTest::mouseClick(row.mainRow(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(toggles, 1);
    ASSERT_NE(row.uninstallBlock(), nullptr);
    ASSERT_EQ(row.leftoverRows().size(), 2u);
    // Toggles only the Logs leftover; toggles stays 1, so the click does not also reach the main
    // row.
    QTest::mouseClick(row.leftoverRows()[1], Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(leftoverToggles, std::vector<std::string>{"/home/u/Library/Logs/Foo"});
    EXPECT_EQ(toggles, 1);
    // The header counts selected leftovers only. Logs is in off, so it reads 1 item of 3000 bytes,
    // the Application Support folder's size.
    EXPECT_EQ(row.leftoverHeader(),
              QStringLiteral("一并卸载支持文件 1 项 · ") + Formatting::bytes(3000));

    // A plan without leftovers shows its background items only; an empty plan nothing.
    row.setPlan(AppUninstallPlan{{}, plan.backgroundItems});
    ASSERT_NE(row.uninstallBlock(), nullptr);
    EXPECT_TRUE(row.leftoverRows().empty());
    EXPECT_TRUE(row.leftoverHeader().isEmpty());
    row.setPlan(AppUninstallPlan{});
    EXPECT_EQ(row.uninstallBlock(), nullptr);
}

} // namespace
} // namespace sorvek::test
