#include "Platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sorvek {

namespace {

int writeEnd = -1;

void handle(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(writeEnd, &byte, 1);
    errno = saved;
}

} // namespace

bool TerminationSignals::install(std::function<void()> onSignal) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || writeEnd >= 0)
        return false;
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) != 0)
        return false;
    writeEnd = fds[0];
    auto* notifier = new QSocketNotifier(fds[1], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app,
                     [fd = fds[1], onSignal = std::move(onSignal)] {
                         char buffer[16];
                         while (::read(fd, buffer, sizeof buffer) > 0) {
                         }
                         if (onSignal)
                             onSignal();
                     });
    struct sigaction action {};
    action.sa_handler = handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
    return true;
}

} // namespace sorvek
