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

// Clamped to what 64-bit nanoseconds can hold (about ±292 years around 1970); NaN is 1970.
inline Date dateFromUnixSeconds(double s) {
    double ns = s * 1e9;
    if (!(ns == ns))
        ns = 0;
    constexpr double kMax = 9.2e18;
    ns = ns > kMax ? kMax : (ns < -kMax ? -kMax : ns);
    return Date(std::chrono::nanoseconds(int64_t(ns)));
}

// State files count seconds from 2001-01-01 00:00:00 UTC.
constexpr double kReferenceDateOffset = 978307200.0;

inline double referenceSeconds(Date d) { return unixSeconds(d) - kReferenceDateOffset; }

inline Date dateFromReferenceSeconds(double s) { return dateFromUnixSeconds(s + kReferenceDateOffset); }

} // namespace sorvek
