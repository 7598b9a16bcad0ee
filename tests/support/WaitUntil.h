#pragma once

#include <functional>

namespace sorvek::test {

// Processes events (deferred deletions too) until `done` answers true, asking every `stepMs`;
// false when `ms` ran out first.
bool waitUntil(const std::function<bool()>& done, int ms = 20000, int stepMs = 2);

} // namespace sorvek::test
