#include "Views/Largest/MediaPlayerBar.h"

#include "Utilities/L10n.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/PlainButton.h"
#include "Views/Kit/SystemColors.h"
#include "Views/Kit/SystemFont.h"

#include <QAudioOutput>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaFormat>
#include <QMediaPlayer>
#include <QPainter>
#include <QPointer>
#include <QSlider>
#include <QVideoSink>

#include <algorithm>
#include <climits>
#include <utility>

namespace sorvek {

namespace {

QString clockText(qint64 ms) {
    const qint64 seconds = std::max<qint64>(ms, 0) / 1000;
    const qint64 h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    return h > 0 ? QStringLiteral("%1:%2:%3")
                       .arg(h)
                       .arg(m, 2, 10, QChar('0'))
                       .arg(s, 2, 10, QChar('0'))
                 : QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QChar('0'));
}

int sliderValue(qint64 ms) {
    return int(std::clamp<qint64>(ms, 0, INT_MAX));
}

// Qt's player crashes when the media framework lacks its basic parts: a backend that can decode
// no file format counts as missing. Asked once, on first use.
bool backendPresent() {
    static const bool present =
        !QMediaFormat().supportedFileFormats(QMediaFormat::Decode).isEmpty();
    return present;
}

// Holds the player's file for exactly as long as the player: a child goes after its parent's
// own teardown.
class FileKeeper : public QObject {
public:
    FileKeeper(std::shared_ptr<const void> file, QObject* player)
        : QObject(player), file_(std::move(file)) {}

private:
    std::shared_ptr<const void> file_;
};

} // namespace

MediaPlayerBar::MediaPlayerBar(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 12);
    row->setSpacing(10);
    play_ = new PlainButton(
        QString(), SystemFont::make(13), [](ColorScheme s) { return Palette::ink.resolve(s); },
        this);
    row->addWidget(play_);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setRange(0, 0);
    row->addWidget(slider_, 1);
    time_ = new QLabel(this);
    time_->setTextFormat(Qt::PlainText);
    time_->setFont(SystemFont::make(11));
    row->addWidget(time_);

    connect(play_, &QAbstractButton::clicked, this, &MediaPlayerBar::togglePlayback);
    // Drags, clicks on the track and keys all end here, with the position they lead to.
    connect(slider_, &QAbstractSlider::actionTriggered, this, [this] {
        if (player_)
            player_->setPosition(slider_->sliderPosition());
    });
    showPlaying(false);
    refreshColors();
    hide();
}

MediaPlayerBar::~MediaPlayerBar() {
    release();
}

void MediaPlayerBar::open(const QUrl& source, std::shared_ptr<const void> keep, QVideoSink* video,
                          std::optional<qint64> lengthMs) {
    release();
    knownLength_ = lengthMs.value_or(0);
    if (!backendPresent()) {
        emit failed();
        return;
    }
    auto* player = new QMediaPlayer(this);
    new FileKeeper(std::move(keep), player);
    player_ = player;
    player->setAudioOutput(new QAudioOutput(player));
    if (video) {
        player->setVideoSink(video);
        // The media framework's threads hand frames to the sink until the player's own teardown
        // has stopped them, also where the view that shows them goes first (a file of sound
        // only, a file that fails): the sink becomes the player's and goes after that teardown.
        video->setParent(player);
    }

    connect(player, &QMediaPlayer::mediaStatusChanged, this,
            [this, player](QMediaPlayer::MediaStatus status) {
                if (player != player_)
                    return;
                if (status == QMediaPlayer::InvalidMedia) {
                    fail();
                } else if (status == QMediaPlayer::LoadedMedia && isHidden()) {
                    showTime();
                    show();
                    emit loaded();
                } else if (status == QMediaPlayer::EndOfMedia) {
                    showTime();
                }
            });
    connect(player, &QMediaPlayer::errorOccurred, this, [this, player](QMediaPlayer::Error error) {
        if (player == player_ && error != QMediaPlayer::NoError)
            fail();
    });
    connect(player, &QMediaPlayer::playbackStateChanged, this,
            [this, player](QMediaPlayer::PlaybackState state) {
                if (player == player_)
                    showPlaying(state == QMediaPlayer::PlayingState);
            });
    connect(player, &QMediaPlayer::durationChanged, this, &MediaPlayerBar::showTime);
    connect(player, &QMediaPlayer::positionChanged, this, &MediaPlayerBar::showTime);

    if (!player->isAvailable()) {
        fail();
        return;
    }
    player->setSource(source);
    // Pausing from the start loads the file and shows its first frame without playing.
    player->pause();
}

