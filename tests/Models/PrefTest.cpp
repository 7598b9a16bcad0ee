/*
 * Checks Pref, the typed layer of keys, registered defaults, readers and setters over the
 * Preferences store backed by preferences.json in the layout's config folder. The fixture can
 * plant raw file contents and relaunch by reopening the store and registering the defaults again.
 * written() syncs and parses the file as it stands. The tests cover registered defaults staying
 * out of the file and stored types surviving a launch. They also cover typed readers falling back
 * on bad values, bad or unwritable files, the language override and resetAll. The last tests check
 * change signals reaching the main thread and concurrent writers.
 */
#include "Models/Pref.h"

#include "Models/Preferences.h"
#include "Models/TempLayout.h"
#include "Platform/LoginItem.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QThread>

#include <cmath>
#include <filesystem>
#include <limits>
#include <thread>

namespace sorvek {
namespace {

class PrefTest : public test::TempLayoutTest {
protected:
    // The config folder lies inside tmp under the test layout. That is why writePreferences cuts
    // tmp's path and the following slash off to get a relative name.
    std::string file() const {
        return PlatformLayout::current()->configFolder() + "/preferences.json";
    }

    // The reset makes the store read the planted file again rather than keep what it held in
    // memory.
    void writePreferences(std::string_view json) {
        tmp.writeFile(file().substr(tmp.path().size() + 1), json);
        Preferences::resetForTesting();
    }

    // What the next launch reads: the same file, opened again, with the defaults registered.
    static void relaunch() {
        Preferences::resetForTesting();
        Pref::registerDefaults();
    }

