#include "Platform/LoginItem.h"

#include "Models/Pref.h"
#include "Models/TempLayout.h"

#include <QCoreApplication>

namespace sorvek {
namespace {

class LoginItemTest : public test::TempLayoutTest {};

TEST_F(LoginItemTest, QuotesTheExecutableForTheExecLine) {
    struct Case {
        QString path;
        std::optional<QString> exec;
    } cases[] = {
        {"/usr/bin/sorvek", R"("/usr/bin/sorvek")"},
        {"/opt/My Apps/sorvek", R"("/opt/My Apps/sorvek")"},
        {R"(/opt/a"b/sorvek)", R"("/opt/a\\"b/sorvek")"},
        {"/opt/$HOME/`x`/sorvek", R"("/opt/\\$HOME/\\`x\\`/sorvek")"},
        {R"(/opt/back\slash/sorvek)", R"("/opt/back\\\\slash/sorvek")"},
        {"/opt/100%/sorvek", R"("/opt/100%%/sorvek")"},
        {"/opt/it's;here&now/sorvek", R"("/opt/it's;here&now/sorvek")"},
        {"relative/sorvek", std::nullopt},
        {"", std::nullopt},
        {"/opt/new\nline", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoginItem::execValue(c.path), c.exec) << c.path.toStdString();
}

TEST_F(LoginItemTest, RegistersAndUnregistersAnAutostartEntry) {
    const std::string entry = tmp / ".config/autostart/sorvek.desktop";
    EXPECT_EQ(LoginItem::entryPath().toStdString(), entry);
    EXPECT_FALSE(LoginItem::isRegistered());
    EXPECT_TRUE(LoginItem::unregister()); // nothing to remove is no error

    ASSERT_TRUE(LoginItem::registerExecutable("/opt/My Apps/sorvek"));
    EXPECT_TRUE(LoginItem::isRegistered());
    const std::string text = contents(entry).value_or("");
    EXPECT_NE(text.find("[Desktop Entry]\n"), std::string::npos);
    EXPECT_NE(text.find("\nType=Application\n"), std::string::npos);
    EXPECT_NE(text.find("\nExec=\"/opt/My Apps/sorvek\"\n"), std::string::npos);

    EXPECT_TRUE(LoginItem::unregister());
    EXPECT_FALSE(exists(entry));
    EXPECT_FALSE(LoginItem::registerExecutable("sorvek"));
    EXPECT_FALSE(exists(entry));
}

TEST_F(LoginItemTest, ThePreferenceRegistersTheRunningExecutable) {
    Pref::applyLaunchAtLogin(true);
    const std::string text = contents(LoginItem::entryPath().toStdString()).value_or("");
    const QString exec = *LoginItem::execValue(QCoreApplication::applicationFilePath());
    EXPECT_NE(text.find("\nExec=" + exec.toStdString() + "\n"), std::string::npos) << text;
    Pref::applyLaunchAtLogin(false);
    EXPECT_FALSE(LoginItem::isRegistered());
}

} // namespace
} // namespace sorvek
