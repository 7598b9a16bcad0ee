#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace sorvek::test {

// Runs `body` with a temporary file for its output; answers what it returned (an exit status)
// and the lines it wrote, without their line breaks.
std::pair<int, std::vector<std::string>> captureLines(const std::function<int(std::FILE*)>& body);

} // namespace sorvek::test
