/*
 * Tests the quick-location cards that QuickLocation::standard builds from an optional last-scanned
 * path and an optional boot volume, on a home and root laid out afresh by TempLayoutTest. The
 * cards come in a fixed order (volume, home, downloads, pictures, apps), and every card but the
 * volume is dropped when its folder is missing or is not a folder. The tests check each card's id,
 * name, symbol, url, subtitle and isLastScanned flag. One test switches the size unit, so teardown
 * sets formatting back to decimal units.
 */
#include "Models/QuickLocation.h"

#include "Models/Pref.h"
#include "Models/TempLayout.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"

namespace sorvek {
namespace {

class QuickLocationTest : public test::TempLayoutTest {
protected:
    // Undoes the binary units a test may have set, before the base teardown, so later tests'
    // Formatting::bytes results stay decimal.
    void TearDown() override {
        Formatting::setUseBinaryUnits(false);
        TempLayoutTest::TearDown();
    }

    // A volume at "/" with id and url both "/". A name of "/" counts as unlabelled, so the card
    // takes the system name instead.
    static VolumeInfo volume(QString name, int64_t total) {
        VolumeInfo v;
        v.id = v.url = "/";
        v.name = std::move(name);
        v.totalBytes = total;
        return v;
    }

    // Ids of the flagged cards in card order, or empty when none is flagged, for comparing with
    // each case's expected list.
    static std::vector<QString> marked(const std::vector<QuickLocation>& cards) {
        std::vector<QString> ids;
        for (const auto& c : cards)
            if (c.isLastScanned)
                ids.push_back(c.id);
        return ids;
    }
};

TEST_F(QuickLocationTest, FiveCardsInOrder) {
    // The volume is named "/", so the card's name comes from PRETTY_NAME in the fake root's
    // os-release.
    tmp.writeFile("root/etc/os-release", "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
    // The apps card appears only for an existing folder; its path is kept to compare with the
    // card's url.
    const std::string apps = tmp.makeDir(".local/share/applications");
    tmp.makeDir("Downloads");
    tmp.makeDir("Pictures");
    // No last-scanned path, so no card may be flagged.
    const auto cards = QuickLocation::standard(std::nullopt, volume("/", 500'000'000'000));
    ASSERT_EQ(cards.size(), 5u);
    // The temporary folder is the home, shown as "~" in the subtitles.
    const std::string home = tmp.path();
    struct Expected {
        const char* id;
        QString name;
        const char* symbol;
        std::string url;
        QString subtitle;
    } expected[] = {
        {"volume", "Debian GNU/Linux 12 (bookworm)", "internaldrive", "/",
         Formatting::bytes(500'000'000'000)},
        {"home", L("主目录"), "house.fill", home, "~"},
        {"downloads", L("下载"), "arrow.down.circle.fill", home + "/Downloads", "~/Downloads"},
        {"pictures", L("图片"), "photo.fill.on.rectangle.fill", home + "/Pictures", "~/Pictures"},
        {"apps", L("应用程序"), "square.grid.2x2.fill", apps, "~/.local/share/applications"},
    };
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(cards[i].id, expected[i].id);
        EXPECT_EQ(cards[i].name, expected[i].name);
        EXPECT_EQ(cards[i].symbol, expected[i].symbol);
        EXPECT_EQ(cards[i].url, expected[i].url);
        EXPECT_EQ(cards[i].subtitle, expected[i].subtitle);
        EXPECT_FALSE(cards[i].isLastScanned);
    }
    // Only the first and last tints are checked, compared exactly as doubles.
    EXPECT_EQ(cards[0].tint.red, 0.36);
    EXPECT_EQ(cards[4].tint.blue, 0.78);
}

// Linux has no "/Applications": the card names a folder of this user's applications that
// exists, the heavier installations first, and is left out when there is none.
TEST_F(QuickLocationTest, ApplicationsCardOnlyForAFolderThatExists) {
    // Gives the apps card's url, or nullopt when there is no such card, and checks that its
    // subtitle is that url with the home shortened to "~".
    auto apps = []() -> std::optional<std::string> {
        for (const QuickLocation& card : QuickLocation::standard(std::nullopt, std::nullopt))
            if (card.id == QLatin1String("apps")) {
                EXPECT_EQ(card.subtitle, Formatting::tildePath(std::string_view(card.url)));
                return card.url;
            }
        return std::nullopt;
    };
    tmp.makeDir("Downloads");
    tmp.makeDir("Pictures");
    // Downloads and Pictures exist but no applications folder, so four cards.
    EXPECT_EQ(QuickLocation::standard(std::nullopt, std::nullopt).size(), 4u);
    tmp.makeDir("root/Applications"); // not a Linux place
    EXPECT_EQ(apps(), std::nullopt);
    // A regular file where a folder is looked for does not count.
    tmp.writeFile(".local/share/flatpak/app", "not a folder");
    EXPECT_EQ(apps(), std::nullopt);
    // Each folder made wins over the ones before it.
    for (const char* folder :
         {".local/share/applications", "root/snap", "root/var/lib/flatpak/app"})
        EXPECT_EQ(apps(), tmp.makeDir(folder)) << folder;
    ::unlink((tmp / ".local/share/flatpak/app").c_str());
    // Once the blocking file is replaced by a folder, the user's flatpak folder wins over all
    // three made before.
    EXPECT_EQ(apps(), tmp.makeDir(".local/share/flatpak/app"));
}

TEST_F(QuickLocationTest, NamesTheBootVolume) {
    struct Case {
        const char* what;
        std::optional<VolumeInfo> volume;
        const char* osRelease; // nullptr: no file
        QString name;
        bool hasSubtitle;
    } cases[] = {
        {"a labelled root", volume("Data", 1000), "PRETTY_NAME=Debian", "Data", true},
        {"an unlabelled root", volume("/", 1000), "PRETTY_NAME=Debian", "Debian", true},
        {"unreadable volume", std::nullopt, "PRETTY_NAME=Debian", "Debian", false},
        {"no system name either", std::nullopt, nullptr, "Linux", false},
        {"an empty system name", volume("", 1000), "PRETTY_NAME=\"\"", "Linux", true},
    };
    // os-release is removed first so a case without one does not see the previous case's file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink((tmp / "root/etc/os-release").c_str());
        if (c.osRelease)
            tmp.writeFile("root/etc/os-release", c.osRelease);
        // The volume card comes first even with no VolumeInfo; it then has no capacity subtitle.
        const QuickLocation card = QuickLocation::standard(std::nullopt, c.volume).front();
        EXPECT_EQ(card.name, c.name);
        EXPECT_EQ(!card.subtitle.isEmpty(), c.hasSubtitle);
    }
}

TEST_F(QuickLocationTest, CapacityFollowsTheSizeUnit) {
    const auto v = volume("Data", 500'000'000'000);
    // Read before the unit changes, so the decimal subtitle can differ from the binary one.
    const QString decimal = QuickLocation::standard(std::nullopt, v).front().subtitle;
    Pref::setSizeUnit(SizeUnit::binary);
    const QString binary = QuickLocation::standard(std::nullopt, v).front().subtitle;
    EXPECT_EQ(binary, Formatting::bytes(500'000'000'000));
    EXPECT_NE(binary, decimal);
}

// $HOME in user-dirs.dirs is expanded, and an absolute path loses its trailing slash.
TEST_F(QuickLocationTest, UsesTheXdgUserFolders) {
    const std::string photos = tmp.makeDir("srv/photos");
    tmp.writeFile(".config/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n"
                                            "XDG_PICTURES_DIR=\"" +
                                                photos + "/\"\n");
    tmp.makeDir("Téléchargements");
    const auto cards = QuickLocation::standard(std::nullopt, std::nullopt);
    ASSERT_EQ(cards.size(), 4u);
    EXPECT_EQ(cards[2].url, tmp / "Téléchargements");
    // The url follows the XDG folder, but the subtitle stays "~/Downloads".
    EXPECT_EQ(cards[2].subtitle, "~/Downloads");
    EXPECT_EQ(cards[3].url, photos);
}

// A card whose folder is not there would start a scan that can only fail: it is left out.
TEST_F(QuickLocationTest, PlacesWithoutTheirFolderAreLeftOut) {
    auto ids = [] {
        std::vector<QString> out;
        for (const QuickLocation& card : QuickLocation::standard(std::nullopt, std::nullopt))
            out.push_back(card.id);
        return out;
    };
    using Ids = std::vector<QString>;
    // No folders made yet: only the volume and the home.
    EXPECT_EQ(ids(), (Ids{"volume", "home"}));
    tmp.writeFile("Downloads", "a file, not a folder");
    tmp.makeDir("Pictures");
    EXPECT_EQ(ids(), (Ids{"volume", "home", "pictures"}));
    ::unlink((tmp / "Downloads").c_str());
    tmp.makeDir("Downloads");
    EXPECT_EQ(ids(), (Ids{"volume", "home", "downloads", "pictures"}));
    // The folder the user's settings name is the one that must exist.
    tmp.writeFile(".config/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Elsewhere\"\n");
    // The settings name a folder that does not exist, so the existing ~/Downloads does not bring
    // the card back.
    EXPECT_EQ(ids(), (Ids{"volume", "home", "pictures"}));
    // A home that is not there: only the volume is left.
    PlatformLayout::setCurrent(PlatformLayout::underHome(tmp / "no-home", tmp / "root"));
    EXPECT_EQ(ids(), (Ids{"volume"}));
}

TEST_F(QuickLocationTest, MarksTheLastScannedPlace) {
    // Both settings name Shared, so one path flags two cards.
    tmp.writeFile(".config/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Shared\"\n"
                                            "XDG_PICTURES_DIR=\"$HOME/Shared\"\n");
    struct Case {
        std::optional<std::string> path;
        std::vector<QString> marked;
    } cases[] = {
        {std::nullopt, {}},
        {"/", {"volume"}},
        {tmp.path(), {"home"}},
        {tmp.path() + "/", {}},
        {tmp / "Shared/sub", {}},
        {tmp / "Shared", {"downloads", "pictures"}},
        {tmp / ".local/share/applications", {"apps"}},
    };
    // Made after the cases: a card is flagged only if its folder exists, and matching is on the
    // exact path, so a trailing slash or a subfolder flags nothing.
    tmp.makeDir(".local/share/applications");
    tmp.makeDir("Shared");
    for (const auto& c : cases)
        EXPECT_EQ(marked(QuickLocation::standard(c.path, std::nullopt)), c.marked)
            << c.path.value_or("(none)");
}

} // namespace
} // namespace sorvek
