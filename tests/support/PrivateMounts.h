#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>

namespace sorvek::test {

// A thread with a mount namespace of its own, so a test can mount and unmount without
// touching the machine's mounts. Needs CAP_SYS_ADMIN; check ok() and skip without it.
class PrivateMounts {
public:
    PrivateMounts();
    ~PrivateMounts();
    PrivateMounts(const PrivateMounts&) = delete;
    PrivateMounts& operator=(const PrivateMounts&) = delete;

    bool ok() const { return ok_; }
    // The thread's id: /proc/self/task/<tid>/mountinfo is the namespace's table.
    pid_t tid() const { return tid_; }
    std::string mountInfoPath() const;

    // Runs `work` on the namespace's thread and waits for it.
    void run(const std::function<void()>& work);
    bool mountTmpfs(const std::string& at);
    bool bindMount(const std::string& from, const std::string& at);
    bool unmount(const std::string& at);

private:
    void loop();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread thread_;
    const std::function<void()>* work_ = nullptr;
    bool ready_ = false;
    bool quit_ = false;
    bool ok_ = false;
    pid_t tid_ = 0;
};

} // namespace sorvek::test
