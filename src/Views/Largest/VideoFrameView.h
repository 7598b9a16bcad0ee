#pragma once

#include <QPointer>
#include <QVideoSink>
#include <QWidget>

namespace sorvek {

// Shows a player's frames, painted with the rest of the window. It has no window of its own:
// a video surface with its own GPU window left the rest of the preview window black on an X
// display once another window was on screen.
class VideoFrameView : public QWidget {
    Q_OBJECT

public:
    explicit VideoFrameView(QWidget* parent = nullptr);

    // Call before the application object is made (main does): frames become pictures on the
    // CPU. On the GPU, Qt makes a GL context on the painting thread for them and keeps it, with
    // its driver's threads and memory, as long as that thread runs: the main thread, to the end
    // of the process once one video was shown.
    static void prepareApplication();

    // Where the player sends its frames. A player that takes it keeps it for as long as it
    // plays into it (MediaPlayerBar::open): it may go before or after this view.
    QVideoSink* videoSink() const { return sink_; }
    // True once a frame has come.
    bool hasFrame() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QVideoSink> sink_;
};

} // namespace sorvek
