#include "AppDelegate.h"
#include "Models/Pref.h"
#include "Models/Preferences.h"

#include "support/ChildRole.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>

namespace sorvek::test {
namespace {

// The application launched with the first of the languages in $SORVEK_TEST_LANGUAGES saved,
// then switched to each of the others in the settings: the face the application font resolves
// to each time, one a line.
int interfaceFontChild() {
    const QStringList languages = qEnvironmentVariable("SORVEK_TEST_LANGUAGES").split(u',');
    Pref::registerDefaults();
    Pref::setBool(Pref::hasCompletedOnboarding, true);
    Preferences::setValue(Pref::appLanguage, languages.first());
    QStringList faces;
    {
        AppDelegate delegate;
        delegate.applicationDidFinishLaunching(nullptr);
        faces << QFontInfo(QApplication::font()).family();
        for (const QString& language : languages.mid(1)) {
            Preferences::setValue(Pref::appLanguage, language);
            QTest::qWait(50); // the windows are rebuilt on the next turn of the event loop
            faces << QFontInfo(QApplication::font()).family();
        }
    }
    std::fputs(faces.join(u'\n').toUtf8().constData(), stdout);
    return 0;
}
const bool interfaceFontRole = registerChildRole("interface-font", &interfaceFontChild);

QStringList facesUnder(const QString& lang, const QStringList& languages) {
    TempDir home;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_CTYPE", "FC_LANG"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LANG"), lang);
    for (const char* name :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        env.insert(QString::fromLatin1(name), QString::fromStdString(home / name));
    env.insert(QStringLiteral("SORVEK_TEST_LANGUAGES"), languages.join(u','));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromStdString(childRoleArgument("interface-font"))});
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        return {};
    return QString::fromUtf8(child.readAllStandardOutput()).split(u'\n');
}

bool hasChinese(const QString& family) {
    const auto systems = QFontDatabase::writingSystems(family);
    return systems.contains(QFontDatabase::SimplifiedChinese) ||
           systems.contains(QFontDatabase::TraditionalChinese);
}

// The application font follows the interface language, not the system's: English in a face
// without Chinese (a Chinese face draws its quotes full width), Chinese in the face of its
// script, at launch and after a switch in the settings.
TEST(InterfaceFontTest, TheApplicationFontFollowsTheInterfaceLanguage) {
    const bool notoCjk = QFontDatabase::hasFamily(QStringLiteral("Noto Sans CJK SC")) &&
                         QFontDatabase::hasFamily(QStringLiteral("Noto Sans CJK TC"));
    struct Case {
        const char* lang;                // the system's
        std::vector<const char*> chosen; // saved at launch, then switched to
    } cases[] = {
        {"zh_TW.UTF-8", {"en", "zh-Hant", "zh-Hans", "en"}},
        {"en_US.UTF-8", {"zh-Hant", "en", "zh-Hans"}},
        {"zh_CN.UTF-8", {"en", "system"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        QStringList chosen;
        for (const char* language : c.chosen)
            chosen << QString::fromLatin1(language);
        const QStringList faces = facesUnder(QString::fromLatin1(c.lang), chosen);
        ASSERT_EQ(faces.size(), chosen.size()) << faces.join(" | ").toStdString();
        for (qsizetype i = 0; i < chosen.size(); ++i) {
            const QString& face = faces[i];
            SCOPED_TRACE(testing::Message()
                         << chosen[i].toStdString() << ": " << face.toStdString());
            const QString language =
                chosen[i] == QLatin1String("system") ? QStringLiteral("zh-Hans") : chosen[i];
            if (language == QLatin1String("en")) {
                EXPECT_FALSE(hasChinese(face));
                continue;
            }
            EXPECT_TRUE(hasChinese(face));
            if (notoCjk) {
                EXPECT_EQ(face.toStdString(), language == QLatin1String("zh-Hant")
                                                  ? "Noto Sans CJK TC"
                                                  : "Noto Sans CJK SC");
            }
        }
    }
}

} // namespace
} // namespace sorvek::test