    // What the file holds once the changes made so far are written.
    QJsonObject written() const {
        // sync lets pending background writes reach the file first. A missing file reads as "",
        // which parses to an empty object.
        Preferences::sync();
        return QJsonDocument::fromJson(QByteArray::fromStdString(contents(file()).value_or("")))
            .object();
    }
};

// There are 21 defaults, one for each key, and defaultLocation defaults to tmp's path. Registering
// them and syncing must not create the config folder, since defaults live in memory only.
TEST_F(PrefTest, DefaultsAreRegisteredInMemoryOnly) {
    const QVariantMap defaults = Pref::defaults();
    EXPECT_EQ(defaults.size(), 21);
    EXPECT_EQ(QStringList(defaults.keys()), [] {
        QStringList keys = Pref::keys();
        keys.sort();
        return keys;
    }());
    EXPECT_EQ(defaults[Pref::defaultLocation], QString::fromStdString(tmp.path()));
    EXPECT_EQ(defaults[Pref::largeFileThresholdGB].typeId(), QMetaType::Double);
    EXPECT_EQ(defaults[Pref::activeRepoDays].typeId(), QMetaType::Int);
    EXPECT_EQ(defaults[Pref::showInMenuBar].typeId(), QMetaType::Bool);

    Pref::registerDefaults();
    EXPECT_TRUE(Pref::boolValue(Pref::showInMenuBar));
    EXPECT_FALSE(Pref::boolValue(Pref::hasCompletedOnboarding));
    EXPECT_EQ(Pref::integerValue(Pref::activeRepoDays), 90);
    EXPECT_EQ(Pref::integerValue(Pref::unusedAppDays), 30);
    EXPECT_EQ(Pref::currentScanFrequency(), ScanFrequency::weekly);
    EXPECT_EQ(Pref::largeFileThresholdBytes(), 5'000'000'000);
    Preferences::sync();
    EXPECT_FALSE(exists(PlatformLayout::current()->configFolder()));
}

// The last write of largeFileThresholdGB is the text "7". It comes back as text after relaunch,
// and the byte reader ignores it in favour of the 5 GB default. Integers are written as JSON
// numbers and booleans as booleans.
TEST_F(PrefTest, ValuesKeepTheirTypesAcrossALaunch) {
    Pref::registerDefaults();
    Preferences::setValue(Pref::largeFileThresholdGB, QStringLiteral("5"));
    Preferences::setValue(Pref::activeRepoDays, 120);
    Pref::setLargeFileThresholdGB(2.5);
    Preferences::setValue(Pref::largeFileThresholdGB, QStringLiteral("7"));
    Pref::setBool(Pref::skipHidden, true);
    Pref::applyAppLanguage(AppLanguage::en);
    relaunch();
    EXPECT_EQ(Preferences::value(Pref::largeFileThresholdGB), QVariant(QStringLiteral("7")));
    EXPECT_EQ(Pref::largeFileThresholdBytes(), 5'000'000'000); // a text is no number
    EXPECT_EQ(Pref::integerValue(Pref::activeRepoDays), 120);
    EXPECT_TRUE(Pref::boolValue(Pref::skipHidden));
    EXPECT_EQ(Preferences::value(Pref::appleLanguages).toStringList(), QStringList{"en"});

    const QJsonObject o = written();
    EXPECT_TRUE(o["pref.largeFileThresholdGB"].isString());
    EXPECT_TRUE(o["pref.activeRepoDays"].isDouble());
    EXPECT_TRUE(o["pref.skipHidden"].isBool());
    EXPECT_FALSE(o.contains("pref.showInMenuBar")); // registered defaults are never written
}

// Each value is read once as stored and once more after a reset rereads it from the file, so every
// fallback must also hold after the JSON round trip.
TEST_F(PrefTest, TypedReadersFallBackOnAnythingElse) {
    struct Case {
        QString key;
        QVariant stored;
        std::function<QVariant()> read;
        QVariant expected;
    };
    auto unit = [] { return QVariant(int(Pref::currentSizeUnit())); };
    auto language = [] { return QVariant(int(Pref::currentAppLanguage())); };
    auto launch = [] { return QVariant(int(Pref::currentLaunchBehavior())); };
    auto frequency = [] { return QVariant(int(Pref::currentScanFrequency())); };
    auto threshold = [] { return QVariant(qlonglong(Pref::largeFileThresholdBytes())); };
    auto location = [] { return QVariant(Pref::defaultLocationPath()); };
    const QString home = QString::fromStdString(tmp.path());
    const double inf = std::numeric_limits<double>::infinity();
    // Only the exact "GiB" gives binary units. Language and launch raw values are case-sensitive,
    // and unknown ones fall back. 1.0000000015 GB yields 1,000,000,001 bytes. Zero, negative,
    // tiny, infinite, NaN, oversized and text thresholds all give 5 GB. Any string location is
    // kept, even an empty one, while a non-string or missing one gives tmp's path.
    const std::vector<Case> cases = {
        {Pref::sizeUnit, "GiB", unit, int(SizeUnit::binary)},
        {Pref::sizeUnit, "gib", unit, int(SizeUnit::decimal)},
        {Pref::sizeUnit, "GB", unit, int(SizeUnit::decimal)},
        {Pref::sizeUnit, 1, unit, int(SizeUnit::decimal)},
        {Pref::sizeUnit, {}, unit, int(SizeUnit::decimal)},
        {Pref::appLanguage, "zh-Hant", language, int(AppLanguage::zhHant)},
        {Pref::appLanguage, "EN", language, int(AppLanguage::system)},
        {Pref::appLanguage, "fr", language, int(AppLanguage::system)},
        {Pref::launchBehavior, "autoScan", launch, int(LaunchBehavior::autoScan)},
        {Pref::launchBehavior, "sometimes", launch, int(LaunchBehavior::overview)},
        {Pref::launchBehavior, true, launch, int(LaunchBehavior::overview)},
        {Pref::scanFrequency, "monthly", frequency, int(ScanFrequency::monthly)},
        {Pref::scanFrequency, "hourly", frequency, int(ScanFrequency::weekly)},
        {Pref::largeFileThresholdGB, 0.5, threshold, qlonglong(500'000'000)},
        {Pref::largeFileThresholdGB, 3, threshold, qlonglong(3'000'000'000)},
        {Pref::largeFileThresholdGB, 1.0000000015, threshold, qlonglong(1'000'000'001)},
        {Pref::largeFileThresholdGB, "5", threshold, qlonglong(5'000'000'000)},
        {Pref::largeFileThresholdGB, {}, threshold, qlonglong(5'000'000'000)},
        {Pref::largeFileThresholdGB, 0, threshold, qlonglong(5'000'000'000)},
        {Pref::largeFileThresholdGB, -2.0, threshold, qlonglong(5'000'000'000)},
        {Pref::largeFileThresholdGB, 1e-12, threshold, qlonglong(5'000'000'000)},
        {Pref::largeFileThresholdGB, inf, threshold, qlonglong(5'000'000'000)},
        {Pref::largeFileThresholdGB, std::nan(""), threshold, qlonglong(5'000'000'000)},
        {Pref::largeFileThresholdGB, 1e300, threshold, qlonglong(5'000'000'000)},
        {Pref::defaultLocation, "/data", location, "/data"},
        {Pref::defaultLocation, "", location, ""},
        {Pref::defaultLocation, 5, location, home},
        {Pref::defaultLocation, {}, location, home},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.key + " = " + c.stored.toString()).toStdString());
        Preferences::setValue(c.key, c.stored);
        EXPECT_EQ(c.read(), c.expected);
        // The same after the value went through the file.
        Preferences::resetForTesting();
        EXPECT_EQ(c.read(), c.expected);
    }
}

// These three readers are true when no value exists in any domain, and an explicit false overrides
// that.
TEST_F(PrefTest, TrueUnlessSetReadersAndBooleanReading) {
    // Nothing registered yet: no value in any domain.
    EXPECT_TRUE(Pref::scannerSkipsForeignVolumes());
    EXPECT_TRUE(Pref::scannerSkipsCloudSyncDirs());
    EXPECT_TRUE(Pref::cleanupExcludeActiveGit());
    Pref::setBool(Pref::skipForeignVolumes, false);
    EXPECT_FALSE(Pref::scannerSkipsForeignVolumes());

    // A number reads as true when it is non-zero. A string is true for "YES", "true" or a number
    // other than zero, so " 1", "007" and "-1" are true and "0" is false. Other strings, the empty
    // string and a string list read as false.
    struct Case {
        QVariant stored;
        bool value;
    } cases[] = {
        {true, true},  {false, false}, {1, true},        {0, false},    {0.5, true},
        {"YES", true}, {"true", true}, {" 1", true},     {"007", true}, {"no", false},
        {"0", false},  {"", false},    {"false", false}, {"-1", true},  {QStringList{"1"}, false},
    };
    for (const auto& c : cases) {
        Preferences::setValue(Pref::excludeActiveGit, c.stored);
        EXPECT_EQ(Pref::cleanupExcludeActiveGit(), c.value) << c.stored.toString().toStdString();
    }
}

// Every bad file, including the 2 MiB one that does set skipHidden, reads as plain defaults. The
// first change then replaces the file with just the changed key.
TEST_F(PrefTest, BadPreferenceFilesReadAsDefaultsAndAreReplacedByTheNextChange) {
    auto cases = test::malformedJsonFiles();
    cases.push_back({"an array", R"([{"pref.skipHidden":true}])"});
    cases.push_back(
        {"too large", "{\"pref.skipHidden\":true" + std::string(2 * 1024 * 1024, ' ') + "}"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writePreferences(c.bytes);
        Pref::registerDefaults();
        EXPECT_FALSE(Pref::boolValue(Pref::skipHidden));
        EXPECT_EQ(Pref::currentLaunchBehavior(), LaunchBehavior::overview);
        Pref::setBool(Pref::followSymlinks, true);
        EXPECT_EQ(written(), (QJsonObject{{"pref.followSymlinks", true}}));
    }
}

// The config path is blocked by either a file or a directory. The setter still holds the new value
// in memory for the rest of the run.
TEST_F(PrefTest, AnUnwritableFileKeepsTheValueForThisRun) {
    struct Case {
        const char* what;
        std::function<void()> block;
    } cases[] = {
        {"a file where the folder should be", [&] { tmp.writeFile(".config/Sorvek", "x"); }},
        {"a folder where the file should be",
         [&] { tmp.makeDir(".config/Sorvek/preferences.json"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(tmp / ".config");
        c.block();
        Preferences::resetForTesting();
        Pref::registerDefaults();
        EXPECT_TRUE(Pref::boolValue(Pref::showInMenuBar));
        Pref::setBool(Pref::showInMenuBar, false);
        EXPECT_FALSE(Pref::boolValue(Pref::showInMenuBar));
        Preferences::sync(); // the write in the background is over before the next case
    }
}

// Choosing system removes AppleLanguages, clears the override, and leaves the key out of the file.
TEST_F(PrefTest, LanguageGoesToTheOverrideAndAppleLanguages) {
    Pref::applyAppLanguage(AppLanguage::zhHant);
    EXPECT_EQ(Preferences::value(Pref::appleLanguages).toStringList(), QStringList{"zh-Hant"});
    Pref::applyAppLanguage(AppLanguage::en);
    EXPECT_EQ(Preferences::value(Pref::appleLanguages).toStringList(), QStringList{"en"});
    Pref::applyAppLanguage(AppLanguage::system);
    EXPECT_FALSE(Preferences::hasValue(Pref::appleLanguages));
    EXPECT_EQ(L10nOverride::chosenLanguage(), std::nullopt);
    EXPECT_FALSE(written().contains("AppleLanguages"));
}

// resetAll brings every preference back to its default except onboarding. It also switches
// Formatting back to decimal units, unregisters the login item and removes the language. The file
// then holds only the onboarding flag, and other data files such as recent.json stay.
TEST_F(PrefTest, ResetAllKeepsOnboardingOnly) {
    Pref::registerDefaults();
    Pref::setBool(Pref::hasCompletedOnboarding, true);
    Pref::setBool(Pref::showInMenuBar, false);
    Pref::setScanFrequency(ScanFrequency::daily);
    Pref::setInteger(Pref::activeRepoDays, 5);
    Pref::setDefaultLocation("/elsewhere");
    Pref::setSizeUnit(SizeUnit::binary);
    EXPECT_TRUE(Formatting::useBinaryUnits());
    Pref::setBool(Pref::launchAtLogin, true);
    ASSERT_TRUE(LoginItem::registerExecutable("/usr/bin/sorvek"));
    Pref::applyAppLanguage(AppLanguage::en);
    writeDataFile("recent.json", "[]");

    Pref::resetAll();

    EXPECT_TRUE(Pref::boolValue(Pref::hasCompletedOnboarding));
    EXPECT_TRUE(Pref::boolValue(Pref::showInMenuBar));
    EXPECT_FALSE(Pref::boolValue(Pref::launchAtLogin));
    EXPECT_EQ(Pref::currentScanFrequency(), ScanFrequency::weekly);
    EXPECT_EQ(Pref::integerValue(Pref::activeRepoDays), 90);
    EXPECT_EQ(Pref::defaultLocationPath(), QString::fromStdString(tmp.path()));
    EXPECT_EQ(Pref::currentSizeUnit(), SizeUnit::decimal);
    EXPECT_FALSE(Formatting::useBinaryUnits());
    EXPECT_FALSE(LoginItem::isRegistered());
    EXPECT_FALSE(Preferences::hasValue(Pref::appleLanguages));
    EXPECT_EQ(written(), (QJsonObject{{"pref.hasCompletedOnboarding", true}}));
    EXPECT_TRUE(exists(dataFile("recent.json")));
}

// The signal carries the changed key.
TEST_F(PrefTest, ChangesAreAnnouncedOnTheMainThread) {
    QSignalSpy spy(Preferences::instance(), &Preferences::changed);
    QThread* receivedOn = nullptr;
    QObject context;
    QObject::connect(Preferences::instance(), &Preferences::changed, &context,
                     [&] { receivedOn = QThread::currentThread(); });

    Pref::setBool(Pref::skipHidden, true);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), Pref::skipHidden);

    // The removal runs on another thread. Its signal must still reach the lambda on the
    // application's main thread. The "|| count == 2" covers a signal that arrived before wait
    // began.
    std::thread([] { Preferences::remove(Pref::skipHidden); }).join();
    EXPECT_TRUE(spy.wait(1000) || spy.count() == 2);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).toString(), Pref::skipHidden);
    EXPECT_EQ(receivedOn, QCoreApplication::instance()->thread());
}

// Four threads each write their own key 25 times, ending at 24, while reading shared preferences.
// processEvents delivers the queued notifications, and the reset makes the final check read the
// values back from the file.
TEST_F(PrefTest, ConcurrentWritersAndReaders) {
    Pref::registerDefaults();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            const QString key = QStringLiteral("test.key%1").arg(t);
            for (int i = 0; i < 25; ++i) {
                Preferences::setValue(key, i);
                (void)Pref::scannerSkipsCloudSyncDirs();
                (void)Pref::largeFileThresholdBytes();
            }
        });
    for (auto& t : threads)
        t.join();
    QCoreApplication::processEvents();
    Preferences::resetForTesting();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(Preferences::value(QStringLiteral("test.key%1").arg(t)).toInt(), 24);
}

// Raw values are matched case-sensitively, and the scan frequencies list manual first.
TEST(SettingsEnumerationsTest, RawValuesAndLabels) {
    EXPECT_EQ(SizeUnit(SizeUnit::binary).rawValue(), "GiB");
    EXPECT_EQ(AppLanguage::fromRawValue("zh-Hans"), AppLanguage(AppLanguage::zhHans));
    EXPECT_EQ(AppLanguage::fromRawValue("zh-hans"), std::nullopt);
    EXPECT_EQ(LaunchBehavior::fromRawValue("lastLocation"),
              LaunchBehavior(LaunchBehavior::lastLocation));
    EXPECT_EQ(AppAppearance::fromRawValue("Dark"), std::nullopt);
    EXPECT_EQ(ScanFrequency::allCases().front(), ScanFrequency::manual);

    // Languages are named in themselves whatever the interface language is.
    for (const char* language : {"en", "zh-Hant"}) {
        L10nOverride::set(language);
        EXPECT_EQ(AppLanguage(AppLanguage::zhHans).label(), "简体中文");
        EXPECT_EQ(AppLanguage(AppLanguage::zhHant).label(), "繁體中文");
        EXPECT_EQ(AppLanguage(AppLanguage::en).label(), "English");
        EXPECT_EQ(AppLanguage(AppLanguage::system).label(), L("跟随系统"));
    }
    L10nOverride::followSystem();
}

} // namespace
} // namespace sorvek
