#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sorvek::test {

// A system call that fails with `error`, standing in for a file system or kernel that refuses
// it (the network file system's answer to rename flags, a mount without locks). With `argument`
// set, only calls whose argument of that index (its low 32 bits) is not `allowedValue` fail; or,
// with `failingValue` set too, only those whose argument is `failingValue`.
struct SystemCallFault {
    long number;
    int error;
    std::optional<int> argument = std::nullopt;
    unsigned allowedValue = 0;
    std::optional<unsigned> failingValue = std::nullopt;
};

// Makes the calls fail in this process for good (a seccomp filter), so use it only in a child
// (runInChild). False, with `whyNot` set, where the machine cannot.
bool failSystemCalls(const std::vector<SystemCallFault>& faults, std::string* whyNot);

} // namespace sorvek::test
