#pragma once

#include "Models/AppAppearance.h"
#include "Models/AppLanguage.h"
#include "Models/LaunchBehavior.h"
#include "Models/ScanFrequency.h"
#include "Models/SizeUnit.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>

namespace sorvek {

// The application's preference keys, their registered defaults, the typed readers with their
// fixed fallbacks, and the two preferences with effects outside the store: the interface
// language and the login item. Readers are safe from any thread; the apply functions and
// resetAll() run on the main thread.
class Pref {
public:
    static inline const QString appearance = QStringLiteral("pref.appearance");
    static inline const QString appLanguage = QStringLiteral("pref.appLanguage");
    static inline const QString hasCompletedOnboarding =
        QStringLiteral("pref.hasCompletedOnboarding");
    static inline const QString launchBehavior = QStringLiteral("pref.launchBehavior");
    static inline const QString scanFrequency = QStringLiteral("pref.scanFrequency");
    static inline const QString defaultLocation = QStringLiteral("pref.defaultLocation");
    static inline const QString sizeUnit = QStringLiteral("pref.sizeUnit");
    static inline const QString showInMenuBar = QStringLiteral("pref.showInMenuBar");
    static inline const QString launchAtLogin = QStringLiteral("pref.launchAtLogin");
    static inline const QString pauseScanOnBattery = QStringLiteral("pref.pauseScanOnBattery");
    static inline const QString largeFileAlert = QStringLiteral("pref.largeFileAlert");
    static inline const QString largeFileThresholdGB = QStringLiteral("pref.largeFileThresholdGB");
    static inline const QString followSymlinks = QStringLiteral("pref.followSymlinks");
    static inline const QString skipHidden = QStringLiteral("pref.skipHidden");
    static inline const QString skipForeignVolumes = QStringLiteral("pref.skipForeignVolumes");
    static inline const QString skipCloudSyncDirs = QStringLiteral("pref.skipCloudSyncDirs");
    static inline const QString excludeActiveGit = QStringLiteral("pref.excludeActiveGit");
    static inline const QString activeRepoDays = QStringLiteral("pref.activeRepoDays");
    static inline const QString unusedAppDays = QStringLiteral("pref.unusedAppDays");
    static inline const QString notifyCleanupDone = QStringLiteral("pref.notifyCleanupDone");
    static inline const QString monthlyScanReminder = QStringLiteral("pref.monthlyScanReminder");
    // Written only by applyAppLanguage(); not one of the 21 keys.
    static inline const QString appleLanguages = QStringLiteral("AppleLanguages");

    static constexpr int64_t kDefaultLargeFileThresholdBytes = 5'000'000'000;

    // The 21 keys and their defaults, built anew on each call ("pref.defaultLocation" is the
    // home folder at that moment).
    static QVariantMap defaults();
    // Registers defaults() in memory; done once at launch before anything reads a preference.
    static void registerDefaults();
    // The 21 keys, in the order of defaults()' table.
    static const QStringList& keys();

    static SizeUnit currentSizeUnit();
    static AppLanguage currentAppLanguage();
    static AppAppearance currentAppearance();
    static LaunchBehavior currentLaunchBehavior();
    static ScanFrequency currentScanFrequency();
    // The stored text; the home folder when there is no text value. An empty text is kept.
    static QString defaultLocationPath();
    // The threshold in decimal gigabytes times 10^9; the default 5 GB for anything that is not
    // a positive finite number of at least one byte (a text "5" is not a number).
    static int64_t largeFileThresholdBytes();
    // True when the key has no value at all; otherwise the stored value read as a Boolean.
    static bool cleanupExcludeActiveGit();
    static bool scannerSkipsForeignVolumes();
    static bool scannerSkipsCloudSyncDirs();

    // Plain readers of the other keys, with the store's own fallbacks (false, 0, empty).
    static bool boolValue(const QString& key);
    static int64_t integerValue(const QString& key);
    static QString stringValue(const QString& key);

    static void setBool(const QString& key, bool value);
    static void setInteger(const QString& key, int64_t value);
    static void setAppearance(AppAppearance value);
    static void setAppLanguage(AppLanguage value);
    static void setLaunchBehavior(LaunchBehavior value);
    static void setScanFrequency(ScanFrequency value);
    static void setDefaultLocation(const QString& path);
    // Also switches byte counts between decimal and binary units.
    static void setSizeUnit(SizeUnit value);
    static void setLargeFileThresholdGB(double gigabytes);

    // The interface language: the in-app override, "AppleLanguages", the formatters' locale and
    // Qt's own catalogue.
    static void applyAppLanguage(AppLanguage language);
    // Adds or removes the login item; errors are dropped (the preference keeps the choice).
    static void applyLaunchAtLogin(bool enabled);
    // Byte counts in the unit the preference holds.
    static void applySizeUnit();
    // Every key but onboarding back to its default, decimal units, no login item, the system
    // language. The data files are left alone.
    static void resetAll();
};

} // namespace sorvek
