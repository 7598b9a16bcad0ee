#pragma once

#include <algorithm>
#include <cstdio>
#include <vector>

namespace sorvek::bench {

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One row of a table of times in milliseconds: its median, its worst, the target and whether
// the worst kept to it.
inline void printTimedRow(const char* what, const std::vector<double>& ms, double targetMs) {
    const double worst = *std::max_element(ms.begin(), ms.end());
    std::printf("%-48s %9.1f %9.1f %9.0f  %s\n", what, median(ms), worst, targetMs,
                worst <= targetMs ? "ok" : "OVER");
}

} // namespace sorvek::bench
