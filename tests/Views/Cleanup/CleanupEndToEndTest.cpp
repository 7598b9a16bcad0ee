// From a scanned home to the Trash and out of it again, through the two cleanup screens.
#include "Models/CleanupHistoryStore.h"
#include "Models/Pref.h"
#include "Platform/PlatformLayout.h"
#include "Utilities/Formatting.h"
#include "Views/Cleanup/BeforeAfterBars.h"
#include "Views/Cleanup/CleanupCard.h"
#include "Views/Cleanup/CleanupSidebar.h"
#include "Views/Cleanup/CleanupSuccessView.h"
#include "Views/Cleanup/CleanupView.h"
#include "Views/Cleanup/DetailsReceipt.h"
#include "Views/Cleanup/FailuresList.h"
#include "Views/Cleanup/ItemRow.h"
#include "Views/Cleanup/SuccessSidebar.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/SymbolView.h"
#include "Views/Kit/ToneLabel.h"
#include "Views/Shell/ContentView.h"
#include "Views/Shell/StatusBar.h"
#include "support/ModelTestKit.h"
#include "support/ShownWindow.h"
#include "support/SourceLanguage.h"
#include "support/TrashFixture.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace sorvek::test {
namespace {

class CleanupEndToEndTest : public ModelTest {
protected:
    SourceLanguage source;

    std::string trashFiles() const {
        return PlatformLayout::current()->xdgDataHome + "/Trash/files";
    }
};

// The interface language switched in the settings, and back to the keys at the end.
class SwitchedLanguage {
public:
    explicit SwitchedLanguage(const char* id) { L10nOverride::set(QString::fromUtf8(id)); }
    ~SwitchedLanguage() { L10nOverride::showKeys(); }
};

QStringList labelsOf(const QWidget* w) {
    QStringList out;
    if (w)
        for (const ToneLabel* label : w->findChildren<ToneLabel*>())
            out << label->text();
    return out;
}

// The receipt's detail rows about node_modules, joined for a readable failure.
std::string moduleRows(const CleanupSuccessView& receipt) {
    return labelsOf(receipt.findChild<DetailsReceipt*>())
        .filter(QStringLiteral("node_modules"))
        .join(u'|')
        .toStdString();
}

// The groups among `groups` whose row carries its check mark, as the receipt draws them.
QStringList tickedGroups(const CleanupSuccessView& receipt, const QStringList& groups) {
    QCoreApplication::processEvents();
    QStringList out;
    const auto* details = receipt.findChild<DetailsReceipt*>();
    if (!details)
        return out;
    for (const ToneLabel* label : details->findChildren<ToneLabel*>()) {
        if (!groups.contains(label->text()))
            continue;
        for (const SymbolView* mark : label->parentWidget()->findChildren<SymbolView*>())
            if (mark->symbol() == QStringLiteral("checkmark") && mark->isVisibleTo(&receipt))
                out << label->text();
    }
    out.sort();
    return out;
}

// Puts a cleaned item back where it came from, as a Trash tool restores it: the entry renamed
// back, its record removed.
void restoreByHand(const TrashedItem& item) {
    ASSERT_EQ(std::rename(item.request.url.c_str(), item.originalPath.c_str()), 0);
    const std::string inTrash = item.request.url;
    const std::string info = inTrash.substr(0, inTrash.rfind("/files/")) + "/info/" +
                             inTrash.substr(inTrash.rfind('/') + 1) + ".trashinfo";
    ASSERT_EQ(::unlink(info.c_str()), 0) << info;
}

void restoreByHand(const CleanupResult& receipt, const char* name) {
    for (const TrashedItem& item : receipt.trashedItems)
        if (item.name == QString::fromUtf8(name))
            return restoreByHand(item);
    FAIL() << name << " is not in the receipt";
}

QStringList cardTexts(const CleanupView& page) {
    QStringList out;
    for (CleanupCard* card : page.cards())
        for (const char* name : {"cardTitle", "cardDetail"})
            out << card->findChild<ToneLabel*>(QString::fromUtf8(name))->text();
    return out;
}

TEST_F(CleanupEndToEndTest, TickConfirmMoveThenDeleteExactlyThoseForGood) {
    // Two applications' caches (safe) and something of the user's own already in the Trash.
    tmp.writeFile("Library/Caches/com.example.alpha/blob", std::string(40000, 'a'));
    tmp.writeFile("Library/Caches/com.example.beta/blob", std::string(20000, 'b'));
    tmp.writeFile("Documents/keep.txt", std::string(5000, 'k'));
    tmp.writeFile(".local/share/Trash/files/mine.txt", "the user's own");
    tmp.writeFile(".local/share/Trash/info/mine.txt.trashinfo", "[Trash Info]\nPath=/x/mine.txt\n");

    // The scan must start after the fixture's last change, or its items count as newer ones.
    scanStartAfter({tmp / "Library/Caches/com.example.alpha",
                    tmp / "Library/Caches/com.example.alpha/blob",
                    tmp / "Library/Caches/com.example.beta",
                    tmp / "Library/Caches/com.example.beta/blob", tmp / "Library/Caches"});
    ASSERT_TRUE(scanToEnd(tmp.path()));
    model->openCleanup(nullptr);
    ASSERT_TRUE(waitUntil([&] { return !model->isAnalyzingCleanup(); }));
    ASSERT_FALSE(model->cleanupSuggestions().empty());

    CleanupView page(*model, true);
    // Start from nothing ticked, then tick the caches' card.
    model->setSelectedItemIDs({});
    CleanupCard* caches = nullptr;
    for (CleanupCard* card : page.cards())
        if (card->suggestion().title == QStringLiteral("系统缓存与日志"))
            caches = card;
    ASSERT_NE(caches, nullptr);
    caches->checkBox()->click();
    EXPECT_EQ(caches->selection(), SorvekModel::SuggestionSelection::all);
    std::vector<std::string> ticked;
    for (const CleanupItem& item : caches->suggestion().items)
        ticked.push_back(item.node->path());
    ASSERT_EQ(ticked.size(), 2u);

    // Confirm the move.
    interaction->answers = {0};
    page.moveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !interaction->alerts.empty(); }));
    ASSERT_TRUE(waitUntil([&] { return !model->isCleaning() && model->lastCleanupResult(); })) <<
        [&] {
            std::string out;
            for (const ModelAlert& a : interaction->alerts)
                out += a.title.toStdString() + " / " + a.message.toStdString() + "\n";
            return out;
        }() << model->isCleaning() << " " << model->selectedItemIDs().size();
    EXPECT_FALSE(exists(ticked[0]));
    EXPECT_FALSE(exists(ticked[1]));

    // The receipt lists the moved items.
    CleanupSuccessView receipt(*model, true);
    const CleanupResult moved = *model->lastCleanupResult();
    ASSERT_EQ(moved.trashedItems.size(), 2u);
    EXPECT_EQ(moved.itemCount, 2);
    EXPECT_EQ(receipt.heroLabel(), QStringLiteral("已移到废纸篓"));
    EXPECT_EQ(receipt.heroTitle(), QStringLiteral("清理完成"));
    for (const TrashedItem& item : moved.trashedItems)
        EXPECT_TRUE(exists(item.request.url)) << item.request.url;

    // Delete them for good: exactly those leave the Trash.
    interaction->answers = {0};
    ASSERT_TRUE(receipt.deleteButton());
    receipt.deleteButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        return model->lastCleanupResult() &&
               model->lastCleanupResult()->hasAttemptedPermanentDeletion && !model->isCleaning();
    }));
    for (const TrashedItem& item : moved.trashedItems)
        EXPECT_FALSE(exists(item.request.url)) << item.request.url;
    EXPECT_EQ(namesIn(trashFiles()), std::vector<std::string>{"mine.txt"});
    EXPECT_EQ(readAll(trashFiles() + "/mine.txt"), "the user's own");
    EXPECT_TRUE(exists(tmp / "Documents/keep.txt"));
    ASSERT_TRUE(waitUntil([&] { return receipt.heroLabel() == QStringLiteral("已永久删除"); }));
    EXPECT_EQ(receipt.deletionCard(), nullptr);
    EXPECT_EQ(model->lastCleanupResult()->permanentlyDeletedCount, 2);
}

