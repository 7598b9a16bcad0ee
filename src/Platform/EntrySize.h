#pragma once

#include <cstdint>
#include <string>

namespace sorvek {

struct FileIdentity;

// What removing an entry of a folder would give back to the disk now: the blocks of its files,
// each file once, and a file with several links only when all of them lie inside the entry (a
// folder's own blocks and links count nothing). Walks through descriptors,
// never follows links or enters another mount, and holds two descriptors at a time, so depth
// is no limit. What cannot be read counts nothing.
class EntrySize {
public:
    static int64_t allocatedBytes(int parentFd, const std::string& name);
    // The same for an entry just read as `entry`.
    static int64_t allocatedBytes(int parentFd, const std::string& name, const FileIdentity& entry);
};

} // namespace sorvek
