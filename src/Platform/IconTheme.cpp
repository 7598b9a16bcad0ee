/*
 * Finds icon files by name and pixel size in freedesktop-style icon themes. A theme is the set of
 * same-named folders under the base folders: the first index.theme among them is parsed into size
 * directories and inherited theme names, and each result is cached by name under a lock. find
 * walks the theme and what it inherits breadth first, then hicolor, then the base folders
 * themselves. Within a theme, findIn prefers a directory whose sizes match exactly before the
 * closest one by distance.
 */
#include "Platform/IconTheme.h"

#include "Utilities/TextSplit.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace sorvek {

namespace {

constexpr const char* kExtensions[] = {".png", ".svg", ".xpm"};
// Reads of index.theme stop at this many bytes; anything past it is left unparsed.
constexpr size_t kIndexLimit = 1 << 20; // index.theme files are a few KiB

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Strips spaces, tabs and carriage returns from both ends, so " 48 \r" gives "48"; an all-blank
// input gives an empty string.
std::string trimmed(std::string_view s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos)
        return {};
    const size_t e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

// Comma-separated items, each trimmed, with blank ones dropped: "a, ,b" gives "a" and "b".
std::vector<std::string> list(const std::string& value) {
    std::vector<std::string> out;
    for (std::string_view piece : splitNonEmpty(value, ','))
        if (std::string t = trimmed(piece); !t.empty())
            out.push_back(std::move(t));
    return out;
}

// A whole decimal number; an empty value, trailing text, a negative number or one above INT_MAX /
// 16 gives `fallback`, so "32px" gives the fallback.
int number(const std::string& value, int fallback) {
    char* end = nullptr;
    const long n = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0' || n < 0 || n > INT_MAX / 16)
        return fallback;
    return int(n);
}

// At most kIndexLimit bytes, shrunk to what was read; a file that cannot be opened gives an empty
// string, which parses as a theme with no directories.
std::string readCapped(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::string text(kIndexLimit, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(size_t(in.gcount()));
    return text;
}

} // namespace

// Only scale-1 directories match. Fixed needs the exact size, Scalable needs MinSize to MaxSize,
// and otherwise Size ± Threshold applies: Size 48 with Threshold 2 matches 46 to 50.
bool IconTheme::Directory::matches(int wanted) const {
    if (scale != 1)
        return false;
    switch (type) {
    case Type::fixed:
        return size == wanted;
    case Type::scalable:
        return minSize <= wanted && wanted <= maxSize;
    case Type::threshold:
        return size - threshold <= wanted && wanted <= size + threshold;
    }
    return false;
}

// How far the directory's range, times its scale, lies from `wanted`, 0 inside it; a fixed 16 at
// scale 2 against 48 gives |32 - 48| = 16. Unlike matches, any scale takes part.
int IconTheme::Directory::distance(int wanted) const {
    switch (type) {
    case Type::fixed:
        return std::abs(size * scale - wanted);
    case Type::scalable:
        if (wanted < minSize * scale)
            return minSize * scale - wanted;
        if (wanted > maxSize * scale)
            return wanted - maxSize * scale;
        return 0;
    case Type::threshold:
        if (wanted < (size - threshold) * scale)
            return minSize * scale - wanted;
        if (wanted > (size + threshold) * scale)
            return wanted - maxSize * scale;
        return 0;
    }
    // Reached only for a value outside the enum; INT_MAX keeps such a directory from ever being
    // taken as closest.
    return INT_MAX;
}

// Lines that are blank or start with # are skipped, and [name] opens a section. Key=value lines
// before any section are ignored, and a repeated key keeps its first value because emplace does
// not overwrite.
IconTheme::Theme IconTheme::parseIndex(const std::string& text) {
    // section name → key → value
    std::map<std::string, std::map<std::string, std::string>> sections;
    std::map<std::string, std::string>* current = nullptr;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const std::string t = trimmed(line);
        if (t.empty() || t[0] == '#')
            continue;
        if (t.front() == '[' && t.back() == ']') {
            current = &sections[t.substr(1, t.size() - 2)];
            continue;
        }
        const size_t eq = t.find('=');
        if (current && eq != std::string::npos)
            current->emplace(trimmed(std::string_view(t).substr(0, eq)),
                             trimmed(std::string_view(t).substr(eq + 1)));
    }