// A switch of language reaches the cards and the receipt's rows without a new analysis (the
// window builds its screens again from the model), and the receipt names the part of a
// suggestion that moved.
TEST_F(CleanupEndToEndTest, CardsAndReceiptRowsFollowTheLanguageAndNameWhatMoved) {
    std::vector<std::string> fixture;
    for (const char* project : {"alpha", "beta"}) {
        const std::string folder = std::string("code/") + project;
        tmp.writeFile(folder + "/package.json", "{}");
        tmp.writeFile(folder + "/node_modules/lib/index.js", std::string(30000, 'x'));
        fixture.push_back(tmp / (folder + "/node_modules"));
        fixture.push_back(tmp / (folder + "/node_modules/lib"));
        fixture.push_back(tmp / (folder + "/node_modules/lib/index.js"));
    }
    tmp.writeFile(".cache/tool/blob", std::string(20000, 'c'));
    fixture.push_back(tmp / ".cache/tool");
    fixture.push_back(tmp / ".cache/tool/blob");
    scanStartAfter(fixture);
    ASSERT_TRUE(scanToEnd(tmp.path()));
    model->openCleanup(nullptr);
    ASSERT_TRUE(waitUntil([&] { return !model->isAnalyzingCleanup(); }));

    {
        CleanupView page(*model, true);
        const QStringList texts = cardTexts(page);
        EXPECT_TRUE(texts.contains(QStringLiteral("node_modules（2 个项目）")))
            << texts.join('|').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("系统缓存与日志")));
    }
    {
        SwitchedLanguage english("en");
        CleanupView page(*model, true);
        const QStringList texts = cardTexts(page);
        EXPECT_TRUE(texts.contains(QStringLiteral("node_modules (2 projects)")))
            << texts.join('|').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("Caches and Logs")));
        EXPECT_TRUE(texts.contains(L("依赖目录，可重新 npm / yarn install 还原")));
        EXPECT_FALSE(texts.filter(QRegularExpression(QStringLiteral("\\p{Han}"))).size())
            << texts.join('|').toStdString();
    }

    // One of the two projects moves.
    const CleanupSuggestion* modules = nullptr;
    for (const CleanupSuggestion& s : model->cleanupSuggestions())
        if (s.title.text() == QStringLiteral("node_modules（2 个项目）"))
            modules = &s;
    ASSERT_NE(modules, nullptr);
    ASSERT_EQ(modules->items.size(), 2u);
    model->setSelectedItemIDs({modules->items[0].id});
    model->performCleanup();
    ASSERT_TRUE(waitUntil([&] { return !model->isCleaning() && model->lastCleanupResult(); }));

    {
        CleanupSuccessView receipt(*model, true);
        EXPECT_EQ(moduleRows(receipt), "node_modules（2 个项目中的 1 个）");
    }
    {
        SwitchedLanguage english("en");
        CleanupSuccessView receipt(*model, true);
        EXPECT_EQ(moduleRows(receipt), "node_modules (1 of 2 projects)");
    }
    {
        SwitchedLanguage traditional("zh-Hant");
        CleanupSuccessView receipt(*model, true);
        EXPECT_EQ(moduleRows(receipt), "node_modules（2 個專案中的 1 個）");
    }
}

