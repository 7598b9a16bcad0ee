/*
 * Reads the system's PRETTY_NAME. prettyName tries /etc/os-release, then /usr/lib/os-release,
 * under the current layout's system root, reading at most kMaxBytes. It hands the first file that
 * can be read to parsePrettyName. That parser splits the text into lines, drops leading blanks,
 * and unquotes the value after each PRETTY_NAME=; the last assignment that unquotes is the one
 * kept.
 */
#include "Platform/OsRelease.h"

#include "Platform/PlatformLayout.h"
#include "Utilities/StateFile.h"

#include <string>

namespace sorvek::OsRelease {

namespace {

constexpr int64_t kMaxBytes = 64 * 1024;

// Trailing spaces, tabs and carriage returns go first. A bare value is returned as it stands, and
// a quoted one is read up to its matching quote, with any text after that quote dropped. For
// example "My \"OS\" 1" gives My "OS" 1. Inside single quotes a backslash stays an ordinary
// character.
std::optional<std::string> unquote(std::string_view value) {
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
        value.remove_suffix(1);
    if (value.empty())
        return std::string();
    const char quote = value.front();
    if (quote != '"' && quote != '\'')
        return std::string(value);
    value.remove_prefix(1);
    std::string out;
    while (!value.empty()) {
        char c = value.front();
        value.remove_prefix(1);
        if (c == quote)
            return out;
        if (quote == '"' && c == '\\' && !value.empty() &&
            std::string_view("\"\\$`").find(value.front()) != std::string_view::npos) {
            c = value.front();
            value.remove_prefix(1);
        }
        out.push_back(c);
    }
    return std::nullopt; // no closing quote
}

} // namespace

std::optional<QString> parsePrettyName(std::string_view contents) {
    std::optional<std::string> found;
    while (!contents.empty()) {
        const size_t end = contents.find('\n');
        std::string_view line = contents.substr(0, end);
        contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        constexpr std::string_view key = "PRETTY_NAME=";
        if (!line.starts_with(key))
            continue;
        if (auto value = unquote(line.substr(key.size())))
            found = std::move(value);
    }
    // Because a later line overwrites an earlier find, a final PRETTY_NAME="" rejects the result
    // even when an earlier line had a usable name.
    if (!found || found->empty() || found->find('\0') != std::string::npos)
        return std::nullopt;
    // Display text only: repair what is not UTF-8.
    return StateFile::repairedText(*found);
}

std::optional<QString> prettyName() {
    const auto layout = PlatformLayout::current();
    // The first readable file decides: if /etc/os-release exists but names nothing,
    // /usr/lib/os-release is not tried.
    for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
        if (auto bytes = StateFile::read(layout->inSystem(file), kMaxBytes))
            return parsePrettyName(std::string_view(bytes->constData(), size_t(bytes->size())));
    }
    return std::nullopt;
}

} // namespace sorvek::OsRelease
