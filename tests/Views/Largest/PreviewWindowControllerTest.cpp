#include "Views/Largest/PreviewWindowController.h"

#include "LargestTestKit.h"
#include "Models/AppDetailsStore.h"
#include "Models/AppLeftovers.h"
#include "Models/TempLayout.h"
#include "Platform/HeapRelease.h"
#include "PreviewFixtures.h"
#include "Utilities/PostToMain.h"
#include "Views/Kit/FileIconView.h"
#include "Views/Kit/FileIcons.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/WindowGeometry.h"
#include "Views/Largest/FilePreviewSheet.h"
#include "Views/Largest/MiddleElidedLabel.h"
#include "Views/Largest/NativeFilePreview.h"
#include "support/ChildRole.h"
#include "support/ColorText.h"
#include "support/PaintedTexts.h"
#include "support/PictureProbe.h"
#include "support/ProcessMemory.h"
#include "support/SilentFileSystem.h"
#include "support/SourceLanguage.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace sorvek {
namespace {

class PreviewWindowControllerTest : public test::TempLayoutTest {
protected:
    void SetUp() override {
        TempLayoutTest::SetUp();
        a = files.writeFile("a.txt", "A");
        b = files.writeFile("b.txt", "B");
    }
    void TearDown() override {
        controller.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TempLayoutTest::TearDown();
    }

    PreviewWindowController& controller = PreviewWindowController::shared();
    test::TempDir files;
    std::string a, b;
};

TEST_F(PreviewWindowControllerTest, EveryWayOfClosingCallsOnCloseOnce) {
    struct Way {
        const char* name;
        std::function<void(PreviewWindowController&)> close;
    };
    const Way ways[] = {
        {"close box", [](PreviewWindowController& c) { c.window()->close(); }},
        {"close button", [](PreviewWindowController& c) { c.sheet()->closeButton()->click(); }},
        {"Escape",
         [](PreviewWindowController& c) { QTest::keyClick(c.sheet()->preview(), Qt::Key_Escape); }},
        {"close()", [](PreviewWindowController& c) { c.close(); }},
    };
    for (const Way& way : ways) {
        int calls = 0;
        controller.show(
            a, [] {},
            [&] {
                ++calls;
                controller.close(); // as the model does when it clears its preview: nothing more
            });
        ASSERT_TRUE(controller.window()) << way.name;
        way.close(controller);
        EXPECT_EQ(calls, 1) << way.name;
        EXPECT_FALSE(controller.window()) << way.name;
        controller.close(); // nothing to close
        EXPECT_EQ(calls, 1) << way.name;
    }
}

TEST_F(PreviewWindowControllerTest, SecondItemReusesTheOpenWindow) {
    int firstCalls = 0, secondCalls = 0, reveals = 0;
    controller.show(
        a, [] {}, [&] { ++firstCalls; });
    QWidget* window = controller.window();
    window->setGeometry(QRect(40, 50, 700, 520));
    controller.show(
        b, [&] { ++reveals; }, [&] { ++secondCalls; });
    EXPECT_EQ(controller.window(), window);
    EXPECT_EQ(window->geometry(), QRect(40, 50, 700, 520));
    EXPECT_EQ(controller.sheet()->path(), b);
    EXPECT_EQ(controller.sheet()->preview()->path(), b);
    controller.sheet()->revealButton()->click();
    EXPECT_EQ(reveals, 1);
    controller.close();
    EXPECT_EQ(firstCalls, 0); // replaced, never called
    EXPECT_EQ(secondCalls, 1);
}

// Closed by its keys, the preview gives them back to the window it was opened from, to the
// control that had them; a preview the user left for another window leaves that one alone.
TEST_F(PreviewWindowControllerTest, ClosingGivesTheKeysBackToTheOpener) {
    QWidget opener;
    auto* button = new QPushButton(QStringLiteral("Preview"), &opener);
    opener.resize(300, 200);
    opener.show();
    opener.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));
    button->setFocus(Qt::TabFocusReason);

    controller.show(
        a, [] {}, [] {});
    QWidget* preview = controller.window();
    preview->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(preview));
    QTest::keyClick(controller.sheet()->preview(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &opener; }, 2000));
    EXPECT_TRUE(button->hasFocus());

    QWidget elsewhere;
    elsewhere.resize(200, 100);
    controller.show(
        a, [] {}, [] {});
    controller.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(controller.window()));
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    controller.close();
    QTest::qWait(50);
    EXPECT_EQ(QApplication::activeWindow(), &elsewhere);
}

