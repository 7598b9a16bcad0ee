#pragma once

#include "Models/AppInfo.h"
#include "Models/FileNode.h"
#include "Utilities/Date.h"

#include <QString>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace sorvek {

// Purposes and last-use dates of application bundles, cached by bundle path for the life of
// the process.
class AppMetadata {
public:
    // Every node's info, keyed by node identity; computed in parallel, blocks until done.
    static std::unordered_map<const FileNode*, AppInfo> infoMap(const std::vector<NodeRef>& nodes);
    // Computed afresh, without the cache.
    static AppInfo info(const std::string& bundlePath);
    static std::optional<Date> lastUsed(const std::string& bundlePath);
    // By name first (browser, communication, developer tools, creative), then by the declared
    // application category.
    static AppPurpose purpose(const QString& name, const std::optional<QString>& categoryType);
};

} // namespace sorvek
