#pragma once

#include <QStringList>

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
    // The end of a quit: waits for the jobs still running on the process's pools (one bound for
    // all), saves every store once (one bound for all), and ends the process with `status`
    // without destroying the application object or the statics a job may still use.
    [[noreturn]] static void endProcess(int status);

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
