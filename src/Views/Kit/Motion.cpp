#include "Views/Kit/Motion.h"

#include <mutex>

namespace sorvek {

namespace {

std::mutex& mutex() {
    static std::mutex m;
    return m;
}

std::function<bool()>& hook() {
    static std::function<bool()> h;
    return h;
}

} // namespace

bool Motion::reduceMotion() {
    std::function<bool()> h;
    {
        std::lock_guard lock(mutex());
        h = hook();
    }
    return h ? h() : false;
}

void Motion::setReduceMotionHook(std::function<bool()> h) {
    std::lock_guard lock(mutex());
    hook() = std::move(h);
}

} // namespace sorvek
