#include "Models/Pref.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Views/Kit/SorvekButton.h"
#include "Views/Shell/ContentView.h"
#include "Views/Shell/EmptyResultView.h"
#include "Views/Shell/IncompleteScanBanner.h"
#include "Views/Shell/TrashToast.h"
#include "support/ModelTestKit.h"
#include "support/ShownWindow.h"
#include "support/SourceLanguage.h"

#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace sorvek::test {
namespace {

using Counts = IncompleteScanBanner::Counts;

TEST(IncompleteScanBannerRules, HeadlineAndLookForEachCountAndAccess) {
    struct Case {
        Counts c;
        bool access;
        bool protectedOnly;
        bool accessMissing;
        QString headline;
    };
    const Case cases[] = {
        {{12, 3, 0},
         false,
         false,
         true,
         Lf("扫描不完整：%lld 个文件夹无法读取，其中 %lld 个授权「完全磁盘访问」后就能读到。",
            {12, 3})},
        {{4, 0, 4},
         true,
         true,
         false,
         Lf("扫描不完整：%lld 个文件夹受系统权限保护、读不到，授权也一样。", {4})},
        {{5, 0, 2},
         true,
         true,
         false,
         Lf("扫描不完整：%lld 个文件夹无法读取，其中 %lld 个受系统权限保护、授权也读不到。",
            {5, 2})},
        {{3, 0, 0},
         true,
         false,
         false,
         Lf("扫描不完整：%lld "
            "个文件夹无法读取（读取失败或已被移走）。结果与清理建议未覆盖这些区域。",
            {3})},
        // Denied folders with access granted count as protected.
        {{2, 2, 0},
         true,
         true,
         false,
         Lf("扫描不完整：%lld 个文件夹受系统权限保护、读不到，授权也一样。", {2})},
        // Protected folders without access, nothing denied: access is not what is missing.
        {{4, 0, 4},
         false,
         true,
         false,
         Lf("扫描不完整：%lld 个文件夹受系统权限保护、读不到，授权也一样。", {4})},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.headline.toStdString());
        EXPECT_EQ(IncompleteScanBanner::isSystemProtectedOnly(k.c, k.access), k.protectedOnly);
        EXPECT_EQ(IncompleteScanBanner::accessMissing(k.c, k.access), k.accessMissing);
        EXPECT_EQ(IncompleteScanBanner::headline(k.c, k.access), k.headline);
    }
}

TEST(IncompleteScanBannerRules, SampleLinesWithNoteHomeAndRemainder) {
    Formatting::setHomePathForTesting(QStringLiteral("/home/ann"));
    ScanProgress p;
    p.unreadableDirectories = 5;
    p.systemProtectedDirectories = 5;
    p.unreadableSamples = {"/home/ann/a", "/b", "/c", "/d", "/e"};
    QStringList lines = IncompleteScanBanner::sampleLines(p, true);
    ASSERT_EQ(lines.size(), 6); // the note, five samples, no remainder
    EXPECT_EQ(lines[1], QStringLiteral("~/a"));
    EXPECT_EQ(lines[2], QStringLiteral("/b"));

    p.unreadableDirectories = 9;
    p.systemProtectedDirectories = 0;
    lines = IncompleteScanBanner::sampleLines(p, true);
    ASSERT_EQ(lines.size(), 6); // no note, five samples, the remainder
    EXPECT_EQ(lines.last(), Lf("…另有 %lld 个", {4}));
    Formatting::setHomePathForTesting(std::nullopt);
}

