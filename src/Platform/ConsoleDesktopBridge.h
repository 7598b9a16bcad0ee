#pragma once

#include "Platform/DesktopBridge.h"

namespace sorvek {

// The bridge without windows: alerts go to standard error and end with their last button
// (the cautious answer, "later"); URLs open through the desktop's handlers; notifications go
// to the desktop's notification server.
class ConsoleDesktopBridge : public DesktopBridge {
public:
    int runAlert(const AlertRequest& alert) override;
    bool openUrl(const QUrl& url) override;
    void copyToClipboard(const QString& text) override;
    void quitApplication() override;
    // Posted off the main thread: the server is asked what it reads first, and may be slow.
    void notify(const QString& title, const QString& message) override;
};

} // namespace sorvek
