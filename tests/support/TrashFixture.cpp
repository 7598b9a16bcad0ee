/*
 * Test helpers for trash cases: a temporary home made the current PlatformLayout, snapshots built
 * as a scan would record them, and small readers and owner changes.
 */
#include "support/TrashFixture.h"

#include "support/Unprivileged.h"

#include <algorithm>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace sorvek::test {

// The current layout is saved in the initializer list before the body replaces it, and the
// destructor puts it back.
TempHome::TempHome() : previous_(PlatformLayout::current()) {
    dir_.makeDir("home");
    dir_.makeDir("data");
    PlatformLayout::setCurrent(PlatformLayout::underHome(home()));
}

TempHome::~TempHome() {
    PlatformLayout::setCurrent(*previous_);
}

std::optional<FileIdentity> identityOf(const std::string& path) {
    return FileIdentity::of(AT_FDCWD, path.c_str());
}

TrashRequest snapshotOf(const std::string& path, std::optional<Date> scanStarted) {
    TrashRequest r;
    r.url = path;
    r.scanStarted = scanStarted;
    auto entry = identityOf(path);
    // A missing entry yields a request with only the path and scan start set.
    if (!entry)
        return r;
    r.isSymlink = entry->isSymlink();
    // As the scanner does: a followed link is recorded as its target, on its folder's device.
    auto id = entry->isSymlink() ? FileIdentity::target(AT_FDCWD, path.c_str()) : entry;
    // A dangling link stops here, with only the link flag added.
    if (!id)
        return r;
    r.isDirectory = id->isDirectory();
    r.fileID = id->inode;
    // A link's device is that of the folder holding it, the text before the last '/': for
    // /t/data/l, that of /t/data.
    r.device =
        entry->isSymlink() ? identityOf(path.substr(0, path.rfind('/')))->device : id->device;
    // Folders count 0, and so do files whose allocated size is not known.
    r.size = id->isDirectory() ? 0 : id->allocatedSize.value_or(0);
    if (id->modificationNs)
        r.modificationDate = dateFromUnixNanoseconds(*id->modificationNs);
    return r;
}

Date scanStartAfter(const std::vector<std::string>& paths) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        Date now = FileIdentity::clockNow();
        bool later = true;
        for (const auto& p : paths) {
            auto id = identityOf(p);
            for (auto stamp : {id ? id->birthNs : std::nullopt, id ? id->changeNs : std::nullopt})
                if (stamp && !FileIdentity::stampedBefore(*stamp, now))
                    later = false;
        }
        // After 5 s the time is returned even if some stamp is not yet before it; a missing item
        // adds no stamps.
        if (later || std::chrono::steady_clock::now() > deadline)
            return now;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (auto* e = ::readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..")
                names.push_back(n);
        }
        ::closedir(d);
    }
    // readdir gives no set order, so the names are sorted; a folder that cannot be opened yields
    // none.
    std::sort(names.begin(), names.end());
    return names;
}

void giveToNobody(const TempDir& dir, const std::string& tree) {
    makeReachable(dir.path(), false);
    ::lchown(tree.c_str(), kUnprivilegedId, kUnprivilegedId);
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(tree, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        ::lchown(it->path().c_str(), kUnprivilegedId, kUnprivilegedId);
}

} // namespace sorvek::test