TEST_F(PreviewWindowControllerTest, SavedFrameWinsOverCentring) {
    QWidget main;
    main.setGeometry(300, 200, 1000, 800);
    main.show();
    QApplication::setActiveWindow(&main);
    ASSERT_FALSE(WindowGeometry::has(QString::fromLatin1(PreviewWindowController::kGeometryName)));
    controller.show(
        a, [] {}, [] {});
    const QPoint offset =
        controller.window()->frameGeometry().center() - main.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y(); // rounding
    controller.window()->setGeometry(QRect(60, 70, 680, 500));
    controller.close();
    EXPECT_TRUE(WindowGeometry::has(QString::fromLatin1(PreviewWindowController::kGeometryName)));

    controller.show(
        b, [] {}, [] {});
    EXPECT_EQ(controller.window()->geometry(), QRect(60, 70, 680, 500));
}

TEST_F(PreviewWindowControllerTest, HeaderShowsTildePathWithFullPathTooltip) {
    const std::string path = PlatformLayout::current()->home + "/Documents/report.txt";
    controller.show(
        path, [] {}, [] {});
    FilePreviewSheet* sheet = controller.sheet();
    EXPECT_EQ(sheet->shownName(), QStringLiteral("report.txt"));
    EXPECT_EQ(sheet->shownFolder(), QStringLiteral("~/Documents/report.txt"));
}

TEST_F(PreviewWindowControllerTest, SheetRendersHeaderAndPreview) {
    test::SourceLanguage source;
    const QColor photoColour(0x26, 0x46, 0x53);
    QImage image(QSize(360, 240), QImage::Format_RGB32);
    image.fill(photoColour);
    tmp.makeDir("Pictures");
    const std::string photo = tmp / "Pictures/photo.png"; // in the home, so shown with "~"
    ASSERT_TRUE(image.save(QString::fromStdString(photo)));
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::dark ? "dark" : "light");
        FilePreviewSheet sheet(
            photo, [] {}, [] {});
        ASSERT_TRUE(test::waitUntil([&] { return !sheet.preview()->isLoading(); }));
        EXPECT_EQ(sheet.shownName(), QStringLiteral("photo.png"));
        EXPECT_EQ(sheet.shownFolder(), QStringLiteral("~/Pictures/photo.png"));
        test::PaintedTexts painted;
        const QImage shot =
            largesttest::expectPng(sheet, QSize(760, 600),
                                   scheme == ColorScheme::dark ? QStringLiteral("sheet-dark")
                                                               : QStringLiteral("sheet-light"),
                                   scheme);
        ASSERT_FALSE(shot.isNull());
        EXPECT_EQ(painted.texts(), (std::vector<std::string>{"photo.png", "~/Pictures/photo.png",
                                                             "在 Finder 中显示", "关闭"}));

        const int scale = int(RenderTest::kScale);
        auto at = [&](QPoint logical) { return test::hexText(shot.pixelColor(logical * scale)); };
        // The header on the card colour, the name written in ink on it.
        EXPECT_EQ(at(QPoint(300, 6)), test::hexText(Palette::card.resolve(scheme)));
        const QWidget* name = nullptr;
        for (const MiddleElidedLabel* label : sheet.findChildren<MiddleElidedLabel*>())
            if (label->text() == QStringLiteral("photo.png"))
                name = label;
        ASSERT_NE(name, nullptr);
        const QRect nameBox(name->mapTo(&sheet, QPoint()) * scale, name->size() * scale);
        EXPECT_GT(test::pixelsOf(shot, nameBox, Palette::ink.resolve(scheme)), 0);
        // The picture at its own size, centred in the preview area on the panel colour.
        const QRect area = sheet.preview()->geometry();
        const QPoint centre = area.center();
        EXPECT_EQ(at(centre), test::hexText(photoColour));
        for (QPoint inside : {QPoint(-175, 0), QPoint(175, 0), QPoint(0, -115), QPoint(0, 115)})
            EXPECT_EQ(at(centre + inside), test::hexText(photoColour))
                << inside.x() << "," << inside.y();
        for (QPoint outside : {QPoint(-185, 0), QPoint(185, 0), QPoint(0, -125), QPoint(0, 125)})
            EXPECT_EQ(at(centre + outside), test::hexText(Palette::panel.resolve(scheme)))
                << outside.x() << "," << outside.y();
    }
}