    Theme theme;
    // operator[] makes an empty section when there is no [Icon Theme], so such a theme has no
    // directories and no parents.
    const auto& head = sections["Icon Theme"];
    auto value = [](const std::map<std::string, std::string>& section, const char* key) {
        auto it = section.find(key);
        return it == section.end() ? std::string() : it->second;
    };
    theme.inherits = list(value(head, "Inherits"));
    std::vector<std::string> names = list(value(head, "Directories"));
    for (std::string& extra : list(value(head, "ScaledDirectories")))
        names.push_back(std::move(extra));
    // A directory listed twice is taken once, and one without its own section or without a
    // positive Size is dropped.
    std::set<std::string> seen;
    for (const std::string& name : names) {
        auto it = sections.find(name);
        if (it == sections.end() || !seen.insert(name).second)
            continue;
        Directory d;
        d.path = name;
        d.size = number(value(it->second, "Size"), 0);
        if (d.size <= 0)
            continue;
        // An invalid or missing Scale counts as 1. MinSize and MaxSize default to Size, and
        // Threshold defaults to 2. A Type other than Fixed or Scalable counts as Threshold.
        d.scale = std::max(1, number(value(it->second, "Scale"), 1));
        d.minSize = number(value(it->second, "MinSize"), d.size);
        d.maxSize = number(value(it->second, "MaxSize"), d.size);
        d.threshold = number(value(it->second, "Threshold"), 2);
        const std::string type = value(it->second, "Type");
        d.type = type == "Fixed"      ? Directory::Type::fixed
                 : type == "Scalable" ? Directory::Type::scalable
                                      : Directory::Type::threshold;
        theme.directories.push_back(std::move(d));
    }
    return theme;
}

IconTheme::IconTheme(std::vector<std::string> baseFolders, std::string theme)
    : baseFolders_(std::move(baseFolders)), theme_(std::move(theme)) {}

// Empty names, names with a slash, "." and ".." are refused so a name stays inside the base
// folders. Each base folder holding such a folder adds a root, but only the first index.theme is
// parsed. A name without any index is cached as null, so later lookups skip the disk. The map owns
// each Theme, so the pointer lives as long as this object.
const IconTheme::Theme* IconTheme::theme(const std::string& name) const {
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return nullptr;
    std::lock_guard lock(lock_);
    auto it = themes_.find(name);
    if (it != themes_.end())
        return it->second.get();
    std::unique_ptr<Theme> found;
    std::vector<std::string> roots;
    for (const std::string& base : baseFolders_) {
        const std::string root = base + "/" + name;
        if (!isDirectory(root))
            continue;
        roots.push_back(root);
        if (!found && isRegularFile(root + "/index.theme"))
            found = std::make_unique<Theme>(parseIndex(readCapped(root + "/index.theme")));
    }
    if (found)
        found->roots = std::move(roots);
    const Theme* out = found.get();
    themes_.emplace(name, std::move(found));
    return out;
}

// First, the first matching directory in index order that holds the icon under any root, trying
// .png, .svg, then .xpm. Otherwise, the directory with the smallest distance holding it; only a
// strictly smaller distance replaces the choice, so ties keep the earlier directory.
std::string IconTheme::findIn(const Theme& theme, const std::string& name, int size) const {
    for (const Directory& d : theme.directories) {
        if (!d.matches(size))
            continue;
        for (const std::string& root : theme.roots)
            for (const char* ext : kExtensions)
                if (std::string file = root + "/" + d.path + "/" + name + ext; isRegularFile(file))
                    return file;
    }
    std::string closest;
    int best = INT_MAX;
    for (const Directory& d : theme.directories) {
        const int distance = d.distance(size);
        if (distance >= best)
            continue;
        for (const std::string& root : theme.roots)
            for (const char* ext : kExtensions)
                if (std::string file = root + "/" + d.path + "/" + name + ext;
                    isRegularFile(file)) {
                    closest = std::move(file);
                    best = distance;
                    // One file found here is enough; the remaining roots and extensions of this
                    // directory are skipped.
                    goto nextDirectory;
                }
    nextDirectory:;
    }
    return closest;
}

std::string IconTheme::find(const std::string& name, int size) const {
    if (name.empty() || name.find('/') != std::string::npos)
        return {};
    // The theme and what it inherits, breadth first, each once; "hicolor" closes the chain.
    std::vector<std::string> queue{theme_};
    std::set<std::string> visited;
    // An index loop, since the queue grows while it is walked; visited stops a cycle of Inherits
    // from looping.
    for (size_t i = 0; i < queue.size(); ++i) {
        if (!visited.insert(queue[i]).second)
            continue;
        const Theme* t = theme(queue[i]);
        if (!t)
            continue;
        if (std::string file = findIn(*t, name, size); !file.empty())
            return file;
        queue.insert(queue.end(), t->inherits.begin(), t->inherits.end());
    }
    // hicolor is searched once after the chain when no theme in it was hicolor; last come icons
    // lying directly in a base folder.
    if (!visited.count("hicolor"))
        if (const Theme* t = theme("hicolor"))
            if (std::string file = findIn(*t, name, size); !file.empty())
                return file;
    for (const std::string& base : baseFolders_)
        for (const char* ext : kExtensions)
            if (std::string file = base + "/" + name + ext; isRegularFile(file))
                return file;
    return {};
}

} // namespace sorvek