// Why items stayed is looked up when the receipt is shown, like its other rows: the reasons a
// move and a deletion for good gave, and the line for what can never move.
TEST_F(CleanupEndToEndTest, FailureRowsFollowTheLanguage) {
    tmp.writeFile("data/swapped.txt", std::string(10000, 's'));
    tmp.writeFile("data/restored.txt", std::string(10000, 'r'));
    tmp.writeFile("data/moved.txt", std::string(10000, 'm'));
    scanStartAfter({tmp / "data", tmp / "data/swapped.txt", tmp / "data/restored.txt",
                    tmp / "data/moved.txt"});
    ASSERT_TRUE(scanToEnd(tmp / "data"));
    const NodeRef root = model->root();
    ASSERT_TRUE(root);
    std::vector<CleanupItem> items{{QUuid::createUuid(), root, root->displayName(), std::nullopt}};
    for (FileNode* child : root->children())
        items.push_back(
            {QUuid::createUuid(), refInTree(root, child), child->displayName(), std::nullopt});
    ASSERT_EQ(items.size(), 4u);
    SorvekModel::UuidSet ids;
    for (const CleanupItem& item : items)
        ids.insert(item.id);
    CleanupSuggestion chosen{QUuid::createUuid(), QStringLiteral("杂项"), {}, {},
                             CleanupTier::safe,   std::move(items)};
    model->setCleanupSuggestions({std::move(chosen)});
    model->setSelectedItemIDs(std::move(ids));
    // Another file under the same name since the scan: the identity check keeps it.
    ::unlink((tmp / "data/swapped.txt").c_str());
    tmp.writeFile("data/swapped.txt", std::string(10000, 'n'));

    model->performCleanup();
    ASSERT_TRUE(waitUntil([&] { return !model->isCleaning() && model->lastCleanupResult(); }));
    // One of the moved items is taken out of the Trash before the deletion for good.
    for (const TrashedItem& item : model->lastCleanupResult()->trashedItems)
        if (item.name == QStringLiteral("restored.txt")) {
            ASSERT_EQ(std::rename(item.request.url.c_str(), (tmp / "back.txt").c_str()), 0);
        }
    interaction->answers = {0};
    model->permanentlyDeleteTrashedItems();
    ASSERT_TRUE(waitUntil([&] {
        return model->lastCleanupResult()->hasAttemptedPermanentDeletion && !model->isCleaning();
    }));

    // The rows as a receipt built now shows them, against what they say in the language of the
    // moment.
    auto rows = [&] {
        CleanupSuccessView receipt(*model, true);
        return labelsOf(receipt.findChild<FailuresList*>());
    };
    auto expected = [] {
        return QStringList{QStringLiteral("swapped.txt"),
                           L("自扫描后已被替换成别的文件或文件夹，未删除；请重新扫描后再清理"),
                           Lfn("%lld 项", {1}),
                           L("扫描根或聚合占位不可删除"),
                           QStringLiteral("restored.txt"),
                           L("项目已不在原废纸篓位置，可能已还原或移除；请在 Finder 中检查")};
    };
    auto check = [&](const char* language) {
        const QStringList shown = rows();
        for (const QString& text : expected())
            EXPECT_TRUE(shown.contains(text)) << language << ": " << text.toStdString()
                                              << " not in " << shown.join(u'|').toStdString();
        return shown;
    };
    const QStringList before = check("source");
    for (const char* language : {"en", "zh-Hant"}) {
        SwitchedLanguage switched(language);
        const QStringList shown = check(language);
        EXPECT_NE(shown, before) << language;
        if (QByteArray(language) == "en") {
            EXPECT_TRUE(shown.filter(QRegularExpression(QStringLiteral("\\p{Han}"))).isEmpty())
                << shown.join(u'|').toStdString();
        }
    }
}

