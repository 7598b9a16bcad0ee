/*
 * Checks that PropertyList reads XML and binary property lists built by makePlist, that its typed
 * accessors give nothing for a missing key or the wrong type, and that readFile refuses files over
 * a size cap as well as missing paths, folders, empty files, junk and FIFOs. A root that is an
 * array parses but is not a dictionary.
 */
#include "Platform/PropertyList.h"

#include "support/PlistFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace sorvek {
namespace {

using test::makePlist;
using test::makePlistArray;
using test::PlistFormat;

TEST(PropertyListTest, ReadsXmlAndBinaryDictionaries) {
    test::TempDir tmp;
    for (PlistFormat format : {PlistFormat::xml, PlistFormat::binary}) {
        std::string path =
            tmp.writeFile(format == PlistFormat::xml ? "a.plist" : "b.plist",
                          makePlist({{"Label", std::string("com.example.agent")},
                                     {"ProgramArguments", std::vector<std::string>{"/bin/x", "-v"}},
                                     {"Count", int64_t(3)},
                                     {"Mixed", std::vector<std::string>{}}},
                                    format));
        // The same checks run for both formats, so the two readers must give identical results.
        auto plist = PropertyList::readFile(path);
        ASSERT_TRUE(plist) << path;
        EXPECT_TRUE(plist->isDictionary());
        EXPECT_EQ(plist->string("Label"), "com.example.agent");
        EXPECT_EQ(plist->strings("ProgramArguments"), (std::vector<std::string>{"/bin/x", "-v"}));
        // An integer value does not count as text, so string gives an empty optional.
        EXPECT_FALSE(plist->string("Count")); // not text
        EXPECT_FALSE(plist->string("Missing"));
        EXPECT_FALSE(plist->strings("Label")); // not a list
        // An empty array still counts as a list and gives an empty vector, not nothing.
        EXPECT_EQ(plist->strings("Mixed"), std::vector<std::string>{});
    }
}

TEST(PropertyListTest, RefusesWhatItShouldNotRead) {
    test::TempDir tmp;
    std::string xml = makePlist({{"name", std::string("x")}}, PlistFormat::xml);
    std::string small = tmp.writeFile("small.plist", xml);
    EXPECT_TRUE(PropertyList::readFile(small));
    // The second argument is a byte cap, and a cap one byte below the file's size refuses it.
    EXPECT_FALSE(PropertyList::readFile(small, xml.size() - 1)); // over the size cap
    EXPECT_FALSE(PropertyList::readFile(tmp / "missing.plist"));
    EXPECT_FALSE(PropertyList::readFile(tmp.makeDir("folder.plist")));
    EXPECT_FALSE(PropertyList::readFile(tmp.writeFile("empty.plist")));
    EXPECT_FALSE(PropertyList::readFile(tmp.writeFile("junk.plist", "not a property list")));
    std::string fifo = tmp / "fifo.plist";
    // The FIFO has no writer, so a read that opened it blocking would wait.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(PropertyList::readFile(fifo)); // returns at once instead of waiting for a writer

    auto list = PropertyList::parse(makePlistArray({"a"}, PlistFormat::binary));
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->isDictionary());
    // With an array root, string lookups give nothing.
    EXPECT_FALSE(list->string("a"));
}

} // namespace
} // namespace sorvek
