#pragma once

#include "Views/Largest/PreviewLoader.h"

#include "Views/Kit/ColorScheme.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>

class QLabel;
class QPlainTextEdit;
class QStackedLayout;
class QTimer;

namespace sorvek {

class CancellationFlag;
class FileIconView;
class MediaPlayerBar;
class MiddleElidedLabel;
class VideoFrameView;

// The content of the preview window: an image, the first page of a PDF, a video or sound to
// play, the start of a text file, or a card that describes the item. Loads on a background
// queue; a load for an earlier path, or of a view that stopped, went away or whose application
// quits, is cancelled: it stops at its next step and nothing of it is shown.
class NativeFilePreview : public QWidget {
    Q_OBJECT

public:
    explicit NativeFilePreview(std::string path, QWidget* parent = nullptr);
    ~NativeFilePreview() override;

    // The same path again changes nothing; another one starts a new load.
    void setPath(const std::string& path);
    const std::string& path() const { return path_; }
    bool isLoading() const { return !content_; }
    // What is shown; none while loading.
    const std::optional<PreviewContent>& content() const { return content_; }
    QString textShown() const;
    // The card's last line ("无法预览", an item count …), empty when no card shows.
    QString cardNote() const;
    bool isShowingCard() const;
    // A PDF's page count as shown under its page, empty for anything else.
    QString pageNote() const;
    // True while the PDF page shown was drawn for the view's present size; after a resize, once
    // the sharper page asked for has come.
    bool isPageDrawnForItsSize() const;
    // True once a video's first frame is on screen.
    bool isShowingVideo() const;
    MediaPlayerBar* mediaBar() const { return media_; }
    // Stops what loads and what plays, and lets go of its file (the window closes).
    void stop();

    // Once what a closed preview held has been freed: gives the memory its decoders and player
    // left free in the heaps back to the system, on the load queue. Without it every preview
    // leaves some behind.
    static void giveBackMemory();

    // Tests: waits until no load of any view runs or waits, at most `msecs`; true when none is
    // left.
    static bool waitForLoads(int msecs);

signals:
    void contentChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    // `keepShown`: a sharper page of the same file; what shows stays until it comes.
    void startLoad(bool keepShown = false);
    void cancelLoad();
    void stopMedia();
    void apply(PreviewContent content);
    void showCard(const PreviewContent& c, const QString& note);
    void showMediaFailure();
    void dropVideo();
    void awaitFirstFrame();
    QRectF pageArea(bool withNote) const;
    QSize pageFit() const;
    void refitPage();
    void refreshColors();

    std::string path_;
    std::optional<PreviewContent> content_;
    quint64 token_ = 0;
    std::shared_ptr<CancellationFlag> loading_;
    QSize requestedFit_;
    QSize shownFit_; // what the page shown was drawn to fit
    QStackedLayout* stack_ = nullptr;
    QWidget* blank_ = nullptr;
    QLabel* pageNote_ = nullptr;
    QTimer* refit_ = nullptr;
    VideoFrameView* video_ = nullptr;
    QTimer* firstFrame_ = nullptr; // bounds the wait for a paused video's picture
    int frameAsks_ = 0;
    MediaPlayerBar* media_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    QWidget* card_ = nullptr;
    FileIconView* cardIcon_ = nullptr;
    MiddleElidedLabel* cardName_ = nullptr;
    QLabel* cardKind_ = nullptr;
    QLabel* cardDetail_ = nullptr;
    QLabel* cardNote_ = nullptr;
    ColorScheme paintedScheme_ = ColorScheme::light;
};

} // namespace sorvek
