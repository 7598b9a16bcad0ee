#pragma once

#include "Models/CleanupExclusionsStore.h"
#include "Models/CleanupHistoryStore.h"
#include "Models/LargeFileBaselineStore.h"
#include "Models/PersistentStores.h"
#include "Models/Preferences.h"
#include "Models/RecentScansStore.h"
#include "Models/UsageHistoryStore.h"
#include "Platform/PlatformLayout.h"
#include "Utilities/KeyedStateFile.h"
#include "Utilities/StateFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace sorvek::test {

// A temporary home with the XDG folders below it, made the current layout; every store
// starts from its file again and the preferences forget their registered defaults.
class TempLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = *PlatformLayout::current();
        PlatformLayout::setCurrent(PlatformLayout::underHome(tmp.path(), tmp / "root"));
        resetStores();
    }

    void TearDown() override {
        // A window closed by the test saves its frame on the writer's thread: let it land in
        // this home before the home goes.
        PersistentStores::windowFrames().flush(std::chrono::seconds(2));
        resetStores();
        PlatformLayout::setCurrent(saved_);
    }

    static void resetStores() {
        RecentScansStore::resetForTesting();
        RecentScansStore::setFileOverride(std::nullopt);
        CleanupHistoryStore::resetForTesting();
        CleanupHistoryStore::setFileOverride(std::nullopt);
        CleanupExclusionsStore::resetForTesting();
        CleanupExclusionsStore::setFileOverride(std::nullopt);
        UsageHistoryStore::resetForTesting();
        LargeFileBaselineStore::resetForTesting();
        Preferences::resetForTesting();
    }

    std::string dataFile(const char* name) const { return StateFile::pathInDataFolder(name); }
    std::string dataFolder() const { return PlatformLayout::current()->dataFolder(); }

    void writeDataFile(const char* name, std::string_view contents) const {
        tmp.writeFile(dataFile(name).substr(tmp.path().size() + 1), contents);
    }

    // Contents of a file; nothing when it does not exist.
    static std::optional<std::string> contents(const std::string& path) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0)
            return std::nullopt;
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    static bool exists(const std::string& path) {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0;
    }

    TempDir tmp;

private:
    PlatformLayout saved_;
};

// Malformed contents every state file must read as empty: each row is a reason a reader
// gives up.
struct MalformedFile {
    const char* what;
    std::string bytes;
};

inline std::vector<MalformedFile> malformedJsonFiles() {
    return {
        {"empty file", ""},
        {"truncated", R"([{"path":"/a","name":"a","size":1,"da)"},
        {"truncated object", R"({"totalFreedBytes":1,)"},
        {"not JSON", "hello"},
        {"a number", "42"},
        {"null", "null"},
        {"non-UTF-8 bytes", std::string("[\"/caf\xe9\"]")},
        {"NUL bytes", std::string("[\0\0]", 4)},
        {"deep nesting", std::string(5000, '[') + std::string(5000, ']')},
    };
}

} // namespace sorvek::test
