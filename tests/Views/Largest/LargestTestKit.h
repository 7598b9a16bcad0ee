#pragma once

// Shared pieces of the largest-files and preview tests: PNG output and a model with a tree.
#include "RenderTest/RenderTest.h"
#include "Views/Kit/Appearance.h"
#include "support/ModelTestKit.h"
#include "support/TreeBuilder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace sorvek::largesttest {

// PNGs go to $SORVEK_TEST_PNG_DIR when set (to look at them), else to a temporary folder of
// this process, so that test programs run side by side never write over each other's files.
inline QString pngPath(const QString& name) {
    QString dir = qEnvironmentVariable("SORVEK_TEST_PNG_DIR");
    if (dir.isEmpty()) {
        static const QTemporaryDir perProcess(QDir::tempPath() +
                                              QStringLiteral("/sorvek-largest-tests-XXXXXX"));
        dir = perProcess.path();
    }
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name + QStringLiteral(".png");
}

// Renders a widget at scale 2 in a scheme and checks that a PNG came out.
inline void expectPng(QWidget& widget, QSize size, const QString& name,
                      ColorScheme scheme = ColorScheme::light) {
    Appearance::force(&widget, scheme);
    const QString path = pngPath(name);
    ASSERT_EQ(RenderTest::render(widget, size, path), 0) << path.toStdString();
    EXPECT_GT(QFileInfo(path).size(), 0);
}

constexpr int64_t kMB = 1'000'000;

} // namespace sorvek::largesttest
