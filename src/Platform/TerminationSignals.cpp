#include "Platform/TerminationSignals.h"

#include "Utilities/PostToMain.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>

namespace sorvek {

namespace {

using Clock = std::chrono::steady_clock;

int writeEnd = -1;

std::mutex quitMutex;
std::condition_variable quitChanged;
std::optional<Clock::time_point> quitEnd; // guarded by quitMutex

void handle(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(writeEnd, &byte, 1);
    errno = saved;
}

std::chrono::milliseconds left(Clock::time_point deadline) {
    return std::max(std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()),
                    std::chrono::milliseconds(0));
}

// On a thread of its own: the main thread may be the one that is stuck.
void watch(int readEnd, const std::function<void()>& onSignal,
           const std::function<void(std::chrono::milliseconds)>& onStuck,
           std::chrono::milliseconds bound) {
    char buffer[16];
    for (;;) {
        if (::read(readEnd, buffer, sizeof buffer) <= 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        const Clock::time_point signalled = Clock::now();
        if (onSignal)
            postToMain(onSignal);
        std::unique_lock lock(quitMutex);
        if (!quitChanged.wait_until(lock, signalled + TerminationSignals::kAnswer,
                                    [] { return quitEnd.has_value(); })) {
            lock.unlock();
            onStuck(left(signalled + bound));
            return;
        }
        // The main thread's own quit ends the process by its end; past that it is stuck in it.
        const Clock::time_point end = *quitEnd + TerminationSignals::kAnswer;
        quitChanged.wait_until(lock, end, [end] { return Clock::now() >= end; });
        lock.unlock();
        onStuck(std::chrono::milliseconds(0));
        return;
    }
}

} // namespace

bool TerminationSignals::install(std::function<void()> onSignal,
                                 std::function<void(std::chrono::milliseconds)> onStuck,
                                 std::chrono::milliseconds bound) {
    if (!QCoreApplication::instance() || writeEnd >= 0)
        return false;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
    writeEnd = fds[1];
    // Never joined: it lives as long as the process, which it may end.
    std::thread(watch, fds[0], std::move(onSignal), std::move(onStuck), bound).detach();
    struct sigaction action {};
    action.sa_handler = handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
    return true;
}

void TerminationSignals::quitStarted(Clock::time_point end) {
    {
        const std::lock_guard lock(quitMutex);
        quitEnd = end;
    }
    quitChanged.notify_all();
}

} // namespace sorvek
