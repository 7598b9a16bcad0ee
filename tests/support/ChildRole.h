#pragma once

#include <QProcessEnvironment>

#include <string>
#include <utility>

namespace sorvek::test {

// A role a test can start its own test program in, as a second process:
// `<test program> --child-role=NAME`. The role runs instead of the tests and its answer is the
// process's exit status; it is not a test, so it is never listed, run or skipped as one.
using ChildRoleFunction = int (*)();

// Call from a static initialiser in the test file that uses the role.
bool registerChildRole(const std::string& name, ChildRoleFunction role);

// The exit status of the role the command line asks for, or -1 when it asks for none.
int runChildRole(int argc, char** argv);

// The argument that starts `name`.
std::string childRoleArgument(const std::string& name);

// Runs this test program in the role `name` with `env`, for at most `boundMs` (a minute unless a
// long role asks for more); answers its exit status (-1 when it crashed or was killed) and what
// it printed on either stream, with a line that says which.
std::pair<int, std::string>
runChildRoleProcess(const std::string& name,
                    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                    int boundMs = 60'000);

} // namespace sorvek::test
