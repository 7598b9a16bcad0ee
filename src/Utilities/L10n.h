#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <optional>

namespace sorvek {

// Every user-visible text, looked up by its Simplified Chinese source text. A missing
// translation shows the key. Keys that name macOS things ("Finder", "废纸篓") are worded for
// Linux by every catalogue, the Simplified Chinese one included. Safe from any thread.
QString L(const char* key);
QString L(const QString& key);

// A looked-up printf-style format ("%lld", "%@", "%d", "%.1f", positional "%1$@") filled with
// the arguments. Numbers are written with the system locale's decimal point.
// One argument of Lf: any integer width, floating point, text or QVariant, without casts.
struct LfArg {
    QVariant value;
    LfArg(const QVariant& v) : value(v) {}
    LfArg(const QString& v) : value(v) {}
    LfArg(const char* v) : value(QString::fromUtf8(v)) {}
    LfArg(double v) : value(v) {}
    LfArg(float v) : value(double(v)) {}
    LfArg(int v) : value(qlonglong(v)) {}
    LfArg(unsigned v) : value(qulonglong(v)) {}
    LfArg(long v) : value(qlonglong(v)) {}
    LfArg(unsigned long v) : value(qulonglong(v)) {}
    LfArg(long long v) : value(qlonglong(v)) {}
    LfArg(unsigned long long v) : value(qulonglong(v)) {}
};

QString Lf(const char* key, std::initializer_list<LfArg> args);
QString Lf(const QString& key, std::initializer_list<LfArg> args);

// Lf for a text where a count stands before a noun ("%lld 项"): the catalogue's plural form
// ("1 item", "2 items") for the first whole-number argument. Keys looked up this way are
// plural messages in every catalogue; never look the same key up with L or Lf.
QString Lfn(const char* key, std::initializer_list<LfArg> args);
QString Lfn(const QString& key, std::initializer_list<LfArg> args);
// Lfn for a line the developer modes print for scripts: the words follow the language, and
// every whole number is written in plain decimal digits ("355706"), never grouped.
QString LfnPlainDigits(const char* key, std::initializer_list<LfArg> args);

// Marks a key that is looked up later through a variable (tables of texts), so that
// scripts/i18n-update finds it; answers the key unchanged.
constexpr const char* LKey(const char* key) {
    return key;
}
// The same for a key that is looked up later with Lfn.
constexpr const char* LKeyN(const char* key) {
    return key;
}

// The in-app language override.
namespace L10nOverride {
// Forces a language ("zh-Hans", "zh-Hant", "en", ...): the catalogue for the id, the id
// lower-cased, or the part before the first "-"; without one, the catalogue resolve() gives
// for the id ("zh-HK" is "zh-Hant", "fr" the source language "zh-Hans").
void set(const QString& localeID);
// Back to following the system language.
void followSystem();
// Every text is its key as written, macOS words included: only for tests that compare texts
// with their keys.
void showKeys();
bool returnsKeyAsIs();
std::optional<QString> chosenLanguage(); // the catalogue in use when forced
} // namespace L10nOverride

// The translation catalogues built into the executable (one per language, from
// resources/translations) and the language the system asks for.
namespace AppLocale {
// Where the catalogues live (":/i18n").
QString path();
// The language of the keys themselves, "zh-Hans".
QString sourceLanguage();
// The languages we have catalogues for ("en", "zh-Hans", "zh-Hant"), ascending. The source
// language's catalogue ("zh-Hans") holds only the Linux wording of keys naming macOS things.
QStringList localizations();
// The language used while following the system: the first of the user's languages
// (LANGUAGE, LC_MESSAGES, LANG) that we have, else the source language "zh-Hans", whose
// catalogue then answers too.
QStringList preferredLocalizations();
// The language texts are shown in now: the forced one, the source language while keys show as
// they are, else the system's.
QString shownLanguage();
// Lookup following the system language, ignoring the override.
QString localizedString(const QString& key);
// Lookup in one catalogue; the key when it or the translation is missing.
QString localizedString(const QString& key, const QString& language);
// The choice behind preferredLocalizations(): the first of `uiLanguages` (BCP 47 tags) whose
// language and script match one of `available` or the source language.
QString resolve(const QStringList& uiLanguages, const QStringList& available);
} // namespace AppLocale

} // namespace sorvek