TEST_F(PreviewWindowControllerTest, DrivesTheModel) {
    JobPools pools;
    ModelServices services;
    services.preview = PreviewWindowController::presenter();
    services.pools = &pools;
    SorvekModel model(services);
    model.setPreviewURL(a);
    ASSERT_TRUE(controller.window());
    controller.window()->close(); // the user closes it: the model forgets the item
    EXPECT_EQ(model.previewURL(), std::nullopt);
    model.setPreviewURL(b);
    ASSERT_TRUE(controller.window());
    model.setPreviewURL(std::nullopt);
    EXPECT_FALSE(controller.window());
    pools.waitForDone();
}

// Runs the smoke mode with standard output sent to a file; answers status and output.
std::pair<int, QString> runSmoke(const std::vector<std::string>& paths) {
    test::TempDir dir;
    const std::string out = dir / "out.txt";
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, STDOUT_FILENO);
    ::close(fd);
    const int status = RenderTest::runPreviewSmoke(paths);
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    QFile f(QString::fromStdString(out));
    f.open(QIODevice::ReadOnly);
    return {status, QString::fromUtf8(f.readAll())};
}

TEST_F(PreviewWindowControllerTest, SmokeRun) {
    auto [usage, usageText] = runSmoke({a});
    EXPECT_EQ(usage, 2);
    EXPECT_EQ(usageText, QStringLiteral("用法: --smoke-preview <文件A> <文件B>\n"));

    const std::string fifo = files / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string pdf = previewtest::writePdf(files, "doc.pdf", {Qt::red, Qt::blue});
    const std::string video = previewtest::makeRedVideo(files, "clip.ogv");
    const std::pair<std::string, std::string> pairs[] = {{a, b}, {fifo, b}, {pdf, video}};
    for (const auto& [first, second] : pairs) {
        auto [status, text] = runSmoke({first, second});
        EXPECT_EQ(status, 0) << text.toStdString();
        const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 9) << text.toStdString();
        EXPECT_EQ(lines[1], QStringLiteral("2  关闭预览"));
        EXPECT_EQ(lines[2], QStringLiteral("   onClose 回调"));
        EXPECT_EQ(text.count(QStringLiteral("onClose 回调")), 1);
        EXPECT_EQ(lines[7], QStringLiteral("10 全部关闭"));
        EXPECT_TRUE(lines[8].startsWith(QStringLiteral("✅ 冒烟通过：")));
    }
}

// The header's icon tells the kind of file, drawn for the screen's pixels, also when the
// desktop's icon theme knows none of the types (as here): a picture, a text, source code and
// an archive each look different, and showing another item in the open window changes it.
TEST_F(PreviewWindowControllerTest, HeaderIconShowsTheKindOfEachFile) {
    QImage image(QSize(8, 8), QImage::Format_RGB32);
    image.fill(Qt::red);
    const std::string photo = files / "photo.png";
    ASSERT_TRUE(image.save(QString::fromStdString(photo)));
    const std::string kinds[] = {photo, a, files.writeFile("main.cpp", "int main() {}\n"),
                                 files.writeFile("bundle.zip", "PK")};
    auto headerIcon = [](FilePreviewSheet& sheet) {
        return test::pictureAtRatio2(*sheet.findChild<FileIconView*>());
    };
    std::vector<QImage> pictures;
    for (const std::string& path : kinds) {
        FilePreviewSheet sheet(
            path, [] {}, [] {});
        sheet.resize(760, 600);
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        FileIcons::waitForQueue();
        QTest::qWait(20);
        pictures.push_back(headerIcon(sheet));
        EXPECT_GT(test::finerThanLogicalPixels(pictures.back()), 20) << path;
    }
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_NE(pictures[i], pictures[j]) << kinds[i] << " looks like " << kinds[j];

    controller.show(
        photo, [] {}, [] {});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.window()));
    controller.show(
        a, [] {}, [] {});
    FileIcons::waitForQueue();
    QTest::qWait(20);
    EXPECT_EQ(headerIcon(*controller.sheet()), pictures[1]);
}

