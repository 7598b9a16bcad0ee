#include "Platform/MountWatcher.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

namespace sorvek {

MountWatcher::MountWatcher(const std::string& mountInfoPath, QObject* parent) : QObject(parent) {
    fd_ = ::open(mountInfoPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        return;
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Exception, this);
    // The kernel clears the flag for this file as the event loop polls it, so each change
    // reports once.
    connect(notifier_, &QSocketNotifier::activated, this, &MountWatcher::mountsChanged);
}

MountWatcher::~MountWatcher() {
    delete notifier_;
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace sorvek
