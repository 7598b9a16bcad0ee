/*
 * Tests two parsers of shell-style NAME="value" text, both given the file content as a string.
 * UserDirs::parse finds one kind's folder in a user-dirs file and expands $HOME.
 * OsRelease::parsePrettyName reads PRETTY_NAME from an os-release file.
 */
#include "Platform/UserDirs.h"

#include "Platform/OsRelease.h"

#include <gtest/gtest.h>

namespace sorvek {
namespace {

// The value must be double-quoted and must be either absolute or start with "$HOME/". "$HOMEX" is
// not expanded. A trailing slash is dropped, so "/srv/dl/" gives "/srv/dl". A value that comes to
// the home folder itself gives nothing. When a name appears twice, the later line wins, and a
// longer name such as XDG_DOWNLOAD_DIRS does not match.
TEST(UserDirsTest, ParsesTheFolderOfAKind) {
    const std::string home = "/home/me";
    struct Case {
        const char* what;
        std::string file;
        std::optional<std::string> downloads;
    } cases[] = {
        {"home relative", "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n", "/home/me/Downloads"},
        {"absolute", "XDG_DOWNLOAD_DIR=\"/srv/dl/\"", "/srv/dl"},
        {"blanks and comments", "# comment\n  XDG_DOWNLOAD_DIR = \"$HOME/Télé\"  \n",
         "/home/me/Télé"},
        {"escaped quote", R"(XDG_DOWNLOAD_DIR="$HOME/a\"b")", "/home/me/a\"b"},
        {"the last line wins", "XDG_DOWNLOAD_DIR=\"/a\"\nXDG_DOWNLOAD_DIR=\"/b\"\n", "/b"},
        {"another kind", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", std::nullopt},
        {"home itself disables it", "XDG_DOWNLOAD_DIR=\"$HOME/\"\n", std::nullopt},
        {"relative", "XDG_DOWNLOAD_DIR=\"Downloads\"\n", std::nullopt},
        {"unquoted", "XDG_DOWNLOAD_DIR=$HOME/Downloads\n", std::nullopt},
        {"no closing quote", "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\n", std::nullopt},
        {"other variable", "XDG_DOWNLOAD_DIR=\"$HOMEX/d\"\n", std::nullopt},
        {"a NUL byte", std::string("XDG_DOWNLOAD_DIR=\"/a\0b\"", 24), std::nullopt},
        {"a longer name", "XDG_DOWNLOAD_DIRS=\"/a\"\n", std::nullopt},
        {"empty file", "", std::nullopt},
    };
    // The NUL case passes an explicit length so that the embedded NUL stays in the text.
    for (const auto& c : cases)
        EXPECT_EQ(UserDirs::parse(c.file, "DOWNLOAD", home), c.downloads) << c.what;
}

// Double-quoted, single-quoted and bare values are read. Backslash escapes of a quote, "$" and a
// backslash are undone. An empty value, a missing key or an unterminated quote gives nothing. A
// byte that is not valid UTF-8 becomes U+FFFD instead of failing the parse.
TEST(OsReleaseTest, ParsesThePrettyName) {
    struct Case {
        const char* what;
        std::string file;
        std::optional<QString> name;
    } cases[] = {
        {"double quoted", "NAME=\"X\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"single quoted", "PRETTY_NAME='Fedora Linux 40'", "Fedora Linux 40"},
        {"bare", "PRETTY_NAME=Arch", "Arch"},
        {"escapes", R"(PRETTY_NAME="A \"B\" \$C \\ D")", "A \"B\" $C \\ D"},
        {"empty", "PRETTY_NAME=\"\"", std::nullopt},
        {"missing", "NAME=Debian\n", std::nullopt},
        {"no closing quote", "PRETTY_NAME=\"Debian", std::nullopt},
        {"not UTF-8", "PRETTY_NAME=\"caf\xe9\"", QString::fromUtf8("caf\xef\xbf\xbd")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OsRelease::parsePrettyName(c.file), c.name) << c.what;
}

} // namespace
} // namespace sorvek
