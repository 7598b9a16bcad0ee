#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace sorvek {

// The identity of a file-system object: inode numbers are only unique per device.
struct InodeKey {
    uint64_t dev = 0;
    uint64_t ino = 0;

    bool operator==(const InodeKey&) const = default;
};

} // namespace sorvek

template <> struct std::hash<sorvek::InodeKey> {
    size_t operator()(const sorvek::InodeKey& key) const noexcept {
        // Mix so that neighbouring inodes on neighbouring devices do not collide.
        uint64_t h = key.ino * 0x9E3779B97F4A7C15ull;
        h ^= key.dev + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
        return size_t(h);
    }
};
