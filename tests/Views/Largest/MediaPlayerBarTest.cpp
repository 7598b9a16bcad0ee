#include "Views/Largest/MediaPlayerBar.h"

#include "LargestTestKit.h"
#include "Models/TempLayout.h"
#include "PreviewFixtures.h"
#include "Utilities/L10n.h"
#include "Views/Largest/NativeFilePreview.h"
#include "Views/Largest/PreviewWindowController.h"
#include "support/ChildRole.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"

#include <QAbstractButton>
#include <QMediaPlayer>
#include <QPointer>
#include <QProcess>
#include <QSlider>
#include <QTest>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>
#include <gtest/gtest.h>

#include <string>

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
    const QImage frame = view.findChild<QVideoWidget*>()->videoSink()->videoFrame().toImage();
    ASSERT_FALSE(frame.isNull());
    const QColor centre = frame.pixelColor(frame.rect().center());
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.green(), 60);

    // A file named for video with only sound in it: the card above the controls.
    view.setPath(previewtest::makeSilentOgg(dir, "sound-only.ogv"));
    QPointer<QMediaPlayer> soundPlayer = waitReady(view);
    ASSERT_TRUE(soundPlayer);
    expectReleased(player, "the red video");
    ASSERT_TRUE(test::waitUntil([&] { return !view.findChild<QVideoWidget*>(); }));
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
    if (!QTest::qWaitForWindowExposed(view.window()) || !waitReady(view))
        fault = "never ready";
    else if (bar->timeText() != QStringLiteral("0:00 / ") + length)
        fault = "when ready: " + state();
    if (fault.empty()) {
        bar->playButton()->click();
        if (!test::waitUntil([&] {
                return slider->value() > 0 && bar->playButton()->toolTip() == L("暂停") &&
                       bar->timeText().endsWith(length);
            }))
            fault = "while playing: " + state();
    }
    if (fault.empty()) {
        const bool ended =
            test::waitUntil([&] { return bar->playButton()->toolTip() == L("播放"); });
        if (!ended || bar->timeText() != length + QStringLiteral(" / ") + length ||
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

// A video preview on an X display, where the picture goes through the GPU renderer, which the
// offscreen platform has not. Run by the test below in a process of its own.
int videoOnXDisplay() {
    NativeFilePreview view(qEnvironmentVariable("SORVEK_TEST_VIDEO").toStdString());
    view.resize(640, 420);
    view.show();
    if (!test::waitUntil([&] { return view.isShowingVideo(); }))
        return 3;
    // A stream that breaks does so within a second of its first frame.
    QTest::qWait(1500);
    const QMediaPlayer* player = view.mediaBar()->player();
    const bool paused = player && player->playbackState() == QMediaPlayer::PausedState;
    return view.isShowingVideo() && paused ? 0 : 4;
}
const bool videoRoleRegistered = test::registerChildRole("video-on-x-display", videoOnXDisplay);

// A sound preview where the media framework has none of its plugins: the card, not a crash.
int soundWithoutMediaPlugins() {
    NativeFilePreview view(qEnvironmentVariable("SORVEK_TEST_SOUND").toStdString());
    if (!test::waitUntil([&] { return view.cardNote() == L("无法预览"); }))
        return 3;
    return view.mediaBar()->isHidden() ? 0 : 4;
}
const bool soundRoleRegistered =
    test::registerChildRole("sound-without-media-plugins", soundWithoutMediaPlugins);

// Runs a child role of this test program; answers its exit status and output.
std::pair<int, std::string> runRole(const char* role, const QProcessEnvironment& env) {
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromStdString(test::childRoleArgument(role))});
    if (!child.waitForFinished(60'000))
        child.kill();
    const int status = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    return {status, child.readAll().toStdString()};
}

TEST_F(MediaPlayerBarTest, VideoOpensPausedOnItsFirstFrameOnAnXDisplay) {
    if (!test::VirtualDisplay::isInstalled())
        GTEST_SKIP() << "needs Xvfb";
    test::VirtualDisplay display;
    ASSERT_TRUE(display.start());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", display.name());
    env.remove("WAYLAND_DISPLAY");
    env.insert("SORVEK_TEST_VIDEO",
               QString::fromStdString(previewtest::makeRedVideo(dir, "red.ogv")));
    auto [status, output] = runRole("video-on-x-display", env);
    EXPECT_EQ(status, 0) << output;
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
