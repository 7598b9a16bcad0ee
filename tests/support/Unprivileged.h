#pragma once

#include <functional>
#include <optional>
#include <string>

namespace sorvek::test {

// Runs `body` in a forked child process and answers the text it returned, or nothing when the
// child could not be set up (`whyNot` then says why: skip) or when the body crashed or threw
// (that is recorded as a failure of the calling test, and `whyNot` says how it failed). Use it for
// what must not touch this process (mount namespaces, user switches). The body must not use gtest
// assertions: it reports through the text it returns, and the caller checks that. The child is
// forked, not started afresh: call it only where no other thread of this process may be at work
// (pools drained, stores flushed), as the body may need a lock such a thread held at the fork; a
// child that outlives 30 s is ended and forked again, and one that hangs three times in a row is
// counted a failure that says so. A test that races threads against
// a child starts a child role instead (support/ChildRole.h).
std::optional<std::string> runInChild(const std::function<std::string()>& body,
                                      std::string* whyNot = nullptr);

// The same, with the child switched to user and group 65534 and no supplementary groups, so
// permission bits apply (the superuser reads everything). When this process is not the
// superuser it already is unprivileged and the child just runs the body. Nothing when the
// switch is impossible: skip the test with `whyNot`.
std::optional<std::string> runUnprivileged(const std::function<std::string()>& body,
                                           std::string* whyNot = nullptr);

constexpr unsigned kUnprivilegedId = 65534;

// Lets every user search `path` (adds o+x, and o+r for reading), e.g. a private temp folder
// that an unprivileged child must reach.
void makeReachable(const std::string& path, bool readable = true);

} // namespace sorvek::test
