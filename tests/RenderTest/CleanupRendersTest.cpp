#include "Models/TempLayout.h"
#include "RenderTest/RenderTest.h"
#include "Views/Kit/Palette.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace sorvek::test {
namespace {

class CleanupRendersTest : public TempLayoutTest {};

TEST_F(CleanupRendersTest, ModesWriteTheirSizeInTheirScheme) {
    struct Case {
        const char* name;
        std::function<int(const QString&)> run;
        QSize pixels;
        bool dark;
    };
    const Case cases[] = {
        {"cleanup",
         [](const QString& o) { return RenderTest::runCleanup(o, false); },
         {2360, 1880},
         false},
        {"cleanup-dark",
         [](const QString& o) { return RenderTest::runCleanup(o, true); },
         {2360, 1880},
         true},
        {"success",
         [](const QString& o) { return RenderTest::runSuccess(o, false); },
         {2360, 2000},
         false},
        {"success-dark",
         [](const QString& o) { return RenderTest::runSuccess(o, true); },
         {2360, 2000},
         true},
        {"dark-success",
         [](const QString& o) { return RenderTest::runDarkCleanupResult(o); },
         {2360, 2000},
         true},
    };
    TempDir out;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QString::fromStdString(out / (std::string(c.name) + ".png"));
        testing::internal::CaptureStdout();
        const int status = c.run(path);
        const std::string printed = testing::internal::GetCapturedStdout();
        ASSERT_EQ(status, 0) << printed;
        const auto bytes = std::filesystem::file_size(path.toStdString());
        EXPECT_EQ(printed,
                  "✅ 已写出 " + std::to_string(bytes) + " 字节 → " + path.toStdString() + "\n");
        const QImage image(path);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), c.pixels);
        // The top-left corner is the sidebar, in the scheme asked for.
        EXPECT_EQ(image.pixelColor(6, 6).name(), Palette::sidebar.resolve(c.dark).name());
    }
    // Nothing but the images was written.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.path()),
                            std::filesystem::directory_iterator()),
              5);
}

} // namespace
} // namespace sorvek::test
