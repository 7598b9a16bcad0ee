#pragma once

#include "Platform/UniqueFd.h"

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>

namespace sorvek {

// An exclusive lock on a lock file, held while the object lives, so processes sharing a home
// (also from other machines, over a network file system) take turns. The file is opened for
// writing, as a network file system grants an exclusive lock only then; one this run makes in
// a folder another user owns goes to that user (FileOwner). A lock that cannot be had for any
// reason but another holder (no lock file, a file system that refuses locks) is said once per
// lock file on standard error; the caller then goes on without it.
class LockFile {
public:
    enum class State {
        held,
        // Another process held it for longer than the patience given.
        busy,
        // Not to be had at all; said on standard error.
        unavailable,
    };

    // The lock file `name` in the folder `folderFd`, shown as `shownPath` in messages. Waits at
    // most `patience` for another holder to let go; without a patience, as long as that takes.
    LockFile(int folderFd, const std::string& name, const std::string& shownPath,
             std::optional<std::chrono::milliseconds> patience);

    State state() const { return state_; }
    // Whether the lock file `name` in `folderFd` is the file this lock was taken on (or found
    // busy): a second descriptor of it would wait for this one's lock.
    bool isFile(int folderFd, const std::string& name) const;

private:
    UniqueFd fd_; // closing it lets go of the lock
    State state_ = State::unavailable;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

} // namespace sorvek
