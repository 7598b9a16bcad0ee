#pragma once

#include "Views/Kit/Appearance.h"
#include "Views/Kit/ApplicationStyle.h"
#include "Views/Kit/ColorScheme.h"

#include <QApplication>
#include <QPalette>
#include <QString>

#include <optional>

namespace sorvek::test {

// The application's own style in `scheme`, as chosen in the settings (so every part of a window
// is built in it), for as long as this lives; the style and palette before come back after.
class SchemedStyle {
public:
    explicit SchemedStyle(ColorScheme scheme)
        : savedPalette_(QApplication::palette()), savedStyle_(QApplication::style()->name()) {
        QApplication::setStyle(new ApplicationStyle);
        QApplication::setPalette(Appearance::applicationPalette(scheme));
        Appearance::setPreferenceHook([scheme] { return std::optional(scheme); });
    }
    ~SchemedStyle() {
        Appearance::setPreferenceHook(nullptr);
        QApplication::setStyle(savedStyle_);
        QApplication::setPalette(savedPalette_);
    }
    SchemedStyle(const SchemedStyle&) = delete;
    SchemedStyle& operator=(const SchemedStyle&) = delete;

private:
    QPalette savedPalette_;
    QString savedStyle_;
};

} // namespace sorvek::test
