#pragma once

#include "Models/AppAppearance.h"
#include "Views/Kit/ColorScheme.h"

#include <functional>
#include <optional>

class QEvent;
class QPalette;
class QWidget;

namespace sorvek {

// Decides, at paint time, whether a widget draws light or dark. In order: a scheme forced on
// the widget or one of its ancestors (renders, previews), then what the appearance preference
// asks for, then the system's own scheme.
class Appearance {
public:
    // What the appearance preference asks for: nothing follows the system. The preferences
    // layer installs its reader here; without one the system decides.
    using PreferenceHook = std::function<std::optional<ColorScheme>()>;
    static void setPreferenceHook(PreferenceHook hook);
    static std::optional<ColorScheme> preferred();
    // The scheme an appearance choice asks for; nothing for `system`.
    static std::optional<ColorScheme> schemeFor(AppAppearance appearance);

    // What the desktop itself prefers, consulted when the preference follows the system; none
    // when it states nothing, and then the desktop's palette decides.
    using DesktopHook = std::function<std::optional<ColorScheme>()>;
    static void setDesktopHook(DesktopHook hook);

    // Forces a scheme on a widget and everything inside it; nothing removes the override.
    static void force(QWidget* widget, std::optional<ColorScheme> scheme);
    static std::optional<ColorScheme> forced(const QWidget* widget);

    static ColorScheme system();
    static ColorScheme resolve(const QWidget* widget);
    static bool isDark(const QWidget* widget) { return resolve(widget) == ColorScheme::dark; }

    // Whether `event` is one after which a widget must pick its colours again (first polish,
    // a palette or style change).
    static bool restyles(const QEvent* event);

    // The palette of standard widgets, menus, dialogs and window backgrounds in a scheme.
    static QPalette applicationPalette(ColorScheme scheme);
    // Gives the application a style that honours palettes and the palette of the scheme the
    // appearance resolves to now, so every window follows it, not only our painted parts; then
    // repaints every window. At launch and after every change of the preference or of the
    // desktop's scheme.
    static void applyToApplication();
};

} // namespace sorvek
