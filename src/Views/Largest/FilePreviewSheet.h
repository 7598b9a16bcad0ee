#pragma once

#include "Views/Kit/ColorScheme.h"

#include <QWidget>

#include <functional>
#include <string>

class QPushButton;

namespace sorvek {

class FileIconView;
class MiddleElidedLabel;
class NativeFilePreview;

// The preview window's content: a header with the item's icon, name and folder, "show in the
// file manager" and "close", above the preview itself.
class FilePreviewSheet : public QWidget {
    Q_OBJECT

public:
    FilePreviewSheet(std::string path, std::function<void()> onReveal,
                     std::function<void()> onClose, QWidget* parent = nullptr);

    // Shows another item; the preview view stays and loads the new path.
    void setContent(std::string path, std::function<void()> onReveal,
                    std::function<void()> onClose);

    const std::string& path() const { return path_; }
    NativeFilePreview* preview() const { return preview_; }
    QPushButton* revealButton() const { return reveal_; }
    QPushButton* closeButton() const { return close_; }
    QString shownName() const;
    QString shownFolder() const;

    QSize sizeHint() const override { return {760, 600}; }
    QSize minimumSizeHint() const override { return {640, 480}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showHeader();
    void refreshColors();

    std::string path_;
    std::function<void()> onReveal_;
    std::function<void()> onClose_;
    FileIconView* icon_ = nullptr;
    MiddleElidedLabel* name_ = nullptr;
    MiddleElidedLabel* folder_ = nullptr;
    QPushButton* reveal_ = nullptr;
    QPushButton* close_ = nullptr;
    QWidget* divider_ = nullptr;
    NativeFilePreview* preview_ = nullptr;
    ColorScheme paintedScheme_ = ColorScheme::light;
};

} // namespace sorvek
