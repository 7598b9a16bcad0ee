#pragma once

#include "Platform/ConsoleDesktopBridge.h"

#include <functional>

class QWidget;

namespace sorvek {

// The desktop bridge of the windowed application: alerts are dialogs (the update's release
// notes in a scrolling area), so an update offer can be accepted; URLs, the clipboard and
// quitting as without windows.
class WindowedDesktopBridge : public ConsoleDesktopBridge {
public:
    explicit WindowedDesktopBridge(std::function<QWidget*()> window = {});
    int runAlert(const AlertRequest& alert) override;

private:
    std::function<QWidget*()> window_;
};

} // namespace sorvek