// After an item was ignored, a card's title counts what the card lists, not what the walk
// found.
TEST_F(CleanupEndToEndTest, ACardTitleCountsWhatItListsAfterAnIgnore) {
    std::vector<std::string> fixture;
    for (const char* project : {"alpha", "beta", "gamma"}) {
        const std::string folder = std::string("code/") + project;
        tmp.writeFile(folder + "/package.json", "{}");
        tmp.writeFile(folder + "/node_modules/lib/index.js", std::string(30000, 'x'));
        for (const char* inside :
             {"/node_modules", "/node_modules/lib", "/node_modules/lib/index.js"})
            fixture.push_back(tmp / (folder + inside));
    }
    scanStartAfter(fixture);
    ASSERT_TRUE(scanToEnd(tmp.path()));
    model->openCleanup(nullptr);
    ASSERT_TRUE(waitUntil([&] { return !model->isAnalyzingCleanup(); }));

    auto modulesCard = [](const CleanupView& page) -> CleanupCard* {
        for (CleanupCard* card : page.cards())
            if (card->suggestion().title.text().startsWith(QStringLiteral("node_modules")))
                return card;
        return nullptr;
    };
    CleanupView page(*model, true);
    CleanupCard* card = modulesCard(page);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->findChild<ToneLabel*>(QStringLiteral("cardTitle"))->text(),
              QStringLiteral("node_modules（3 个项目）"));

    // Ignore one of them, as the item's menu does.
    model->ignore({card->suggestion().items[0]});
    ASSERT_TRUE(waitUntil([&] { return !model->isAnalyzingCleanup(); }));
    QTest::qWait(50); // the page follows the model's signals
    card = modulesCard(page);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->suggestion().items.size(), 2u);
    EXPECT_EQ(card->findChild<ToneLabel*>(QStringLiteral("cardTitle"))->text(),
              QStringLiteral("node_modules（2 个项目）"));
}

// A bytecode cache beside two snapshots of it that link its compiled file, and a cache of its
// own: each line reads what its folder holds, a line whose files keep other links is marked and
// says what moving it alone frees, and when a tick or an untick moves the selection by other
// than a line's figure, the footer says which files keep a link.
TEST_F(CleanupEndToEndTest, CardLinesReadWhatTheirFoldersHoldAndSayWhatTheyFreeAlone) {
    const std::string shared = tmp.writeFile("proj/__pycache__/m.pyc", std::string(400000, 'm'));
    const std::string own = tmp.writeFile("proj/__pycache__/own.pyc", std::string(100000, 'o'));
    const std::string plain = tmp.writeFile("tool/__pycache__/t.pyc", std::string(50000, 't'));
    std::vector<std::string> fixture = {tmp / "proj/__pycache__", shared, own,
                                        tmp / "tool/__pycache__", plain};
    for (const char* snap : {"snap1", "snap2"}) {
        const std::string folder = std::string(snap) + "/proj/__pycache__";
        tmp.makeDir(folder);
        ASSERT_EQ(::link(shared.c_str(), (tmp / (folder + "/m.pyc")).c_str()), 0);
        fixture.push_back(tmp / folder);
    }
    scanStartAfter(fixture);
    ASSERT_TRUE(scanToEnd(tmp.path()));
    model->openCleanup(nullptr);
    ASSERT_TRUE(waitUntil([&] { return !model->isAnalyzingCleanup(); }));
    const int64_t sharedBytes = *identityOf(shared)->allocatedSize;
    const int64_t ownBytes = *identityOf(own)->allocatedSize;
    const int64_t plainBytes = *identityOf(plain)->allocatedSize;

    CleanupView page(*model, true);
    CleanupCard* card = nullptr;
    for (CleanupCard* c : page.cards())
        if (c->suggestion().title.text().contains(QStringLiteral("__pycache__")))
            card = c;
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->suggestion().items.size(), 4u);
    // The card says what its items free together.
    EXPECT_EQ(card->findChild<ToneLabel*>(QStringLiteral("cardSize"))->text().toStdString(),
              Formatting::bytes(sharedBytes + ownBytes + plainBytes).toStdString());
    card->setExpanded(true);
    auto line = [&](const std::string& folder) -> ItemRow* {
        for (ItemRow* row : card->rows())
            if (row->item().node->path() == tmp / folder)
                return row;
        return nullptr;
    };
    const struct {
        const char* folder;
        int64_t holds;
        int64_t alone; // -1: no file keeps a link outside it
    } lines[] = {
        {"proj/__pycache__", sharedBytes + ownBytes, ownBytes},
        {"snap1/proj/__pycache__", sharedBytes, 0},
        {"snap2/proj/__pycache__", sharedBytes, 0},
        {"tool/__pycache__", plainBytes, -1},
    };
    for (const auto& c : lines) {
        SCOPED_TRACE(c.folder);
        ItemRow* row = line(c.folder);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->findChild<ToneLabel*>(QStringLiteral("itemSize"))->text().toStdString(),
                  Formatting::bytes(c.holds).toStdString());
        const QString note = c.alone < 0 ? QString()
                                         : Lfn("其中 %lld 个文件另有硬链接；单独移走可释放 %@",
                                               {1, Formatting::bytes(c.alone)});
        EXPECT_EQ(row->linkNote().toStdString(), note.toStdString());
        EXPECT_EQ(row->findChild<QWidget*>(QStringLiteral("itemFigure"))->toolTip().toStdString(),
                  note.toHtmlEscaped().toStdString());
        EXPECT_EQ(row->findChild<SymbolView*>(QStringLiteral("itemLinkMark"))->isVisibleTo(row),
                  c.alone >= 0);
    }

    // Ticks and unticks by a click on the line: the selection's figure and the footer's note.
    std::vector<QUuid> all;
    for (const CleanupItem& item : card->suggestion().items)
        all.push_back(item.id);
    model->setSelectedItemIDs(SorvekModel::UuidSet(all.begin(), all.end()));
    const QString count = Lfn("已选 %lld 类", {1});
    const QString oneKept = count + QStringLiteral(" · ") + Lfn("%lld 个文件另有硬链接", {1});
    const struct {
        const char* click;
        int64_t selected;
        QString footer;
    } steps[] = {
        // Its files go only with the other snapshots: off as much as its line reads.
        {"snap1/proj/__pycache__", ownBytes + plainBytes, oneKept},
        // Ticked again with the others: back as much as its line reads.
        {"snap1/proj/__pycache__", sharedBytes + ownBytes + plainBytes, count},
        {"proj/__pycache__", plainBytes, oneKept},
        // Nothing off: the shared file was kept already.
        {"snap2/proj/__pycache__", plainBytes, oneKept},
        // Less on than its line reads: one link of the shared file is not ticked.
        {"proj/__pycache__", ownBytes + plainBytes, oneKept},
        // The last link ticked: the shared file freed, more than the line frees alone.
        {"snap2/proj/__pycache__", sharedBytes + ownBytes + plainBytes, count},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.click);
        ItemRow* row = line(step.click);
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(row->mainRow(), Qt::LeftButton, {}, row->mainRow()->rect().center());
        EXPECT_TRUE(waitUntil([&] { return page.selectionCountText() == step.footer; }))
            << page.selectionCountText().toStdString();
        EXPECT_EQ(model->selectedCleanupBytes(), step.selected);
    }
}

