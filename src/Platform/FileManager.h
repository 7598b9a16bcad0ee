#pragma once

#include <QDBusConnection>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <string>

namespace sorvek {

// The desktop's file manager: org.freedesktop.FileManager1 over the session bus, else the
// folder by xdg-open. What neither could show is handed to `failed`, so the caller can tell
// the user instead of failing silently.
class FileManager {
public:
    // When nothing showed it: known within the bound, or after it, where an opener still
    // running at the bound was taken as showing it and then failed (the user has gone on by
    // then).
    enum class When { withinBound, afterBound };
    // Runs on the main thread, once, when nothing showed the item or folder.
    using Failed = std::function<void(When)>;

    // How long each answer is waited for: the file manager's on the bus, the opener's exit.
    // Where the desktop has neither, the user is told at once.
    static constexpr int kAnswerBoundMs = 1000;
    // How long a file manager that the call starts (the bus's activation) may take to take its
    // name and answer: the bus's own bound for an activation. Past kAnswerBoundMs it counts as
    // showing the place; an error after that is told as late.
    static constexpr int kActivationBoundMs = 25000;

    // A local path as a file URI, its bytes percent-encoded as they are (names need not be
    // UTF-8).
    static QByteArray fileUri(const std::string& path);
    // The folder that holds the item ("/" for the root and for a name without a slash).
    static std::string parentFolder(const std::string& path);

    // The item shown selected in its folder (ShowItems), else its folder opened by xdg-open.
    // Returns at once; main thread.
    static void reveal(const std::string& path, Failed failed);
    // The folder opened in the file manager (ShowFolders), else by xdg-open. Returns at once.
    static void showFolder(const std::string& folder, Failed failed);
    // The desktop's Trash view (trash:///, by the file manager or the handler the desktop lists
    // for it), else the Trash's `files` folder as showFolder shows it. Returns at once.
    static void showTrash(const std::string& files, Failed failed);

    // Tests: the bus asked instead of the session bus, and the program run instead of
    // xdg-open (it gets the folder's URI and answers by its exit status).
    static void setBusForTesting(std::optional<QDBusConnection> bus);
    static void setOpenerForTesting(std::optional<QString> program);
};

} // namespace sorvek