// Runs a child role of this test program with `values` added to its environment.
std::pair<int, std::string> runRole(const char* role,
                                    const std::vector<std::pair<QString, QString>>& values) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : values)
        env.insert(name, value);
    return test::runChildRoleProcess(role, env);
}

// The names of this process's threads that begin with `prefix`.
std::vector<std::string> threadsNamed(const QString& prefix) {
    std::vector<std::string> names;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly)) {
            const QString name = QString::fromUtf8(comm.readAll()).trimmed();
            if (name.startsWith(prefix))
                names.push_back(name.toStdString());
        }
    }
    return names;
}

constexpr int kNoFuse = 77;
constexpr const char* kLoadPools[] = {"app.sorvek.prev", "app.sorvek.file", "app.sorvek.app-",
                                      "app.sorvek.app-"}; // thread names keep 15 characters
// The descriptor of the file system that holds the loads; closing it lets them go.
std::atomic<int> holdingFuse{-1};
std::atomic<bool> loadsLetGo{false};

// Quits while every pool outside the model's has a load running: a preview, a file icon, an
// application's details and its leftovers, each of a file on a file system that answers nothing
// until the test lets the loads go (they then fail at once, as on a mount that went away). They
// are let go only once the application object is going, just before its pools are drained.
// Exit status 0 when, after the drain, none of the pools' threads remains.
int quitWhileLoading() {
    const std::string held = qEnvironmentVariable("SORVEK_TEST_FOLDER").toStdString();
    test::SilentMount mount = test::ownMountNamespace(); // mounts of its own, gone with the process
    if (mount.mounted())
        mount = test::mountSilentFileSystem(held, "held");
    if (!mount.mounted()) {
        std::printf("cannot hold the loads on FUSE: %s\n", mount.why.c_str());
        return mount.absent() ? kNoFuse : 3;
    }
    holdingFuse = mount.fuse;
    const std::string picture = held + "/large.png";
    const std::string app = held + "/Held.app";
    PreviewWindowController::shared().show(
        picture, [] {}, [] {});
    FileIcons::icon(picture, nullptr, [](LoadedIcon) {});
    AppDetailsStore::details(app);
    AppLeftovers::plan(app, nullptr);
    const bool allRunning = test::waitUntil([] {
        std::vector<std::string> running = threadsNamed(QStringLiteral("app.sorvek."));
        std::vector<std::string> expected(std::begin(kLoadPools), std::end(kLoadPools));
        for (std::string& name : running)
            name = name.substr(0, 15);
        for (const std::string& prefix : expected) {
            auto it = std::find_if(running.begin(), running.end(),
                                   [&](const std::string& n) { return n.rfind(prefix, 0) == 0; });
            if (it == running.end())
                return false;
            running.erase(it);
        }
        return true;
    });
    if (!allRunning) {
        std::printf("not every pool started its load\n");
        return 4;
    }
    // Post routines run in the reverse order of their adding: this one just before the drain.
    qAddPostRoutine([] {
        std::thread([] {
            // A moment for the drain to begin waiting; a later start only keeps it waiting longer.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            loadsLetGo = true;
            ::close(holdingFuse); // what waits on the file system fails with ENOTCONN
        }).detach();
    });
    std::atexit([] {
        const bool waited = loadsLetGo;
        // A thread the drain joined may still be ending (Qt's threads are detached): it is gone
        // within moments, while one the drain left idle stays for its pool's expiry (10 s and
        // more), so a wait of 5 s tells them apart.
        std::vector<std::string> left;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!(left = threadsNamed(QStringLiteral("app.sorvek."))).empty() &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        for (const std::string& name : left)
            std::printf("still there: %s\n", name.c_str());
        if (!waited)
            std::printf("the drain ended before the loads were let go\n");
        std::fflush(stdout);
        std::_Exit(left.empty() && waited ? 0 : 5);
    });
    return 0;
}
const bool quitRoleRegistered = test::registerChildRole("quit-while-loading", quitWhileLoading);

