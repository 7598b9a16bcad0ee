#pragma once

#include "Views/Largest/PreviewLoader.h"

#include "Views/Kit/ColorScheme.h"

#include <QWidget>

#include <optional>
#include <string>

class QLabel;
class QPlainTextEdit;
class QStackedLayout;
class QTimer;

namespace sorvek {

class FileIconView;
class MediaPlayerBar;
class MiddleElidedLabel;
class VideoFrameView;

// The content of the preview window: an image, the first page of a PDF, a video or sound to
// play, the start of a text file, or a card that describes the item. Loads on a background
// queue; a load for an earlier path is dropped.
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
    // True once a video's first frame is on screen.
    bool isShowingVideo() const;
    MediaPlayerBar* mediaBar() const { return media_; }
    // Stops what plays and lets go of its file (the window closes).
    void stopMedia();

signals:
    void contentChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    // `keepShown`: a sharper page of the same file; what shows stays until it comes.
    void startLoad(bool keepShown = false);
    void apply(PreviewContent content);
    void showCard(const PreviewContent& c, const QString& note);
    void showMediaFailure();
    void dropVideo();
    QRectF pageArea(bool withNote) const;
    QSize pageFit() const;
    void refitPage();
    void refreshColors();

    std::string path_;
    std::optional<PreviewContent> content_;
    quint64 token_ = 0;
    QSize requestedFit_;
    QStackedLayout* stack_ = nullptr;
    QWidget* blank_ = nullptr;
    QLabel* pageNote_ = nullptr;
    QTimer* refit_ = nullptr;
    VideoFrameView* video_ = nullptr;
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
