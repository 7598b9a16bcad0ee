#include "Views/Largest/PreviewWindowController.h"

#include "Views/Kit/StylePictures.h"
#include "Views/Kit/WindowGeometry.h"
#include "Views/Largest/FilePreviewSheet.h"
#include "Views/Largest/NativeFilePreview.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QVBoxLayout>

#include <utility>

namespace sorvek {

PreviewWindowController& PreviewWindowController::shared() {
    static PreviewWindowController* controller = new PreviewWindowController;
    return *controller;
}

std::shared_ptr<PreviewPresenter> PreviewWindowController::presenter() {
    // Aliasing an empty owner: the pointer shares nothing and deletes nothing.
    return std::shared_ptr<PreviewPresenter>(std::shared_ptr<void>(), &shared());
}

void PreviewWindowController::show(const std::string& path, std::function<void()> onReveal,
                                   std::function<void()> onClose) {
    onClose_ = std::move(onClose);
    if (QWidget* active = QApplication::activeWindow(); active && active != window_)
        opener_ = active;
    QPointer<PreviewWindowController> self(this);
    auto closeFromSheet = [self] {
        if (self)
            self->close();
    };

    if (window_ && sheet_ && window_->isVisible()) {
        sheet_->setContent(path, std::move(onReveal), std::move(closeFromSheet));
        window_->raise();
        window_->activateWindow();
        return;
    }
    // A window that exists but is hidden is left behind for a new one.
    if (window_) {
        window_->removeEventFilter(this);
        window_->deleteLater();
    }

    auto* window = new QWidget(nullptr, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    // Closing a preview never ends the application, even when no other window is open.
    window->setAttribute(Qt::WA_QuitOnClose, false);
    window->setObjectName(QString::fromLatin1(kGeometryName));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* sheet =
        new FilePreviewSheet(path, std::move(onReveal), std::move(closeFromSheet), window);
    layout->addWidget(sheet);
    window->setMinimumSize(640, 480);
    window->resize(760, 600);
    window->installEventFilter(this);
    window_ = window;
    sheet_ = sheet;
    present(*window);
}

void PreviewWindowController::close() {
    if (window_ && window_->isVisible() && !isClosing_)
        window_->close();
}

void PreviewWindowController::present(QWidget& window) {
    if (!WindowGeometry::restore(window, QString::fromLatin1(kGeometryName))) {
        QWidget* anchor = QApplication::activeWindow();
        if (anchor == &window || (anchor && !anchor->isVisible()))
            anchor = nullptr;
        if (!anchor) {
            for (QWidget* candidate : QApplication::topLevelWidgets()) {
                const Qt::WindowType type = candidate->windowType();
                if (candidate != &window && candidate->isVisible() &&
                    (type == Qt::Window || type == Qt::Dialog)) {
                    anchor = candidate;
                    break;
                }
            }
        }
        QRect frame = window.frameGeometry();
        if (anchor) {
            frame.moveCenter(anchor->frameGeometry().center());
        } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
            frame.moveCenter(screen->availableGeometry().center());
        }
        window.move(frame.topLeft());
    }
    window.show();
    window.raise();
    window.activateWindow();
}

bool PreviewWindowController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close && watched == window_.data()) {
        auto* closing = static_cast<QWidget*>(watched);
        // Let the window close; the preview ends with it.
        event->accept();
        WindowGeometry::save(*closing, QString::fromLatin1(kGeometryName));
        windowWillClose(closing);
        return false;
    }
    return QObject::eventFilter(watched, event);
}

void PreviewWindowController::windowWillClose(QWidget* closing) {
    const bool hadKeys = QApplication::activeWindow() == closing;
    // Nothing loads or plays on behind a closed window.
    if (sheet_)
        sheet_->preview()->stop();
    isClosing_ = true;
    if (auto onClose = std::move(onClose_))
        onClose();
    isClosing_ = false;
    window_ = nullptr;
    sheet_ = nullptr;
    onClose_ = nullptr;
    closing->removeEventFilter(this);
    closing->deleteLater();
    // The window it was opened from takes the keys again, and its control the focus (with its
    // ring when the keyboard had put it there): without a window manager to do it, the keys
    // would go nowhere.
    if (const QPointer<QWidget> opener = std::exchange(opener_, nullptr);
        hadKeys && opener && opener->isVisible())
        opener->activateWindow();
    StylePictures::letGo();
    // Queued behind the window's deletion and its player's, so what they free is given back too.
    QMetaObject::invokeMethod(
        this, [] { NativeFilePreview::giveBackMemory(); }, Qt::QueuedConnection);
}

} // namespace sorvek
