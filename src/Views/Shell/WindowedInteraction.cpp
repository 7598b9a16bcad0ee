/*
 * Answers the model's requests with widgets. Alerts become AlertDialogs over the active window or
 * the callback's window, and folder picks go through a QFileDialog prepared by FolderChooser.
 * File-manager requests go to FileManagerFallback, and URLs to the current DesktopBridge. runAlert
 * takes one of two paths: a one-shot dialog for fixed alerts, or a live dialog whose message
 * follows an AlertFill while it is open.
 */
#include "Views/Shell/WindowedInteraction.h"

#include "Models/FileManagerFallback.h"
#include "Platform/DesktopBridge.h"
#include "Platform/PlatformLayout.h"
#include "Views/Kit/FolderChooser.h"
#include "Views/Shell/AlertDialog.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QPointer>

namespace sorvek {

WindowedInteraction::WindowedInteraction(std::function<QWidget*()> window)
    : window_(std::move(window)) {}

// The active window wins; with neither it nor a callback the result is null and dialogs open
// without a parent.
QWidget* WindowedInteraction::window() const {
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return window_ ? window_() : nullptr;
}

int WindowedInteraction::runAlert(const ModelAlert& alert) {
    const AlertDialog::Style style =
        alert.style == ModelAlert::Style::critical  ? AlertDialog::Style::critical
        : alert.style == ModelAlert::Style::warning ? AlertDialog::Style::warning
                                                    : AlertDialog::Style::informational;
    // Without a fill, the message is final and the static run is enough.
    if (!alert.fill)
        return AlertDialog::run(style, alert.title, alert.message, alert.buttons,
                                alert.accessoryText, window(), alert.defaultButton,
                                alert.cancelButton);
    QWidget* owner = window();
    AlertDialog dialog(style, alert.title, alert.message, alert.buttons, alert.accessoryText,
                       owner ? owner : QApplication::activeWindow(), alert.defaultButton,
                       alert.cancelButton);
    const std::shared_ptr<AlertFill> fill = alert.fill;
    // The lambda holds the stack dialog by reference, so it may only run while the dialog exists.
    auto show = [&dialog, fill, placeholder = alert.message] {
        dialog.setPendingMessage(fill->isFilled() ? fill->message() : placeholder,
                                 !fill->isFilled());
    };
    // Run once before the dialog opens, so a fill that is already complete shows its message
    // straight away. Otherwise the alert's own message stands in, marked pending.
    show();
    fill->onChange(show);
    const int answer = dialog.run();
    // Detaching the handler after run keeps later fill changes from touching the destroyed dialog.
    fill->onChange({});
    return answer;
}

void WindowedInteraction::beep() {
    QApplication::beep();
}

std::optional<std::string> WindowedInteraction::chooseFolder(const QString& prompt,
                                                             const QString& message) {
    // A QPointer notices if the owner window is deleted while the chooser runs.
    const QPointer<QWidget> owner = window();
    auto* dialog = new QFileDialog(owner, message);
    FolderChooser::prepare(*dialog);
    dialog->setLabelText(QFileDialog::Accept, prompt);
    // Where the user's folders are, not wherever the program was started from.
    dialog->setDirectory(QFile::decodeName(PlatformLayout::current()->home.c_str()));
    // Guards the dialog itself, which is deleted along with its parent if that goes during exec.
    const QPointer<QFileDialog> shown(dialog);
    const int answer = FolderChooser::exec(*dialog);
    if (!shown) // its window went meanwhile, and took it along
        return std::nullopt;
    const QStringList selected = dialog->selectedFiles();
    // The selection is copied out before the dialog is dismissed.
    FolderChooser::dismiss(dialog);
    // The window it came from takes the keys again: without a window manager to do it, they
    // would go nowhere.
    if (owner && owner->isVisible())
        owner->activateWindow();
    // Cancelling, or accepting with nothing selected, gives no folder.
    if (answer != QDialog::Accepted || selected.isEmpty())
        return std::nullopt;
    const QString chosen = selected.first();
    // Only absolute paths are returned; empty or relative results are dropped.
    if (chosen.isEmpty() || !chosen.startsWith(u'/'))
        return std::nullopt;
    // encodeName turns the path into the local file-name encoding for the byte-string API.
    return QFile::encodeName(chosen).toStdString();
}

void WindowedInteraction::revealInFileManager(const std::string& path) {
    FileManagerFallback::reveal(path);
}

void WindowedInteraction::openFolder(const std::string& path) {
    FileManagerFallback::showFolder(path);
}

// Forwarded unchanged; the header describes the fallbacks that follow.
void WindowedInteraction::showTrash(const std::string& files) {
    FileManagerFallback::showTrash(files);
}

bool WindowedInteraction::openUrl(const QUrl& url) {
    return DesktopBridge::current().openUrl(url);
}

} // namespace sorvek
