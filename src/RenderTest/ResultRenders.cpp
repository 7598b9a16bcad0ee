/*
 * Draws the result-screen render modes: the treemap hover card, the dashboard (for the sample tree
 * or for a folder scanned live), the capacity-gap notice, the search panel and the applications
 * browser. Most modes build a ResultScreen::Inputs from the sample tree through rootScreen,
 * override some fields and draw it through renderScreen at 1180 × 860 logical pixels.
 * runDashboardScan scans a real folder instead, and shows the empty-result page when the scan
 * leaves nothing to show. runBrowser builds its own applications tree. Several modes print a line
 * on stdout before drawing so scripts can check what was computed.
 */
#include "RenderTest/RenderFrame.h"
#include "RenderTest/RenderTest.h"

#include "Layout/Treemap.h"
#include "Models/AppInfo.h"
#include "Models/AppMetadata.h"
#include "Models/FileTree.h"
#include "Models/TreeSearch.h"
#include "Platform/StandardPath.h"
#include "Scanner/DiskScanner.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "ViewModels/ModelInteraction.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/DiskTreemap.h"
#include "Views/Kit/FileIcons.h"
#include "Views/Result/ResultController.h"
#include "Views/Result/ResultScreen.h"
#include "Views/Result/ResultSplitter.h"
#include "Views/Shell/EmptyResultView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include <sys/stat.h>

