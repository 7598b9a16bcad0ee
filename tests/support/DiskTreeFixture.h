#pragma once

#include "Models/FileNode.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace sorvek::test {

// Files and folders created on disk under a root folder and recorded with chosen sizes, then
// built into a tree shaped like a scan's: an absolute root, listed descendants, folder sizes
// summed, children largest first. Probes that look at the disk find the same entries.
class DiskTreeFixture {
public:
    explicit DiskTreeFixture(std::string root) : root_(std::move(root)) {}

    const std::string& root() const { return root_; }
    std::string path(std::string_view relative) const {
        return root_ + "/" + std::string(relative);
    }

    // Creates an (empty) file with its parent folders; `size` is what the tree records.
    void file(std::string_view relative, int64_t size = 0, std::string_view contents = {});
    void dir(std::string_view relative);

    NodeRef build() const;

private:
    void record(std::string_view relative, bool isDirectory, int64_t size);
    std::string root_;
    struct Entry {
        bool isDirectory = true;
        int64_t size = 0;
    };
    std::map<std::string, Entry> entries_;
};

} // namespace sorvek::test
