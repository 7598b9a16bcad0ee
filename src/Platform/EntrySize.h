#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
    // What removing all the entries (absolute paths, none inside another) gives back together:
    // a file with several links counts once all of them lie among them.
    static int64_t allocatedBytesTogether(const std::vector<std::string>& paths);
};

} // namespace sorvek
