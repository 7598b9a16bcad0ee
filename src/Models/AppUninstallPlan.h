#pragma once

#include "Utilities/Date.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sorvek {

// A file or folder an application left outside its bundle.
struct AppLeftover {
    std::string url; // absolute path
    bool isDirectory = false;
    uint64_t fileID = 0;
    int64_t size = 0;
    std::optional<Date> modificationDate;
    // Identity for the move to the Trash: inode numbers are only unique per device.
    std::optional<uint64_t> device;
    bool isSymlink = false;

    const std::string& id() const { return url; }
};

// A launchd property list or helper tool that belongs to an application.
struct AppBackgroundItem {
    enum class Kind { loginAgent, daemon, privilegedHelper };

    std::string url;
    Kind kind = Kind::loginAgent;

    const std::string& id() const { return url; }
    static QString label(Kind kind); // through L()
};

// What uninstalling an application also concerns besides its bundle.
struct AppUninstallPlan {
    std::vector<AppLeftover> leftovers; // largest first
    std::vector<AppBackgroundItem> backgroundItems;

    static AppUninstallPlan empty() { return {}; }
    bool isEmpty() const { return leftovers.empty() && backgroundItems.empty(); }
};

} // namespace sorvek