// Items restored from the Trash by hand after the cleanup: the question before a deletion for
// good and the receipt's check marks count only what is still in the Trash. The model looks
// before it asks, and again when the receipt is shown. What is put back as the scan saw it is
// back in the folder's figures, without a rescan: the tree, the status bar, the receipt's
// "after" row and the sidebar's "left in this folder" all agree with the disk. Put back, it
// was not cleaned: the cleaned totals let it go, in the model, the store and both sidebars.
// One changed since it was put back is not the scanned item: its node stays out until a rescan,
// and the figures still agree with one another.
TEST_F(CleanupEndToEndTest, ItemsRestoredByHandReturnToTheFiguresAndLeaveTheCleanedTotals) {
    const char* const names[] = {"first.bin", "second.bin", "third.bin"};
    const int sizes[] = {40000, 30000, 20000};
    std::vector<std::string> fixture{tmp.writeFile("data/keep.txt", std::string(5000, 'k'))};
    for (int i = 0; i < 3; ++i)
        fixture.push_back(tmp.writeFile(std::string("data/") + names[i],
                                        std::string(size_t(sizes[i]), char('a' + i))));
    fixture.push_back(tmp / "data");
    scanStartAfter(fixture);
    ASSERT_TRUE(scanToEnd(tmp / "data"));
    const int64_t scannedTotal = model->root()->size();
    // One group each, so each has its own row in the receipt.
    const char* const groups[] = {"第一组", "第二组", "第三组"};
    std::vector<CleanupSuggestion> suggestions;
    SorvekModel::UuidSet ids;
    std::map<std::string, int64_t> scanned;
    for (FileNode* child : model->root()->children()) {
        scanned[std::string(child->name())] = child->size();
        for (int i = 0; i < 3; ++i)
            if (child->name() == names[i]) {
                CleanupItem item{QUuid::createUuid(), refInTree(model->root(), child),
                                 child->displayName(), std::nullopt};
                ids.insert(item.id);
                suggestions.push_back({QUuid::createUuid(),
                                       QString::fromUtf8(groups[i]),
                                       {},
                                       {},
                                       CleanupTier::safe,
                                       {item}});
            }
    }
    ASSERT_EQ(suggestions.size(), 3u);
    model->setCleanupSuggestions(std::move(suggestions));
    model->setSelectedItemIDs(std::move(ids));
    model->performCleanup();
    ASSERT_TRUE(waitUntil([&] { return !model->isCleaning() && model->lastCleanupResult(); }));
    ASSERT_EQ(model->lastCleanupResult()->trashedItems.size(), 3u);
    const int64_t after = model->lastCleanupResult()->usedAfter;
    ASSERT_EQ(after, scanned["keep.txt"]);
    std::map<std::string, int64_t> moved;
    for (const TrashedItem& item : model->lastCleanupResult()->trashedItems)
        moved[item.name.toStdString()] = item.movedBytes;
    const int64_t cleaned = model->cleanupHistory().totalFreedBytes;
    ASSERT_EQ(cleaned, moved["first.bin"] + moved["second.bin"] + moved["third.bin"]);

    CleanupSuccessView receipt(*model, true);
    ASSERT_TRUE(showExposed(receipt, {1000, 900}));
    StatusBar bar(*model);
    CleanupSidebar cleanupSidebar(*model, Palette::success, Palette::caution);
    auto ticked = [&] { return tickedGroups(receipt, {groups[0], groups[1], groups[2]}); };
    // Every figure of what the folder holds and of what was cleaned, as shown, with what it
    // should be; empty when all agree.
    auto misfigures = [&](int64_t left, int64_t cleanedTotal) {
        QCoreApplication::processEvents();
        bar.refresh();
        QStringList wrong;
        const QString figure = Formatting::bytes(left);
        if (model->root()->size() != left)
            wrong << QStringLiteral("tree %1").arg(model->root()->size());
        if (model->resultCache().empty() || model->resultCache().front().size != left)
            wrong << QStringLiteral("held result");
        const QStringList bars = labelsOf(receipt.findChild<BeforeAfterBars*>());
        if (!bars.contains(figure))
            wrong << QStringLiteral("bars ") + bars.join(u'|');
        const QStringList side = labelsOf(receipt.findChild<SuccessSidebar*>());
        if (!side.contains(Lf("本目录移除后约 %@", {figure})))
            wrong << QStringLiteral("left in folder ") + side.join(u'|');
        if (!bar.shownTexts().contains(figure))
            wrong << QStringLiteral("status bar ") + bar.shownTexts().join(u'|');
        if (model->cleanupHistory().totalFreedBytes != cleanedTotal)
            wrong << QStringLiteral("history %1").arg(model->cleanupHistory().totalFreedBytes);
        if (!side.contains(Lf("已清理 %@", {Formatting::bytes(cleanedTotal)})))
            wrong << QStringLiteral("cleaned ") + side.join(u'|');
        const QString total =
            cleanupSidebar.findChild<ToneLabel*>(QStringLiteral("historyTotal"))->text();
        if (total != Lf("累计移到废纸篓 %@", {Formatting::bytes(cleanedTotal)}))
            wrong << total;
        return wrong.join(QStringLiteral("; ")).toStdString();
    };
    // What the folder's files take on disk now, as a rescan would count them.
    auto onDisk = [&] {
        int64_t bytes = 0;
        for (const auto& entry : std::filesystem::directory_iterator(tmp / "data")) {
            struct stat st {};
            if (::lstat(entry.path().c_str(), &st) == 0)
                bytes += int64_t(st.st_blocks) * 512;
        }
        return bytes;
    };
    EXPECT_EQ(ticked(), (QStringList{"第一组", "第三组", "第二组"}));
    EXPECT_EQ(misfigures(after, cleaned), "");
    EXPECT_EQ(onDisk(), after);

    restoreByHand(*model->lastCleanupResult(), "first.bin");
    interaction->answers = {1};
    receipt.deleteButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !interaction->alerts.empty(); }));
    EXPECT_EQ(interaction->alerts[0].title, Lf("永久删除这 %lld 项？", {2}));
    EXPECT_EQ(interaction->alerts[0].message,
              Lf("将从废纸篓中彻底删除本次移入的 %@，无法恢复。废纸篓里的其他内容不受影响。",
                 {Formatting::bytes(scanned["second.bin"] + scanned["third.bin"])}));
    EXPECT_TRUE(waitUntil([&] {
        return ticked() == QStringList{"第三组", "第二组"};
    })) << ticked().join(u'|').toStdString();
    int64_t left = after + scanned["first.bin"];
    int64_t cleanedNow = cleaned - moved["first.bin"];
    EXPECT_TRUE(waitUntil([&] { return misfigures(left, cleanedNow).empty(); }))
        << misfigures(left, cleanedNow);
    EXPECT_EQ(onDisk(), left);
    // Back where it was, with its own size, and unticked in the new analysis.
    auto child = [&](const char* name) -> FileNode* {
        for (FileNode* node : model->root()->children())
            if (node->name() == name)
                return node;
        return nullptr;
    };
    ASSERT_NE(child("first.bin"), nullptr);
    EXPECT_EQ(child("first.bin")->size(), scanned["first.bin"]);
    EXPECT_EQ(model->root()->children().front(), child("first.bin")) << "largest first";
    EXPECT_FALSE(model->lastCleanupResult()->hasAttemptedPermanentDeletion);

    // Another one restored while the receipt was out of sight: shown again, it counts anew
    // without asking anything.
    receipt.hide();
    restoreByHand(*model->lastCleanupResult(), "second.bin");
    receipt.show();
    EXPECT_TRUE(waitUntil([&] { return ticked() == QStringList{"第三组"}; }))
        << ticked().join(u'|').toStdString();
    left += scanned["second.bin"];
    cleanedNow -= moved["second.bin"];
    EXPECT_TRUE(waitUntil([&] { return misfigures(left, cleanedNow).empty(); }))
        << misfigures(left, cleanedNow);
    EXPECT_EQ(onDisk(), left);
    EXPECT_EQ(interaction->alerts.size(), 1u);
    EXPECT_EQ(model->lastCleanupResult()->itemsInTrash(), 1);

    // The last one put back and then written to: put back, not cleaned, but no longer the
    // scanned file, so the tree (and with it every figure) leaves it out until a rescan.
    restoreByHand(*model->lastCleanupResult(), "third.bin");
    {
        std::ofstream grown(tmp / "data/third.bin", std::ios::app);
        grown << std::string(50000, 'c');
    }
    receipt.hide();
    receipt.show();
    cleanedNow -= moved["third.bin"];
    EXPECT_TRUE(waitUntil([&] { return model->lastCleanupResult()->itemsPutBack() == 3; }));
    EXPECT_TRUE(waitUntil([&] { return misfigures(left, cleanedNow).empty(); }))
        << misfigures(left, cleanedNow);
    EXPECT_EQ(child("third.bin"), nullptr);
    EXPECT_EQ(model->root()->size(), scannedTotal - scanned["third.bin"]);

    // The cleaned total as the store keeps it on disk.
    ASSERT_TRUE(CleanupHistoryStore::flush(std::chrono::seconds(10)));
    CleanupHistoryStore::resetForTesting();
    EXPECT_EQ(CleanupHistoryStore::load().totalFreedBytes, cleanedNow);
    EXPECT_EQ(CleanupHistoryStore::load().cleanupCount, 1);
}

