/*
 * Builds the process-wide description of where home, system root and XDG folders lie.
 * fromEnvironment starts from underHome's defaults for $HOME, falling back to the password
 * database and then "/". It overrides each XDG folder only with an absolute variable. The result
 * seeds a shared slot that current() loads and setCurrent() replaces, so readers hold an immutable
 * layout through a shared pointer. Paths are built with join and trimSlash, so a base with or
 * without a trailing slash joins the same way.
 */
#include "Platform/PlatformLayout.h"

#include "Utilities/SharedSlot.h"
#include "Utilities/TextSplit.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace sorvek {

namespace {

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// A lone "/" is kept: "/home/u//" becomes "/home/u", but "/" stays "/".
std::string trimSlash(std::string p) {
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

// Leading slashes of rel are dropped, so rel never resets to the file-system root. For example
// join("/fx", "/etc/os-release") gives "/fx/etc/os-release", join("/fx", "/") gives "/fx", and an
// empty base with an empty rel gives "/".
std::string join(std::string_view base, std::string_view rel) {
    std::string out(base);
    while (!rel.empty() && rel.front() == '/')
        rel.remove_prefix(1);
    if (rel.empty())
        return out.empty() ? std::string("/") : out;
    if (out.empty() || out.back() != '/')
        out.push_back('/');
    out.append(rel);
    return out;
}

// The first call, whether from current() or setCurrent(), builds the layout from the environment.
SharedSlot<const PlatformLayout>& layoutSlot() {
    // Never destroyed: the stores' writers, which are never joined, read it while the process
    // ends.
    static auto* layout = new SharedSlot<const PlatformLayout>{
        std::make_shared<const PlatformLayout>(PlatformLayout::fromEnvironment())};
    return *layout;
}

// XDG variables must be absolute to count.
std::string xdg(const char* name, const std::string& fallback) {
    std::string v = env(name);
    return (!v.empty() && v.front() == '/') ? trimSlash(v) : fallback;
}

} // namespace

PlatformLayout PlatformLayout::fromEnvironment() {
    std::string home = env("HOME");
    if (home.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
            home = pw->pw_dir;
    }
    // underHome supplies the defaults, and each XDG variable below replaces its default only when
    // it is absolute.
    PlatformLayout l = underHome(home.empty() ? std::string("/") : home, "/");
    l.xdgConfigHome = xdg("XDG_CONFIG_HOME", l.xdgConfigHome);
    l.xdgDataHome = xdg("XDG_DATA_HOME", l.xdgDataHome);
    l.xdgCacheHome = xdg("XDG_CACHE_HOME", l.xdgCacheHome);
    std::vector<std::string> dirs;
    const std::string list = env("XDG_DATA_DIRS");
    // Relative entries are dropped, so "a:/opt/share/" yields just "/opt/share"; if none is left,
    // the defaults under the system root stay.
    for (std::string_view dir : splitNonEmpty(list, ':'))
        if (dir.front() == '/')
            dirs.push_back(trimSlash(std::string(dir)));
    if (!dirs.empty())
        l.xdgDataDirs = std::move(dirs);
    return l;
}

PlatformLayout PlatformLayout::underHome(std::string home, std::string root) {
    PlatformLayout l;
    l.home = trimSlash(std::move(home));
    l.systemRoot = trimSlash(std::move(root));
    l.xdgConfigHome = join(l.home, ".config");
    l.xdgDataHome = join(l.home, ".local/share");
    l.xdgCacheHome = join(l.home, ".cache");
    l.xdgDataDirs = {l.inSystem("/usr/local/share"), l.inSystem("/usr/share")};
    return l;
}

std::string PlatformLayout::inHome(std::string_view relative) const {
    return join(home, relative);
}

std::string PlatformLayout::inSystem(std::string_view absolute) const {
    // With the real root, the absolute path comes back unchanged, and "" becomes "/". A fixture
    // root such as "/fx" goes through join, giving "/fx/usr/share".
    if (systemRoot == "/")
        return absolute.empty() ? std::string("/") : std::string(absolute);
    return join(systemRoot, absolute);
}

std::string PlatformLayout::dataFolder() const {
    return join(xdgDataHome, "Sorvek");
}

std::string PlatformLayout::configFolder() const {
    return join(xdgConfigHome, "Sorvek");
}

std::vector<std::string> PlatformLayout::applicationEntryFolders() const {
    std::vector<std::string> out{join(xdgDataHome, "applications")};
    for (const auto& dir : xdgDataDirs)
        out.push_back(join(dir, "applications"));
    return out;
}

std::shared_ptr<const PlatformLayout> PlatformLayout::current() {
    return layoutSlot().load();
}

// Later current() calls see the new layout, while pointers already loaded keep the old one alive.
void PlatformLayout::setCurrent(PlatformLayout layout) {
    layoutSlot().store(std::make_shared<const PlatformLayout>(std::move(layout)));
}

} // namespace sorvek
