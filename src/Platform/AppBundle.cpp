/*
 * Opens a bundle by first checking that the path is a directory. It then tries the nested property
 * list and then the top-level one, keeping the first that parses as a dictionary. infoString reads
 * keys from it and answers nothing when none was found.
 */
#include "Platform/AppBundle.h"

#include <sys/stat.h>

namespace sorvek {

std::optional<AppBundle> AppBundle::open(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    AppBundle bundle;
    bundle.path_ = path;
    for (const char* relative : {"/Contents/Info.plist", "/Info.plist"}) {
        auto plist = PropertyList::readFile(path + relative);
        if (plist && plist->isDictionary()) {
            bundle.info_ = std::move(plist);
            break;
        }
    }
    return bundle;
}

std::optional<std::string> AppBundle::infoString(std::string_view key) const {
    return info_ ? info_->string(key) : std::nullopt;
}

} // namespace sorvek
