#pragma once

#include <QString>

#include <optional>
#include <string>

namespace sorvek {

// The relocatable application folder the program runs from: <folder>/bin/sorvek beside
// <folder>/bundle.json, which names the application ("id"), its version and its build. A
// program run from anywhere else (a build folder, a system prefix) has no bundle: it neither
// posts notifications nor updates itself.
struct AppFolder {
    std::string path; // the application folder, absolute
    std::optional<QString> identifier;
    std::optional<QString> version; // e.g. "1.2.0"
    std::optional<QString> build;

    static constexpr const char* infoFileName = "bundle.json";

    // Reads <folder>/bundle.json; nothing when it is missing, too large or not a JSON object.
    // Members of another type than string count as missing.
    static std::optional<AppFolder> read(const std::string& folder);
    // The bundle whose bin/ folder holds this executable.
    static std::optional<AppFolder> containingExecutable(const std::string& executablePath);

    // The running program's bundle (from /proc/self/exe), looked up once; tests replace it.
    static std::optional<AppFolder> main();
    static void setMain(std::optional<AppFolder> bundle);
    // The executable's path relative to the bundle ("bin/sorvek").
    static std::string executableInBundle();
};

} // namespace sorvek
