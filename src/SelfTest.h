#pragma once

#include "Layout/TreemapNode.h"
#include "Models/FileNode.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace sorvek::SelfTest {

// "--selftest": scans `path`, prints the totals, a metrics line, the unreadable folders and the
// largest top-level items, lays the result out as a treemap and checks its geometry. Answers
// the exit status (0: the geometry holds; 1: the scan failed or the geometry does not hold);
// the caller ends the process with it.
int run(const std::string& path, std::optional<int64_t> concurrency, bool usesBulkMetadata,
        std::FILE* out = stdout);

// "--cleanup-scan": scans `path` and lists the cleanup suggestions the engine finds there.
// Answers the exit status (0, or 1 when the scan failed); the caller ends the process with it.
int runCleanup(const std::string& path, std::FILE* out = stdout);

// The result of the geometry check.
struct Stats {
    int64_t rectangles = 0;
    int64_t overlaps = 0;
    int64_t overflows = 0;
    double maxOverlap = 0;
    double maxOverflow = 0;
};

// Every rectangle of a laid-out tree, depth first: siblings that overlap and children that
// reach outside their parent by more than the tolerance (0.5 points).
Stats validate(const TreemapNode& root);

// The node's largest children, up to `count`: a folder mark, the size padded to 10 characters
// and the name, one per line.
void printTop(const FileNode& node, int count, std::FILE* out = stdout);

} // namespace sorvek::SelfTest
