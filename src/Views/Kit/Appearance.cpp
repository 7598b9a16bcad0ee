/*
 * Resolves a widget's light or dark scheme and builds the application-wide palette for a scheme. A
 * scheme forced through a dynamic property on the widget or an ancestor wins; after it comes the
 * installed preference hook, then the desktop hook, then the desktop palette's lightness. Both
 * hooks live in function-local statics behind one mutex. Readers copy a hook under the lock and
 * call it after releasing it. applyToApplication saves the desktop palette on its first call,
 * installs the Fusion-based style once and sets the palette, so system() keeps reading the
 * desktop's colours after the application's own have replaced them.
 */
#include "Views/Kit/Appearance.h"

#include "Views/Kit/ApplicationStyle.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/SystemColors.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QStyle>
#include <QWidget>

#include <mutex>

namespace sorvek {

namespace {

// Dynamic property holding the forced scheme as an int; an invalid QVariant means none is forced.
constexpr const char* kForcedProperty = "sorvekColorScheme";

std::mutex& hookMutex() {
    static std::mutex m;
    return m;
}

Appearance::PreferenceHook& hookStorage() {
    static Appearance::PreferenceHook hook;
    return hook;
}

Appearance::DesktopHook& desktopHookStorage() {
    static Appearance::DesktopHook hook;
    return hook;
}

// The desktop's own palette, kept from before the application's palette was first replaced.
std::optional<QPalette>& desktopPalette() {
    static std::optional<QPalette> palette;
    return palette;
}

// A translucent text colour laid on `under`, as an opaque colour for the standard widgets.
QColor over(const QColor& top, const QColor& under) {
    // Straight alpha blend per channel. A black label at alpha 0.5 over a white window gives
    // opaque mid grey (0.5, 0.5, 0.5).
    const qreal a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + under.redF() * (1 - a)),
                            float(top.greenF() * a + under.greenF() * (1 - a)),
                            float(top.blueF() * a + under.blueF() * (1 - a)));
}

} // namespace

void Appearance::setPreferenceHook(PreferenceHook hook) {
    std::lock_guard lock(hookMutex());
    hookStorage() = std::move(hook);
}

std::optional<ColorScheme> Appearance::preferred() {
    PreferenceHook hook;
    {
        std::lock_guard lock(hookMutex());
        // The copy is taken under the lock and called after it is released, so a hook that itself
        // calls setPreferenceHook does not deadlock on the non-recursive mutex.
        hook = hookStorage();
    }
    return hook ? hook() : std::nullopt;
}

void Appearance::setDesktopHook(DesktopHook hook) {
    std::lock_guard lock(hookMutex());
    desktopHookStorage() = std::move(hook);
}

std::optional<ColorScheme> Appearance::schemeFor(AppAppearance appearance) {
    switch (appearance) {
    case AppAppearance::light:
        return ColorScheme::light;
    case AppAppearance::dark:
        return ColorScheme::dark;
    case AppAppearance::system:
        return std::nullopt;
    }
    // Reached only for a value outside the enumerators, which is treated like system.
    return std::nullopt;
}

void Appearance::force(QWidget* widget, std::optional<ColorScheme> scheme) {
    if (!widget)
        return;
    // Clearing stores an invalid QVariant, which forced() reads as unset, so its walk continues
    // past this widget to the ancestors.
    widget->setProperty(kForcedProperty, scheme ? QVariant(int(*scheme)) : QVariant());
    widget->update();
}

std::optional<ColorScheme> Appearance::forced(const QWidget* widget) {
    // Walks from the widget up through its parents, and the nearest widget carrying the property
    // wins. A forced child therefore overrides a forced window around it.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        QVariant v = w->property(kForcedProperty);
        if (v.isValid())
            return ColorScheme(v.toInt());
    }
    return std::nullopt;
}

ColorScheme Appearance::system() {
    DesktopHook hook;
    {
        std::lock_guard lock(hookMutex());
        hook = desktopHookStorage();
    }
    if (hook)
        if (std::optional<ColorScheme> desktop = hook())
            return *desktop;
    // Qt 6.4 has no colour-scheme hint: a dark window background means a dark desktop.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return ColorScheme::light;
    // Prefers the palette saved before applyToApplication replaced it, else the current
    // application palette. A window darker than its text means dark: window lightness 40 against
    // text lightness 220 gives dark.
    const QPalette palette = desktopPalette().value_or(QGuiApplication::palette());
    const QColor window = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    return window.lightness() < text.lightness() ? ColorScheme::dark : ColorScheme::light;
}

ColorScheme Appearance::resolve(const QWidget* widget) {
    if (auto f = forced(widget))
        return *f;
    if (auto p = preferred())
        return *p;
    return system();
}

QPalette Appearance::applicationPalette(ColorScheme scheme) {
    const bool dark = scheme == ColorScheme::dark;
    const QColor window = Palette::panel.resolve(scheme);
    const QColor base = Palette::card.resolve(scheme);
    // The button colour is fixed per scheme rather than taken from Palette, and QPalette derives
    // the light, mid and dark bevel shades from it.
    const QColor button = dark ? QColor(0x26, 0x34, 0x3A) : QColor(0xFB, 0xFC, 0xFC);
    const QColor text = over(SystemColors::label(scheme), window);
    const QColor secondary = over(SystemColors::secondaryLabel(scheme), window);
    const QColor disabled = over(SystemColors::faint(scheme), window);
    const QColor accent = Palette::accent.resolve(scheme);

    QPalette p(button, window); // derives the bevel shades the style draws with
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, Palette::sidebar.resolve(scheme));
    p.setColor(QPalette::ToolTipBase, over(SystemColors::material(scheme), window));
    for (QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText})
        p.setColor(role, text);
    p.setColor(QPalette::PlaceholderText, secondary);
    p.setColor(QPalette::BrightText, dark ? QColor(Qt::white) : QColor(Qt::black));
    p.setColor(QPalette::Highlight, accent);
    // In dark, highlighted text takes the window colour, dark on the accent; in light it is white.
    p.setColor(QPalette::HighlightedText, dark ? window : QColor(Qt::white));
    p.setColor(QPalette::Link, accent);
    p.setColor(QPalette::LinkVisited, accent);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    // A disabled selection uses the secondary text colour, so it no longer reads as the accent.
    p.setColor(QPalette::Disabled, QPalette::Highlight, secondary);
    return p;
}

void Appearance::applyToApplication() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    // Saved only once, before the first setPalette below, so a later call never captures the
    // palette this function installed.
    if (!desktopPalette())
        desktopPalette() = QGuiApplication::palette();
    // Fusion draws every control from the palette; a desktop style may not.
    if (!dynamic_cast<ApplicationStyle*>(QApplication::style()))
        QApplication::setStyle(new ApplicationStyle);
    // Forced widget properties play no part here: the application-wide palette follows the
    // preference, else the system.
    const ColorScheme scheme = preferred().value_or(system());
    QApplication::setPalette(applicationPalette(scheme));
    // Repainting each window lets widgets that resolve their colours at paint time pick up the new
    // scheme at once.
    for (QWidget* w : QApplication::topLevelWidgets())
        w->update();
}

bool Appearance::restyles(const QEvent* event) {
    switch (event->type()) {
    case QEvent::Polish:
    case QEvent::ApplicationPaletteChange:
    // What a widget inside a window hears when the application's palette changes: the
    // application-wide event goes to the windows alone.
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        return true;
    default:
        return false;
    }
}

} // namespace sorvek
