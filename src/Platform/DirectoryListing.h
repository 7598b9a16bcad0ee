#pragma once

#include <dirent.h>
#include <optional>
#include <string>
#include <vector>

namespace sorvek {

// The entries of one folder, by name.
class DirectoryListing {
public:
    // Every name but "." and "..", sorted by bytes (the folder's own order is arbitrary);
    // nothing when the folder cannot be listed.
    static std::optional<std::vector<std::string>> sortedNames(const std::string& folder);

    // Calls `visit(const dirent64&)` for every entry but "." and ".." of the folder open as
    // `fd`, from the descriptor's position, until `visit` answers false. False when reading
    // failed (errno says why) or `visit` stopped it.
    template <typename Visit> static bool forEachEntry(int fd, Visit&& visit) {
        alignas(8) char buffer[32 * 1024];
        for (;;) {
            const ssize_t n = ::getdents64(fd, buffer, sizeof buffer);
            if (n < 0)
                return false;
            if (n == 0)
                return true;
            for (ssize_t at = 0; at < n;) {
                const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
                at += entry->d_reclen;
                const char* name = entry->d_name;
                if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                    continue;
                if (!visit(*entry))
                    return false;
            }
        }
    }
};

} // namespace sorvek
