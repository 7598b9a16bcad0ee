#pragma once

#include "ViewModels/PreviewPresenter.h"
#include "Views/Largest/FilePreviewSheet.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace sorvek {

// The one preview window of the process. Main thread only. Opening another item while the
// window is shown swaps its content in place; closing it in any way calls the last `onClose`
// once, and a close() made from inside that callback does nothing. The window's geometry is
// kept under "SorvekPreview"; with none saved it opens centred over the application's window.
// Closed while it has the keys, it gives them back to the window it was opened from.
class PreviewWindowController : public QObject, public PreviewPresenter {
    Q_OBJECT

public:
    static constexpr const char* kGeometryName = "SorvekPreview";

    // Created on first use, kept for the life of the process.
    static PreviewWindowController& shared();
    // The shared controller as the model's preview window (ModelServices::preview). It is never
    // deleted through this pointer.
    static std::shared_ptr<PreviewPresenter> presenter();

    void show(const std::string& path, std::function<void()> onReveal,
              std::function<void()> onClose) override;
    void close() override;

    QWidget* window() const { return window_; }
    FilePreviewSheet* sheet() const { return sheet_; }
    bool isClosing() const { return isClosing_; }

    // Places a new window (saved geometry, else centred over an anchor window, else on the
    // screen) and brings it to the front.
    void present(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PreviewWindowController() = default;
    void windowWillClose(QWidget* closing);

    QPointer<QWidget> window_;
    QPointer<FilePreviewSheet> sheet_;
    // The window that was active when the preview opened.
    QPointer<QWidget> opener_;
    std::function<void()> onClose_;
    bool isClosing_ = false;
};

} // namespace sorvek
