#pragma once

#include "Platform/FileIdentity.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sorvek {

// Walks a folder tree through descriptors, depth first: every folder is opened relative to
// its parent, never through a link and never onto another mount, and must still be the folder
// its listing saw; the walk backs up through "..", which must still be the folder it came
// from. Iterative and with two descriptors open at a time, so depth is no limit. What is done
// in each folder is the visitor's.
class DescriptorWalk {
public:
    struct Subfolder {
        std::string name;
        uint64_t inode = 0;
    };

    class Visitor {
    public:
        virtual ~Visitor() = default;
        // Reads the folder open as `fd` (at its start, read once) and answers its subfolders to
        // walk; anything else in it is the visitor's. False stops the walk.
        virtual bool list(int fd, std::vector<Subfolder>& subfolders) = 0;
        // A listed subfolder that cannot be entered as listed (`error`: EXDEV for another
        // mount, EBUSY when something else stands there now). True walks on without it.
        virtual bool skip(const Subfolder&, int /*error*/) { return false; }
        // The walk is done with the subfolder `fd` (`id`), an entry of `parentFd`. False stops.
        virtual bool leave(int /*parentFd*/, const Subfolder&, const FileIdentity& /*id*/,
                           int /*fd*/) {
            return true;
        }
    };

    // Walks everything below the folder open as `folderFd`, which must still be `folder`.
    // False when the walk stopped; `error` then holds the walk's own reason (0 when a visitor
    // stopped it).
    static bool walk(int folderFd, const FileIdentity& folder, Visitor& visitor,
                     int* error = nullptr);
};

} // namespace sorvek
