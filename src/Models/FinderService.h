#pragma once

#include <QString>

#include <optional>

namespace sorvek {

// Whether "Open With Sorvek" is offered on folders: the program's desktop entry.
class FinderService {
public:
    // The name of the desktop entry ("<identifier>.desktop"); nothing without an identifier.
    static std::optional<QString> preferenceKey();
    // True when the entry in force offers the program for folders; false when there is none,
    // it is hidden or it no longer names folders; nothing when that cannot be told.
    static std::optional<bool> isEnabled();
    // Shows the folder holding the user's desktop entries, where the entry is switched off
    // (Hidden=true) or removed; when nothing can show it, the user is told its path.
    static void openSystemSettings();
};

} // namespace sorvek
