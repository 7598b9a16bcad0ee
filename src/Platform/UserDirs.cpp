/*
 * Finds a user folder, such as downloads, from the user-dirs.dirs file in the XDG config folder.
 * lookup reads the file with a size bound and hands its text to parse, which builds the key
 * XDG_<kind>_DIR and tries parseLine on every line. parseLine accepts only a double-quoted value
 * that is absolute or starts with $HOME, undoing backslash escapes.
 */
#include "Platform/UserDirs.h"

#include "Platform/PlatformLayout.h"
#include "Utilities/StateFile.h"

namespace sorvek::UserDirs {

namespace {

// user-dirs.dirs is read up to 64 KiB.
constexpr int64_t kMaxBytes = 64 * 1024;

std::string_view skipBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    return s;
}

std::string trimTrailingSlashes(std::string path) {
    // Keeps a lone "/" as it is.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// One line; nothing unless it sets the kind's folder.
std::optional<std::string> parseLine(std::string_view line, std::string_view name,
                                     const std::string& home) {
    line = skipBlanks(line);
    // A longer key such as "XDG_DOWNLOAD_DIRS" fails further on, since it must be followed by
    // blanks and "=".
    if (!line.starts_with(name))
        return std::nullopt;
    line = skipBlanks(line.substr(name.size()));
    if (!line.starts_with('='))
        return std::nullopt;
    line = skipBlanks(line.substr(1));
    if (!line.starts_with('"'))
        return std::nullopt;
    line.remove_prefix(1);
    std::string value;
    // "$HOME/Downloads" becomes home + "/Downloads"; a bare "$HOME" gives the home folder itself.
    if (line.starts_with("$HOME")) {
        line.remove_prefix(5);
        if (!line.empty() && line.front() != '/' && line.front() != '"')
            return std::nullopt; // "$HOMEX" is no home-relative path
        value = home;
    } else if (!line.starts_with('/')) {
        return std::nullopt;
    }
    bool closed = false;
    while (!line.empty()) {
        char c = line.front();
        line.remove_prefix(1);
        if (c == '"') {
            closed = true;
            break;
        }
        // A backslash takes the next character as it is, so \" puts a quote into the value instead
        // of closing it.
        if (c == '\\' && !line.empty()) {
            c = line.front();
            line.remove_prefix(1);
        }
        if (c == '\0')
            return std::nullopt;
        value.push_back(c);
    }
    if (!closed || value.empty() || value.front() != '/')
        return std::nullopt;
    return trimTrailingSlashes(std::move(value));
}

} // namespace

std::optional<std::string> parse(std::string_view contents, std::string_view kind,
                                 const std::string& home) {
    const std::string name = "XDG_" + std::string(kind) + "_DIR";
    std::optional<std::string> found;
    while (!contents.empty()) {
        const size_t end = contents.find('\n');
        const std::string_view line = contents.substr(0, end);
        // The last line may lack a newline; then the rest of the text is taken as it is.
        contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
        // Later lines replace earlier ones, so the last valid setting wins.
        if (auto value = parseLine(line, name, home))
            found = std::move(value);
    }
    // A folder set to the home folder itself counts as not set.
    if (found && *found == trimTrailingSlashes(home))
        return std::nullopt;
    return found;
}

std::optional<std::string> lookup(std::string_view kind) {
    const auto layout = PlatformLayout::current();
    std::string file = layout->xdgConfigHome + "/user-dirs.dirs";
    auto bytes = StateFile::read(file, kMaxBytes);
    if (!bytes)
        return std::nullopt;
    return parse(std::string_view(bytes->constData(), size_t(bytes->size())), kind, layout->home);
}

} // namespace sorvek::UserDirs