// The note on folders the system keeps to itself is for those alone: a folder of the user's
// own home that its permissions lock gets words true of it.
TEST(IncompleteScanBannerRules, TheNoteFitsWhoseFoldersTheSamplesAre) {
    Formatting::setHomePathForTesting(QStringLiteral("/home/ann"));
    L10nOverride::set(QStringLiteral("en"));
    struct Case {
        std::vector<std::string> samples;
        bool system, own, littleSpace;
    } cases[] = {
        {{"/var/lib/private", "/root"}, true, false, true},
        // A locked folder of one's own may be large.
        {{"/home/ann/Documents/locked"}, false, true, false},
        {{"/home/ann"}, false, true, false},
        {{"/var/lib/private", "/home/ann/Documents/locked"}, true, true, true},
        {{"/home/anna/secret"}, true, false, true}, // another user's home beside this one
    };
    for (const Case& c : cases) {
        ScanProgress p;
        p.unreadableDirectories = int64_t(c.samples.size());
        p.systemProtectedDirectories = p.unreadableDirectories;
        p.unreadableSamples = c.samples;
        const QString note = IncompleteScanBanner::sampleLines(p, true).first();
        const std::string where = c.samples.front();
        EXPECT_EQ(note.contains(QStringLiteral("the system or other users")), c.system) << where;
        EXPECT_EQ(note.contains(QStringLiteral("your own home folder")), c.own) << where;
        EXPECT_EQ(note.contains(QStringLiteral("little space")), c.littleSpace) << where;
    }
    L10nOverride::followSystem();
    Formatting::setHomePathForTesting(std::nullopt);
}

