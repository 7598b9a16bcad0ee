/*
 * Typed access to the preference keys on top of Preferences::value() and setValue(). Each reader
 * checks the stored QVariant's type and falls back to a fixed value when it does not fit. Enums
 * are stored as their raw text and read back through fromRawValue(), while Booleans and integers
 * accept several stored types. The apply functions carry a preference into the login item, the
 * formatters and the translation catalogues. resetAll() removes the stored keys so that reads fall
 * back to the registered defaults.
 */
#include "Models/Pref.h"

#include "Models/Preferences.h"
#include "Platform/LoginItem.h"
#include "Platform/PlatformLayout.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Utilities/QtCatalogue.h"

#include <QCoreApplication>
#include <QFile>

#include <cmath>

namespace sorvek {

namespace {

QString homePath() {
    return QFile::decodeName(QByteArray::fromStdString(PlatformLayout::current()->home));
}

bool isText(const QVariant& v) {
    return v.typeId() == QMetaType::QString;
}

// Only the numeric QMetaTypes count, so a Bool or a text such as "5" is not a number here and
// number readers fall back on it.
bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A text reads true when, after blanks, a sign and leading zeros, it starts with Y, T or a
// digit 1-9 in either case ("YES", "true", "1"); numbers when not zero.
bool readBool(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (isNumber(v))
        return v.toDouble() != 0;
    // Any type other than Bool, number or text, and an absent value, reads false.
    if (!isText(v))
        return false;
    const QString text = v.toString();
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    while (i < text.size() && text[i] == QLatin1Char('0'))
        ++i;
    // Trace: " -00yes" skips the blank, the sign and both zeros and stops at 'y', so it reads
    // true; "000" or "-" runs out of characters and reads false.
    if (i >= text.size())
        return false;
    const QChar c = text[i];
    return c == QLatin1Char('Y') || c == QLatin1Char('y') || c == QLatin1Char('T') ||
           c == QLatin1Char('t') || (c >= QLatin1Char('1') && c <= QLatin1Char('9'));
}

// Converts to int64 without an out-of-range cast: NaN gives 0, values at or beyond ±2^63 clamp to
// the limits, and anything else truncates toward zero (2.9 gives 2). The literal
// 9223372036854775807.0 rounds to exactly 2^63 as a double.
int64_t saturatingInteger(double d) {
    if (std::isnan(d))
        return 0;
    if (d >= 9223372036854775807.0)
        return INT64_MAX;
    if (d <= -9223372036854775808.0)
        return INT64_MIN;
    return int64_t(d);
}

// Only a text value is parsed; a number, a Boolean, an unknown raw value or a missing key gives
// `fallback`.
template <typename Enum> Enum readEnum(const QString& key, Enum fallback) {
    const QVariant v = Preferences::value(key);
    if (!isText(v))
        return fallback;
    return Enum::fromRawValue(v.toString()).value_or(fallback);
}

// value() already falls back to the registered default, so this gives true only when the key has
// neither; a stored "no" or 0 reads false.
bool trueUnlessSet(const QString& key) {
    const QVariant v = Preferences::value(key);
    return v.isValid() ? readBool(v) : true;
}

} // namespace

// Enum defaults are stored as raw text, the same form readEnum() parses and the setters write.
QVariantMap Pref::defaults() {
    return {
        {appearance, AppAppearance(AppAppearance::system).rawValue()},
        {appLanguage, AppLanguage(AppLanguage::system).rawValue()},
        {hasCompletedOnboarding, false},
        {launchBehavior, LaunchBehavior(LaunchBehavior::overview).rawValue()},
        {scanFrequency, ScanFrequency(ScanFrequency::weekly).rawValue()},
        {defaultLocation, homePath()},
        {sizeUnit, SizeUnit(SizeUnit::decimal).rawValue()},
        {showInMenuBar, true},
        {launchAtLogin, false},
        {pauseScanOnBattery, false},
        {largeFileAlert, true},
        {largeFileThresholdGB, 5.0},
        {followSymlinks, false},
        {skipHidden, false},
        {skipForeignVolumes, true},
        {skipCloudSyncDirs, true},
        {excludeActiveGit, true},
        {activeRepoDays, 90},
        {unusedAppDays, 30},
        {notifyCleanupDone, true},
        {monthlyScanReminder, false},
    };
}

void Pref::registerDefaults() {
    Preferences::registerDefaults(defaults());
}

// Built once for the process; resetAll() removes keys from this list, so a key left out here
// survives a reset.
const QStringList& Pref::keys() {
    static const QStringList list = {
        appearance,         appLanguage,       hasCompletedOnboarding,
        launchBehavior,     scanFrequency,     defaultLocation,
        sizeUnit,           showInMenuBar,     launchAtLogin,
        pauseScanOnBattery, largeFileAlert,    largeFileThresholdGB,
        followSymlinks,     skipHidden,        skipForeignVolumes,
        skipCloudSyncDirs,  excludeActiveGit,  activeRepoDays,
        unusedAppDays,      notifyCleanupDone, monthlyScanReminder,
    };
    return list;
}

SizeUnit Pref::currentSizeUnit() {
    return readEnum(sizeUnit, SizeUnit(SizeUnit::decimal));
}

AppLanguage Pref::currentAppLanguage() {
    return readEnum(appLanguage, AppLanguage(AppLanguage::system));
}

AppAppearance Pref::currentAppearance() {
    return readEnum(appearance, AppAppearance(AppAppearance::system));
}

LaunchBehavior Pref::currentLaunchBehavior() {
    return readEnum(launchBehavior, LaunchBehavior(LaunchBehavior::overview));
}

ScanFrequency Pref::currentScanFrequency() {
    return readEnum(scanFrequency, ScanFrequency(ScanFrequency::weekly));
}

QString Pref::defaultLocationPath() {
    const QVariant v = Preferences::value(defaultLocation);
    // Any stored text is returned as is, the empty text included; a number or other type gives the
    // current home folder.
    return isText(v) ? v.toString() : homePath();
}

int64_t Pref::largeFileThresholdBytes() {
    const QVariant v = Preferences::value(largeFileThresholdGB);
    if (!isNumber(v))
        return kDefaultLargeFileThresholdBytes;
    // Zero, negative or absurd values would make every file (or none) large: use the default.
    const double bytes = std::trunc(v.toDouble() * 1e9);
    // Trace: 5.0 gives 5'000'000'000, and 0.0000000004 truncates to 0 and falls back. NaN,
    // infinities, negatives and values reaching 2^63 bytes also fall back, so the cast below
    // always fits.
    if (!std::isfinite(bytes) || bytes < 1 || bytes >= 9223372036854775807.0)
        return kDefaultLargeFileThresholdBytes;
    return int64_t(bytes);
}

bool Pref::cleanupExcludeActiveGit() {
    return trueUnlessSet(excludeActiveGit);
}

bool Pref::scannerSkipsForeignVolumes() {
    return trueUnlessSet(skipForeignVolumes);
}

bool Pref::scannerSkipsCloudSyncDirs() {
    return trueUnlessSet(skipCloudSyncDirs);
}

bool Pref::boolValue(const QString& key) {
    return readBool(Preferences::value(key));
}

int64_t Pref::integerValue(const QString& key) {
    const QVariant v = Preferences::value(key);
    // A Bool reads as 1 or 0, and Int and LongLong are taken exactly; other numeric types go
    // through double and saturatingInteger(), so 3.7 reads 3.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return v.toLongLong();
    if (isNumber(v))
        return saturatingInteger(v.toDouble());
    if (isText(v)) {
        // Leading blanks, a sign and digits; the rest is ignored.
        const QString text = v.toString().trimmed();
        qsizetype end = 0;
        if (end < text.size() && (text[end] == QLatin1Char('+') || text[end] == QLatin1Char('-')))
            ++end;
        // Only ASCII digits continue the run. Trace: " 42kB" keeps "42" and reads 42, while "abc"
        // or a lone "-" leaves nothing parsable and reads 0.
        while (end < text.size() && text[end].isDigit() && text[end].unicode() < 128)
            ++end;
        bool ok = false;
        // A digit run too long for qlonglong fails toLongLong() and reads 0 rather than clamping.
        const qlonglong n = text.left(end).toLongLong(&ok);
        return ok ? n : 0;
    }
    return 0;
}

QString Pref::stringValue(const QString& key) {
    const QVariant v = Preferences::value(key);
    // Numbers come back in text form (90 gives "90"); a Boolean, a list or a missing key gives an
    // empty string.
    return isText(v) || isNumber(v) ? v.toString() : QString();
}

void Pref::setBool(const QString& key, bool value) {
    Preferences::setValue(key, value);
}

void Pref::setInteger(const QString& key, int64_t value) {
    Preferences::setValue(key, qlonglong(value));
}

void Pref::setAppearance(AppAppearance value) {
    Preferences::setValue(appearance, value.rawValue());
}

void Pref::setAppLanguage(AppLanguage value) {
    Preferences::setValue(appLanguage, value.rawValue());
}

void Pref::setLaunchBehavior(LaunchBehavior value) {
    Preferences::setValue(launchBehavior, value.rawValue());
}

void Pref::setScanFrequency(ScanFrequency value) {
    Preferences::setValue(scanFrequency, value.rawValue());
}

void Pref::setDefaultLocation(const QString& path) {
    Preferences::setValue(defaultLocation, path);
}

void Pref::setSizeUnit(SizeUnit value) {
    Preferences::setValue(sizeUnit, value.rawValue());
    // Reads the unit back through currentSizeUnit() rather than using `value` directly.
    applySizeUnit();
}

void Pref::setLargeFileThresholdGB(double gigabytes) {
    Preferences::setValue(largeFileThresholdGB, gigabytes);
}

void Pref::applyAppLanguage(AppLanguage language) {
    // The system choice removes "AppleLanguages" and gives the formatters no locale. Any other
    // language is stored as a one-element list and used as the formatters' locale.
    if (language == AppLanguage::system) {
        L10nOverride::followSystem();
        Preferences::remove(appleLanguages);
        Formatting::syncLocale(std::nullopt);
    } else {
        const QString id = language.rawValue();
        L10nOverride::set(id);
        Preferences::setValue(appleLanguages, QStringList{id});
        Formatting::syncLocale(id);
    }
    QtCatalogue::follow();
}

void Pref::applyLaunchAtLogin(bool enabled) {
    if (enabled)
        LoginItem::registerExecutable(QCoreApplication::applicationFilePath());
    else
        LoginItem::unregister();
}

void Pref::applySizeUnit() {
    Formatting::setUseBinaryUnits(currentSizeUnit() == SizeUnit::binary);
}

void Pref::resetAll() {
    QStringList reset = keys();
    reset.removeAll(hasCompletedOnboarding);
    // One call for all keys, each then reading its registered default; Preferences::remove() emits
    // `changed` for every key in the list.
    Preferences::remove(reset);
    // Applied after the removal, so applySizeUnit() reads the default unit.
    applySizeUnit();
    LoginItem::unregister();
    applyAppLanguage(AppLanguage::system);
}

} // namespace sorvek
