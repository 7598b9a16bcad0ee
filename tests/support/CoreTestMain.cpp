/*
 * Entry point for the core tests: a requested child role runs and supplies the exit status;
 * otherwise Google Test runs.
 */
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "support/ChildRole.h"
#include "support/RuntimeDir.h"

int main(int argc, char** argv) {
    const auto runtimeDir = sorvek::test::privateRuntimeDir();
    QCoreApplication app(argc, argv);
    // Only a non-negative status ends the program here; -1 means that no role was asked for.
    if (const int status = sorvek::test::runChildRole(argc, argv); status >= 0)
        return status;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
