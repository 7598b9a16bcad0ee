/*
 * Shows alerts as AlertDialogs, parented to the active window or else to the window the callback
 * gives.
 */
#include "Views/Shell/WindowedDesktopBridge.h"

#include "Views/Shell/AlertDialog.h"

#include <QApplication>

namespace sorvek {

WindowedDesktopBridge::WindowedDesktopBridge(std::function<QWidget*()> window)
    : window_(std::move(window)) {}

int WindowedDesktopBridge::runAlert(const AlertRequest& alert) {
    QWidget* parent = QApplication::activeWindow();
    if (!parent && window_)
        parent = window_();
    // Only warning maps to a warning dialog; every other request style is shown as informational.
    const AlertDialog::Style style = alert.style == AlertRequest::Style::warning
                                         ? AlertDialog::Style::warning
                                         : AlertDialog::Style::informational;
    return AlertDialog::run(style, alert.title, alert.message, alert.buttons, alert.scrollingText,
                            parent);
}

} // namespace sorvek
