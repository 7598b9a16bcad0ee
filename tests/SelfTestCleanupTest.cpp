/*
 * Checks the printed report of the cleanup self-check on a temporary home layout: a folder that
 * does not exist, a folder with nothing to clean, and a tree holding a Rust build folder, a pip
 * cache and a node_modules folder. The fixture runs SelfTest::runCleanup through captureLines to
 * get the exit status and the lines written. It builds each expected byte figure from the
 * allocated size of the files it wrote. This makes the figures match what the scan counts, not the
 * lengths written.
 */
#include "SelfTest.h"

#include "Cleanup/CleanupEngine.h"
#include "Models/TempLayout.h"
#include "Utilities/Formatting.h"
#include "support/CapturedLines.h"
#include "support/SourceLanguage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace sorvek {
namespace {

class SelfTestCleanupTest : public test::TempLayoutTest {
protected:
    test::SourceLanguage texts;

    void SetUp() override {
        TempLayoutTest::SetUp();
        // If the temporary folder sat inside a version-controlled project, this assertion stops
        // the test before any expected suggestion list is compared.
        ASSERT_FALSE(CleanupEngine::repoLastActivity(tmp / "probe"))
            << "the temporary folder lies inside a version-controlled project";
    }

    // Runs the cleanup self-check and answers its exit status and its lines.
    static std::pair<int, std::vector<std::string>> run(const std::string& path) {
        return test::captureLines([&](std::FILE* out) { return SelfTest::runCleanup(path, out); });
    }

    // Answers the allocated size, st_blocks counted in 512-byte units, not the length written. On
    // a filesystem with 4 KiB blocks, the 10-byte Cargo.toml counts as 4096.
    int64_t write(const std::string& relative, size_t bytes) {
        std::string path = tmp.writeFile(relative, std::string(bytes, 'x'));
        struct stat st {};
        ::lstat(path.c_str(), &st);
        return int64_t(st.st_blocks) * 512;
    }

    static std::string bytes(int64_t n) { return Formatting::bytes(n).toStdString(); }
    // Pads the formatted size to 10 characters and cuts longer ones (the third argument
    // truncates), as the size column of each suggestion row shows it.
    static std::string padded(int64_t n) {
        return Formatting::bytes(n).leftJustified(10, u' ', true).toStdString();
    }
};

TEST_F(SelfTestCleanupTest, MissingFolderFailsTheScan) {
    // A folder that does not exist ends with status 1 after only the header, the scanned path and
    // the failure line.
    auto [status, lines] = run(tmp / "missing");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "== Sorvek 清理引擎自检 ==", "扫描：" + (tmp / "missing"), "❌ 扫描失败"}));
}

TEST_F(SelfTestCleanupTest, FolderWithNothingToClean) {
    std::string empty = tmp.makeDir("empty");
    auto [status, lines] = run(empty);
    EXPECT_EQ(status, 0);
    // An empty folder still succeeds: the total is the formatted 0 bytes, and a note follows that
    // no cleanable item was recognised.
    EXPECT_EQ(lines, (std::vector<std::string>{"== Sorvek 清理引擎自检 ==", "扫描：" + empty,
                                               "扫描完成：" + bytes(0), "（未识别到可清理项）"}));
}

TEST_F(SelfTestCleanupTest, ListsTheSuggestionsInTheEnginesOrder) {
    // The temporary home is the current layout's, so its caches folder is the user's.
    int64_t target = write("code/rust/target/debug/app", 3 * 4096);
    int64_t cargo = write("code/rust/Cargo.toml", 10);
    int64_t cache = write(".cache/pip/http/blob", 4096);
    int64_t modules = write("code/web/node_modules/lib.js", 5 * 4096);
    int64_t package = write("code/web/package.json", 10);
    // The manifests count toward the scanned total but not toward what can be freed. Only the
    // target, cache and node_modules sizes make up the three suggestions.
    const int64_t total = target + cargo + cache + modules + package;

    auto [status, lines] = run(tmp.path());
    EXPECT_EQ(status, 0);
    std::vector<std::string> expected = {
        "== Sorvek 清理引擎自检 ==",
        "扫描：" + tmp.path(),
        "扫描完成：" + bytes(total),
        "可释放：" + bytes(target + cache + modules) + "，共 3 条建议",
        "",
        "🟢安全 " + padded(target) + " Cargo 构建产物（target）（1 项）",
        "        Rust 项目的构建缓存，下次 cargo build 会自动重新生成",
        "🟢安全 " + padded(cache) + " 系统缓存与日志（1 项）",
        "        ~/.cache 里的各应用缓存，按大小列出，应用会按需重建；重建代价高的项（Homebrew、"
        "pip、JetBrains 等）可单独取消勾选",
        "🟠检查 " + padded(modules) + " node_modules（1 个项目）（1 项）",
        "        依赖目录，可重新 npm / yarn install 还原",
    };
    // The rows come in the order target, cache, node_modules, which is not by size: node_modules,
    // at 5 × 4096 bytes, is the largest and is listed last.
    EXPECT_EQ(lines, expected);
}

} // namespace
} // namespace sorvek
