#pragma once

#include "Platform/PropertyList.h"

#include <optional>
#include <string>
#include <string_view>

namespace sorvek {

// An application bundle folder and its information property list ("Contents/Info.plist", or
// "Info.plist" at the top of a shallow bundle).
class AppBundle {
public:
    // Nothing when no folder exists at the path; a folder without a readable property list
    // opens with an empty information dictionary.
    static std::optional<AppBundle> open(const std::string& path);

    const std::string& path() const { return path_; }
    std::optional<std::string> infoString(std::string_view key) const;
    std::optional<std::string> bundleIdentifier() const { return infoString("CFBundleIdentifier"); }

private:
    std::string path_;
    std::optional<PropertyList> info_;
};

} // namespace sorvek
