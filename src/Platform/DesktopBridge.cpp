#include "Platform/DesktopBridge.h"

#include "Platform/ConsoleDesktopBridge.h"

namespace sorvek {

namespace {

std::shared_ptr<DesktopBridge>& slot() {
    static std::shared_ptr<DesktopBridge> bridge = std::make_shared<ConsoleDesktopBridge>();
    return bridge;
}

} // namespace

DesktopBridge& DesktopBridge::current() {
    return *slot();
}

void DesktopBridge::setCurrent(std::shared_ptr<DesktopBridge> bridge) {
    slot() = bridge ? std::move(bridge) : std::make_shared<ConsoleDesktopBridge>();
}

} // namespace sorvek
