#pragma once

#include <QString>

class QWidget;

namespace sorvek {

// Remembers where a window was, by name, in a settings file of its own (window-state.json in
// the configuration folder), apart from the preferences.
class WindowGeometry {
public:
    // Restores the geometry saved under `name`; false (and `window` untouched) when none was
    // saved or it cannot be applied.
    static bool restore(QWidget& window, const QString& name);
    // Saves the window's current geometry under `name`.
    static void save(const QWidget& window, const QString& name);
    static bool has(const QString& name);
    static void remove(const QString& name);
    static QString filePath();
};

} // namespace sorvek