namespace sorvek {

namespace {

// Drawn at scale 2, this gives a 2360 × 1720 pixel PNG.
constexpr QSize kScreenSize(1180, 860);

// Children above zero bytes that are not aggregates, largest first, ties in tree order.
std::vector<NodeRef> navigationItems(const NodeRef& folder) {
    std::vector<NodeRef> items;
    for (FileNode* child : folder->children())
        if (child->size() > 0 && !child->isAggregate())
            items.push_back(refInTree(folder, child));
    // On the sample root the order is Applications 128, Photos 84.2, Movies 56, Library 32, Code
    // 17, Documents 12 (GB).
    std::stable_sort(items.begin(), items.end(),
                     [](const NodeRef& a, const NodeRef& b) { return a->size() > b->size(); });
    return items;
}

// The values every sample-tree screen shares; the callers fill in the rest.
ResultScreen::Inputs rootScreen(const NodeRef& root, const QString& crumbName) {
    ResultScreen::Inputs in;
    // A single crumb, the root itself, at its full size.
    in.crumbs = {PathCrumb{root, crumbName, root->size(), true}};
    in.subject = root;
    in.isRoot = true;
    // The subject is the root, so it is all of the root.
    in.fractionOfRoot = 1.0;
    in.itemCount = int(root->childCount());
    in.navItems = navigationItems(root);
    // No folded items on these screens; runBrowser puts Treemap::foldedChildren here instead.
    in.foldedItems = [](const NodeRef&) { return std::vector<NodeRef>{}; };
    in.canGoBack = false;
    in.scrolls = false;
    return in;
}

// The screen becomes a child of the frame through the layout. The frame lives on the stack, so the
// whole widget tree is destroyed when the render returns.
int renderScreen(ResultScreen::Inputs inputs, ColorScheme scheme, const QString& output) {
    RenderFrame frame;
    Appearance::force(&frame, scheme);
    auto* layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* screen = new ResultScreen(std::move(inputs));
    // The sample screens are drawn at the design's sidebar width, whatever the fonts ask for.
    screen->splitter()->setSizes({ResultScreen::kSidebarWidth, kScreenSize.width()});
    layout->addWidget(screen);
    return RenderTest::render(frame, kScreenSize, output);
}

int64_t gigabytes(double gb) {
    // Rounded to the nearest byte rather than truncated, so 18.4 gives exactly 18'400'000'000.
    return std::llround(gb * 1'000'000'000);
}

CategoryAmount amount(StorageCategory category, double gb) {
    return {category, gigabytes(gb)};
}

// The page the window shows after a scan with nothing to show.
int renderEmptyResult(const ScanProgress& progress, const QString& output) {
    ModelServices services;
    services.interaction = std::make_shared<SilentModelInteraction>();
    SorvekModel model(std::move(services));
    // Progress and phase are both set on the model before the page is built from it.
    model.setProgress(progress);
    model.setPhase(SorvekModel::Phase::empty);
    RenderFrame frame;
    Appearance::force(&frame, ColorScheme::light);
    auto* layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* page = new EmptyResultView(model, &frame);
    layout->addWidget(page);
    // The page's explanation goes to stdout so a script can check which reason was chosen.
    RenderTest::printLine(page->explanationText());
    return RenderTest::render(frame, kScreenSize, output);
}

} // namespace

int RenderTest::runTreemapTooltip(const QString& output) {
    if (!ensureApplication()) {
        printLine(L("❌ 渲染失败"));
        return 1;
    }
    const NodeRef root = syntheticTree();
    // Without a child named "Code" the search starts at the root, and the first leaf is then
    // Xcode.app, because apps have no children.
    NodeRef start = root;
    for (FileNode* child : root->children())
        if (child->name() == "Code") {
            start = refInTree(root, child);
            break;
        }
    NodeRef leaf = firstLeaf(start);
    // firstLeaf answers null only for a null start; the root then takes the hover.
    if (!leaf)
        leaf = root;

    RenderFrame frame(QColor::fromRgbF(0.96f, 0.96f, 0.96f, 1.0f));
    Appearance::force(&frame, ColorScheme::light);
    auto* layout = new QVBoxLayout(&frame);
    // 1000 + 2 × 16 = 1032 and 640 + 2 × 16 = 672: the treemap exactly fills the frame inside its
    // margins.
    layout->setContentsMargins(16, 16, 16, 16);
    auto* treemap = new DiskTreemap(root);
    treemap->setFixedSize(1000, 640);
    // The hover card is drawn for the leaf without any pointer event.
    treemap->setPreviewHover(leaf.get());
    layout->addWidget(treemap, 0, Qt::AlignCenter);
    return render(frame, QSize(1032, 672), output);
}

int RenderTest::runDashboard(const QString& output, bool dark) {
    if (!ensureApplication())
        return notBuilt();
    const NodeRef root = syntheticTree();
    ResultScreen::Inputs in = rootScreen(root, QStringLiteral("Macintosh HD"));
    // Capacity and breakdown here are fixed sample figures; they are not derived from the tree.
    in.isVolume = true;
    in.usedBytes = 347'000'000'000;
    in.availableBytes = 165'000'000'000;
    in.breakdown = {amount(StorageCategory::apps, 128),     amount(StorageCategory::photos, 84),
                    amount(StorageCategory::videos, 56),    amount(StorageCategory::system, 42),
                    amount(StorageCategory::documents, 22), amount(StorageCategory::developer, 18),
                    amount(StorageCategory::other, 11)};
    return renderScreen(std::move(in), dark ? ColorScheme::dark : ColorScheme::light, output);
}

int RenderTest::runDashboardScan(const std::string& path, const QString& output) {
    if (!ensureApplication())
        return notBuilt();
    // Relative paths are taken against the working folder and cleaned, so "a/../b" is shown as the
    // absolute path of "b".
    const QString shown =
        QDir::cleanPath(QFileInfo(QString::fromStdString(path)).absoluteFilePath());
    printLine(Lf("扫描并渲染仪表盘：%@ → %@", {shown, output}));
    // The folder as the window takes it: named through a link, the folder the link leads to.
    const std::string folder = throughLastLink(QFile::encodeName(shown).toStdString());
    DiskScanner scanner(std::nullopt, false, false, {}, {}, true);
    std::mutex lastLock;
    ScanProgress last;
    // Guarded by a mutex. Once a snapshot marked final is stored, later ones are dropped, so
    // `last` holds the first final snapshot, or the latest one if none was final.
    scanner.onProgress = [&](ScanProgress snapshot) {
        const std::lock_guard hold(lastLock);
        if (!last.isFinal)
            last = std::move(snapshot);
    };
    // The scan runs to completion before it returns the root, or null.
    const NodeRef root = scanner.scan(folder);
    struct stat st {};
    // The mode fails only when the scan gave nothing and the path cannot even be lstat-ed. A null
    // root for a path that exists goes to the empty page instead.
    if (!root && ::lstat(folder.c_str(), &st) != 0) {
        printLine(L("❌ 扫描失败"));
        return 1;
    }
    // Nothing to show: the page the window shows then, with its reason.
    if (!root || root->size() < 1)
        return renderEmptyResult(SorvekModel::finalProgress(last, bool(root), folder), output);
    const std::vector<CategoryAmount> breakdown = StorageCategory::breakdown(*root);
    QString crumbName = root->displayName();
    if (crumbName.isEmpty())
        crumbName = QFileInfo(shown).fileName();

    QStringList categories;
    for (const CategoryAmount& a : breakdown)
        categories << a.category.label() + QLatin1Char(' ') + Formatting::bytes(a.bytes);
    printLine(L("分类：") + categories.join(QStringLiteral(" · ")));
    // Listed as the window lists them: what has files counted at another link too, at what it
    // holds.
    const std::vector<NodeRef> items = ResultController::listedChildren(root);
    QStringList top;
    // At most the first five listed children are printed, each with the bytes it holds rather than
    // its size.
    for (size_t i = 0; i < items.size() && i < 5; ++i)
        top << items[i]->displayName() + QLatin1Char(' ') +
                   Formatting::bytes(FileTree::heldBytes(*items[i]));
    printLine(L("顶层项：") + top.join(QStringLiteral(" · ")));

    ResultScreen::Inputs in = rootScreen(root, crumbName);
    // Not a volume, so no available space is set; usedBytes is what the root holds.
    in.isVolume = false;
    in.usedBytes = FileTree::heldBytes(*root);
    in.navItems = items;
    const auto children = root->children();
    // Counts only the children Treemap::isListed accepts, replacing rootScreen's raw child count.
    in.itemCount = int(std::count_if(children.begin(), children.end(),
                                     [](const FileNode* c) { return Treemap::isListed(*c); }));
    in.breakdown = breakdown;
    return renderScreen(std::move(in), ColorScheme::light, output);
}

int RenderTest::runCapacityGap(const QString& output, bool expanded, bool dark) {
    if (!ensureApplication())
        return notBuilt();
    const NodeRef root = syntheticTree();
    const QString measured = Formatting::bytes(1'820'000'000'000);
    const QString reported = Formatting::bytes(1'220'000'000'000);
    // The gap is the measured use minus the reported use: 1820 − 1220 = 600 GB. Both sides
    // describe a 2000 GB volume: 1820 + 180 = 1220 + 780.
    const QString gap = Formatting::bytes(600'000'000'000);
    // The line differs only in its final word, which shows whether the explanation is expanded.
    printLine(expanded
                  ? Lf("实测 %@ · 系统报告已用 %@ · 差额 %@，说明展开", {measured, reported, gap})
                  : Lf("实测 %@ · 系统报告已用 %@ · 差额 %@，说明收起", {measured, reported, gap}));
    ResultScreen::Inputs in = rootScreen(root, QStringLiteral("Macintosh HD"));
    in.isVolume = true;
    in.usedBytes = 1'820'000'000'000;
    in.availableBytes = 180'000'000'000;
    in.systemUsedBytes = 1'220'000'000'000;
    in.systemAvailableBytes = 780'000'000'000;
    in.explainExpanded = expanded;
    in.breakdown = {amount(StorageCategory::other, 442),  amount(StorageCategory::system, 427),
                    amount(StorageCategory::photos, 355), amount(StorageCategory::developer, 183),
                    amount(StorageCategory::apps, 169),   amount(StorageCategory::archives, 113),
                    amount(StorageCategory::videos, 82),  amount(StorageCategory::documents, 51)};
    return renderScreen(std::move(in), dark ? ColorScheme::dark : ColorScheme::light, output);
}

QString RenderTest::searchLine(const QString& query, const std::vector<SearchHit>& hits) {
    QStringList entries;
    // At most six entries, each score truncated toward zero (87.9 prints 87), while the count
    // covers every hit.
    for (size_t i = 0; i < hits.size() && i < 6; ++i)
        entries << hits[i].node->displayName() + QLatin1Char('(') +
                       QString::number(qlonglong(std::trunc(hits[i].score))) + QLatin1Char(')');
    // Scripts read the count: plain digits in every language.
    return LfnPlainDigits("查询 \"%@\" 命中 %lld 条：", {query, qlonglong(hits.size())}) +
           entries.join(QStringLiteral(" · "));
}

int RenderTest::runSearchPanel(const QString& output, bool dark) {
    if (!ensureApplication())
        return notBuilt();
    const NodeRef root = syntheticTree();
    const QString query = QStringLiteral("mo");
    int64_t matched = 0;
    // The cancel check always answers false, so the search runs to the end; `matched` is filled in
    // by the search and passed on as searchMatchCount.
    const std::vector<SearchHit> hits = TreeSearch::search(
        query, root, [] { return false; }, &matched);
    printLine(searchLine(query, hits));

    ResultScreen::Inputs in = rootScreen(root, root->displayName());
    in.isVolume = true;
    // The sample root's own size, about 329.2 GB, with 189 GB shown as available.
    in.usedBytes = root->size();
    in.availableBytes = 189'000'000'000;
    in.breakdown = StorageCategory::breakdown(*root);
    in.searchText = query;
    in.searchHits = hits;
    in.searchMatchCount = matched;
    return renderScreen(std::move(in), dark ? ColorScheme::dark : ColorScheme::light, output);
}

int RenderTest::runBrowser(const QString& output) {
    if (!ensureApplication())
        return notBuilt();
    // Read once, so every app's age and the 30-day cutoff below are measured from the same
    // instant.
    const Date now = dateNow();
    struct Row {
        const char* name;
        double gb;
        int days;
    };
    // Each row gives a name, a size in GB and the number of days since the app was last used.
    static constexpr Row rows[] = {
        {"Xcode", 18.4, 0},         {"Adobe Photoshop", 14.2, 1},   {"Final Cut Pro", 12.8, 3},
        {"Android Studio", 9.2, 2}, {"Logic Pro", 8.1, 5},          {"DaVinci Resolve", 6.4, 47},
        {"Docker", 5.8, 1},         {"IntelliJ IDEA", 4.6, 4},      {"WeChat", 2.4, 0},
        {"Sketch", 1.2, 8},         {"Visual Studio Code", 0.8, 0}, {"Slack", 0.6, 1},
        {"Google Chrome", 0.5, 0},  {"GarageBand", 1.5, 62},        {"iMovie", 0.7, 95}};

    std::vector<NodeRef> apps;
    std::vector<AppInfo> infos;
    // apps and infos are filled together and stay index-aligned; the facts map and the stale scan
    // rely on apps[i] matching infos[i].
    auto addApp = [&](const QString& name, int64_t bytes, AppInfo info) {
        const std::string file = (name + QStringLiteral(".app")).toStdString();
        apps.push_back(FileNode::make("/Applications/" + file, file, true, bytes));
        infos.push_back(info);
    };
    for (const Row& row : rows)
        addApp(QString::fromUtf8(row.name), gigabytes(row.gb),
               {AppMetadata::purpose(QString::fromUtf8(row.name), std::nullopt),
                now - std::chrono::seconds(int64_t(row.days) * 86'400)});
    // 70 filler apps of 0.6 GB each, all used now, adding 42 GB and bringing the list to 85 apps.
    for (int i = 1; i <= 70; ++i)
        addApp(QStringLiteral("Tool %1").arg(i), 600'000'000, {AppPurpose::other, now});

    // Only the folder gets the size-sorted copy; apps keeps the row order, so apps.front() is
    // Xcode.
    std::vector<NodeRef> sorted = apps;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const NodeRef& a, const NodeRef& b) { return a->size() > b->size(); });
    const NodeRef folder =
        FileNode::make("/Applications", "Applications", true, 128'000'000'000, sorted);
    const NodeRef root = FileNode::make("/", "Macintosh HD", true, 347'000'000'000, {folder});
    NodeRef shownFolder = refInTree(root, root->children()[0]);

    std::unordered_map<const FileNode*, AppInfo> facts;
    // Keyed by node address; purposeGroups looks each app's facts up this way.
    for (size_t i = 0; i < apps.size(); ++i)
        facts[apps[i].get()] = infos[i];
    std::vector<SubcategoryAmount> groups = ResultController::purposeGroups(*shownFolder, facts);

    std::vector<NodeRef> stale;
    // Stale means last used more than 2'592'000 s (30 days) ago. Only DaVinci Resolve (47 days),
    // GarageBand (62) and iMovie (95) qualify, and they are then ordered 6.4, 1.5, 0.7 GB.
    for (size_t i = 0; i < apps.size(); ++i)
        if (infos[i].lastUsed && *infos[i].lastUsed < now - std::chrono::seconds(2'592'000))
            stale.push_back(apps[i]);
    std::stable_sort(stale.begin(), stale.end(),
                     [](const NodeRef& a, const NodeRef& b) { return a->size() > b->size(); });

    std::vector<NodeRef> items = navigationItems(shownFolder);
    // The navigation list is cut to the 14 largest apps.
    if (items.size() > 14)
        items.resize(14);

    // Icons for every package in the three lists are cached before the screen is built, so the
    // screen finds them when it reads the cache.
    for (const auto* list : {&items, &stale, &apps})
        for (const NodeRef& n : *list)
            if (n->isPackage())
                FileIcons::loadAndCache(n->path());

    ResultScreen::Inputs in;
    in.crumbs = {PathCrumb{root, QStringLiteral("Macintosh HD"), 347'000'000'000, false},
                 PathCrumb{shownFolder, QStringLiteral("Applications"), 128'000'000'000, true}};
    in.subject = shownFolder;
    in.isRoot = false;
    in.isVolume = false;
    in.usedBytes = shownFolder->size();
    // 128 / 347 ≈ 0.369 of the root.
    in.fractionOfRoot = double(shownFolder->size()) / double(root->size());
    in.itemCount = int(shownFolder->childCount());
    in.breakdown = StorageCategory::breakdown(*shownFolder);
    in.purposeSubcategories = std::move(groups);
    in.navItems = std::move(items);
    in.foldedItems = [](const NodeRef& folder) { return Treemap::foldedChildren(folder); };
    // Every stale app is named, without its app suffix, but at most the first five get icons.
    // staleBytes adds up to 6.4 + 1.5 + 0.7 = 8.6 GB.
    for (size_t i = 0; i < stale.size(); ++i) {
        in.staleNames.push_back(ResultController::withoutAppSuffix(stale[i]->displayName()));
        if (i < 5 && stale[i]->isPackage())
            in.staleIconPaths.push_back(stale[i]->path());
        in.staleBytes += stale[i]->size();
    }
    in.hasStale = !stale.empty();
    // The selection is the first row, Xcode.app.
    in.selection = apps.front();
    in.canTrashSelection = true;
    in.canGoBack = true;
    in.scrolls = false;
    return renderScreen(std::move(in), ColorScheme::light, output);
}

} // namespace sorvek
