#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace sorvek {

// An absolute point in time with nanosecond precision (file times keep their nanoseconds).
using Date = std::chrono::time_point<std::chrono::system_clock, std::chrono::nanoseconds>;

inline Date dateNow() {
    return std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
}

inline Date dateFromUnixNanoseconds(int64_t ns) { return Date(std::chrono::nanoseconds(ns)); }

inline int64_t unixNanoseconds(Date d) { return d.time_since_epoch().count(); }

inline double unixSeconds(Date d) { return double(unixNanoseconds(d)) / 1e9; }

inline Date dateFromUnixSeconds(double s) {
    return Date(std::chrono::nanoseconds(int64_t(s * 1e9)));
}

// State files count seconds from 2001-01-01 00:00:00 UTC.
constexpr double kReferenceDateOffset = 978307200.0;

inline double referenceSeconds(Date d) { return unixSeconds(d) - kReferenceDateOffset; }

inline Date dateFromReferenceSeconds(double s) { return dateFromUnixSeconds(s + kReferenceDateOffset); }

} // namespace sorvek
