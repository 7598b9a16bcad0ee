#include "Utilities/StateFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <sys/stat.h>
#include <unistd.h>

namespace sorvek {
namespace {

QJsonValue jsonNumber(const char* text) {
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

TEST(StateFileTest, ReadsOnlyRegularFilesWithinTheCap) {
    test::TempDir tmp;
    const std::string file = tmp.writeFile("a.json", "[1,2]");
    const std::string folder = tmp.makeDir("folder.json");
    const std::string fifo = tmp / "pipe.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = tmp.writeFile("big.json", std::string(2000, ' '));

    EXPECT_EQ(StateFile::read(file), QByteArray("[1,2]"));
    EXPECT_EQ(StateFile::read(tmp / "missing.json"), std::nullopt);
    EXPECT_EQ(StateFile::read(folder), std::nullopt);
    EXPECT_EQ(StateFile::read(fifo), std::nullopt); // and does not block
    EXPECT_EQ(StateFile::read(big, 1999), std::nullopt);
    EXPECT_TRUE(StateFile::read(big, 2000).has_value());
}

TEST(StateFileTest, WritesAtomicallyCreatingFolders) {
    test::TempDir tmp;
    const std::string file = tmp / "a/b/state.json";
    EXPECT_TRUE(StateFile::writeAtomically(file, "[]"));
    EXPECT_EQ(StateFile::read(file), QByteArray("[]"));
    EXPECT_TRUE(StateFile::writeAtomically(file, "[1]"));
    EXPECT_EQ(StateFile::read(file), QByteArray("[1]"));

    // A folder in the file's place, or a file in a folder's place, fails without harm.
    const std::string folder = tmp.makeDir("taken.json");
    EXPECT_FALSE(StateFile::writeAtomically(folder, "[]"));
    tmp.writeFile("plain", "x");
    EXPECT_FALSE(StateFile::writeAtomically(tmp / "plain/state.json", "[]"));
}

// The new file takes the old one's place whole: its permissions stay, a link to it stays a link,
// and a write that fails leaves nothing of its own beside the file.
TEST(StateFileTest, ReplacingKeepsPermissionsAndLinksAndLeavesNothingBehind) {
    test::TempDir tmp;
    const std::string file = tmp.writeFile("private.json", "[0]");
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    EXPECT_TRUE(StateFile::writeAtomically(file, "[1]"));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    const std::string link = tmp / "link.json";
    ASSERT_EQ(::symlink("private.json", link.c_str()), 0);
    EXPECT_TRUE(StateFile::writeAtomically(link, "[2]"));
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(StateFile::read(file), QByteArray("[2]"));

    const std::string folder = tmp.makeDir("taken.json");
    EXPECT_FALSE(StateFile::writeAtomically(folder, "[]"));
    EXPECT_EQ(QDir(QString::fromStdString(tmp.path())).entryList(QDir::AllEntries | QDir::Hidden |
                                                                 QDir::NoDotAndDotDot),
              (QStringList{"link.json", "private.json", "taken.json"}));
}

TEST(StateFileTest, DatesCountSecondsFrom2001) {
    EXPECT_EQ(StateFile::encodeDate(dateFromUnixSeconds(978307200.0)), 0.0);
    EXPECT_EQ(StateFile::encodeDate(dateFromUnixSeconds(978307200.0 + 86400.0)), 86400.0);
    EXPECT_EQ(StateFile::decodeDate(jsonNumber("0")), dateFromUnixSeconds(978307200.0));
    EXPECT_EQ(StateFile::decodeDate(jsonNumber("-978307200")), dateFromUnixSeconds(0));
    EXPECT_EQ(StateFile::decodeDate(jsonNumber("1.5")), dateFromUnixSeconds(978307201.5));
    // Far outside what a Date holds: pinned, not undefined.
    EXPECT_EQ(StateFile::decodeDate(jsonNumber("1e300")), Date::max());
    EXPECT_EQ(StateFile::decodeDate(jsonNumber("-1e300")), Date::min());
    EXPECT_EQ(StateFile::decodeDate(QJsonValue("0")), std::nullopt);
    EXPECT_EQ(StateFile::decodeDate(QJsonValue(true)), std::nullopt);
}

TEST(StateFileTest, IntegersMustBeWholeAndFit) {
    struct Case {
        const char* json;
        std::optional<int64_t> value;
    } cases[] = {
        {"3", 3},
        {"3.0", 3},
        {"-7", -7},
        {"1e3", 1000},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},
        {"1e19", std::nullopt},
        {"2.5", std::nullopt},
        {"\"5\"", std::nullopt},
        {"true", std::nullopt},
        {"null", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StateFile::decodeInt64(jsonNumber(c.json)), c.value) << c.json;
}

TEST(StateFileTest, RecognisesUtf8) {
    struct Case {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"/home/me", true},
        {"/home/caf\xc3\xa9", true},
        {"\xf0\x9f\x98\x80", true},
        {"/caf\xe9", false},         // Latin-1
        {"\xc3", false},             // cut short
        {"\xed\xa0\x80", false},     // a UTF-16 surrogate
        {"\xc0\xaf", false},         // overlong "/"
        {"\xf4\x90\x80\x80", false}, // beyond U+10FFFF
    };
    for (const auto& c : cases)
        EXPECT_EQ(StateFile::isValidUtf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
}

} // namespace
} // namespace sorvek
