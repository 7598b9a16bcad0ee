#pragma once

#include <QStringList>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace sorvek {

// The application as a launch without a developer mode starts it: one instance per user,
// the delegate with its windows, and a quit that saves everything.
class SorvekApp {
public:
    // Runs the application's event loop; the process's exit status. `arguments` is the
    // process's argument list, the program first.
    static int main(int& argc, char** argv);
    // A quit's one bound (PersistentStores::kQuitPatience), counted from its start, for every
    // wait in it: the jobs (a cleanup job, the pools' jobs) and the clipboard's hand-over, which
    // run side by side, may take its first PoolsAtExit::kWaitMs; the save the rest, so that it is
    // never left without time. Where it must end by `latestEnd`, sooner, each part keeps its
    // share of what is left.
    struct QuitBound {
        std::chrono::steady_clock::time_point jobsEnd;
        std::chrono::steady_clock::time_point end;
        static QuitBound
        startingNow(std::optional<std::chrono::steady_clock::time_point> latestEnd = std::nullopt);
    };

    // The end of a quit: waits for the jobs still running on the process's pools until
    // `bound.jobsEnd`, saves every store once until `bound.end`, and ends the process with
    // `status` without destroying the application object or the statics a job may still use.
    [[noreturn]] static void endProcess(int status, QuitBound bound = QuitBound::startingNow());

    // Whether a window system is reachable: a platform chosen by QT_QPA_PLATFORM, or an X11 or
    // Wayland display named in the environment.
    static bool hasDisplay();
    // The launch arguments the model reads: the program, then every argument that is neither
    // an option nor the value of "--locale".
    static QStringList launchArguments(const std::vector<std::string>& arguments);
    // The item a later start hands to the running instance: the first launch argument, made
    // absolute against `currentDirectory`, when it names something that exists.
    static std::optional<std::string> launchItem(const QStringList& launchArguments,
                                                 const std::string& currentDirectory);
};

} // namespace sorvek