// The pools' drain at quit waits for the loads that run then, however long they take within
// its bound, and for no fixed time: the test holds them and lets them go.
TEST_F(PreviewWindowControllerTest, QuitWaitsForTheLoadsOfEveryPool) {
    const std::string held = files.makeDir("held");
    auto [status, output] =
        runRole("quit-while-loading", {{"SORVEK_TEST_FOLDER", QString::fromStdString(held)}});
    if (status == kNoFuse)
        GTEST_SKIP() << output;
    EXPECT_EQ(status, 0) << output;
}

constexpr int kNoScan = 77;
constexpr char kScanner[] = "gst-plugin-scan"; // the media framework's plugin scanner, as named

// A process this one started, named `prefix…`; 0 when none runs.
pid_t childNamed(const QString& prefix) {
    const QByteArray self = QByteArray::number(::getpid());
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid …"
        const QByteArray line = stat.readAll();
        const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        if (rest.size() > 1 && rest[1] == self &&
            QString::fromUtf8(line.mid(open + 1, close - open - 1)).startsWith(prefix))
            return pid_t(pid.toInt());
    }
    return 0;
}

// Shows a video in the preview window while the player's framework starts for the first time
// with no list of its plugins, so that it scans them all in a program of its own, holds that
// program (stopped) and quits. Exit status 0 when the main thread took the quit, and the
// preview's load was over, while the scan was still held: the main thread was not the one
// starting the framework, and the quit did not wait for it.
int quitWhileThePlayerStarts() {
    PreviewWindowController::shared().show(
        qEnvironmentVariable("SORVEK_TEST_VIDEO").toStdString(), [] {}, [] {});
    static std::atomic<bool> scanSeen{false}, checked{false}, letGo{false};
    std::thread([] {
        using namespace std::chrono;
        pid_t scanner = 0;
        for (const auto until = steady_clock::now() + minutes(1);
             !(scanner = childNamed(kScanner)) && steady_clock::now() < until;)
            std::this_thread::sleep_for(milliseconds(5));
        scanSeen = scanner != 0;
        if (scanner)
            ::kill(scanner, SIGSTOP);
        postToMain([] { QCoreApplication::quit(); });
        // Held until the main thread has looked, or for far longer than a quit takes.
        for (const auto until = steady_clock::now() + seconds(20);
             !checked && steady_clock::now() < until;)
            std::this_thread::sleep_for(milliseconds(5));
        letGo = true;
        if (scanner)
            ::kill(scanner, SIGCONT);
    }).detach();
    QCoreApplication::exec();
    const bool heldAtQuit = !letGo;
    const bool loadsOver = NativeFilePreview::waitForLoads(5000) && !letGo;
    checked = true;
    int status = 0;
    if (!scanSeen) {
        std::printf("the framework started without a scan of its plugins\n");
        status = kNoScan;
    } else if (!heldAtQuit) {
        std::printf("the quit was taken only once the framework had started\n");
        status = 5;
    } else if (!loadsOver) {
        std::printf("the preview's load waited for the framework after the quit\n");
        status = 6;
    }
    while (!letGo) // the scan goes on, not left stopped
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // As the program ends: without waiting for the framework's start.
    std::fflush(stdout);
    std::_Exit(status);
}
const bool quitWhilePlayerRoleRegistered =
    test::registerChildRole("quit-while-the-player-starts", quitWhileThePlayerStarts);

