#include "Platform/IconTheme.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace sorvek {
namespace {

// Two base folders: a user one that overrides part of the system theme, and the system one
// with a theme that inherits another, and hicolor.
class IconThemeTest : public ::testing::Test {
protected:
    void SetUp() override {
        sys.writeFile("Fancy/index.theme", "[Icon Theme]\nName=Fancy\nInherits=Plain\n"
                                           "Directories=16x16/mimetypes,48x48/mimetypes,"
                                           "scalable/mimetypes\n"
                                           "[16x16/mimetypes]\nSize=16\nType=Fixed\n"
                                           "[48x48/mimetypes]\nSize=48\n"
                                           "[scalable/mimetypes]\nSize=64\nType=Scalable\n"
                                           "MinSize=8\nMaxSize=512\n");
        sys.writeFile("Fancy/16x16/mimetypes/text-plain.png", "p");
        sys.writeFile("Fancy/48x48/mimetypes/text-plain.png", "p");
        sys.writeFile("Fancy/16x16/mimetypes/small-only.png", "p");
        sys.writeFile("Plain/index.theme", "[Icon Theme]\nInherits=Fancy\n" // a loop
                                           "Directories=96x96/apps\n[96x96/apps]\nSize=96\n");
        sys.writeFile("Plain/96x96/apps/editor.png", "p");
        sys.writeFile("hicolor/index.theme",
                      "[Icon Theme]\nDirectories=64x64/apps\n[64x64/apps]\nSize=64\n");
        sys.writeFile("hicolor/64x64/apps/viewer.svg", "s");
        user.writeFile("Fancy/scalable/mimetypes/text-plain.svg", "s");
        pixmaps.writeFile("legacy.xpm", "x");
    }

    IconTheme theme() const { return IconTheme({user.path(), sys.path(), pixmaps.path()}, "Fancy"); }

    test::TempDir user, sys, pixmaps;
};

TEST_F(IconThemeTest, FindsTheNearestFileThroughTheThemeChain) {
    const IconTheme t = theme();
    struct Case {
        const char* name;
        int size;
        std::string expected;
    } cases[] = {
        // An exact size wins; the user's folder holds part of the system theme's folders.
        {"text-plain", 16, sys / "Fancy/16x16/mimetypes/text-plain.png"},
        {"text-plain", 96, user / "Fancy/scalable/mimetypes/text-plain.svg"},
        // No folder matches: the nearest size.
        {"small-only", 96, sys / "Fancy/16x16/mimetypes/small-only.png"},
        // Inherited, then hicolor, then the bare pixmaps folder.
        {"editor", 96, sys / "Plain/96x96/apps/editor.png"},
        {"viewer", 96, sys / "hicolor/64x64/apps/viewer.svg"},
        {"legacy", 96, pixmaps / "legacy.xpm"},
        {"missing", 96, ""},
        {"../Fancy/index", 96, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(t.find(c.name, c.size), c.expected) << c.name << " " << c.size;
}

TEST_F(IconThemeTest, AnUnknownThemeStillFallsBackToHicolor) {
    const IconTheme t({sys.path()}, "NotInstalled");
    EXPECT_EQ(t.find("viewer", 48), sys / "hicolor/64x64/apps/viewer.svg");
}

TEST(IconThemeIndex, ReadsDirectoriesWithTheirDefaults) {
    const auto theme = IconTheme::parseIndex("# comment\n[Icon Theme]\nInherits = a, b\n"
                                             "Directories=x,y,z\nScaledDirectories=x@2\n"
                                             "[x]\nSize=32\n[y]\nSize=zero\n"
                                             "[x@2]\nSize=32\nScale=2\nType=Threshold\n"
                                             "Threshold=4\n");
    EXPECT_EQ(theme.inherits, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(theme.directories.size(), 2u); // y has no usable size, z no section
    const auto& x = theme.directories[0];
    EXPECT_EQ(x.path, "x");
    EXPECT_EQ(x.minSize, 32);
    EXPECT_EQ(x.maxSize, 32);
    EXPECT_TRUE(x.matches(30)); // threshold 2 by default
    EXPECT_FALSE(x.matches(35));
    EXPECT_FALSE(theme.directories[1].matches(32)); // scale 2 folders are not for us
}

} // namespace
} // namespace sorvek
