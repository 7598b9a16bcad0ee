#pragma once

#include "Views/Largest/PreviewLoader.h"

#include "Views/Kit/ColorScheme.h"

#include <QWidget>

#include <optional>
#include <string>

class QLabel;
class QPlainTextEdit;
class QStackedLayout;

namespace sorvek {

class FileIconView;
class MiddleElidedLabel;

// The content of the preview window: an image, the start of a text file, or a card that
// describes the item. Loads on a background queue; a load for an earlier path is dropped.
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

signals:
    void contentChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void startLoad();
    void apply(PreviewContent content);
    void refreshColors();

    std::string path_;
    std::optional<PreviewContent> content_;
    quint64 token_ = 0;
    QStackedLayout* stack_ = nullptr;
    QWidget* blank_ = nullptr;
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
