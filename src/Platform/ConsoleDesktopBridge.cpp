/*
 * Implements the desktop bridge for a process that may have no GUI application object. Alerts are
 * printed to standard error. Opening URLs and using the clipboard first check that the application
 * instance is a QGuiApplication, and otherwise answer false or do nothing.
 */
#include "Platform/ConsoleDesktopBridge.h"

#include "Notifier.h"
#include "Platform/MimeApps.h"
#include "Utilities/HandOff.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QThreadPool>

#include <cstdio>

namespace sorvek {

int ConsoleDesktopBridge::runAlert(const AlertRequest& alert) {
    QByteArray text = alert.title.toUtf8();
    if (!alert.message.isEmpty())
        text += "\n" + alert.message.toUtf8();
    if (!alert.scrollingText.isEmpty())
        text += "\n\n" + alert.scrollingText.toUtf8();
    std::fprintf(stderr, "%s\n", text.constData());
    // With the buttons OK and Later the answer is 1, the index of the last button; with no buttons
    // it is 0.
    return alert.buttons.isEmpty() ? 0 : int(alert.buttons.size()) - 1;
}

bool ConsoleDesktopBridge::openUrl(const QUrl& url) {
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    // Launchers start detached and answer success whether or not anything handles the scheme,
    // so ask the desktop's association lists first.
    const QString scheme = url.scheme().toLower();
    // File URLs skip this check; a scheme such as "HTTPS" is lowered and looked up as
    // x-scheme-handler/https.
    if (scheme != "file" && !MimeApps::hasHandler("x-scheme-handler/" + scheme))
        return false;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    return QDesktopServices::openUrl(url);
}

void ConsoleDesktopBridge::copyToClipboard(const QString& text) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::clipboard()->setText(text);
}

void ConsoleDesktopBridge::quitApplication() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->quit();
}

void ConsoleDesktopBridge::notify(const QString& title, const QString& message) {
    // Title and message are captured by value for the pool task.
    handoff::start(*QThreadPool::globalInstance(),
                   [title, message] { Notifier::post(title, message); });
}

} // namespace sorvek
