#pragma once

#include <string>

namespace sorvek {

// What the user is told when no file manager could show a path: the path goes to the
// clipboard and an alert says where to paste it, as when no mail program takes a link. Where
// that is known only after the wait's bound, when the user has gone on, a notification says
// it instead: it takes no keys.
class FileManagerFallback {
public:
    static void tell(const std::string& path);
    static void tellLate(const std::string& path);
    // The item shown selected in its folder, else the alert (or the notification).
    static void reveal(const std::string& path);
    // The folder opened, else the alert (or the notification).
    static void showFolder(const std::string& folder);
    // The desktop's Trash view, else its `files` folder, else the alert (or the notification)
    // on that folder.
    static void showTrash(const std::string& files);
};

} // namespace sorvek
