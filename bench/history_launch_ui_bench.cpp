// history_launch_ui_bench: what a full cleanup.json adds to a launch. Times the launch's part on
// the main thread, as the program's start does it: the model made (it reads the cleanup history
// first), the main window built, shown and exposed; and the history's first read alone. Rows:
// no cleanup.json; one an older build wrote, 10,000 followed items with Chinese names (about
// 5 MB: its cap counted raw path bytes); the same items recorded by this build (the file as
// written is capped). Target: every launch row within 300 ms (the window mapped). Then the look
// in the Trash a window's activation starts, with the older build's 10,000 items followed: the
// first one, and one more with nothing changed since, which looks for none of them (target: 0
// items looked for). Exit status 1 when a target is missed. Runs on the platform
// QT_QPA_PLATFORM names (offscreen when unset).
//
//   build/bench/history_launch_ui_bench [RUNS]  (5; the median is printed)

#include "Models/CleanupHistoryStore.h"
#include "Models/Pref.h"
#include "Platform/HeapRelease.h"
#include "RenderTest/RenderTest.h"
#include "TimedRows.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Shell/MainWindow.h"
#include "Views/Shell/ShellActions.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace sorvek;

namespace {

constexpr double kTargetMs = 300;
constexpr int kItems = 10'000;

std::string chineseName(int i) {
    static const char* const parts[] = {"缓存", "日志", "临时文件", "下载", "项目", "备份"};
    std::string name;
    for (int k = 0; k < 6; ++k)
        name += parts[(i + k * 7) % 6];
    return name + "-" + std::to_string(i);
}

std::vector<RecordedMove> items() {
    std::vector<RecordedMove> moves;
    for (int i = 0; i < kItems; ++i) {
        RecordedMove move;
        const std::string name = chineseName(i);
        move.trashPath = "/home/用户/.local/share/Trash/files/" + name;
        move.originalPath = "/home/用户/项目/" + name + "/子目录/" + name;
        move.arrived.device = 2049;
        move.arrived.inode = 1'000'000 + uint64_t(i);
        move.arrived.bytes = 4096;
        move.arrived.birthNs = 1'700'000'000'000'000'000 + i;
        moves.push_back(std::move(move));
    }
    return moves;
}

// The file an older build wrote: every item kept (its cap counted raw path bytes).
bool writeOlderFile(const QString& path) {
    QByteArray json = R"({"cleanupCount":3,"inTrash":[)";
    const std::vector<RecordedMove> moves = items();
    for (size_t i = 0; i < moves.size(); ++i) {
        const RecordedMove& m = moves[i];
        json += (i ? "," : "") + QByteArray("[\"") +
                QByteArray::fromStdString(m.trashPath).toPercentEncoding("/") + "\",\"" +
                QByteArray::fromStdString(m.originalPath).toPercentEncoding("/") + "\"," +
                QByteArray::number(qulonglong(m.arrived.device)) + "," +
                QByteArray::number(qulonglong(m.arrived.inode)) + ",0," +
                QByteArray::number(qlonglong(m.arrived.bytes)) + "," +
                QByteArray::number(qlonglong(*m.arrived.birthNs)) + "]";
    }
    json += R"(],"lastCleanupDate":750000000,"totalFreedBytes":40960000})";
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(json) == json.size();
}

struct Figures {
    double readMs, launchMs;
};

Figures measure(const QString& path, int runs) {
    std::vector<double> reads, launches;
    for (int run = 0; run < runs; ++run) {
        CleanupHistoryStore::resetForTesting();
        CleanupHistoryStore::setFileOverride(path.toStdString());
        QElapsedTimer read;
        read.start();
        (void)CleanupHistoryStore::load();
        reads.push_back(double(read.nsecsElapsed()) / 1e6);

        CleanupHistoryStore::resetForTesting();
        QElapsedTimer launch;
        launch.start();
        {
            SorvekModel model{ModelServices{}};
            ShellActions actions(model, {});
            MainWindow window(model, actions);
            window.resize(1180, 780);
            window.show();
            while (!(window.windowHandle() && window.windowHandle()->isExposed()))
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            QApplication::processEvents();
            launches.push_back(double(launch.nsecsElapsed()) / 1e6);
        }
        QApplication::processEvents();
    }
    return {bench::median(reads), bench::median(launches)};
}

} // namespace

int main(int argc, char** argv) {
    HeapRelease::configure();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!RenderTest::isolateUserFolders())
        return 2;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorvek"));
    Pref::registerDefaults();
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    QTemporaryDir temporary(QDir::tempPath() + QStringLiteral("/sorvek-history-XXXXXX"));
    const QString none = temporary.filePath(QStringLiteral("none.json"));
    const QString older = temporary.filePath(QStringLiteral("older.json"));
    const QString capped = temporary.filePath(QStringLiteral("capped.json"));
    if (!writeOlderFile(older)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(older));
        return 2;
    }
    CleanupHistoryStore::resetForTesting();
    CleanupHistoryStore::setFileOverride(capped.toStdString());
    CleanupHistoryStore::record(40'960'000, dateNow(), items());
    if (!CleanupHistoryStore::flush(std::chrono::seconds(30))) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(capped));
        return 2;
    }

    struct Row {
        const char* what;
        QString path;
    } rows[] = {
        {"no cleanup.json", none},
        {"an older build's, 10,000 items", older},
        {"this build's, the same items recorded", capped},
    };
    bool met = true;
    for (const Row& row : rows) {
        const Figures f = measure(row.path, runs);
        const bool ok = f.launchMs <= kTargetMs;
        met = met && ok;
        std::printf(
            "launch to an exposed window, cleanup.json %s (%.2f MB, %zu followed): first "
            "read %.1f ms, launch %.1f ms (median of %d); target: launch within %.0f ms: "
            "%s\n",
            row.what, double(QFileInfo(row.path).size()) / (1024 * 1024),
            [&] {
                CleanupHistoryStore::resetForTesting();
                CleanupHistoryStore::setFileOverride(row.path.toStdString());
                return CleanupHistoryStore::moves().size();
            }(),
            f.readMs, f.launchMs, runs, kTargetMs, ok ? "met" : "not met");
    }

    // The looks a window's activation starts.
    CleanupHistoryStore::resetForTesting();
    CleanupHistoryStore::setFileOverride(older.toStdString());
    {
        SorvekModel model{ModelServices{}};
        double ms[2] = {0, 0};
        int64_t lookedFor[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            const int64_t before = model.trashItemsLookedFor();
            QElapsedTimer look;
            look.start();
            model.checkTrashedItems();
            while (model.trashLooksTaken() < i + 1)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            ms[i] = double(look.nsecsElapsed()) / 1e6;
            lookedFor[i] = model.trashItemsLookedFor() - before;
        }
        const bool ok = lookedFor[1] == 0;
        met = met && ok;
        std::printf("look on a window's activation, 10,000 items followed: first %.1f ms (%lld "
                    "looked for), again with nothing changed %.1f ms (%lld looked for); target: "
                    "none looked for again: %s\n",
                    ms[0], (long long)lookedFor[0], ms[1], (long long)lookedFor[1],
                    ok ? "met" : "not met");
    }
    CleanupHistoryStore::resetForTesting();
    CleanupHistoryStore::setFileOverride(std::nullopt);
    return met ? 0 : 1;
}