TEST(EmptyResultViewRules, ExplanationAndIcon) {
    struct Case {
        Counts c;
        bool access;
        const char* key;
        const char* icon;
        bool pseudo = false;
    };
    const char* leftOut =
        "这个文件夹位于系统的虚拟文件系统上（如 /proc、/sys）：里面的内容由系统即时"
        "生成，不占用磁盘空间，扫描不计入这类文件系统。";
    const Case cases[] = {
        {{0, 0, 0}, true, "该文件夹为空。", "tray"},
        // On a pseudo file system, what could not be read there is not the reason.
        {{0, 0, 0}, true, leftOut, "tray", true},
        {{3, 2, 1}, false, leftOut, "tray", true},
        {{1, 1, 0},
         false,
         "没有读取权限。可在「系统设置 → 隐私与安全性 → 完全磁盘访问」里允许 Sorvek 后重试。",
         "lock.doc"},
        {{1, 1, 0},
         true,
         "这个文件夹受系统权限保护，授予「完全磁盘访问」也读不到里面的内容。",
         "lock.doc"},
        {{1, 0, 1},
         false,
         "这个文件夹受系统权限保护，授予「完全磁盘访问」也读不到里面的内容。",
         "lock.doc"},
        {{1, 0, 0}, true, "文件夹无法读取（读取失败或已被移走）。", "lock.doc"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(EmptyResultView::explanation(k.c, k.access, 0, k.pseudo), L(k.key)) << k.key;
        EXPECT_EQ(EmptyResultView::iconName(k.c, k.pseudo), QString::fromLatin1(k.icon));
    }
}

class NoticeViewTest : public ModelTest {};

// A scan of a folder on a pseudo file system (here this process's own folder in /proc) ends
// with nothing to show, and the page says why: scans leave such file systems out; not that
// the folder is protected or empty. Named through the link /proc/self, it is judged where the
// link leads, not as a link that could not be read.
TEST_F(NoticeViewTest, AFolderOnAPseudoFileSystemSaysScansLeaveItOut) {
    const std::string folder = "/proc/" + std::to_string(::getpid());
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        GTEST_SKIP() << "no " << folder;
    SourceLanguage source;
    for (const std::string& named : {folder, std::string("/proc/self")}) {
        SCOPED_TRACE(named);
        model->startScan(named);
        ASSERT_TRUE(waitUntil([&] { return model->phase() != SorvekModel::Phase::scanning; }));
        ASSERT_EQ(model->phase(), SorvekModel::Phase::empty);
        EXPECT_TRUE(model->progress().onPseudoFileSystem);
        EmptyResultView view(*model, nullptr, [] { return false; });
        EXPECT_EQ(view.explanationText().toStdString(),
                  "这个文件夹位于系统的虚拟文件系统上（如 /proc、/sys）：里面的内容由系统即时"
                  "生成，不占用磁盘空间，扫描不计入这类文件系统。");
        EXPECT_FALSE(view.showsAccessButton());
        EXPECT_EQ(view.shownIcon(), QStringLiteral("tray"));
    }

    // A folder of an ordinary file system is not one.
    const std::string empty = tmp / "nothing";
    std::filesystem::create_directories(empty);
    model->startScan(empty);
    ASSERT_TRUE(waitUntil([&] { return model->phase() != SorvekModel::Phase::scanning; }));
    EXPECT_FALSE(model->progress().onPseudoFileSystem);
    EXPECT_EQ(EmptyResultView(*model).explanationText(), L("该文件夹为空。"));
}

TEST_F(NoticeViewTest, BannerShowsItsButtonsByAccessAndRootAndRefreshesAccessPerResult) {
    int probes = 0;
    bool granted = false;
    IncompleteScanBanner banner(*model, nullptr, [&] {
        ++probes;
        return granted;
    });
    ScanProgress p;
    p.unreadableDirectories = 12;
    p.permissionDeniedDirectories = 3;
    model->setProgress(p);
    EXPECT_TRUE(banner.showsAccessButton());
    EXPECT_FALSE(banner.rescanEnabled());
    EXPECT_EQ(banner.headlineText(), IncompleteScanBanner::headline(Counts::of(p), false));

    // A new result with another count asks again.
    granted = true;
    const int before = probes;
    p.unreadableDirectories = 13;
    model->setProgress(p);
    EXPECT_EQ(probes, before + 1);
    EXPECT_FALSE(banner.showsAccessButton());
    EXPECT_TRUE(
        IncompleteScanBanner::isSystemProtectedOnly(Counts::of(p), banner.hasFullDiskAccess()));

    const std::string folder = folderWithFiles("x");
    model->setScanRootURL(folder);
    EXPECT_TRUE(banner.rescanEnabled());

    // The samples popup: title, one line a sample, the remainder.
    p.unreadableSamples = {"/a", "/b"};
    model->setProgress(p);
    banner.show();
    EXPECT_FALSE(banner.showingSamples());
    banner.setShowingSamples(true);
    EXPECT_TRUE(banner.showingSamples());
    EXPECT_FALSE(banner.samplesPopup()->findChildren<QWidget*>().isEmpty());
    banner.setShowingSamples(false);
    EXPECT_FALSE(banner.showingSamples());
}

// A window at the very top of the screen: the samples open below the button instead of above
// the screen's edge; at the bottom they open above it. Either way they stay on the screen.
TEST_F(NoticeViewTest, SamplesPopupStaysOnTheScreenWhereverTheWindowIs) {
    ScanProgress p;
    p.unreadableDirectories = 9;
    p.unreadableSamples = {"/a", "/b", "/c", "/d", "/e"};
    model->setProgress(p);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (bool top : {true, false}) {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        auto* banner = new IncompleteScanBanner(*model, nullptr, [] { return true; });
        column->addWidget(banner);
        column->addStretch(1);
        window.move(area.left(), top ? area.top() : area.bottom() - 120);
        ASSERT_TRUE(test::showExposed(window, {std::min(700, area.width()), 120}));
        banner->setShowingSamples(true);
        QWidget* popup = banner->samplesPopup();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
        EXPECT_TRUE(area.contains(popup->frameGeometry()))
            << (top ? "top" : "bottom") << ": popup at " << popup->y();
        banner->setShowingSamples(false);
    }
}

TEST_F(NoticeViewTest, EmptyViewBackButtonReturnsToTheStartPage) {
    model->setPhase(SorvekModel::Phase::empty);
    EmptyResultView view(*model, nullptr, [] { return true; });
    EXPECT_EQ(view.explanationText(), L("该文件夹为空。"));
    EXPECT_FALSE(view.showsAccessButton());
    EXPECT_TRUE(view.backButton()->buttonStyle().primary()) << "the prominent style";
    view.backButton()->click();
    EXPECT_EQ(model->phase(), SorvekModel::Phase::idle);
}

// A scan that ends with nothing to show says why: a folder with nothing in it is empty, one
// whose files and folders take no space on disk (a sparse file, zero-byte files, empty
// folders) is not.
TEST_F(NoticeViewTest, NothingToShowTellsAnEmptyFolderFromContentOfNoSize) {
    struct Case {
        const char* folder;
        std::function<void(const std::string&)> fill;
        const char* key;
    };
    const Case cases[] = {
        {"empty", [](const std::string&) {}, "该文件夹为空。"},
        {"sparse",
         [](const std::string& at) {
             const std::string file = at + "/disk.img";
             std::ofstream(file).flush();
             ASSERT_EQ(::truncate(file.c_str(), 100'000'000'000), 0);
             struct stat st {};
             ASSERT_EQ(::stat(file.c_str(), &st), 0);
             ASSERT_EQ(st.st_blocks, 0) << "the file system gave the hole blocks";
         },
         "这个文件夹里的内容都不占用磁盘空间。"},
        {"no size",
         [](const std::string& at) {
             std::filesystem::create_directories(at + "/empty folder");
             std::ofstream(at + "/zero.txt").flush();
         },
         "这个文件夹里的内容都不占用磁盘空间。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::string at = tmp / c.folder;
        std::filesystem::create_directories(at);
        c.fill(at);
        ASSERT_TRUE(scanToEnd(at));
        ASSERT_EQ(model->phase(), SorvekModel::Phase::empty);
        EmptyResultView view(*model, nullptr, [] { return true; });
        EXPECT_EQ(view.explanationText(), L(c.key));
        EXPECT_EQ(view.shownIcon(), QStringLiteral("tray"));
    }
}

TEST(TrashToastView, OneElidedLineNeverWiderThanItsLimit) {
    const TrashNotice notice{QUuid::createUuid(), QString(300, QChar(u'长')) + ".mov",
                             1'500'000'000};
    TrashToast toast(notice, {}, {});
    EXPECT_EQ(TrashToast::text(notice),
              Lf("已将「%@」移到废纸篓 · %@", {notice.name, Formatting::bytes(notice.size)}));
    toast.resize(toast.sizeHint().boundedTo(toast.maximumSize()));
    toast.show();
    EXPECT_LE(toast.width(), toast.maximumWidth());
    const QString shown = toast.shownText();
    EXPECT_NE(shown, TrashToast::text(notice));
    EXPECT_TRUE(shown.contains(QChar(0x2026)));                     // elided…
    EXPECT_TRUE(shown.endsWith(TrashToast::text(notice).right(4))); // …in the middle
}

// A real single move: the toast appears with the moved item's name and size, and leaves when
// the model's 5 s notice timer fires.
TEST_F(NoticeViewTest, ToastOfARealMoveLeavesWithTheFiveSecondTimer) {
    Pref::registerDefaults();
    Pref::setBool(Pref::hasCompletedOnboarding, true);
    std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> timers;
    ModelServices services;
    services.interaction = interaction;
    services.pools = &pools;
    services.runAfter = [&](std::chrono::milliseconds delay, std::function<void()> job) {
        timers.emplace_back(delay, std::move(job));
    };
    services.notify = [](const QString&, const QString&) {};
    auto own = std::make_unique<SorvekModel>(std::move(services));
    const std::string folder = folderWithFiles("docs");
    // Files older than the scan: a file born after the scan started is not the one it saw.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    own->startScan(folder);
    ASSERT_TRUE(waitUntil([&] { return own->phase() != SorvekModel::Phase::scanning; }));
    ASSERT_TRUE(waitUntil([&] { return !own->isAnalyzingCleanup(); }));
    ContentView view(*own, nullptr, false);
    const NodeRef root = own->root();
    NodeRef file;
    for (FileNode* c : root->children())
        if (c->name() == "file0.txt")
            file = refInTree(root, c);
    ASSERT_TRUE(file);
    const int64_t size = file->size();
    own->moveToTrash(file); // the scripted user answers the first button: move
    ASSERT_TRUE(waitUntil([&] { return !own->isCleaning(); }));
    ASSERT_TRUE(view.toast());
    EXPECT_EQ(view.toast()->notice().name, QStringLiteral("file0.txt"));
    EXPECT_EQ(view.toast()->notice().size, size);
    ASSERT_EQ(timers.size(), 1u);
    EXPECT_EQ(timers[0].first, std::chrono::milliseconds(5000));
    timers[0].second();
    EXPECT_FALSE(view.toast());
    pools.waitForDone();
}

} // namespace
} // namespace sorvek::test