// Back in the window from a terminal where items were put back, one of the receipt on screen
// and one of an earlier cleanup: the activation is enough. The receipt counts its own as put
// back, its figures hold what came back into the folder, and the cleaned totals let both go;
// without the screen being left and without a timer.
TEST_F(CleanupEndToEndTest, AShownReceiptFollowsPutBacksWhenTheWindowIsActivated) {
    Pref::setBool(Pref::hasCompletedOnboarding, true);
    std::vector<std::string> fixture{tmp.writeFile("data/keep.txt", std::string(5000, 'k')),
                                     tmp.writeFile("data/early.bin", std::string(50000, 'e')),
                                     tmp.writeFile("data/first.bin", std::string(40000, 'a')),
                                     tmp.writeFile("data/second.bin", std::string(30000, 'b')),
                                     tmp / "data"};
    scanStartAfter(fixture);
    ASSERT_TRUE(scanToEnd(tmp / "data"));
    auto clean = [&](std::vector<std::string> names) {
        std::vector<CleanupItem> items;
        SorvekModel::UuidSet ids;
        for (FileNode* child : model->root()->children())
            if (std::find(names.begin(), names.end(), child->name()) != names.end()) {
                items.push_back({QUuid::createUuid(), refInTree(model->root(), child),
                                 child->displayName(), std::nullopt});
                ids.insert(items.back().id);
            }
        model->setCleanupSuggestions({{QUuid::createUuid(),
                                       QStringLiteral("缓存"),
                                       {},
                                       {},
                                       CleanupTier::safe,
                                       std::move(items)}});
        model->setSelectedItemIDs(std::move(ids));
        model->setViewMode(ViewMode::cleanup);
        model->performCleanup();
        EXPECT_TRUE(waitUntil([&] { return !model->isCleaning() && model->lastCleanupResult(); }));
        std::map<QString, TrashedItem> moved;
        for (const TrashedItem& item : model->lastCleanupResult()->trashedItems)
            moved[item.name] = item;
        return moved;
    };
    const TrashedItem early = clean({"early.bin"})[QStringLiteral("early.bin")];
    const int64_t firstMoved =
        clean({"first.bin", "second.bin"})[QStringLiteral("first.bin")].movedBytes;
    const int64_t cleaned = model->cleanupHistory().totalFreedBytes;

    ContentView window(*model, nullptr, false);
    ASSERT_TRUE(showExposed(window, {1100, 800}));
    ASSERT_EQ(window.currentRoute(), ContentView::Route::receipt);
    auto* receipt = qobject_cast<CleanupSuccessView*>(window.page());
    ASSERT_NE(receipt, nullptr);
    window.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return window.isActiveWindow(); }));
    QWidget terminal;
    ASSERT_TRUE(showExposed(terminal, {300, 200}));
    terminal.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return terminal.isActiveWindow(); }));
    ASSERT_TRUE(waitUntil([&] { return model->lastCleanupResult()->itemsPutBack() == 0; }));

    restoreByHand(*model->lastCleanupResult(), "first.bin");
    restoreByHand(early);
    window.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return window.isActiveWindow(); }));
    const QString putBack = Lfn("%lld 项已放回原处", {1});
    EXPECT_TRUE(waitUntil([&] {
        return labelsOf(receipt->findChild<DetailsReceipt*>()).contains(putBack);
    })) << labelsOf(receipt->findChild<DetailsReceipt*>()).join(u'|').toStdString();
    const QString after = Formatting::bytes(model->root()->size());
    EXPECT_TRUE(waitUntil([&] {
        return labelsOf(receipt->findChild<BeforeAfterBars*>()).contains(after);
    })) << labelsOf(receipt->findChild<BeforeAfterBars*>()).join(u'|').toStdString();
    EXPECT_EQ(model->lastCleanupResult()->usedAfter, model->root()->size());
    EXPECT_EQ(window.page(), receipt);
    // A look that began before the items were put back (the first activation's, on a busy
    // machine) may show only some of them; the look it asks for next takes the rest.
    EXPECT_TRUE(waitUntil([&] {
        return model->cleanupHistory().totalFreedBytes == cleaned - firstMoved - early.movedBytes;
    })) << model->cleanupHistory().totalFreedBytes << " where "
        << cleaned - firstMoved - early.movedBytes << " were expected";
}

