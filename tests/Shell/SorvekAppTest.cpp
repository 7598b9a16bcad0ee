#include "SorvekApp.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace sorvek::test {
namespace {

TEST(SorvekAppLaunch, ArgumentsDropOptionsAndTheLocaleValue) {
    EXPECT_EQ(SorvekApp::launchArguments({"sorvek", "--locale", "en", "docs", "--dark", "-x"}),
              (QStringList{"sorvek", "docs"}));
    EXPECT_EQ(SorvekApp::launchArguments({"sorvek", "--locale"}), QStringList{"sorvek"});
    EXPECT_EQ(SorvekApp::launchArguments({"sorvek"}), QStringList{"sorvek"});
}

TEST(SorvekAppLaunch, HandedOverItemIsAnExistingAbsolutePath) {
    TempDir tmp;
    tmp.writeFile("en/a.txt", "x");
    tmp.writeFile("docs/b.txt", "x");
    // "en" after "--locale" is a language, never the folder of that name.
    const QStringList args =
        SorvekApp::launchArguments({"sorvek", "--locale", "en", "missing", "docs"});
    EXPECT_EQ(SorvekApp::launchItem(args, tmp.path()), tmp / "docs");
    EXPECT_EQ(SorvekApp::launchItem({"sorvek", QString::fromStdString(tmp / "en")}, "/"),
              tmp / "en");
    EXPECT_FALSE(SorvekApp::launchItem({"sorvek", "missing"}, tmp.path()));
    EXPECT_FALSE(SorvekApp::launchItem({"sorvek"}, tmp.path()));
}

} // namespace
} // namespace sorvek::test
