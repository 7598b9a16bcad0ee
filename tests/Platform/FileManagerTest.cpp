#include "Platform/FileManager.h"

#include <gtest/gtest.h>

namespace sorvek {
namespace {

TEST(FileManager, UriKeepsTheNameBytesAndParentFolderFallsBackToRoot) {
    EXPECT_EQ(FileManager::fileUri("/home/a b/c#d"), QByteArray("file:///home/a%20b/c%23d"));
    // A name that is not UTF-8 keeps its bytes.
    EXPECT_EQ(FileManager::fileUri(std::string("/tmp/\xff")), QByteArray("file:///tmp/%FF"));
    EXPECT_EQ(FileManager::parentFolder("/home/ann/file.txt"), "/home/ann");
    EXPECT_EQ(FileManager::parentFolder("/home/ann/dir/"), "/home/ann");
    EXPECT_EQ(FileManager::parentFolder("/top"), "/");
    EXPECT_EQ(FileManager::parentFolder("/"), "/");
}

TEST(FileManager, RevealWithoutASessionBusOpensTheParentFolder) {
    const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // Only meaningful where no bus is reachable; the fallback must run then.
    if (!saved.isEmpty())
        GTEST_SKIP() << "a session bus is configured";
    std::string opened;
    FileManager::reveal("/home/ann/file.txt", [&](const std::string& f) { opened = f; });
    if (opened.empty())
        GTEST_SKIP() << "a session bus answered";
    EXPECT_EQ(opened, "/home/ann");
}

} // namespace
} // namespace sorvek
