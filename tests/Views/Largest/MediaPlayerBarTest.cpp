#include "Views/Largest/MediaPlayerBar.h"

#include "LargestTestKit.h"
#include "Models/CancellationFlag.h"
#include "Models/TempLayout.h"
#include "Platform/HeapRelease.h"
#include "Platform/MediaFramework.h"
#include "PreviewFixtures.h"
#include "Utilities/L10n.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/Palette.h"
#include "Views/Largest/FilePreviewSheet.h"
#include "Views/Largest/NativeFilePreview.h"
#include "Views/Largest/PreviewWindowController.h"
#include "Views/Largest/VideoFrameView.h"
#include "support/ChildRole.h"
#include "support/PictureProbe.h"
#include "support/ShownWindow.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QMediaPlayer>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QThread>
#include <QVideoFrame>
#include <QVideoSink>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <glib-object.h>
#include <malloc.h>
#include <memory>
#include <mutex>
#include <optional>
#include <semaphore>
#include <string>
#include <vector>

namespace sorvek {
namespace {

using Kind = PreviewContent::Kind;

// Nothing plays now, and the player is gone once the event loop has turned.
void expectReleased(QPointer<QMediaPlayer> player, const char* name) {
    EXPECT_TRUE(!player || player->playbackState() != QMediaPlayer::PlayingState) << name;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(player) << name;
}

// Waits until the preview is ready to play: its row shows, paused at the start.
QMediaPlayer* waitReady(NativeFilePreview& view) {
    MediaPlayerBar* bar = view.mediaBar();
    EXPECT_TRUE(test::waitUntil([&] { return bar->player() && !bar->isHidden(); }));
    return bar->player();
}

class MediaPlayerBarTest : public test::TempLayoutTest {
protected:
    void TearDown() override {
        PreviewWindowController::shared().close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TempLayoutTest::TearDown();
    }
    test::TempDir dir;
};

TEST_F(MediaPlayerBarTest, SoundOpensPausedAndStopsWhenTheWindowClosesOrTheItemChanges) {
    const std::string wav = previewtest::writeWav(dir, "tone.wav", 3000);
    const std::string text = dir.writeFile("notes.txt", "notes");
    PreviewWindowController& controller = PreviewWindowController::shared();
    const struct {
        const char* name;
        std::function<void()> leave;
    } ways[] = {
        {"window closes", [&] { controller.close(); }},
        {"another item",
         [&] {
             controller.show(
                 text, [] {}, [] {});
         }},
    };
    for (const auto& way : ways) {
        controller.show(
            wav, [] {}, [] {});
        NativeFilePreview& view = *controller.sheet()->preview();
        QPointer<QMediaPlayer> player = waitReady(view);
        ASSERT_TRUE(player) << way.name;
        EXPECT_EQ(view.content()->kind, Kind::audio);
        EXPECT_EQ(player->playbackState(), QMediaPlayer::PausedState) << way.name;
        EXPECT_EQ(player->position(), 0) << way.name;
        EXPECT_EQ(view.mediaBar()->timeText(), QStringLiteral("0:00 / 0:03")) << way.name;
        EXPECT_TRUE(view.isShowingCard()) << way.name;
        EXPECT_EQ(view.cardNote(), QString()) << way.name; // no complaint
        EXPECT_FALSE(view.isShowingVideo());

        view.mediaBar()->playButton()->click();
        ASSERT_TRUE(test::waitUntil([&] { return player->position() > 0; })) << way.name;
        ASSERT_EQ(player->playbackState(), QMediaPlayer::PlayingState) << way.name;
        EXPECT_EQ(view.mediaBar()->playButton()->toolTip(), L("暂停"));

        way.leave();
        expectReleased(player, way.name);
        controller.close();
    }
}

TEST_F(MediaPlayerBarTest, VideoOpensPausedOnItsFirstFrame) {
    const std::string video = previewtest::makeRedVideo(dir, "red.ogv");
    NativeFilePreview view(video);
    view.resize(640, 420);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QPointer<QMediaPlayer> player = waitReady(view);
    ASSERT_TRUE(player);
    ASSERT_TRUE(test::waitUntil([&] { return view.isShowingVideo(); }));
    EXPECT_EQ(player->playbackState(), QMediaPlayer::PausedState);
    EXPECT_EQ(player->position(), 0);
    EXPECT_EQ(view.mediaBar()->timeText(), QStringLiteral("0:00 / 0:01"));
    const QImage frame = view.findChild<VideoFrameView*>()->videoSink()->videoFrame().toImage();
    ASSERT_FALSE(frame.isNull());
    const QColor centre = frame.pixelColor(frame.rect().center());
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.green(), 60);

