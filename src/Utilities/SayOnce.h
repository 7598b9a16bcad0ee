#pragma once

#include <string>

namespace sorvek {

// Writes `line` and a line break to standard error the first time this process says it: a write
// tried again every few seconds would repeat it. Safe from any thread, also while the process ends.
void sayOnce(const std::string& line);

} // namespace sorvek
