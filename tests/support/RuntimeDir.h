#pragma once

#include <QTemporaryDir>

#include <memory>

namespace sorvek::test {

// Without XDG_RUNTIME_DIR, Qt and the sound server fall back to folders of their own in /tmp that
// outlive the test program. Gives the program (and what it starts) a private runtime folder,
// removed when the answer is dropped; nothing when one is already set.
std::unique_ptr<QTemporaryDir> privateRuntimeDir();

} // namespace sorvek::test
