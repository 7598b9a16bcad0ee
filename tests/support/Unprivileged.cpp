#include "support/Unprivileged.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>
#include <utility>
#include <gtest/gtest.h>

namespace sorvek::test {

namespace {

// Far beyond what any body takes (milliseconds), even under a sanitizer on a busy machine.
constexpr unsigned kChildSeconds = 30;
// A child that waited that long on a lock another thread held at the fork is forked again.
constexpr int kForks = 3;

void writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += size_t(n);
    }
}

// Child protocol: the first byte says whether the body ran ('+'), could not be set up ('-' and
// a reason), or failed in the code under test ('!' and what it threw).
struct Child {
    std::string text;
    int status = 0;
};

// One child running `body`; nothing when it could not be started (`whyNot` says why).
std::optional<Child> forkOnce(const std::function<std::string()>& body, bool dropPrivileges,
                              std::string* whyNot) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        if (whyNot)
            *whyNot = std::string("pipe: ") + std::strerror(errno);
        return std::nullopt;
    }
    pid_t pid = ::fork();
    if (pid < 0) {
        if (whyNot)
            *whyNot = std::string("fork: ") + std::strerror(errno);
        ::close(fds[0]);
        ::close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        // A child forked while another thread held a lock it then needs (the allocator's, under a
        // sanitizer, while a store's thread starts) would wait for ever: it ends instead.
        ::alarm(kChildSeconds);
        ::close(fds[0]);
        if (dropPrivileges && ::geteuid() == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedId) != 0 ||
                ::setuid(kUnprivilegedId) != 0) {
                writeAll(fds[1],
                         std::string("-cannot switch to user 65534: ") + std::strerror(errno));
                ::_exit(0);
            }
        }
        std::string out;
        try {
            out = "+" + body();
        } catch (const std::exception& e) {
            out = std::string("!exception in child: ") + e.what();
        } catch (...) {
            out = "!unknown exception in child";
        }
        writeAll(fds[1], out);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string text;
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buf, size_t(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return Child{std::move(text), status};
}

std::optional<std::string> fork(const std::function<std::string()>& body, bool dropPrivileges,
                                std::string* whyNot) {
    std::optional<Child> child;
    int hung = 0;
    std::chrono::steady_clock::duration longestHang{};
    for (int attempt = 0; attempt < kForks; ++attempt) {
        const auto forked = std::chrono::steady_clock::now();
        child = forkOnce(body, dropPrivileges, whyNot);
        if (!child)
            return std::nullopt;
        // Woken by its alarm before it said a word: stuck on the fork's lock, or in the body.
        const bool stuck = child->text.empty() && WIFSIGNALED(child->status) &&
                           WTERMSIG(child->status) == SIGALRM;
        if (!stuck)
            break;
        ++hung;
        longestHang = std::max(longestHang, std::chrono::steady_clock::now() - forked);
    }
    if (hung == kForks) {
        // Not a crash: every child was ended by its alarm, and forking again did not help.
        const std::string why =
            "the child process hung each of the " + std::to_string(kForks) +
            " times it was forked: ended by its alarm (signal " + std::to_string(SIGALRM) +
            ") after up to " +
            std::to_string(
                std::chrono::duration_cast<std::chrono::seconds>(longestHang).count()) +
            " s, without a word";
        ADD_FAILURE() << why;
        if (whyNot)
            *whyNot = why;
        return std::nullopt;
    }
    const std::string& text = child->text;
    const int status = child->status;
    const bool exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!text.empty() && text[0] == '-' && exitedCleanly) {
        // The machine cannot set the case up: the caller skips.
        if (whyNot)
            *whyNot = text.substr(1);
        return std::nullopt;
    }
    if (text.empty() || text[0] != '+' || !exitedCleanly) {
        // The code under test crashed or threw: that is a failure, never a skip.
        std::string why = !text.empty() && text[0] == '!' ? text.substr(1)
                          : WIFSIGNALED(status)
                              ? "the child process died of signal " +
                                    std::to_string(WTERMSIG(status)) + " (" +
                                    strsignal(WTERMSIG(status)) + ")"
                              : "the child process ended with status " +
                                    std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        ADD_FAILURE() << why;
        if (whyNot)
            *whyNot = why;
        return std::nullopt;
    }
    return text.substr(1);
}

} // namespace

std::optional<std::string> runInChild(const std::function<std::string()>& body,
                                      std::string* whyNot) {
    return fork(body, false, whyNot);
}

std::optional<std::string> runUnprivileged(const std::function<std::string()>& body,
                                           std::string* whyNot) {
    return fork(body, true, whyNot);
}

void makeReachable(const std::string& path, bool readable) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0)
        ::chmod(path.c_str(), (st.st_mode & 07777) | S_IXOTH | (readable ? S_IROTH : 0));
}

} // namespace sorvek::test
