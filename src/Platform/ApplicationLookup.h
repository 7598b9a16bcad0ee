#pragma once

#include "Platform/PlatformLayout.h"

#include <QString>

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace sorvek {

// Finds the installed application with a bundle identifier: first the ".app" bundles in the
// layout's application folders ("/Applications", "~/Applications", one level of subfolders),
// then "<id>.desktop" entries in the XDG application folders. One lookup object indexes the
// bundles once, on first use; make a new one to see later installs.
class ApplicationLookup {
public:
    struct Application {
        std::string path; // the bundle or the desktop entry
        QString name;     // bundle name without ".app", or the entry's Name
    };

    explicit ApplicationLookup(PlatformLayout layout) : layout_(std::move(layout)) {}

    std::optional<Application> find(std::string_view bundleID);

private:
    void indexBundles();
    std::optional<Application> findDesktopEntry(std::string_view bundleID) const;

    PlatformLayout layout_;
    bool indexed_ = false;
    std::map<std::string, Application, std::less<>> bundles_;
};

} // namespace sorvek
