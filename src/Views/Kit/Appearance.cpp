#include "Views/Kit/Appearance.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QWidget>

#include <mutex>

namespace sorvek {

namespace {

constexpr const char* kForcedProperty = "sorvekColorScheme";

std::mutex& hookMutex() {
    static std::mutex m;
    return m;
}

Appearance::PreferenceHook& hookStorage() {
    static Appearance::PreferenceHook hook;
    return hook;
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
        hook = hookStorage();
    }
    return hook ? hook() : std::nullopt;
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
    return std::nullopt;
}

void Appearance::force(QWidget* widget, std::optional<ColorScheme> scheme) {
    if (!widget)
        return;
    widget->setProperty(kForcedProperty, scheme ? QVariant(int(*scheme)) : QVariant());
    widget->update();
}

std::optional<ColorScheme> Appearance::forced(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        QVariant v = w->property(kForcedProperty);
        if (v.isValid())
            return ColorScheme(v.toInt());
    }
    return std::nullopt;
}

ColorScheme Appearance::system() {
    // Qt 6.4 has no colour-scheme hint: a dark window background means a dark desktop.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return ColorScheme::light;
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    const QColor text = QGuiApplication::palette().color(QPalette::WindowText);
    return window.lightness() < text.lightness() ? ColorScheme::dark : ColorScheme::light;
}

ColorScheme Appearance::resolve(const QWidget* widget) {
    if (auto f = forced(widget))
        return *f;
    if (auto p = preferred())
        return *p;
    return system();
}

void Appearance::refreshAll() {
    for (QWidget* w : QApplication::topLevelWidgets())
        w->update();
}

bool Appearance::restyles(const QEvent* event) {
    switch (event->type()) {
    case QEvent::Polish:
    case QEvent::ApplicationPaletteChange:
    case QEvent::StyleChange:
        return true;
    default:
        return false;
    }
}

} // namespace sorvek