// The media framework's first start can take seconds (it scans its plugins); it neither holds
// the main thread, which takes a quit meanwhile, nor the quit, which does not wait for it.
TEST_F(PreviewWindowControllerTest, QuitWhileThePlayersFrameworkStartsDoesNotWaitForIt) {
    const std::string video = files.writeFile("clip.mp4", std::string(64 * 1024, 'v'));
    auto [status, output] = runRole(
        "quit-while-the-player-starts",
        {{"SORVEK_TEST_VIDEO", QString::fromStdString(video)},
         // No list of plugins yet: the framework makes one, as on its first start for a user.
         {"GST_REGISTRY", QString::fromStdString(files / "registry.bin")}});
    if (status == kNoScan)
        GTEST_SKIP() << output;
    EXPECT_EQ(status, 0) << output;
}

// Opens the preview window on large pictures one after another, closing it after each, in a
// process set up as the program's main sets it up. Exit status 0 when the closed previews left
// the process holding little more than after the first one, which loaded what every preview
// uses once; it prints its figures.
int previewsOfLargePictures() {
    HeapRelease::configure();
    PreviewWindowController& controller = PreviewWindowController::shared();
    auto previewAndClose = [&controller](const QString& picture) {
        controller.show(
            picture.toStdString(), [] {}, [] {});
        NativeFilePreview* view = controller.sheet()->preview();
        const bool shown = test::waitUntil([view] { return !view->isLoading(); }) &&
                           view->content()->kind == PreviewContent::Kind::image;
        QTest::qWait(50); // painted
        controller.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return shown;
    };
    const QStringList pictures = qEnvironmentVariable("SORVEK_TEST_PICTURES").split(u':');
    if (!previewAndClose(pictures.front()))
        return 2;
    const long first = test::anonymousMemoryKb();
    for (const QString& picture : pictures.mid(1))
        if (!previewAndClose(picture))
            return 2;
    const long last = test::anonymousMemoryKb();
    std::printf("anonymous memory after the first preview %ld kB, after %d more %ld kB\n", first,
                int(pictures.size() - 1), last);
    return last - first < 16 * 1024 ? 0 : 6;
}
const bool picturesRoleRegistered =
    test::registerChildRole("previews-of-large-pictures", previewsOfLargePictures);

// Decoded pictures of about 20 MB each, as photos take, the largest first: by glibc's default,
// freeing it lets the smaller ones come from the loader threads' heaps, which keep them.
TEST_F(PreviewWindowControllerTest, ClosedPreviewsGiveTheirPicturesBack) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator holds on to freed memory by design";
#endif
    QStringList pictures;
    for (int i = 0; i < 6; ++i) {
        QImage image(QSize(2700 - 60 * i, 2200 - 40 * i), QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 50, 160, 200));
        const std::string path = files / ("photo" + std::to_string(i) + ".png");
        ASSERT_TRUE(image.save(QString::fromStdString(path)));
        pictures << QString::fromStdString(path);
    }
    auto [status, output] =
        runRole("previews-of-large-pictures", {{"SORVEK_TEST_PICTURES", pictures.join(u':')}});
    EXPECT_EQ(status, 0) << output;
}

// The preview window walks through large pictures, as the user going down the list, and the
// application quits before they are read. Exit status 0 when, soon after the event loop has
// ended, no preview load runs or waits any more.
int quitDuringLongPreviews() {
    PreviewWindowController& controller = PreviewWindowController::shared();
    for (const QString& picture : qEnvironmentVariable("SORVEK_TEST_PICTURES").split(u':'))
        controller.show(
            picture.toStdString(), [] {}, [] {});
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    return NativeFilePreview::waitForLoads(1000) ? 0 : 5;
}
const bool quitDuringRoleRegistered =
    test::registerChildRole("quit-during-long-previews", quitDuringLongPreviews);

TEST_F(PreviewWindowControllerTest, QuitStopsThePreviewLoads) {
    const std::string picture = previewtest::writeSlowPicture(files, "large.png");
    QStringList pictures{QString::fromStdString(picture)};
    for (const std::string& name : previewtest::moreNames(files, picture, 5))
        pictures << QString::fromStdString(name);
    auto [status, output] =
        runRole("quit-during-long-previews", {{"SORVEK_TEST_PICTURES", pictures.join(u':')}});
    EXPECT_EQ(status, 0) << output;
}

} // namespace
} // namespace sorvek
