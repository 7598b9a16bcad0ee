// The developer modes as processes of the real program: what they print follows the language
// they run in, and a language without a catalogue of its own shows the Simplified Chinese one.
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>

namespace sorvek {
namespace {

struct Outcome {
    int status = -1;
    QString printed;
};

class DeveloperModesLanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        program = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/sorvek");
        ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
    }

    // Runs the program with LANG set to `lang` and no other language variable.
    Outcome run(const char* lang, const QStringList& arguments) const {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_TIME", "LC_NUMERIC"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("LANG"), QString::fromLatin1(lang));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        child.start(program, arguments);
        if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit)
            return {};
        return {child.exitCode(), QString::fromUtf8(child.readAllStandardOutput())};
    }

    QString program;
    test::TempDir dir;
};

// The line after a render and the usage line of the preview smoke run speak the language of
// the run: the system's, or the one "--locale" names.
TEST_F(DeveloperModesLanguageTest, ConsoleLinesFollowTheChosenLanguage) {
    struct Case {
        const char* lang;
        const char* locale; // nullptr: none given
        const char* written;
        const char* usage;
    } cases[] = {
        {"en_US.UTF-8", nullptr, "✅ Wrote %1 bytes → %2", "Usage: --smoke-preview <fileA> <fileB>"},
        {"C.UTF-8", "en", "✅ Wrote %1 bytes → %2", "Usage: --smoke-preview <fileA> <fileB>"},
        {"zh_TW.UTF-8", nullptr, "✅ 已寫出 %1 位元組 → %2",
         "用法: --smoke-preview <檔案A> <檔案B>"},
        {"C.UTF-8", "zh-Hant", "✅ 已寫出 %1 位元組 → %2", "用法: --smoke-preview <檔案A> <檔案B>"},
        {"en_US.UTF-8", "zh-Hans", "✅ 已写出 %1 字节 → %2",
         "用法: --smoke-preview <文件A> <文件B>"},
        {"C.UTF-8", nullptr, "✅ 已写出 %1 字节 → %2", "用法: --smoke-preview <文件A> <文件B>"},
    };
    const QString out = QString::fromStdString(dir / "settings.png");
    for (const Case& c : cases) {
        const QStringList locale =
            c.locale ? QStringList{"--locale", QString::fromLatin1(c.locale)} : QStringList{};
        const std::string what = std::string(c.lang) + " " + (c.locale ? c.locale : "");

        const Outcome render = run(c.lang, QStringList{"--render-settings", out} + locale);
        ASSERT_EQ(render.status, 0) << what;
        // The size in plain digits in every language, as scripts read it, though each of these
        // languages groups the thousands of a count a person reads.
        const auto bytes = std::filesystem::file_size(dir / "settings.png");
        ASSERT_GE(bytes, 1000u) << what;
        EXPECT_EQ(render.printed.toStdString(),
                  (QString::fromUtf8(c.written).arg(bytes).arg(out) + u'\n').toStdString())
            << what;

        const Outcome usage = run(c.lang, QStringList{"--smoke-preview"} + locale);
        EXPECT_EQ(usage.status, 2) << what;
        EXPECT_EQ(usage.printed, QString::fromUtf8(c.usage) + u'\n') << what;
    }
}

// A language the program has no catalogue for, named by "--locale" or by the system, shows the
// Simplified Chinese catalogue, which words macOS things for Linux: the settings render is the
// same picture as in Simplified Chinese.
TEST_F(DeveloperModesLanguageTest, ALanguageWithoutACatalogueRendersAsSimplifiedChinese) {
    auto rendered = [&](const char* lang, const QStringList& locale, const char* name) {
        const QString out = QString::fromStdString(dir / name);
        EXPECT_EQ(run(lang, QStringList{"--render-settings", out} + locale).status, 0) << name;
        return QImage(out);
    };
    const QImage simplified = rendered("en_US.UTF-8", {"--locale", "zh-Hans"}, "zh-Hans.png");
    const QImage english = rendered("en_US.UTF-8", {}, "en.png");
    ASSERT_FALSE(simplified.isNull());
    ASSERT_NE(simplified, english); // the pictures tell the languages apart
    EXPECT_EQ(rendered("en_US.UTF-8", {"--locale", "fr"}, "fr.png"), simplified);
    EXPECT_EQ(rendered("fr_FR.UTF-8", {}, "fr-system.png"), simplified);
}

} // namespace
} // namespace sorvek
