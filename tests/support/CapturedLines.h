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

// Runs `body` with this process's standard error going to a temporary file; answers what it
// wrote there.
std::string standardErrorOf(const std::function<void()>& body);

} // namespace sorvek::test
