/*
 * Lets a test program start itself again as a helper process that runs one registered function
 * instead of the tests. registerChildRole puts each role into a process-wide name table.
 * runChildRoleProcess launches this same executable with the role's argument. runChildRole, called
 * early in main, finds that argument, looks up the role and runs it after making stdout
 * line-buffered and installing crash reporting.
 */
#include "support/ChildRole.h"

#include <QCoreApplication>
#include <QProcess>

#include <csignal>
#include <cstdio>
#include <execinfo.h>
#include <map>
#include <utility>
#include <unistd.h>

namespace sorvek::test {

namespace {

constexpr char kPrefix[] = "--child-role=";

// The table is built on first use, so registration from static initialisers in other files does
// not depend on the order of initialisation.
std::map<std::string, ChildRoleFunction>& roles() {
    static std::map<std::string, ChildRoleFunction> all;
    return all;
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// A crashed role says where: the test that started it shows only what the role printed.
void printStackAndDie(int signal) {
    // Only what a signal handler may call.
    char line[] = "child role crashed: signal 00\n";
    // The digits go into the two characters before the newline, because sizeof also counts the
    // trailing NUL; signal 6 gives "06".
    line[sizeof line - 4] = char('0' + signal / 10 % 10);
    line[sizeof line - 3] = char('0' + signal % 10);
    if (write(STDERR_FILENO, line, sizeof line - 1) < 0)
        _exit(128 + signal);
    void* frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
    // Restoring the default action and raising the signal again ends the process by the same
    // signal, so the parent sees a crash.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void reportCrashes() {
    // Loaded before any crash: backtrace() may otherwise allocate inside the handler.
    void* first[1];
    backtrace(first, 1);
    for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
        std::signal(signal, printStackAndDie);
}
#else
// A sanitizer reports a crash itself.
void reportCrashes() {}
#endif

} // namespace

bool registerChildRole(const std::string& name, ChildRoleFunction role) {
    // emplace leaves an existing entry alone, so false means the name was already taken.
    return roles().emplace(name, role).second;
}

std::string childRoleArgument(const std::string& name) {
    return kPrefix + name;
}

std::pair<int, std::string> runChildRoleProcess(const std::string& name,
                                                const QProcessEnvironment& env, int boundMs) {
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromStdString(childRoleArgument(name))});
    const bool ended = child.waitForFinished(boundMs);
    if (!ended) {
        child.kill();
        // After the kill the wait has no bound, so the process is reaped before its output is
        // read.
        child.waitForFinished();
    }
    // A killed child also ends abnormally and gets -1; the notes below tell the two cases apart,
    // checking for the timeout first.
    const int status = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    std::string output = child.readAll().toStdString();
    if (!ended)
        output += "\n[the child was killed after " + std::to_string(boundMs / 1000) + " s]\n";
    else if (status == -1)
        output += "\n[the child crashed]\n";
    return {status, std::move(output)};
}

int runChildRole(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind(kPrefix, 0) != 0)
            continue;
        // sizeof counts the NUL, so subtracting one cuts exactly the prefix and leaves the role's
        // name.
        auto it = roles().find(argument.substr(sizeof kPrefix - 1));
        if (it == roles().end()) {
            std::fprintf(stderr, "no child role %s\n", argument.c_str());
            // This returns 2 rather than -1, so main ends with the error instead of running the
            // tests.
            return 2;
        }
        // What it printed stays when it crashes.
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
        reportCrashes();
        return it->second();
    }
    // Returning -1 here means no argument asked for a role.
    return -1;
}

} // namespace sorvek::test
