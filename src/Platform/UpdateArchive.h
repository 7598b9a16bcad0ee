#pragma once

#include <cstdint>
#include <string>

namespace sorvek {

// The update package: a tar archive (plain, gzip or xz) holding the application folder.
class UpdateArchive {
public:
    struct Limits {
        uint64_t maxTotalBytes = uint64_t(1) << 30;
        uint64_t maxFileBytes = uint64_t(512) << 20;
        uint64_t maxEntries = 100000;
        size_t maxPathBytes = 1024;
    };

    // Extracts into an existing, empty, private folder and leaves the contents read-only.
    // Refuses the whole archive (false) on an absolute path, a ".." component, a link whose
    // target leaves the top-level folder that holds it, a hard link, a device, socket or pipe,
    // a duplicate or a path through a link, and when a limit is passed. What was extracted
    // before a refusal stays; the caller removes the folder.
    static bool extract(const std::string& archivePath, const std::string& destination,
                        const Limits& limits);
    static bool extract(const std::string& archivePath, const std::string& destination) {
        return extract(archivePath, destination, Limits{});
    }

    // A link's target is acceptable when it is relative, made of leading ".." components
    // followed by a descent without "..", and, seen from the link's folder (its components
    // below the extraction folder), stays inside the link's top-level folder.
    static bool linkStaysInside(const std::string& linkPath, const std::string& target);
};

} // namespace sorvek
