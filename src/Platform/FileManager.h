#pragma once

#include <QUrl>

#include <functional>
#include <string>

namespace sorvek {

// The desktop's file manager: an item shown selected in its folder through
// org.freedesktop.FileManager1, with the parent folder opened when no file manager answers.
class FileManager {
public:
    // A local path as a file URI, its bytes percent-encoded as they are (names need not be
    // UTF-8).
    static QByteArray fileUri(const std::string& path);
    // The folder that holds the item ("/" for the root and for a name without a slash).
    static std::string parentFolder(const std::string& path);

    // Asks the file manager and returns at once; `openFolder` runs on the main thread when the
    // request fails (no session bus, no file manager, an error answer). Without a bus it runs
    // at once.
    static void reveal(const std::string& path,
                       std::function<void(const std::string& folder)> openFolder);
    // The ordinary fallback: the folder by the desktop's handler for folders.
    static bool openFolder(const std::string& folder);
};

} // namespace sorvek
