#include "Platform/HeapRelease.h"

#include <malloc.h>

namespace sorvek::HeapRelease {

namespace {

constexpr int kOwnMappingFrom = 128 * 1024;
constexpr int kKeptAtHeapEnd = 128 * 1024;

} // namespace

void configure() {
    // Setting either turns glibc's moving thresholds off.
    mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
    mallopt(M_TRIM_THRESHOLD, kKeptAtHeapEnd);
}

void giveBack() {
    malloc_trim(0);
}

} // namespace sorvek::HeapRelease
