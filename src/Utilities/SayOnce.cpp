#include "Utilities/SayOnce.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace sorvek {

void sayOnce(const std::string& line) {
    // Never destroyed: a store's queue or a pool job may still write while the process exits.
    static auto* mutex = new std::mutex;
    static auto* said = new std::set<std::string>;
    std::lock_guard lock(*mutex);
    if (said->insert(line).second)
        std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace sorvek
