#pragma once

#include <QString>
#include <QStringList>

namespace sorvek {

// The application font follows the interface language, not the system's: Chinese desktops
// put a Chinese face first for every text, which draws English with full-width quotes and
// gaps, and a Latin desktop draws Chinese in whatever face its fallback finds first.
class AppFont {
public:
    // The families the interface font asks for in `language` ("en", "zh-Hans", "zh-Hant"), in
    // order: for Chinese the face of that script first (Simplified or Traditional), for any
    // other language a face without Chinese. Faces the desktop prefers come first within each;
    // empty when none is found, which leaves the desktop's font as it is.
    static QStringList families(const QString& language);
    // The language the interface shows: the in-app choice, else the system's.
    static QString interfaceLanguage();
    // Sets the application font for the interface language in effect. Widgets made afterwards
    // take it; the windows are rebuilt when the language changes.
    static void apply();
};

} // namespace sorvek
