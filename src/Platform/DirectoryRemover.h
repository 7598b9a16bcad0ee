#pragma once

#include "Platform/FileIdentity.h"

namespace sorvek {

// Empties a folder tree through descriptors: every step is relative to a folder already open
// and checked, no path is resolved again, links are removed rather than followed, and nothing
// on another device is entered. Iterative and with two descriptors open at a time, so depth is
// no limit.
class DirectoryRemover {
public:
    // Removes everything inside the folder open as `folderFd` (which must be `folder`), leaving
    // the folder itself. Stops at the first failure, with errno in `error` (EXDEV for a mount
    // inside, EBUSY when a folder changed under the walk).
    static bool removeContents(int folderFd, const FileIdentity& folder, int* error);
};

} // namespace sorvek
