/*
 * Checks that standardizedPath works on the text alone: it collapses repeated slashes, drops "."
 * parts, resolves ".." lexically, stops ".." at the root and turns an empty path into ".".
 */
#include "Platform/StandardPath.h"

#include <gtest/gtest.h>

using namespace sorvek;

TEST(StandardPath, PlainFormFromTheTextAlone) {
    struct Case {
        std::string_view in, out;
    } cases[] = {
        {"/", "/"},
        {"//", "/"},
        {"/a/b/", "/a/b"},
        {"/a//b", "/a/b"},
        {"/a/./b/.", "/a/b"},
        {"/a/b/../c", "/a/c"},
        {"/../a", "/a"},
        {"/a/..", "/"},
        {"a/../../b", "../b"},
        {"", "."},
        {"/a b/\xff", "/a b/\xff"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(standardizedPath(c.in), c.out) << c.in;
}
