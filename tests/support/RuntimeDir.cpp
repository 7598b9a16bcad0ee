#include "support/RuntimeDir.h"

#include <QDir>
#include <QFile>

namespace sorvek::test {

std::unique_ptr<QTemporaryDir> privateRuntimeDir() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return nullptr;
    // Made with mode 0700, as a runtime folder must be.
    auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/sorvek-test-run-XXXXXX");
    if (!dir->isValid())
        return nullptr;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir->path()));
    return dir;
}

} // namespace sorvek::test
