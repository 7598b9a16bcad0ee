#pragma once

#include <QString>

#include <optional>
#include <string>

namespace sorvek {

// File operations of the updater on folders it created itself. None follows a symbolic link.
class UpdateFiles {
public:
    // "<prefix><UUID><suffix>" in a folder: a fresh name (36-character upper-case UUID).
    static std::string freshName(const std::string& folder, const std::string& prefix,
                                 const std::string& suffix = {});
    // Creates a new private (0700) folder; false when the name exists.
    static bool makePrivateFolder(const std::string& path);
    // Removes a folder and everything in it, making read-only folders writable first. Links are
    // removed, never followed. False when something stayed.
    static bool removeTree(const std::string& path);
    // Copies a folder (files, folders and links as links) to a new destination; the copy has
    // ordinary modes (folders 0755, files 0755 or 0644 by their owner's execute bit).
    static bool copyTree(const std::string& source, const std::string& destination);
    // Folders 0555 and files 0444 or 0555, leaving links alone.
    static bool makeReadOnly(const std::string& path);
};

} // namespace sorvek
