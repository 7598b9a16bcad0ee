#pragma once

#include "Models/TrashRequest.h"
#include "Platform/FileIdentity.h"
#include "Platform/PlatformLayout.h"
#include "support/TempDir.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sorvek::test {

// A temporary home on a real file system, made the current layout for the test's lifetime:
// the home Trash is <temp>/home/.local/share/Trash. Items live under <temp>/data.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const TempDir& dir() const { return dir_; }
    std::string home() const { return dir_ / "home"; }
    std::string data() const { return dir_ / "data"; }
    std::string trash() const { return home() + "/.local/share/Trash"; }

private:
    TempDir dir_;
    std::shared_ptr<const PlatformLayout> previous_;
};

// What a scan records of the item at `path`, as a snapshot (a link as its target, with the
// link flag set, as the scanner records followed links).
TrashRequest snapshotOf(const std::string& path, std::optional<Date> scanStarted);
// A scan start time later than every time stamp of the given items (waits the few
// milliseconds the kernel's coarse clock may need).
Date scanStartAfter(const std::vector<std::string>& paths);
std::optional<FileIdentity> identityOf(const std::string& path);
std::string readAll(const std::string& path);
// The names in a folder, sorted, without "." and "..".
std::vector<std::string> namesIn(const std::string& folder);

// Hands a folder tree over to the unprivileged user (support/Unprivileged.h) and lets it reach
// the temporary folder.
void giveToNobody(const TempDir& dir, const std::string& tree);

} // namespace sorvek::test
