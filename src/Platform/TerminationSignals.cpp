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
#include <pthread.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace sorvek {

namespace {

using Clock = std::chrono::steady_clock;

int writeEnd = -1;
// The main thread's CPU time: it grows while the thread runs, however slowly, and stands still
// while it waits for good or is stopped.
std::optional<clockid_t> mainThreadClock;

std::mutex quitMutex;
std::condition_variable quitChanged;
std::optional<Clock::time_point> quitEnd;   // guarded by quitMutex
std::optional<Clock::time_point> signalEnd; // guarded by quitMutex

void handle(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(writeEnd, &byte, 1);
    errno = saved;
}

std::optional<std::chrono::nanoseconds> mainThreadRan() {
    timespec t{};
    if (!mainThreadClock || ::clock_gettime(*mainThreadClock, &t) != 0)
        return std::nullopt;
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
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
        const Clock::time_point end = Clock::now() + bound;
        if (onSignal)
            postToMain(onSignal);
        std::unique_lock lock(quitMutex);
        signalEnd = end;
        // A main thread that runs is on its way to the quit, however loaded the machine; one that
        // has not run for kAnswer is not, nor one still not there when only the save's time is
        // left. Looked at a few times per kAnswer, only while a signal's quit waits.
        std::optional<std::chrono::nanoseconds> ran = mainThreadRan();
        Clock::time_point lastRun = Clock::now();
        for (;;) {
            const Clock::time_point look = std::min(Clock::now() + TerminationSignals::kAnswer / 4,
                                                    end - TerminationSignals::kAnswer);
            if (quitChanged.wait_until(lock, look, [] { return quitEnd.has_value(); }))
                break;
            const Clock::time_point now = Clock::now();
            if (const std::optional<std::chrono::nanoseconds> running = mainThreadRan();
                running && running != ran) {
                ran = running;
                lastRun = now;
            }
            if (now - lastRun >= TerminationSignals::kAnswer ||
                now >= end - TerminationSignals::kAnswer) {
                lock.unlock();
                onStuck(left(end));
                return;
            }
        }
        // The main thread's own quit ends the process by its end; past that it is stuck in it.
        const Clock::time_point overrun = *quitEnd + TerminationSignals::kAnswer;
        quitChanged.wait_until(lock, overrun, [overrun] { return Clock::now() >= overrun; });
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
    if (clockid_t clock{}; ::pthread_getcpuclockid(::pthread_self(), &clock) == 0)
        mainThreadClock = clock;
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

std::optional<Clock::time_point> TerminationSignals::requestedEnd() {
    const std::lock_guard lock(quitMutex);
    return signalEnd;
}

void TerminationSignals::quitStarted(Clock::time_point end) {
    {
        const std::lock_guard lock(quitMutex);
        quitEnd = end;
    }
    quitChanged.notify_all();
}

} // namespace sorvek
