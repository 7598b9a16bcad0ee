#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace sorvek {

// A modal alert. Every text is plain text: the interface must not read any of it as markup.
struct AlertRequest {
    enum class Style { informational, warning };
    Style style = Style::informational;
    QString title;         // the alert's message text
    QString message;       // informative text; may be empty
    QStringList buttons;   // first is the default button
    QString scrollingText; // when not empty: shown in a scrolling text area (release notes)
};

// What the core needs of the desktop around it: alerts, notifications, opening URLs, the
// clipboard and quitting.
// The windowed interface implements it; ConsoleDesktopBridge stands in without one. Called on
// the main thread only.
class DesktopBridge {
public:
    virtual ~DesktopBridge() = default;

    // Blocks until the user answers; the index of the button that ended the alert.
    virtual int runAlert(const AlertRequest& alert) = 0;
    // A web page, a mail link or a folder, by the desktop's handler for it; false when nothing
    // could open it.
    virtual bool openUrl(const QUrl& url) = 0;
    virtual void copyToClipboard(const QString& text) = 0;
    virtual void quitApplication() = 0;
    // A notification by the desktop's notification server (plain texts), which takes no keys;
    // returns at once.
    virtual void notify(const QString& title, const QString& message) = 0;

    // What an action that could not be done leaves the user: `text` (an address, a path) on
    // the clipboard, and an informational alert with one button that says what to do with it.
    void copyAndAlert(const QString& text, const QString& title, const QString& message,
                      const QString& button);

    static DesktopBridge& current();
    static void setCurrent(std::shared_ptr<DesktopBridge> bridge);
};

} // namespace sorvek
