/*
 * Tests how CloudSyncDir finds cloud-sync folders: the label it gives a folder name, the folders
 * listed under the home folder's Library/CloudStorage, the subset inside a scan root (including
 * across bind mounts), and Linux sync-client folders and FUSE mounts in the home folder. The
 * fixture swaps the current PlatformLayout for one rooted at a temporary home folder, so every
 * CloudSyncDir call in a fixture test reads only that temporary tree.
 */
#include "Models/CloudSyncDir.h"
#include "Platform/PlatformLayout.h"
#include "Utilities/L10n.h"
#include "support/PrivateMounts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace sorvek;

namespace {

// A temporary machine: a home folder with cloud folders, and an unrelated folder beside it.
class CloudSyncDirTest : public ::testing::Test {
protected:
    // The real layout is copied before setCurrent replaces it; TearDown restores that copy so
    // later tests do not inherit the temporary home.
    void SetUp() override {
        saved_ = *PlatformLayout::current();
        home = dir.makeDir("home");
        PlatformLayout::setCurrent(PlatformLayout::underHome(home));
    }
    void TearDown() override { PlatformLayout::setCurrent(saved_); }

    // Creates the named folder under home/Library/CloudStorage, with any missing parents, and
    // returns its path.
    std::string cloud(const std::string& name) {
        return dir.makeDir("home/Library/CloudStorage/" + name);
    }

    // Keeps only the names, in the order under() returns them, so cases can compare plain string
    // lists.
    std::vector<std::string> namesUnder(const std::string& root) {
        std::vector<std::string> names;
        for (const CloudSyncDir& d : CloudSyncDir::under(root))
            names.push_back(d.name.toStdString());
        return names;
    }

    test::TempDir dir;
    std::string home;

private:
    PlatformLayout saved_;
};

using Names = std::vector<std::string>;

// Matching is case sensitive and looks at the start of the name: "dropbox" and "My Dropbox" get
// the generic label. "Sync" is labelled Syncthing, but "Syncing" is not.
TEST(CloudSyncDirLabel, FirstMatchingPrefixCaseSensitive) {
    struct Case {
        std::string_view name;
        QString label;
    } cases[] = {
        {"OneDrive-Personal", "OneDrive"},
        {"OneDrive", "OneDrive"},
        {"Dropbox", "Dropbox"},
        {"DropboxBusiness", "Dropbox"},
        {"GoogleDrive-me@example.com", "Google Drive"},
        {"Google Drive", "Google Drive"},
        {"Box", "Box"},
        {"Box-Work", "Box"},
        {"dropbox", L("云同步")},
        {"Acme-Cloud", L("云同步")},
        {"My Dropbox", L("云同步")},
        {"Nextcloud", "Nextcloud"},
        {"pCloudDrive", "pCloud"},
        {"MEGAsync", "MEGA"},
        {"Sync", "Syncthing"},
        {"Syncing", L("云同步")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CloudSyncDir::providerLabel(c.name), c.label) << c.name;
}

// Of the eight entries, four are listed. The hidden folder, the plain file and the symlink "Link"
// to OneDrive are skipped. The rest come sorted by name, so "Acme-Cloud" is first, and both path
// and id hold the folder's full path.
TEST_F(CloudSyncDirTest, ListsTheFoldersOfTheCloudStorageFolder) {
    std::string oneDrive = cloud("OneDrive-Personal");
    cloud("Dropbox");
    cloud("GoogleDrive-me@example.com");
    cloud("Acme-Cloud");
    cloud(".hidden");
    dir.writeFile("home/Library/CloudStorage/notes.txt");
    ASSERT_EQ(::symlink(oneDrive.c_str(), (dir / "home/Library/CloudStorage/Link").c_str()), 0);

    std::vector<CloudSyncDir> all = CloudSyncDir::all();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].name, "Acme-Cloud");
    EXPECT_EQ(all[0].kindLabel, L("云同步"));
    EXPECT_EQ(all[1].name, "Dropbox");
    EXPECT_EQ(all[1].kindLabel, "Dropbox");
    EXPECT_EQ(all[2].kindLabel, "Google Drive");
    EXPECT_EQ(all[3].kindLabel, "OneDrive");
    EXPECT_EQ(all[3].path, oneDrive);
    EXPECT_EQ(all[3].id, oneDrive);
}

// A Library folder with no CloudStorage inside it gives empty results from both all() and under().
TEST_F(CloudSyncDirTest, NothingWithoutACloudStorageFolder) {
    dir.makeDir("home/Library");
    EXPECT_TRUE(CloudSyncDir::all().empty());
    EXPECT_TRUE(CloudSyncDir::under(home).empty());
}

