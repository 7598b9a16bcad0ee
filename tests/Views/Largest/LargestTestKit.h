#pragma once

// Shared pieces of the largest-files and preview tests: PNG output and a model with a tree.
#include "RenderTest/RenderTest.h"
#include "Views/Kit/Appearance.h"
#include "support/ModelTestKit.h"
#include "support/TreeBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace sorvek::largesttest {

// PNGs go to $SORVEK_TEST_PNG_DIR when set (to look at them), else to a temporary folder of
// this process: test programs running side by side must not read each other's pictures.
inline QString pngPath(const QString& name) {
    QString dir = qEnvironmentVariable("SORVEK_TEST_PNG_DIR");
    if (dir.isEmpty()) {
        static const QTemporaryDir scratch(QDir::tempPath() +
                                           QStringLiteral("/sorvek-largest-tests-XXXXXX"));
        dir = scratch.path();
    }
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name + QStringLiteral(".png");
}

// Renders a widget at scale 2 in a scheme, checks that a PNG came out and answers the picture
// read back from it (null when none was written), so a test can look at what it shows.
inline QImage expectPng(QWidget& widget, QSize size, const QString& name,
                        ColorScheme scheme = ColorScheme::light) {
    Appearance::force(&widget, scheme);
    const QString path = pngPath(name);
    QFile::remove(path); // never read back an earlier run's picture
    EXPECT_EQ(RenderTest::render(widget, size, path), 0) << path.toStdString();
    EXPECT_GT(QFileInfo(path).size(), 0);
    const QImage image(path);
    EXPECT_EQ(image.size(), size * int(RenderTest::kScale)) << path.toStdString();
    return image;
}

constexpr int64_t kMB = 1'000'000;

} // namespace sorvek::largesttest
