/*
 * Installs a seccomp filter in which each listed fault, checked in list order, tests the call
 * number and, when given, one argument, then either answers with the fault's error or falls
 * through to the next; a call matching none is allowed.
 */
#include "support/SystemCallFaults.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>

namespace sorvek::test {

bool failSystemCalls(const std::vector<SystemCallFault>& faults, std::string* whyNot) {
#if defined(__x86_64__)
    constexpr unsigned kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr unsigned kArch = AUDIT_ARCH_AARCH64;
#else
    if (whyNot)
        *whyNot = "no seccomp filter for this architecture";
    return false;
#endif
    const auto load = [](unsigned offset) {
        return sock_filter BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offset);
    };
    const auto jumpIfEqual = [](unsigned value, unsigned char ifTrue, unsigned char ifFalse) {
        return sock_filter BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, value, ifTrue, ifFalse);
    };
    const auto answer = [](unsigned value) { return sock_filter BPF_STMT(BPF_RET | BPF_K, value); };
    const unsigned nr = offsetof(seccomp_data, nr);
    // The arch check skips the allow only when the architecture matches, so calls made under
    // another architecture's numbering pass unfiltered; the accumulator then holds the call number
    // for the first fault's test.
    std::vector<sock_filter> program = {
        load(offsetof(seccomp_data, arch)),
        jumpIfEqual(kArch, 1, 0),
        answer(SECCOMP_RET_ALLOW),
        load(nr),
    };
    for (const SystemCallFault& fault : faults) {
        // Only the low 16 bits of the error (SECCOMP_RET_DATA) are kept in the answer.
        const unsigned fail = SECCOMP_RET_ERRNO | (unsigned(fault.error) & SECCOMP_RET_DATA);
        if (!fault.argument) {
            program.push_back(jumpIfEqual(unsigned(fault.number), 0, 1));
            program.push_back(answer(fail));
            continue;
        }
        // Little-endian: the low half of the 64-bit argument comes first.
        const unsigned argument = unsigned(offsetof(seccomp_data, args) + 8 * *fault.argument);
        // A different call number jumps 3 ahead, over the argument load, its test and the fail,
        // landing on the reload of the call number.
        program.push_back(jumpIfEqual(unsigned(fault.number), 0, 3));
        program.push_back(load(argument));
        program.push_back(fault.failingValue ? jumpIfEqual(*fault.failingValue, 0, 1)
                                             : jumpIfEqual(fault.allowedValue, 1, 0));
        program.push_back(answer(fail));
        // The argument load replaced the call number in the accumulator, so it is loaded again
        // before the next fault's test.
        program.push_back(load(nr));
    }
    program.push_back(answer(SECCOMP_RET_ALLOW));
    sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    // Setting no-new-privileges first is what lets a process without CAP_SYS_ADMIN install a
    // filter.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0) {
        if (whyNot)
            *whyNot = std::string("no seccomp filter here: ") + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace sorvek::test
