#pragma once

#include <QObject>

#include <string>

class QSocketNotifier;

namespace sorvek {

// Tells when a file system is mounted or unmounted. The kernel flags the open mountinfo file
// as exceptional (POLLPRI) whenever the mount table changes; the notifier runs on the
// thread that creates the watcher, which needs an event loop.
class MountWatcher : public QObject {
    Q_OBJECT
public:
    explicit MountWatcher(const std::string& mountInfoPath = "/proc/self/mountinfo",
                          QObject* parent = nullptr);
    ~MountWatcher() override;

    bool isWatching() const { return notifier_ != nullptr; }

signals:
    void mountsChanged();

private:
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace sorvek
