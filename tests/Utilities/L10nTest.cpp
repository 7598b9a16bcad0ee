#include "Utilities/L10n.h"
#include "Utilities/Formatting.h"
#include "ViewModels/SorvekModel.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace sorvek {
namespace {

class L10nTest : public ::testing::Test {
protected:
    void SetUp() override { L10nOverride::followSystem(); }
    void TearDown() override { L10nOverride::followSystem(); }
};

TEST_F(L10nTest, CataloguesAreBuiltIn) {
    EXPECT_EQ(AppLocale::localizations(), QStringList({"en", "zh-Hans", "zh-Hant"}));
    struct Case {
        const char* language;
        const char* justNow;
        const char* reveal;
    } cases[] = {
        {"en", "just now", "Show in File Manager"},
        {"zh-Hant", "剛剛", "在檔案管理器中顯示"},
        {"zh-Hans", "刚刚", "在文件管理器中显示"}, // only macOS things are reworded
        {"fr", "刚刚", "在 Finder 中显示"},        // no catalogue: the keys
    };
    for (const auto& c : cases) {
        const QString language = QString::fromUtf8(c.language);
        EXPECT_EQ(AppLocale::localizedString(QStringLiteral("刚刚"), language),
                  QString::fromUtf8(c.justNow))
            << c.language;
        EXPECT_EQ(AppLocale::localizedString(QStringLiteral("在 Finder 中显示"), language),
                  QString::fromUtf8(c.reveal))
            << c.language;
    }
}

TEST_F(L10nTest, ForcingALanguageTriesTheIdThenLowerCaseThenItsLanguage) {
    struct Case {
        const char* id;
        const char* chosen;
        const char* text;
        const char* reveal;
    } cases[] = {
        {"en", "en", "just now", "Show in File Manager"},
        {"EN", "en", "just now", "Show in File Manager"},     // lower-cased
        {"en-GB", "en", "just now", "Show in File Manager"},  // the part before "-"
        {"zh-Hant", "zh-Hant", "剛剛", "在檔案管理器中顯示"}, // the first candidate
        {"zh-Hans", "zh-Hans", "刚刚", "在文件管理器中显示"},
        // Not shipped: the language and script we have, else the source language, whose
        // catalogue words macOS things for Linux; never the bare keys.
        {"zh-HK", "zh-Hant", "剛剛", "在檔案管理器中顯示"},
        {"zh-TW", "zh-Hant", "剛剛", "在檔案管理器中顯示"},
        {"zh", "zh-Hans", "刚刚", "在文件管理器中显示"},
        {"fr", "zh-Hans", "刚刚", "在文件管理器中显示"},
        {"fr-FR", "zh-Hans", "刚刚", "在文件管理器中显示"},
        {"--dark", "zh-Hans", "刚刚", "在文件管理器中显示"},
        {"", "zh-Hans", "刚刚", "在文件管理器中显示"},
    };
    for (const auto& c : cases) {
        L10nOverride::set(QString::fromUtf8(c.id));
        EXPECT_EQ(L("刚刚"), QString::fromUtf8(c.text)) << c.id;
        EXPECT_EQ(L("在 Finder 中显示"), QString::fromUtf8(c.reveal)) << c.id;
        EXPECT_EQ(L10nOverride::chosenLanguage(),
                  std::optional<QString>(QString::fromUtf8(c.chosen)))
            << c.id;
        EXPECT_EQ(AppLocale::shownLanguage(), QString::fromUtf8(c.chosen)) << c.id;
    }
    EXPECT_FALSE(L10nOverride::returnsKeyAsIs());
    L10nOverride::showKeys(); // for tests only
    EXPECT_EQ(L("在 Finder 中显示"), QString::fromUtf8("在 Finder 中显示"));
    EXPECT_TRUE(L10nOverride::returnsKeyAsIs());
    EXPECT_EQ(AppLocale::shownLanguage(), "zh-Hans");
    L10nOverride::followSystem();
    EXPECT_FALSE(L10nOverride::returnsKeyAsIs());
    EXPECT_EQ(L10nOverride::chosenLanguage(), std::nullopt);
    EXPECT_EQ(AppLocale::shownLanguage(), AppLocale::preferredLocalizations().value(0));
}

// Texts that describe this machine name no macOS place or tool in any language: the inspector's
// reveal button, the menu item, a cleanup card's detail.
TEST_F(L10nTest, TextsAboutThisMachineUseLinuxWordsInEveryLanguage) {
    const char* keys[] = {
        "Finder",
        "在 Finder 中显示",
        "已授予完整磁盘访问",
        "%@ 里的各应用缓存，按大小列出，应用会按需重建；重建代价高的项（Homebrew、pip、"
        "JetBrains 等）可单独取消勾选",
    };
    for (const QString& language : AppLocale::localizations())
        for (const char* key : keys) {
            const QString text = AppLocale::localizedString(QString::fromUtf8(key), language);
            for (const char* macOS : {"Finder", "~/Library", "macOS", "完整磁", "Full disk"})
                EXPECT_FALSE(text.contains(QString::fromUtf8(macOS)))
                    << language.toStdString() << ": " << text.toStdString();
        }
}

// The items a cleanup could not take to the Trash are named with one verb by the notification,
// as the model words it, and by the receipt's list of them, in every language.
TEST_F(L10nTest, TheNotificationNamesTheItemsThatStayedAsTheReceiptDoes) {
    for (const QString& language : AppLocale::localizations()) {
        L10nOverride::set(language);
        for (int stayed : {1, 3}) {
            const QString receipt = Lfn("%lld 项未能删除", {stayed});
            const auto [title, body] = SorvekModel::cleanupDoneNotification(1'000'000, stayed);
            EXPECT_EQ(title, L("清理完成"));
            EXPECT_TRUE(body.startsWith(
                Lf("已移到废纸篓 %@ · 清空废纸篓后即可释放", {Formatting::bytes(1'000'000)})
                    .section(QStringLiteral(" · "), 0, 0)))
                << language.toStdString() << ": " << body.toStdString();
            EXPECT_TRUE(body.endsWith(receipt))
                << language.toStdString() << ": " << body.toStdString() << " / "
                << receipt.toStdString();
        }
    }
}

TEST_F(L10nTest, MissingTranslationShowsTheKey) {
    L10nOverride::set(QStringLiteral("en"));
    EXPECT_EQ(L("这段文字没有译文"), QString::fromUtf8("这段文字没有译文"));
    EXPECT_EQ(L(QString::fromUtf8("刚刚")), "just now");
    EXPECT_EQ(L(""), "");
}

TEST_F(L10nTest, FollowingTheSystemUsesItsLanguage) {
    EXPECT_EQ(L("刚刚"), AppLocale::localizedString(QStringLiteral("刚刚")));
    const QString system = AppLocale::preferredLocalizations().value(0);
    EXPECT_EQ(L("刚刚"), AppLocale::localizedString(QStringLiteral("刚刚"), system));
    // Whatever the machine's language, the text is worded for Linux.
    EXPECT_NE(L("在 Finder 中显示"), QString::fromUtf8("在 Finder 中显示")) << system.toStdString();
}

// Simplified Chinese, or a system language we have no catalogue for, resolves to the source
// language, whose own catalogue words macOS things for Linux and leaves the rest as keys.
TEST_F(L10nTest, FallbackToTheSourceLanguageUsesItsCatalogue) {
    const QStringList have = AppLocale::localizations();
    const QStringList sourceLanguage[] = {{"de-DE"}, {"C"}, {}, {"zh-CN"}, {"zh"}};
    for (const QStringList& preferences : sourceLanguage) {
        const QString language = AppLocale::resolve(preferences, have);
        EXPECT_EQ(language, "zh-Hans") << preferences.join(",").toStdString();
        EXPECT_EQ(AppLocale::localizedString(QStringLiteral("移到废纸篓"), language),
                  QString::fromUtf8("移到回收站"));
        EXPECT_EQ(AppLocale::localizedString(QStringLiteral("继续"), language),
                  QString::fromUtf8("继续"));
    }
}

TEST_F(L10nTest, SystemLanguageIsTheFirstPreferenceWeHave) {
    const QStringList have{"en", "zh-Hant"};
    struct Case {
        QStringList preferences;
        const char* language;
    } cases[] = {
        {{"zh-TW", "zh-Hant-TW", "en"}, "zh-Hant"},
        {{"zh-HK"}, "zh-Hant"},
        {{"en-US", "en"}, "en"},
        {{"zh-CN", "en"}, "zh-Hans"}, // the source language stops the search
        {{"zh"}, "zh-Hans"},
        {{"de-DE", "en-GB"}, "en"},
        {{"de-DE"}, "zh-Hans"}, // nothing we have: the source language
        {{"C"}, "zh-Hans"},
        {{}, "zh-Hans"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppLocale::resolve(c.preferences, have), c.language)
            << c.preferences.join(",").toStdString();
}

TEST_F(L10nTest, FormatsFillTheirPlaceholders) {
    L10nOverride::showKeys();
    const QString point = QLocale::system().decimalPoint();
    struct Case {
        const char* format;
        std::vector<QVariant> args;
        QString text;
    } cases[] = {
        {"%lld 天前", {qlonglong(3)}, "3 天前"},
        {"%@ 和 %@", {QStringLiteral("甲"), QStringLiteral("乙")}, "甲 和 乙"},
        {"%2$@ 在 %1$@ 之前", {QStringLiteral("a"), QStringLiteral("b")}, "b 在 a 之前"},
        {"%d%% 完成", {42}, "42% 完成"},
        {"%.1f 倍", {1.5}, "1" + point + "5 倍"},
        {"%ld/%lu", {-7, 8u}, "-7/8"},
        {"%@ 个", {qlonglong(12)}, "12 个"}, // a number where text is expected
        {"%d 个", {QStringLiteral("7")}, "7 个"},
        {"%@ 和 %@", {QStringLiteral("a")}, "a 和 "}, // a missing argument writes nothing
        {"%03d|%-3s|", {5, QStringLiteral("x")}, "005|x  |"},
        {"100%", {}, "100%"},
        {"%y", {1}, "%y"},
    };
    for (const auto& c : cases) {
        QString text;
        switch (c.args.size()) {
        case 0:
            text = Lf(c.format, {});
            break;
        case 1:
            text = Lf(c.format, {c.args[0]});
            break;
        default:
            text = Lf(c.format, {c.args[0], c.args[1]});
            break;
        }
        EXPECT_EQ(text, c.text) << c.format;
    }
}

TEST_F(L10nTest, FormatsAreLookedUpFirst) {
    L10nOverride::set(QStringLiteral("en"));
    EXPECT_EQ(Lf("%lld 分钟前", {qlonglong(5)}), "5 min ago");
    L10nOverride::set(QStringLiteral("zh-Hant"));
    EXPECT_EQ(Lf("%lld 分钟前", {qlonglong(5)}), QString::fromUtf8("5 分鐘前"));
}

TEST_F(L10nTest, ACountBeforeANounTakesThePluralFormOfItsLanguage) {
    struct Case {
        const char* language;
        long long count;
        const char* text;
    } cases[] = {
        {"en", 0, "0 items"},   {"en", 1, "1 item"},
        {"en", 2, "2 items"},   {"en", 21, "21 items"},
        {"en", -1, "-1 item"},  {"en", 5000001, "5,000,001 items"},
        {"zh-Hant", 1, "1 項"}, {"zh-Hant", 2, "2 項"},
        {"x-none", 1, "1 项"}, // no catalogue: the source language's
    };
    for (const auto& c : cases) {
        L10nOverride::set(QString::fromUtf8(c.language));
        Formatting::syncLocale(QString::fromUtf8(c.language));
        EXPECT_EQ(Lfn("%lld 项", {c.count}), QString::fromUtf8(c.text)) << c.language << c.count;
    }
    Formatting::syncLocale(std::nullopt);
    // The first whole-number argument chooses, wherever it stands.
    L10nOverride::set(QStringLiteral("en"));
    EXPECT_EQ(Lfn("本次共移入 %@ · 已永久删除 %lld 项", {QStringLiteral("2 GB"), 1}),
              "2 GB moved this time · 1 item deleted for good");
    EXPECT_EQ(Lfn("%lld 个项目 · 用时 %lld 秒 · 移走 %@ 个文件", {1, 30, QStringLiteral("12")}),
              "1 item · 30 s · files moved: 12");
}

// Every count a text shows is written one way, the interface locale's, as the receipt's "files
// moved" figure is; a width or a flag keeps printf's form.
TEST_F(L10nTest, CountsAreGroupedAsTheInterfaceLocaleWritesThem) {
    struct Case {
        const char* language;
        const char* key;
        long long count;
        const char* text;
    } cases[] = {
        {"en", "%lld 个文件另有硬链接", 2423, "2,423 files have other hard links"},
        {"en", "%lld 项", 10000, "10,000 items"},
        {"en", "%lld 项", -1234567, "-1,234,567 items"},
        {"en", "%lld 项", 999, "999 items"},
        {"zh-Hans", "%lld 项", 200000, "200,000 项"},
        {"zh-Hant", "%lld 项", 7897, "7,897 項"},
    };
    for (const auto& c : cases) {
        L10nOverride::set(QString::fromUtf8(c.language));
        Formatting::syncLocale(QString::fromUtf8(c.language));
        EXPECT_EQ(Lfn(c.key, {c.count}), QString::fromUtf8(c.text)) << c.language << c.count;
        // The same digits as a count the screens write with Qt's default locale.
        EXPECT_EQ(Formatting::count(c.count), QLocale().toString(c.count)) << c.language;
    }
    EXPECT_EQ(Lf("%05d|%d", {1234, 1234}), QStringLiteral("01234|1,234"));
    Formatting::syncLocale(std::nullopt);
}

// Texts are built on worker threads while the main thread changes language, locale and unit.
TEST_F(L10nTest, SettingsChangeSafelyWhileOtherThreadsFormat) {
    std::atomic<bool> stop{false};
    std::vector<std::thread> readers;
    std::atomic<int> texts{0};
    for (int i = 0; i < 4; ++i) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                QString s = L("刚刚") + Lf("%lld 分钟前", {qlonglong(2)}) +
                            Formatting::bytes(123456789) + Formatting::shortDuration(65) +
                            Formatting::date(dateNow()) +
                            Formatting::tildePath(QStringLiteral("/x"));
                if (!s.isEmpty())
                    texts.fetch_add(1);
            }
        });
    }
    const char* languages[] = {"en", "zh-Hant", "zh-Hans", "xx"};
    // Keep switching until the readers have built a good number of texts.
    for (int i = 0; texts.load() < 400; ++i) {
        const QString id = QString::fromLatin1(languages[i % 4]);
        L10nOverride::set(id);
        Formatting::syncLocale(id);
        Formatting::setUseBinaryUnits(i % 2);
        Formatting::setHomePathForTesting(i % 3 ? std::optional<QString>("/x") : std::nullopt);
    }
    stop = true;
    for (auto& t : readers)
        t.join();
    Formatting::setUseBinaryUnits(false);
    Formatting::syncLocale(std::nullopt);
    Formatting::setHomePathForTesting(std::nullopt);
}

} // namespace
} // namespace sorvek

namespace sorvek {
namespace {

TEST(L10nArgumentsTest, EveryIntegerWidthFillsWithoutCasts) {
    int64_t big = 5'000'000'000;
    size_t count = 3;
    uint32_t small = 7;
    EXPECT_EQ(Lf("%lld/%lld/%d", {big, count, small}),
              Formatting::count(big) + QStringLiteral("/3/7"));
    EXPECT_EQ(Lf("%@ %@", {"a", QStringLiteral("b")}), QStringLiteral("a b"));
}

} // namespace
} // namespace sorvek
