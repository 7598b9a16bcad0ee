#pragma once

#include "Platform/FileIdentity.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sorvek {

// Empties a folder tree through descriptors: every step is relative to a folder already open
// and checked, no path is resolved again, links are removed rather than followed, and nothing
// on another mount is entered. Iterative and with two descriptors open at a time, so depth is
// no limit.
//
// Each folder is listed once. Whatever is opened or removed afterwards must still be the entry
// that listing saw: a folder opened is compared with it (inode, device and mount), and every
// entry is first renamed to a private name and checked there before it is removed, so an item
// swapped in under a listed name is never taken. Something new in a folder leaves the folder
// standing. Any mismatch stops the walk with nothing further removed.
class DirectoryRemover {
public:
    // Removes everything inside the folder open as `folderFd` (which must be `folder`), leaving
    // the folder itself. Stops at the first failure, with errno in `error` (EXDEV for a mount
    // inside, EBUSY when something changed under the walk). `removedBytes` grows by the blocks
    // each removal gave back, also when the walk stops half way.
    static bool removeContents(int folderFd, const FileIdentity& folder, int* error,
                               int64_t* removedBytes = nullptr);

    // Removes the entry `name` of the folder `parentFd` while it still is the object with
    // `inode` on `device` (and on the mount `mountID`, when known): set aside under a private
    // name, checked there, then unlinked (a folder must be empty). Anything else found is put
    // back and the answer is EBUSY. `heldFd`, when not -1, is a descriptor of a folder being
    // removed: it must be gone afterwards. `removedBytes` grows by the blocks given back (none
    // for a folder, or for a file that keeps other links). When what was set aside cannot be put
    // back (a mount arrived on it), `strandedAs` gets the private name it keeps.
    static bool removeEntry(int parentFd, const std::string& name, uint64_t inode, uint64_t device,
                            std::optional<uint64_t> mountID, bool isDirectory, int heldFd,
                            int* error, int64_t* removedBytes = nullptr,
                            std::string* strandedAs = nullptr);

    // Renames the entry `name` of `parentFd` to a fresh private name (`prefix` and 16 hex
    // digits), never replacing anything, and answers that name. `reserve`, when given, runs for
    // each name first and answers 0, EEXIST (try another name) or an error that stops;
    // `release` undoes it when the rename then fails. Nothing with errno in `error`.
    static std::optional<std::string>
    setAside(int parentFd, const std::string& name, std::string_view prefix, int* error,
             const std::function<int(const std::string&)>& reserve = {},
             const std::function<void(const std::string&)>& release = {});

    // Runs `hook` with the folder and the private name each time an entry has just been set
    // aside (tests only: what may happen between the rename and the checks).
    static void setAfterSetAsideForTesting(std::function<void(int, const std::string&)> hook);
};

} // namespace sorvek
