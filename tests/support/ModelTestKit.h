#pragma once

#include "Models/CancellationFlag.h"
#include "Models/TempLayout.h"
#include "ViewModels/JobPools.h"
#include "ViewModels/ModelInteraction.h"
#include "ViewModels/PreviewPresenter.h"
#include "ViewModels/SorvekModel.h"
#include "support/TreeBuilder.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sorvek {

// The model's private steps, for tests that drive them one by one.
class SorvekModelTestAccess {
public:
    static void applyProgress(SorvekModel& m, ScanProgress p) { m.applyProgress(std::move(p)); }
    static void resetRateAndEstimate(SorvekModel& m) { m.resetRateAndEstimate(); }
    static void finishScan(SorvekModel& m, NodeRef root) { m.finishScan(std::move(root)); }
    static QString resultDisplayName(const SorvekModel& m, const std::string& url,
                                     const NodeRef& root) {
        return m.resultDisplayName(url, root);
    }
};

namespace test {

// Records what the model asked and answers from a script.
class ScriptedInteraction : public ModelInteraction {
public:
    std::vector<ModelAlert> alerts;
    std::deque<int> answers; // button indexes, in order; the default button when empty
    int beeps = 0;
    std::function<void()> whileAsking; // runs once, while the next alert is open
    std::vector<std::pair<QString, QString>> folderRequests; // prompt, message
    std::optional<std::string> chosenFolder;
    std::vector<std::string> revealed;
    std::vector<std::string> opened;

    // An alert whose figure is still measured is answered once it is in (its filled message
    // recorded), as a user reads it; unless told to answer at once.
    bool answerBeforeFill = false;

    int runAlert(const ModelAlert& alert) override {
        alerts.push_back(alert);
        if (auto during = std::exchange(whileAsking, {}))
            during();
        if (alert.fill && !answerBeforeFill) {
            if (waitUntil([&] { return alert.fill->isFilled(); }))
                alerts.back().message = alert.fill->message();
        }
        if (answers.empty())
            return 0;
        int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void beep() override { ++beeps; }
    std::optional<std::string> chooseFolder(const QString& prompt,
                                            const QString& message) override {
        folderRequests.emplace_back(prompt, message);
        return chosenFolder;
    }
    void revealInFileManager(const std::string& path) override { revealed.push_back(path); }
    void openFolder(const std::string& path) override { opened.push_back(path); }
};

// A preview window that only records.
class RecordingPreview : public PreviewPresenter {
public:
    std::vector<std::string> shown;
    int closes = 0;
    std::function<void()> onReveal, onClose;

    void show(const std::string& path, std::function<void()> reveal,
              std::function<void()> close) override {
        shown.push_back(path);
        onReveal = std::move(reveal);
        onClose = std::move(close);
    }
    void close() override { ++closes; }
};

// A monotonic clock that moves only when told.
class ManualClock {
public:
    SorvekModel::MonotonicTime now() const { return now_; }
    void advance(double seconds) {
        now_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(seconds));
    }

private:
    SorvekModel::MonotonicTime now_ = SorvekModel::MonotonicTime{} + std::chrono::hours(1);
};

// A model under a temporary home, with a scripted user, a recording preview window and pools
// of its own that are drained before the model goes.
class ModelTest : public TempLayoutTest {
protected:
    void SetUp() override {
        TempLayoutTest::SetUp();
        interaction = std::make_shared<ScriptedInteraction>();
        preview = std::make_shared<RecordingPreview>();
        model = makeModel();
    }

    void TearDown() override {
        if (model && model->currentCancellation())
            model->currentCancellation()->cancel();
        pools.waitForDone();
        QCoreApplication::processEvents();
        model.reset();
        QCoreApplication::processEvents();
        TempLayoutTest::TearDown();
    }

    // A model of the fixture's pools; `other` answers for the user instead of `interaction`.
    std::unique_ptr<SorvekModel> makeModel(bool manualClock = false,
                                           std::shared_ptr<ModelInteraction> other = nullptr) {
        ModelServices services;
        services.interaction = other ? std::move(other) : interaction;
        services.preview = preview;
        services.pools = &pools;
        if (manualClock)
            services.monotonicNow = [this] { return clock.now(); };
        return std::make_unique<SorvekModel>(std::move(services));
    }

    // A folder under the temporary home with files of real, allocated content.
    std::string folderWithFiles(const std::string& relative, int files = 3) {
        for (int i = 0; i < files; ++i)
            tmp.writeFile(relative + "/file" + std::to_string(i) + ".txt",
                          std::string(8192, char('a' + i)));
        return tmp / relative;
    }

    bool scanToEnd(const std::string& path) {
        model->startScan(path);
        return waitUntil([&] { return model->phase() != SorvekModel::Phase::scanning; });
    }

    JobPools pools;
    ManualClock clock;
    std::shared_ptr<ScriptedInteraction> interaction;
    std::shared_ptr<RecordingPreview> preview;
    std::unique_ptr<SorvekModel> model;
};

// A loaded result of two folders and four large files under /data/root, as the window tests
// show it: Movies (trip.mov, wedding.mov) and Docs (thesis.pdf, notes.txt).
inline NodeRef loadMoviesAndDocs(SorvekModel& model) {
    constexpr int64_t mb = 1'000'000;
    TreeBuilder tree("/data/root");
    FileNode* movies = tree.folder(tree.root(), "Movies");
    FileNode* docs = tree.folder(tree.root(), "Docs");
    tree.file(movies, "trip.mov", 900 * mb);
    tree.file(movies, "wedding.mov", 700 * mb);
    tree.file(docs, "thesis.pdf", 300 * mb);
    tree.file(docs, "notes.txt", 120 * mb);
    NodeRef root = tree.finish();
    model.setRoot(root);
    model.setScanRootURL(std::string("/data/root"));
    model.setPhase(SorvekModel::Phase::loaded);
    model.setLargestFiles(
        SorvekModel::largestFiles(root, 100, {}, dateNow(), [] { return false; }));
    return root;
}

} // namespace test
} // namespace sorvek
