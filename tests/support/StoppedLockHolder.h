#pragma once

#include <string>
#include <sys/types.h>

namespace sorvek::test {

// Another process that took the lock on `lockFile` (as a second copy of the program writing a
// state file does) and was stopped holding it (SIGSTOP), until release() or the end of scope
// kills it. held() is false when the child could not lock the file.
class StoppedLockHolder {
public:
    explicit StoppedLockHolder(const std::string& lockFile);
    ~StoppedLockHolder();
    StoppedLockHolder(const StoppedLockHolder&) = delete;
    StoppedLockHolder& operator=(const StoppedLockHolder&) = delete;

    bool held() const { return held_; }
    void release();

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

} // namespace sorvek::test
