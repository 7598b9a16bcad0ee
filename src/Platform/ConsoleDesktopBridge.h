#pragma once

#include "Platform/DesktopBridge.h"

namespace sorvek {

// The bridge without windows: alerts go to standard error and end with their last button
// (the cautious answer, "later"); URLs open through the desktop's handlers.
class ConsoleDesktopBridge : public DesktopBridge {
public:
    int runAlert(const AlertRequest& alert) override;
    bool openUrl(const QUrl& url) override;
    void copyToClipboard(const QString& text) override;
    void quitApplication() override;
};

} // namespace sorvek