// A root counts when it is the CloudStorage folder or one of its ancestors, even when written with
// "." and ".." or reached through a symlink to home. A cloud folder itself, or a link to it, is
// not a root that contains it.
TEST_F(CloudSyncDirTest, TakesTheFoldersInsideTheScanRoot) {
    std::string dropbox = cloud("Dropbox");
    cloud("OneDrive");
    std::string sibling = dir.makeDir("elsewhere");
    ASSERT_EQ(::symlink(home.c_str(), (dir / "home-link").c_str()), 0);
    ASSERT_EQ(::symlink(dropbox.c_str(), (dir / "dropbox-link").c_str()), 0);

    struct Case {
        std::string root;
        Names expected;
    } cases[] = {
        {home, {"Dropbox", "OneDrive"}},
        {home + "/./Library/../", {"Dropbox", "OneDrive"}},
        {"/", {"Dropbox", "OneDrive"}},
        {home + "/Library/CloudStorage", {"Dropbox", "OneDrive"}},
        {dropbox, {}},              // the folder itself is the root, not inside it
        {dir / "dropbox-link", {}}, // the same folder under another name
        {sibling, {}},
        {dir / "home-link", {"Dropbox", "OneDrive"}}, // found by walking up the real path
        {dir / "missing", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(namesUnder(c.root), c.expected) << c.root;
}

// Mounting a tmpfs and a bind mount needs a private mount namespace; ns.run executes its lambda
// inside that namespace, where the mounts are visible.
TEST_F(CloudSyncDirTest, VolumeRootTakesTheFoldersOnItsDevice) {
    test::PrivateMounts ns;
    if (!ns.ok())
        GTEST_SKIP() << "no private mount namespace here (needs CAP_SYS_ADMIN)";
    // The cloud folder lives on a volume but is reached through a bind mount in the home
    // folder, so neither its path nor its ancestors lead to the volume's root.
    std::string volume = dir.makeDir("volume");
    std::string storage = dir.makeDir("home/Library/CloudStorage");
    ASSERT_TRUE(ns.mountTmpfs(volume));
    ns.run([&] {
        dir.makeDir("volume/cloud/Dropbox");
        dir.makeDir("volume/plain");
    });
    // After this, volume/cloud appears as the CloudStorage folder, so only the device ties Dropbox
    // to the volume root.
    ASSERT_TRUE(ns.bindMount(volume + "/cloud", storage));
    Names onVolume, onPlainFolder;
    ns.run([&] {
        onVolume = namesUnder(volume);
        onPlainFolder = namesUnder(dir / "volume/plain");
    });
    EXPECT_EQ(onVolume, Names{"Dropbox"});
    EXPECT_EQ(onPlainFolder, Names{});
}

// Home folders count only when they are real folders with a known client name: the file MEGA, the
// symlink pCloudDrive and Documents are left out. Of the four mounts, only the fuse.rclone mount
// inside home whose folder exists is listed, labelled "rclone".
TEST_F(CloudSyncDirTest, FindsLinuxSyncClientFoldersAndCloudMountsInTheHomeFolder) {
    cloud("OneDrive-Personal");
    dir.makeDir("home/Dropbox");
    dir.makeDir("home/Nextcloud");
    dir.makeDir("home/Sync");
    dir.makeDir("home/Documents");
    dir.writeFile("home/MEGA", "a file, not a folder");
    const std::string elsewhere = dir.makeDir("elsewhere");
    ASSERT_EQ(::symlink(elsewhere.c_str(), (home + "/pCloudDrive").c_str()), 0);
    dir.makeDir("home/mnt/drive");
    dir.makeDir("home/mnt/disk");

    auto mount = [](std::string point, std::string type) {
        MountEntry m;
        m.mountPoint = std::move(point);
        m.fsType = std::move(type);
        return m;
    };
    const std::vector<MountEntry> mounts = {
        mount(home + "/mnt/drive", "fuse.rclone"), mount(home + "/mnt/disk", "ext4"),
        mount(elsewhere, "fuse.rclone"),
        mount(home + "/mnt/gone", "fuse.rclone"), // no folder there any more
    };
    std::vector<std::pair<std::string, std::string>> found;
    for (const CloudSyncDir& d : CloudSyncDir::all(mounts))
        found.emplace_back(d.path.substr(home.size()), d.kindLabel.toStdString());
    EXPECT_EQ(found, (std::vector<std::pair<std::string, std::string>>{
                         {"/Library/CloudStorage/OneDrive-Personal", "OneDrive"},
                         {"/Dropbox", "Dropbox"},
                         {"/Nextcloud", "Nextcloud"},
                         {"/Sync", "Syncthing"},
                         {"/mnt/drive", "rclone"},
                     }));
}

} // namespace