// One of two items of a group restored by hand: it reads as put back, not as cleaned and not
// as a failure. The group's row, the headline and the sidebar count only what is still gone,
// before and after the rest is deleted for good, and nothing is "partly done".
TEST_F(CleanupEndToEndTest, ARestoredItemReadsAsPutBackNotAsCleanedNorAsAFailure) {
    std::vector<std::string> fixture{tmp.writeFile("data/keep.txt", std::string(5000, 'k')),
                                     tmp.writeFile("data/first.bin", std::string(40000, 'a')),
                                     tmp.writeFile("data/second.bin", std::string(30000, 'b')),
                                     tmp / "data"};
    scanStartAfter(fixture);
    ASSERT_TRUE(scanToEnd(tmp / "data"));
    const QString group = QStringLiteral("缓存");
    std::vector<CleanupItem> items;
    std::map<std::string, int64_t> scanned;
    SorvekModel::UuidSet ids;
    for (FileNode* child : model->root()->children()) {
        scanned[std::string(child->name())] = child->size();
        if (child->name() == "keep.txt")
            continue;
        items.push_back({QUuid::createUuid(), refInTree(model->root(), child), child->displayName(),
                         std::nullopt});
        ids.insert(items.back().id);
    }
    ASSERT_EQ(items.size(), 2u);
    model->setCleanupSuggestions(
        {{QUuid::createUuid(), group, {}, {}, CleanupTier::safe, std::move(items)}});
    model->setSelectedItemIDs(std::move(ids));
    model->performCleanup();
    ASSERT_TRUE(waitUntil([&] { return !model->isCleaning() && model->lastCleanupResult(); }));
    ASSERT_EQ(model->lastCleanupResult()->trashedItems.size(), 2u);

    CleanupSuccessView receipt(*model, true);
    ASSERT_TRUE(showExposed(receipt, {1000, 900}));
    auto rows = [&] {
        QCoreApplication::processEvents();
        return labelsOf(receipt.findChild<DetailsReceipt*>()).join(u'|');
    };
    const QString header = L("清理明细") + u'|' + L("从上到下，按移入废纸篓的大小排序") + u'|';
    const QString both = Formatting::bytes(scanned["first.bin"] + scanned["second.bin"]);
    const QString second = Formatting::bytes(scanned["second.bin"]);
    EXPECT_EQ(rows(), header + group + u'|' + both);
    EXPECT_EQ(tickedGroups(receipt, {group}), QStringList{group});
    // The headline's figure, as it splits it.
    auto headline = [](const QString& bytes) {
        const auto [value, unit] = Formatting::splitValueUnit(bytes);
        return value + u' ' + unit;
    };
    EXPECT_EQ(receipt.heroAmount(), headline(both));

    restoreByHand(*model->lastCleanupResult(), "first.bin");
    // Back from the terminal: the receipt is shown again and looks.
    receipt.hide();
    receipt.show();
    const QString putBack = Lfn("%lld 项已放回原处", {1});
    EXPECT_TRUE(waitUntil([&] {
        return rows() == header + group + u'|' + putBack + u'|' + second;
    })) << rows().toStdString();
    // The other one is still in the Trash: the row keeps its tick.
    EXPECT_EQ(tickedGroups(receipt, {group}), QStringList{group});
    EXPECT_EQ(receipt.heroTitle(), L("清理完成"));
    EXPECT_EQ(receipt.heroAmount(), headline(second));
    EXPECT_EQ(receipt.heroStatsLine(),
              Lfn("%lld 个项目 · 用时 %lld 秒 · 移走 %@ 个文件",
                  {1, SuccessSidebar::roundedSeconds(model->lastCleanupResult()->duration),
                   QLocale().toString(1)}));
    EXPECT_TRUE(receipt.findChild<SuccessSidebar*>()->texts().contains(second));
    EXPECT_EQ(receipt.findChild<FailuresList*>(), nullptr);
    EXPECT_EQ(receipt.deletionHints(),
              QStringList{L("检查无误后可以在这里永久删除本次移入的项目（不动废纸篓里的其他内容），"
                            "或稍后在 Finder 清空废纸篓。")});
    {
        SwitchedLanguage english("en");
        CleanupSuccessView shown(*model, true);
        EXPECT_TRUE(labelsOf(shown.findChild<DetailsReceipt*>()).contains(u"1 item put back"))
            << labelsOf(shown.findChild<DetailsReceipt*>()).join(u'|').toStdString();
    }

    // The rest goes for good: the restored one is no failure and leaves nothing unfinished.
    interaction->answers = {0};
    ASSERT_TRUE(waitUntil([&] { return receipt.deleteButton() != nullptr; }));
    receipt.deleteButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        return model->lastCleanupResult()->hasAttemptedPermanentDeletion && !model->isCleaning();
    }));
    ASSERT_TRUE(waitUntil([&] { return receipt.heroLabel() == L("已永久删除"); }));
    EXPECT_EQ(receipt.heroTitle(), L("清理完成"));
    EXPECT_EQ(receipt.badgeSymbol(), QStringLiteral("checkmark"));
    EXPECT_EQ(receipt.findChild<FailuresList*>(), nullptr);
    EXPECT_EQ(receipt.deletionCard(), nullptr);
    EXPECT_EQ(receipt.heroDeletedLine(), Lfn("本次共移入 %@ · 已永久删除 %lld 项", {second, 1}));
    EXPECT_EQ(rows(), header + group + u'|' + putBack + u'|' + second);
    EXPECT_EQ(readAll(tmp / "data/first.bin"), std::string(40000, 'a'));
}

} // namespace
} // namespace sorvek::test