    // A file named for video with only sound in it: the card above the controls. The picture's
    // view goes while the player plays on; the sink the player's threads hand frames to stays
    // as long as the player.
    view.setPath(previewtest::makeSilentOgg(dir, "sound-only.ogv"));
    QPointer<QMediaPlayer> soundPlayer = waitReady(view);
    ASSERT_TRUE(soundPlayer);
    expectReleased(player, "the red video");
    const QPointer<QVideoSink> soundSink = soundPlayer->videoSink();
    ASSERT_TRUE(soundSink) << "the sink went before its player";
    ASSERT_TRUE(test::waitUntil([&] { return !view.findChild<VideoFrameView*>(); }));
    EXPECT_TRUE(soundSink) << "the sink went before its player";
    EXPECT_EQ(view.content()->kind, Kind::video);
    EXPECT_TRUE(view.isShowingCard());
    EXPECT_EQ(view.cardNote(), QString()); // no complaint
    EXPECT_EQ(view.mediaBar()->timeText(), QStringLiteral("0:00 / 0:02"));
    player = soundPlayer;

    // Two items in a row from the video: only the later one shows, nothing plays on.
    view.setPath(previewtest::writeWav(dir, "tone.wav", 1000));
    const std::string notes = dir.writeFile("notes.txt", "notes");
    view.setPath(notes);
    expectReleased(player, "switched");
    EXPECT_FALSE(soundSink) << "the sink outlived its player";
    ASSERT_TRUE(test::waitUntil([&] { return !view.isLoading(); }));
    QTest::qWait(300);
    EXPECT_EQ(view.textShown(), QStringLiteral("notes"));
    EXPECT_FALSE(view.mediaBar()->player());
    EXPECT_TRUE(view.mediaBar()->isHidden());
    EXPECT_FALSE(view.isShowingVideo());
}

// Plays a file in the preview window and follows its controls: its length shows once it is
// ready, the button and the position follow playback, and the end brings back the play button.
// Answers "" or what went wrong.
std::string playWithControls(const std::string& path, const QString& length) {
    PreviewWindowController& controller = PreviewWindowController::shared();
    controller.show(
        path, [] {}, [] {});
    NativeFilePreview& view = *controller.sheet()->preview();
    MediaPlayerBar* bar = view.mediaBar();
    const auto* slider = bar->findChild<QSlider*>();
    auto state = [&] {
        return bar->timeText().toStdString() + ", bar at " + std::to_string(slider->value()) +
               " of " + std::to_string(slider->maximum()) + ", button " +
               bar->playButton()->toolTip().toStdString();
    };
    std::string fault;
    QMediaPlayer* player = nullptr;
    if (!QTest::qWaitForWindowExposed(view.window()) || !(player = waitReady(view)))
        fault = "never ready";
    else if (bar->timeText() != QStringLiteral("0:00 / ") + length)
        fault = "when ready: " + state();
    if (fault.empty()) {
        // What the row shows each time the player moves on, after the row has followed it: on a
        // busy machine the whole of a short file may play between two looks of a test that
        // polls.
        bool seenPlaying = false;
        QObject watching;
        const auto look = [&] {
            seenPlaying = seenPlaying || (slider->value() > 0 &&
                                          bar->playButton()->toolTip() == L("暂停") &&
                                          bar->timeText().endsWith(length));
        };
        QObject::connect(player, &QMediaPlayer::positionChanged, &watching, look);
        QObject::connect(player, &QMediaPlayer::playbackStateChanged, &watching, look);
        bar->playButton()->click();
        const bool ended = test::waitUntil([&] {
            return seenPlaying && player->playbackState() != QMediaPlayer::PlayingState;
        });
        if (!seenPlaying)
            fault = "while playing: " + state();
        else if (!ended || bar->playButton()->toolTip() != L("播放") ||
                 bar->timeText() != length + QStringLiteral(" / ") + length ||
                 slider->value() != slider->maximum())
            fault = "at the end: " + state();
    }
    controller.close();
    return fault;
}

TEST_F(MediaPlayerBarTest, ControlsFollowPlayback) {
    const struct {
        const char* name;
        std::string path;
    } media[] = {
        {"H.264 in MP4", previewtest::makeMp4Video(dir, "pattern.mp4")},
        {"MP3 without a frame count", previewtest::makeMp3(dir, "silence.mp3")},
    };
    for (const auto& m : media)
        EXPECT_EQ(playWithControls(m.path, QStringLiteral("0:02")), "") << m.name;
}

// Where the player learns a shorter length than the file gave (its estimate for an MPEG stream
// without a frame count stops short of the length its frames add up to), the end still puts the
// bar at its end.
TEST_F(MediaPlayerBarTest, TheEndPutsTheBarAtItsEndWhereThePlayerFoundLessThanTheFile) {
    MediaPlayerBar bar;
    bar.open(QUrl::fromLocalFile(QString::fromStdString(previewtest::writeWav(dir, "tone.wav", 1000))),
             nullptr, nullptr, 1900);
    const auto* slider = bar.findChild<QSlider*>();
    ASSERT_TRUE(test::waitUntil([&] { return bar.player() && !bar.isHidden(); }));
    QMediaPlayer* player = bar.player();
    bar.playButton()->click();
    ASSERT_TRUE(test::waitUntil(
        [&] { return player->mediaStatus() == QMediaPlayer::EndOfMedia; }, 30000));
    EXPECT_EQ(bar.playButton()->toolTip(), L("播放"));
    EXPECT_EQ(slider->maximum(), 1900);
    EXPECT_EQ(slider->value(), slider->maximum());
    EXPECT_EQ(bar.timeText(), QStringLiteral("0:01 / 0:01"));
}

// What a preview shows of its video, for a failing test's message.
std::string videoState(const NativeFilePreview& view) {
    const MediaPlayerBar* bar = view.mediaBar();
    const QMediaPlayer* player = bar->player();
    std::string out = view.isShowingVideo() ? "first frame shown" : "no frame shown";
    out += bar->isHidden() ? ", controls hidden" : ", controls shown";
    if (!player)
        return out + ", no player";
    return out + ", playback state " + std::to_string(int(player->playbackState())) +
           ", media status " + std::to_string(int(player->mediaStatus())) + ", error \"" +
           player->errorString().toStdString() + "\", time " + bar->timeText().toStdString();
}

// A video preview on an X display, in a process set up as the program's main sets it up. Run by
// the test below in a process of its own.
int videoOnXDisplay() {
    VideoFrameView::prepareApplication();
    NativeFilePreview view(qEnvironmentVariable("SORVEK_TEST_VIDEO").toStdString());
    view.resize(640, 420);
    view.show();
    auto pausedOnAFrame = [&] {
        const QMediaPlayer* player = view.mediaBar()->player();
        return view.isShowingVideo() && player &&
               player->playbackState() == QMediaPlayer::PausedState;
    };
    // A loaded machine may take its time to decode the first frame.
    if (!test::waitUntil(pausedOnAFrame, 60'000)) {
        std::printf("never paused on a frame: %s\n", videoState(view).c_str());
        return 3;
    }
    // A stream that breaks does so within a second of its first frame.
    QTest::qWait(1000);
    if (!pausedOnAFrame()) {
        std::printf("a second after the first frame: %s\n", videoState(view).c_str());
        return 4;
    }
    return 0;
}
const bool videoRoleRegistered = test::registerChildRole("video-on-x-display", videoOnXDisplay);

// The preview window playing a video on an X display, opened while another window is on screen,
// as the main window is: its header and its player's row show on their backgrounds with their
// texts, also after a resize, in the appearance $SORVEK_TEST_SCHEME asks for. Prints what it saw
// when they do not.
int videoPreviewWindowOnXDisplay() {
    VideoFrameView::prepareApplication();
    const ColorScheme scheme = qEnvironmentVariable("SORVEK_TEST_SCHEME") == QStringLiteral("dark")
                                   ? ColorScheme::dark
                                   : ColorScheme::light;
    const bool dark = scheme == ColorScheme::dark;
    Appearance::setPreferenceHook([scheme] { return std::optional(scheme); });
    Appearance::applyToApplication();
    QWidget other;
    if (!test::showExposed(other, QSize(1000, 720)))
        return 2;

    PreviewWindowController& controller = PreviewWindowController::shared();
    controller.show(
        qEnvironmentVariable("SORVEK_TEST_VIDEO").toStdString(), [] {}, [] {});
    FilePreviewSheet& sheet = *controller.sheet();
    NativeFilePreview& view = *sheet.preview();
    MediaPlayerBar& bar = *view.mediaBar();
    QWidget* window = sheet.window();
    if (!QTest::qWaitForWindowExposed(window) ||
        !test::waitUntil([&] { return view.isShowingVideo() && !bar.isHidden(); }, 60'000)) {
        std::printf("never showed the video: %s\n", videoState(view).c_str());
        return 3;
    }

    const QColor card = Palette::card.resolve(scheme);
    const QColor panel = Palette::panel.resolve(scheme);
    // Some pixel in `box` clearly apart from the background: text in a secondary colour.
    auto marked = [](const QImage& shot, const QRect& box, const QColor& background) {
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (std::abs(shot.pixelColor(x, y).lightness() - background.lightness()) >= 60)
                    return true;
        return false;
    };
    std::string seen;
    // The window as a screenshot shows it, not what its widgets would paint.
    auto showsAll = [&] {
        const QImage shot = test::windowShot(window->winId());
        if (shot.isNull()) {
            seen = "the window could not be read";
            return false;
        }
        auto area = [&](const QWidget* w) {
            return QRect(w->mapTo(window, QPoint(0, 0)), w->size()) & shot.rect();
        };
        const QColor header = test::backgroundOf(shot, QRect(0, 2, shot.width(), 8));
        const QColor row = test::backgroundOf(shot, area(&bar));
        const struct {
            const char* name;
            bool ok;
        } checks[] = {
            {"header background", test::showsColour(header, card)},
            {"player row background", test::showsColour(row, panel)},
            {"close button", test::textStandsOut(shot, area(sheet.closeButton()), dark)},
            {"play button", test::textStandsOut(shot, area(bar.playButton()), dark)},
            {"time", marked(shot, area(bar.findChild<QLabel*>()), panel)},
        };
        seen = "header " + test::hexText(header) + " (card " + test::hexText(card) +
               "), player row " + test::hexText(row) + " (panel " + test::hexText(panel) + ")";
        bool all = true;
        for (const auto& check : checks) {
            if (!check.ok)
                seen += std::string(", ") + check.name + " not shown";
            all = all && check.ok;
        }
        return all;
    };
    for (const QSize size : {window->size(), QSize(900, 680)}) {
        window->resize(size);
        if (!test::waitUntil(showsAll, 10'000, 100)) {
            std::printf("at %dx%d: %s\n", size.width(), size.height(), seen.c_str());
            return 4;
        }
    }
    return 0;
}
const bool windowRoleRegistered =
    test::registerChildRole("video-preview-window-on-x-display", videoPreviewWindowOnXDisplay);

// A video preview opened, painted and closed on an X display, in a process set up as the
// program's main sets it up. Exit status 0 when no GL driver was loaded for it: a GL context made
// to convert its frames would stay, with the driver's threads and memory, after it closed.
int closedVideoPreviewOnXDisplay() {
    VideoFrameView::prepareApplication();
    PreviewWindowController& controller = PreviewWindowController::shared();
    controller.show(
        qEnvironmentVariable("SORVEK_TEST_VIDEO").toStdString(), [] {}, [] {});
    NativeFilePreview& view = *controller.sheet()->preview();
    if (!QTest::qWaitForWindowExposed(controller.window()) ||
        !test::waitUntil([&] { return view.isShowingVideo(); }, 60'000)) {
        std::printf("never showed the video: %s\n", videoState(view).c_str());
        return 3;
    }
    view.grab(); // its frame painted
    controller.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return 2;
    const QByteArrayList lines = maps.readAll().split('\n');
    const auto driver = std::find_if(lines.begin(), lines.end(), [](const QByteArray& line) {
        return line.endsWith("_dri.so");
    });
    if (driver != lines.end()) {
        std::printf("a GL driver was loaded: %s\n", driver->constData());
        return 4;
    }
    return 0;
}
const bool closedRoleRegistered =
    test::registerChildRole("closed-video-preview-on-x-display", closedVideoPreviewOnXDisplay);

// Bytes the process has allocated and not freed, in all its heaps.
size_t liveHeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Opens the preview window on a video, paints it once its first frame and its controls show,
// and closes it, over and over, in a process set up as the program's main sets it up. Exit status
// 0 when the later rounds left the heaps holding little more than after the first ones, which
// loaded what every video preview uses once; it prints its figures.
int videoPreviewsOpenedAndClosed() {
    HeapRelease::configure();
    VideoFrameView::prepareApplication();
    Appearance::applyToApplication();
    PreviewWindowController& controller = PreviewWindowController::shared();
    const std::string video = qEnvironmentVariable("SORVEK_TEST_VIDEO").toStdString();
    int closed = 0;
    QElapsedTimer took;
    took.start();
    auto previewAndClose = [&] {
        controller.show(
            video, [] {}, [] {});
        NativeFilePreview& view = *controller.sheet()->preview();
        if (!QTest::qWaitForWindowExposed(controller.window()) ||
            !test::waitUntil([&] { return view.isShowingVideo() && !view.mediaBar()->isHidden(); },
                             60'000)) {
            std::printf("never showed the video: %s\n", videoState(view).c_str());
            return false;
        }
        controller.window()->grab(); // every part drawn
        controller.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(20);
        // How far it got, should it be ended.
        std::printf("preview %d closed at %lld ms\n", ++closed, took.elapsed());
        return true;
    };
    for (int i = 0; i < 3; ++i)
        if (!previewAndClose())
            return 3;
    const size_t first = liveHeapBytes();
    constexpr int kRounds = 25;
    for (int i = 0; i < kRounds; ++i)
        if (!previewAndClose())
            return 3;
    const size_t last = liveHeapBytes();
    const long grownKb = (long(last) - long(first)) / 1024;
    std::printf("heaps after the first previews %zu kB, after %d more %zu kB (%+ld kB each)\n",
                first / 1024, kRounds, last / 1024, grownKb / kRounds);
    // What the media framework keeps of each file it opened is a few kB.
    return grownKb < kRounds * 40 ? 0 : 6;
}
const bool openedAndClosedRoleRegistered =
    test::registerChildRole("video-previews-opened-and-closed", videoPreviewsOpenedAndClosed);

// A sound preview where the media framework has none of its plugins: the card, not a crash.
int soundWithoutMediaPlugins() {
    NativeFilePreview view(qEnvironmentVariable("SORVEK_TEST_SOUND").toStdString());
    if (!test::waitUntil([&] { return view.cardNote() == L("无法预览"); }))
        return 3;
    return view.mediaBar()->isHidden() ? 0 : 4;
}
const bool soundRoleRegistered =
    test::registerChildRole("sound-without-media-plugins", soundWithoutMediaPlugins);

std::pair<int, std::string> runRole(const char* role, const QProcessEnvironment& env,
                                    int boundMs = 60'000) {
    return test::runChildRoleProcess(role, env, boundMs);
}

// The environment of a child role on the private X display `display`, with GL as a desktop has
// it; its stores stay in `dir`.
QProcessEnvironment xDisplayEnvironment(const test::VirtualDisplay& display,
                                        const test::TempDir& dir) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", display.name());
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_XCB_GL_INTEGRATION");
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        env.insert(name, QString::fromStdString(dir.makeDir(name)));
    return env;
}

// On an X display with GL as a desktop has it: a video opens paused on its first frame, and a
// closed video preview leaves no GL driver behind.
TEST_F(MediaPlayerBarTest, VideoPreviewsOnAnXDisplay) {
    if (!test::VirtualDisplay::isInstalled())
        GTEST_SKIP() << "needs Xvfb";
    const QString video = QString::fromStdString(previewtest::makeRedVideo(dir, "red.ogv"));
    for (const char* role : {"video-on-x-display", "closed-video-preview-on-x-display"}) {
        SCOPED_TRACE(role);
        test::VirtualDisplay display;
        ASSERT_TRUE(display.start()) << display.report();
        QProcessEnvironment env = xDisplayEnvironment(display, dir);
        env.insert("SORVEK_TEST_VIDEO", video);
        auto [status, output] = runRole(role, env);
        EXPECT_EQ(status, 0) << output;
    }
}

// On an X display, video previews opened and closed one after another, each painted: a closed
// preview gives back what it took.
TEST_F(MediaPlayerBarTest, ClosedVideoPreviewsGiveBackWhatTheyTook) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator holds on to freed memory by design";
#endif
    if (!test::VirtualDisplay::isInstalled())
        GTEST_SKIP() << "needs Xvfb";
    test::VirtualDisplay display;
    ASSERT_TRUE(display.start()) << display.report();
    QProcessEnvironment env = xDisplayEnvironment(display, dir);
    env.insert("SORVEK_TEST_VIDEO",
               QString::fromStdString(previewtest::makeMp4Video(dir, "clip.mp4")));
    // 28 previews, each a second or more on a busy machine (a minute was not always enough),
    // within the suite's bound for a test.
    auto [status, output] = runRole("video-previews-opened-and-closed", env, 240'000);
    EXPECT_EQ(status, 0) << output;
}

TEST_F(MediaPlayerBarTest, PreviewWindowShowsItsHeaderAndControlsAroundAVideoOnAnXDisplay) {
    if (!test::VirtualDisplay::isInstalled())
        GTEST_SKIP() << "needs Xvfb";
    ASSERT_TRUE(test::VirtualDisplay::canShoot()) << "xwd is missing: run scripts/setup";
    const std::string video = previewtest::makeMp4Video(dir, "pattern.mp4");
    for (const char* scheme : {"light", "dark"}) {
        test::VirtualDisplay display;
        ASSERT_TRUE(display.start()) << display.report();
        QProcessEnvironment env = xDisplayEnvironment(display, dir);
        env.insert("SORVEK_TEST_VIDEO", QString::fromStdString(video));
        env.insert("SORVEK_TEST_SCHEME", QString::fromLatin1(scheme));
        auto [status, output] = runRole("video-preview-window-on-x-display", env);
        EXPECT_EQ(status, 0) << scheme << ": " << output;
    }
}

// Every libav video decoder (avdec_*) the media framework's bins add while it lives, held until
// it goes. The framework must have started.
class LibavDecoderWatch {
public:
    LibavDecoderWatch() {
        signal_ = g_signal_lookup("element-added", g_type_from_name("GstBin"));
        if (signal_ != 0)
            hook_ = g_signal_add_emission_hook(signal_, 0, &LibavDecoderWatch::added, this, nullptr);
    }
    ~LibavDecoderWatch() {
        if (hook_ != 0)
            g_signal_remove_emission_hook(signal_, hook_);
        for (GObject* decoder : decoders_)
            g_object_unref(decoder);
    }
    bool watching() const { return hook_ != 0; }
    std::vector<GObject*> decoders() const {
        const std::lock_guard lock(mutex_);
        return decoders_;
    }

private:
    static gboolean added(GSignalInvocationHint*, guint count, const GValue* values, gpointer data) {
        auto* self = static_cast<LibavDecoderWatch*>(data);
        GObject* element = count >= 2 ? static_cast<GObject*>(g_value_get_object(&values[1])) : nullptr;
        if (element && std::strncmp(G_OBJECT_TYPE_NAME(element), "avdec_", 6) == 0) {
            const std::lock_guard lock(self->mutex_);
            self->decoders_.push_back(static_cast<GObject*>(g_object_ref(element)));
        }
        return TRUE;
    }
    guint signal_ = 0;
    gulong hook_ = 0;
    mutable std::mutex mutex_;
    std::vector<GObject*> decoders_;
};

// The video decoders a preview's player makes decode without frame threads: each such thread holds
// a frame back, which a preview closing at the stream's end drains through the decoder's crash.
// H.264 with B-frames, as cameras and downloads have it.
TEST_F(MediaPlayerBarTest, APreviewsVideoDecodersDecodeWithoutFrameThreads) {
    const std::string video = previewtest::gstMake(
        dir, "b-frames.mp4",
        QStringLiteral("videotestsrc num-buffers=30 ! "
                       "video/x-raw,width=640,height=360,framerate=30/1 ! "
                       "x264enc bframes=2 key-int-max=30 ! mp4mux"));
    CancellationFlag never;
    ASSERT_TRUE(MediaFramework::awaitStarted(never));
    LibavDecoderWatch watch;
    ASSERT_TRUE(watch.watching());
    NativeFilePreview view(video);
    view.resize(640, 420);
    view.show();
    ASSERT_TRUE(test::waitUntil([&] { return view.isShowingVideo(); })) << videoState(view);
    const std::vector<GObject*> decoders = watch.decoders();
    ASSERT_FALSE(decoders.empty()) << "no libav decoder was made for the preview";
    for (GObject* decoder : decoders) {
        GParamSpec* spec = g_object_class_find_property(G_OBJECT_GET_CLASS(decoder), "thread-type");
        ASSERT_TRUE(spec && G_IS_PARAM_SPEC_FLAGS(spec)) << G_OBJECT_TYPE_NAME(decoder);
        const GFlagsValue* slices =
            g_flags_get_value_by_nick(G_PARAM_SPEC_FLAGS(spec)->flags_class, "slice");
        ASSERT_TRUE(slices);
        guint threading = 0;
        g_object_get(decoder, "thread-type", &threading, nullptr);
        EXPECT_EQ(threading, slices->value) << G_OBJECT_TYPE_NAME(decoder);
    }
}

// The few media framework calls the test below makes, looked up in the library the player loaded.
struct GstCalls {
    void* (*staticPad)(void*, const char*) = nullptr;
    gulong (*addProbe)(void*, int, int (*)(void*, void*, void*), void*, GDestroyNotify) = nullptr;
    int (*state)(void*, int*, int*, guint64) = nullptr;
};

// Makes the window thread miss the hand-over of the next `count` video frames (every frame while
// negative) as a busy machine makes it: each frame the media framework brings to the player's video
// sink finds the window thread busy until the sink has given up waiting for it. The framework must
// have started.
class FrameHandOverMiss {
public:
    explicit FrameHandOverMiss(int count) {
        toMiss().store(count);
        library_ = ::dlopen("libgstreamer-1.0.so.0", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
        if (library_) {
            gst_.staticPad = reinterpret_cast<decltype(gst_.staticPad)>(
                ::dlsym(library_, "gst_element_get_static_pad"));
            gst_.addProbe =
                reinterpret_cast<decltype(gst_.addProbe)>(::dlsym(library_, "gst_pad_add_probe"));
            gst_.state =
                reinterpret_cast<decltype(gst_.state)>(::dlsym(library_, "gst_element_get_state"));
        }
        signal_ = g_signal_lookup("element-added", g_type_from_name("GstBin"));
        if (signal_ != 0 && gst_.staticPad && gst_.addProbe && gst_.state)
            hook_ =
                g_signal_add_emission_hook(signal_, 0, &FrameHandOverMiss::added, nullptr, nullptr);
    }
    ~FrameHandOverMiss() {
        stop();
        if (hook_ != 0)
            g_signal_remove_emission_hook(signal_, hook_);
        if (library_)
            ::dlclose(library_);
    }
    bool watching() const { return hook_ != 0; }
    // Frames from here on reach the window thread as usual.
    static void stop() { toMiss().store(0); }

private:
    static constexpr int kProbeBuffer = 1 << 4, kProbeOk = 1, kStateChangeSuccess = 1;

    static std::atomic<int>& toMiss() {
        static std::atomic<int> count{0};
        return count;
    }
    static gboolean added(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
        GObject* element =
            count >= 2 ? static_cast<GObject*>(g_value_get_object(&values[1])) : nullptr;
        if (element && std::strcmp(G_OBJECT_TYPE_NAME(element), "QGstVideoRendererSink") == 0)
            if (void* pad = gst_.staticPad(element, "sink")) {
                gst_.addProbe(pad, kProbeBuffer, &FrameHandOverMiss::frame, g_object_ref(element),
                              g_object_unref);
                g_object_unref(pad);
            }
        return TRUE;
    }
    // On the streaming thread, before the sink takes the frame: the window thread is made busy
    // first, and stays so until the sink has prerolled on the frame (which it does once its wait
    // for the window thread is over).
    static int frame(void*, void*, void* sink) {
        int left = toMiss().load();
        while (left != 0 && !toMiss().compare_exchange_weak(left, left > 0 ? left - 1 : left)) {
        }
        if (left == 0)
            return kProbeOk;
        auto busy = std::make_shared<std::binary_semaphore>(0);
        g_object_ref(sink);
        QMetaObject::invokeMethod(
            qApp,
            [busy, sink] {
                busy->release();
                QElapsedTimer waited;
                waited.start();
                while (gst_.state(sink, nullptr, nullptr, 0) != kStateChangeSuccess &&
                       waited.elapsed() < 30'000)
                    QThread::msleep(5);
                g_object_unref(sink);
            },
            Qt::QueuedConnection);
        busy->try_acquire_for(std::chrono::seconds(30));
        return kProbeOk;
    }

    static inline GstCalls gst_;
    void* library_ = nullptr;
    guint signal_ = 0;
    gulong hook_ = 0;
};

// A paused video's first frame reaches the window thread once: where the thread was busy when it
// came, the preview asks for it again, and where it never comes shows the file's card above its
// controls, not a black picture; the picture shows once it plays.
TEST_F(MediaPlayerBarTest, AVideoWhoseFirstFrameIsMissedShowsItOrItsCard) {
    const std::string video = previewtest::makeMp4Video(dir, "clip.mp4");
    CancellationFlag never;
    ASSERT_TRUE(MediaFramework::awaitStarted(never));
    const struct {
        const char* name;
        int missed;
        bool picture;
    } cases[] = {
        {"the first frame missed", 1, true},
        {"every frame missed", -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameHandOverMiss miss(c.missed);
        ASSERT_TRUE(miss.watching());
        NativeFilePreview view(video);
        view.resize(640, 420);
        view.show();
        MediaPlayerBar* bar = view.mediaBar();
        ASSERT_TRUE(test::waitUntil([&] { return bar->player() && !bar->isHidden(); }, 60'000))
            << videoState(view);
        ASSERT_TRUE(
            test::waitUntil([&] { return view.isShowingVideo() || view.isShowingCard(); }, 30'000))
            << videoState(view);
        EXPECT_EQ(view.isShowingVideo(), c.picture) << videoState(view);
        EXPECT_EQ(bar->player()->playbackState(), QMediaPlayer::PausedState);
        EXPECT_EQ(bar->timeText(), QStringLiteral("0:00 / 0:02"));
        if (c.picture)
            continue;
        EXPECT_EQ(view.cardNote(), QString()); // the file plays: no complaint
        EXPECT_FALSE(bar->isHidden());
        FrameHandOverMiss::stop();
        bar->playButton()->click();
        EXPECT_TRUE(test::waitUntil([&] { return view.isShowingVideo(); }, 30'000))
            << videoState(view);
    }
}

TEST_F(MediaPlayerBarTest, MissingMediaPluginsGiveTheCard) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("GST_PLUGIN_SYSTEM_PATH_1_0", QString::fromStdString(dir.makeDir("no-plugins")));
    env.remove("GST_PLUGIN_PATH_1_0");
    env.remove("GST_PLUGIN_PATH");
    env.insert("GST_REGISTRY_1_0", QString::fromStdString(dir / "registry.bin"));
    env.insert("SORVEK_TEST_SOUND",
               QString::fromStdString(previewtest::writeWav(dir, "tone.wav", 500)));
    auto [status, output] = runRole("sound-without-media-plugins", env);
    EXPECT_EQ(status, 0) << output;
}

TEST_F(MediaPlayerBarTest, UndecodableMediaGetsTheCard) {
    std::string noise(64 * 1024, '\0');
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    NativeFilePreview view(dir.writeFile("start.txt", "start"));
    view.resize(640, 420);
    view.show();
    for (const char* name : {"broken.mp4", "broken.ogv", "broken.wav", "broken.mp3"}) {
        view.setPath(dir.writeFile(name, noise));
        ASSERT_TRUE(test::waitUntil([&] { return view.cardNote() == L("无法预览"); })) << name;
        EXPECT_TRUE(view.content()->kind == Kind::video || view.content()->kind == Kind::audio)
            << name;
        EXPECT_TRUE(view.mediaBar()->isHidden()) << name;
        EXPECT_FALSE(view.isShowingVideo()) << name;
        // The player that failed is let go.
        EXPECT_TRUE(test::waitUntil([&] { return !view.mediaBar()->player(); })) << name;
    }
    largesttest::expectPng(view, QSize(640, 420), QStringLiteral("preview-media-broken"));
}

} // namespace
} // namespace sorvek
