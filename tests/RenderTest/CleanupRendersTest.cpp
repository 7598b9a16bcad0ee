/*
 * Renders the cleanup and success screens through the RenderTest entry points, in light and dark,
 * and checks each PNG that is written. For every case it checks the console line with the byte
 * count, the image size, the sidebar colour at a corner, the order of painted texts collected by
 * PaintedTexts, the contrast of the sidebar's drive name and the accent fill of the primary
 * button. All five images go into one TempDir, so the test can also check that nothing else was
 * written there and that the dark cleanup result matches the dark success screen.
 */
#include "Models/TempLayout.h"
#include "RenderTest/RenderTest.h"
#include "Views/Kit/Palette.h"
#include "support/ColorText.h"
#include "support/PaintedTexts.h"
#include "support/PictureProbe.h"
#include "support/SourceLanguage.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace sorvek::test {
namespace {

class CleanupRendersTest : public TempLayoutTest {};

TEST_F(CleanupRendersTest, ModesWriteTheirSizeInTheirScheme) {
    SourceLanguage source;
    // Each list is in drawing order. In the success list "已移到废纸篓" appears twice, so it is expected
    // to be painted twice.
    const std::vector<std::string> cleanupTexts = {"范围",
                                                   "Macintosh HD",
                                                   "全部",
                                                   "安全可删",
                                                   "建议检查",
                                                   "可释放空间",
                                                   "42.5",
                                                   "GB",
                                                   "· 11 条建议",
                                                   "7 项 · 24.2 GB · 已默认选中",
                                                   "Xcode iOS 模拟器废弃运行时",
                                                   "8.4 GB",
                                                   "4 项 · 18.3 GB · 需手动确认",
                                                   "长期未使用的应用",
                                                   "已选 7 类",
                                                   "24.2 GB",
                                                   "只移到废纸篓，随时可恢复",
                                                   "移到废纸篓（24.2 GB）"};
    const std::vector<std::string> successTexts = {"本次清理",
                                                   "已移到废纸篓",
                                                   "24.2 GB",
                                                   "磁盘状态",
                                                   "Macintosh HD",
                                                   "清理完成",
                                                   "已移到废纸篓",
                                                   "24.2",
                                                   "GB",
                                                   "文件还在废纸篓里，磁盘空间尚未释放",
                                                   "永久删除这些项目…",
                                                   "清理明细",
                                                   "Xcode iOS 模拟器废弃运行时",
                                                   "8.4 GB",
                                                   "查看废纸篓",
                                                   "完成"};
    // In device pixels: the sidebar's "Macintosh HD" and a spot of the primary button clear of
    // its label.
    const QRect cleanupName(73, 73, 167, 27);
    // The success screen is 2000 pixels tall rather than 1880, so its sidebar name and button sit
    // at their own positions.
    const QRect successName(67, 323, 181, 30);
    const QPoint cleanupButton(1977, 1794);
    const QPoint successButton(2217, 1914);
    struct Case {
        const char* name;
        std::function<int(const QString&)> run;
        QSize pixels;
        bool dark;
        // Held by reference, which works because the text vectors are declared before the cases
        // and outlive them.
        const std::vector<std::string>& texts; // drawn, in this order
        QRect sidebarName;
        QPoint primaryButton;
    };
    // "dark-success" comes from a different entry point but is checked against the same
    // expectations as "success-dark".
    const Case cases[] = {
        {"cleanup",
         [](const QString& o) { return RenderTest::runCleanup(o, false); },
         {2360, 1880},
         false,
         cleanupTexts,
         cleanupName,
         cleanupButton},
        {"cleanup-dark",
         [](const QString& o) { return RenderTest::runCleanup(o, true); },
         {2360, 1880},
         true,
         cleanupTexts,
         cleanupName,
         cleanupButton},
        {"success",
         [](const QString& o) { return RenderTest::runSuccess(o, false); },
         {2360, 2000},
         false,
         successTexts,
         successName,
         successButton},
        {"success-dark",
         [](const QString& o) { return RenderTest::runSuccess(o, true); },
         {2360, 2000},
         true,
         successTexts,
         successName,
         successButton},
        {"dark-success",
         [](const QString& o) { return RenderTest::runDarkCleanupResult(o); },
         {2360, 2000},
         true,
         successTexts,
         successName,
         successButton},
    };
    // One folder for every case, so that the file count after the loop covers all five renders.
    TempDir out;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QString::fromStdString(out / (std::string(c.name) + ".png"));
        // A new PaintedTexts is made for each case, just before the render it checks.
        PaintedTexts painted;
        // Standard output is captured so the printed line can be compared, and it is shown if the
        // status is not 0.
        testing::internal::CaptureStdout();
        const int status = c.run(path);
        const std::string printed = testing::internal::GetCapturedStdout();
        ASSERT_EQ(status, 0) << printed;
        // The file's actual size is put into the expected line. For example, 123456 bytes gives "✅
        // 已写出 123456 字节 → " followed by the path.
        const auto bytes = std::filesystem::file_size(path.toStdString());
        EXPECT_EQ(printed,
                  "✅ 已写出 " + std::to_string(bytes) + " 字节 → " + path.toStdString() + "\n");
        const QImage image(path);
        ASSERT_FALSE(image.isNull());
        // The expected size is in device pixels, which is why it is much larger than the layout
        // coordinates elsewhere in the views.
        EXPECT_EQ(image.size(), c.pixels);
        // The top-left corner is the sidebar, in the scheme asked for.
        EXPECT_EQ(image.pixelColor(6, 6).name(), Palette::sidebar.resolve(c.dark).name());
        // The texts must come back from inOrder exactly as listed, in this order.
        EXPECT_EQ(painted.inOrder(c.texts), c.texts);
        // textStandsOut looks at the sidebar name's rectangle in the scheme of that case.
        EXPECT_TRUE(textStandsOut(image, c.sidebarName, c.dark));
        // The primary button keeps its accent fill in both schemes.
        EXPECT_EQ(hexText(image.pixelColor(c.primaryButton)), hexText(Palette::accentFill()));
    }
    // Nothing but the images was written.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.path()),
                            std::filesystem::directory_iterator()),
              5);
    // The dark cleanup result is the success screen in dark.
    EXPECT_EQ(QImage(QString::fromStdString(out / "dark-success.png")),
              QImage(QString::fromStdString(out / "success-dark.png")));
}

} // namespace
} // namespace sorvek::test