void MediaPlayerBar::release() {
    hide();
    if (QMediaPlayer* player = std::exchange(player_, nullptr)) {
        // Pausing returns at once; stopping a playing video, or one that failed, would wait on
        // the pipeline. The pipeline goes with the player on the next turn of the event loop.
        if (player->playbackState() == QMediaPlayer::PlayingState)
            player->pause();
        player->deleteLater();
    }
    knownLength_ = 0;
    showPlaying(false);
    slider_->setRange(0, 0);
    time_->clear();
}

void MediaPlayerBar::fail() {
    hide();
    // Let go of the player once its signal has returned, unless another file came meanwhile.
    QMetaObject::invokeMethod(
        this,
        [this, player = QPointer<QMediaPlayer>(player_)] {
            if (player && player == player_)
                release();
        },
        Qt::QueuedConnection);
    emit failed();
}

void MediaPlayerBar::togglePlayback() {
    if (!player_)
        return;
    if (player_->playbackState() == QMediaPlayer::PlayingState)
        player_->pause();
    else
        player_->play();
}

void MediaPlayerBar::showFrameAgain() {
    if (!player_ || player_->playbackState() != QMediaPlayer::PausedState)
        return;
    // A seek makes the paused pipeline decode and hand over its picture anew. The player passes
    // on no seek to where it stands, so one at the start steps a millisecond in (the same
    // picture).
    const qint64 at = player_->position();
    player_->setPosition(at > 0 ? at - 1 : 1);
}

QAbstractButton* MediaPlayerBar::playButton() const {
    return play_;
}

QString MediaPlayerBar::timeText() const {
    return time_->text();
}

void MediaPlayerBar::showTime() {
    if (!player_)
        return;
    // Where the player learns a length only while playing, it estimates it from what it has
    // played so far.
    const qint64 duration = std::max(player_->duration(), knownLength_);
    // At the end the bar is at its end: the player's last position is its own estimate of the
    // length, which may stop short of the length read from the file.
    const qint64 position = player_->mediaStatus() == QMediaPlayer::EndOfMedia
                                ? duration
                                : player_->position();
    slider_->setRange(0, sliderValue(duration));
    if (!slider_->isSliderDown())
        slider_->setValue(sliderValue(position));
    time_->setText(clockText(position) + QStringLiteral(" / ") + clockText(duration));
}

void MediaPlayerBar::showPlaying(bool playing) {
    play_->setSymbol(playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"), 15);
    play_->setToolTip(playing ? L("暂停") : L("播放"));
    play_->setAccessibleName(play_->toolTip());
}

void MediaPlayerBar::refreshColors() {
    const ColorScheme scheme = Appearance::resolve(this);
    QPalette palette = time_->palette();
    palette.setColor(QPalette::WindowText, SystemColors::secondaryLabel(scheme));
    time_->setPalette(palette);
}

void MediaPlayerBar::paintEvent(QPaintEvent*) {
    // The labels follow the scheme this row is drawn in (a forced appearance sends no event).
    if (const ColorScheme scheme = Appearance::resolve(this); scheme != paintedScheme_) {
        paintedScheme_ = scheme;
        refreshColors();
    }
}

} // namespace sorvek
