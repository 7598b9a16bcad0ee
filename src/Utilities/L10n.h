#pragma once

#include <QString>
#include <QVariant>

#include <initializer_list>
#include <optional>

namespace sorvek {

// Every user-visible text, looked up by its Simplified Chinese source text. A missing
// translation shows the key. Safe from any thread.
QString L(const char* key);
QString L(const QString& key);

// A looked-up printf-style format ("%lld", "%@", "%d", "%.1f", positional "%1$@") filled with
// the arguments.
QString Lf(const char* key, std::initializer_list<QVariant> args);

// The in-app language override.
namespace L10nOverride {
// Forces a language ("zh-Hans", "zh-Hant", "en", ...): the catalogue for the id, the id
// lower-cased, or the part before the first "-"; without one, every text is its key.
void set(const QString& localeID);
// Back to following the system language.
void followSystem();
bool returnsKeyAsIs();
std::optional<QString> chosenLanguage(); // the catalogue in use when forced
} // namespace L10nOverride

} // namespace sorvek
