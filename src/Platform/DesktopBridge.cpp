/*
 * Keeps one process-wide bridge in a function-local slot that starts as a ConsoleDesktopBridge;
 * setCurrent falls back to a new console bridge when given null, so current() always has an object
 * to dereference.
 */
#include "Platform/DesktopBridge.h"

#include "Platform/ConsoleDesktopBridge.h"

namespace sorvek {

namespace {

// The slot is made on first call, so it does not depend on static initialisation order.
std::shared_ptr<DesktopBridge>& bridgeSlot() {
    static std::shared_ptr<DesktopBridge> bridge = std::make_shared<ConsoleDesktopBridge>();
    return bridge;
}

} // namespace

void DesktopBridge::copyAndAlert(const QString& text, const QString& title, const QString& message,
                                 const QString& button) {
    copyToClipboard(text);
    AlertRequest alert;
    alert.title = title;
    alert.message = message;
    alert.buttons = {button};
    runAlert(alert);
}

DesktopBridge& DesktopBridge::current() {
    return *bridgeSlot();
}

void DesktopBridge::setCurrent(std::shared_ptr<DesktopBridge> bridge) {
    bridgeSlot() = bridge ? std::move(bridge) : std::make_shared<ConsoleDesktopBridge>();
}

} // namespace sorvek
