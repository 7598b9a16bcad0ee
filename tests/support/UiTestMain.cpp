/*
 * Runs the UI tests on Qt's offscreen platform unless QT_QPA_PLATFORM names another, or runs a
 * child role instead.
 */
#include <QApplication>
#include <gtest/gtest.h>

#include "support/ChildRole.h"
#include "support/RuntimeDir.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    const auto runtimeDir = sorvek::test::privateRuntimeDir();
    QApplication app(argc, argv);
    // A negative status means no child role was asked for.
    if (const int status = sorvek::test::runChildRole(argc, argv); status >= 0)
        return status;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
