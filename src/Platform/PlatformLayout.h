#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sorvek {

// Where things are on this machine: the home folder, the system root and the XDG folders.
// Every place the cleanup rules, stores and probes name is resolved through the current
// layout, so they run unchanged on fixture trees under a temporary home.
struct PlatformLayout {
    std::string home;       // no trailing slash
    std::string systemRoot; // "/" normally; a fixture folder in tests
    std::string xdgConfigHome;
    std::string xdgDataHome;
    std::string xdgCacheHome;
    std::vector<std::string> xdgDataDirs; // $XDG_DATA_DIRS, most important first

    // From $HOME and the XDG variables (with their standard defaults).
    static PlatformLayout fromEnvironment();
    // A layout rooted in `home`: XDG folders at their defaults below it, system root `root`.
    static PlatformLayout underHome(std::string home, std::string root = "/");

    // "~/Library/Caches" style: home joined with a relative path.
    std::string inHome(std::string_view relative) const;
    // "/Applications" style: the system root joined with an absolute path.
    std::string inSystem(std::string_view absolute) const;
    std::string dataFolder() const;   // $XDG_DATA_HOME/Sorvek
    std::string configFolder() const; // $XDG_CONFIG_HOME/Sorvek
    // Folders of desktop entries: $XDG_DATA_HOME/applications, then each data dir's.
    std::vector<std::string> applicationEntryFolders() const;

    // The process-wide layout; safe to read from any thread.
    static std::shared_ptr<const PlatformLayout> current();
    static void setCurrent(PlatformLayout layout);
};

} // namespace sorvek
