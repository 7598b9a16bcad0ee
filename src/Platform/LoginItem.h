#pragma once

#include <QString>

#include <optional>

namespace sorvek::LoginItem {

// Starting the application at login, as an XDG autostart entry
// ($XDG_CONFIG_HOME/autostart/sorvek.desktop) that runs `executable`.
// False, errno set, when the entry could not be written, or may still be there after a removal
// (none there to remove is no failure); callers ignore it.
bool registerExecutable(const QString& executable);
bool unregister();
bool isRegistered();
QString entryPath();

// The Exec value that runs `executable` with no arguments, quoted and escaped as desktop
// entries require; nothing for a path that is not absolute or holds a control character.
std::optional<QString> execValue(const QString& executable);

} // namespace sorvek::LoginItem
