#pragma once

#include "Views/Result/CapacityHeader.h"

namespace sorvek::test {

// The root of a volume whose scan measured more than the system reports as used: the header
// then shows its comparison and the fold that explains it.
inline CapacityHeader::Inputs measuredMore(bool expanded = false) {
    CapacityHeader::Inputs in;
    in.isVolume = true;
    in.isRoot = true;
    in.usedBytes = 1'820'000'000'000;
    in.availableBytes = 180'000'000'000;
    in.systemUsedBytes = 1'220'000'000'000;
    in.systemAvailableBytes = 780'000'000'000;
    in.breakdown = {{StorageCategory::apps, 900'000'000'000},
                    {StorageCategory::other, 920'000'000'000}};
    in.explainExpanded = expanded;
    return in;
}

} // namespace sorvek::test
