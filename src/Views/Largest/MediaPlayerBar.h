#pragma once

#include "Views/Kit/ColorScheme.h"

#include <QUrl>
#include <QWidget>

#include <memory>
#include <optional>

class QAbstractButton;
class QLabel;
class QMediaPlayer;
class QSlider;
class QVideoSink;

namespace sorvek {

class PlainButton;

// Plays the media file of a preview: the player with its sound output, and a row with
// play/pause, the position and the time. The row shows once the file is ready to play.
class MediaPlayerBar : public QWidget {
    Q_OBJECT

public:
    explicit MediaPlayerBar(QWidget* parent = nullptr);
    ~MediaPlayerBar() override;

    // Releases what played before, then opens `source` paused on its start, its picture going
    // to `video` when given. `keep` is held as long as the player that reads the source.
    // `lengthMs`: the length read from the file, for media whose length the player learns only
    // once it plays.
    void open(const QUrl& source, std::shared_ptr<const void> keep, QVideoSink* video,
              std::optional<qint64> lengthMs);
    // Nothing plays from here on; the player and its file go on the next turn of the event
    // loop. The row hides.
    void release();

    QMediaPlayer* player() const { return player_; }
    void togglePlayback();
    // A paused player hands its picture where it stands to its video sink once more.
    void showFrameAgain();
    QAbstractButton* playButton() const;
    QString timeText() const;

signals:
    void loaded(); // ready to play, paused, with its duration
    void failed(); // no media backend, or it cannot read the file

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fail();
    void showTime();
    void showPlaying(bool playing);
    void refreshColors();

    QMediaPlayer* player_ = nullptr;
    qint64 knownLength_ = 0;
    PlainButton* play_ = nullptr;
    QSlider* slider_ = nullptr;
    QLabel* time_ = nullptr;
    ColorScheme paintedScheme_ = ColorScheme::light;
};

} // namespace sorvek
