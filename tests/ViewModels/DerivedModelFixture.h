#pragma once

// A model under a temporary home with its own job pools, a clock that moves only when told
// and a notification recorder, and in-memory trees shaped like a scan's.
#include "ViewModels/SorvekModel.h"

#include "Models/AppLeftovers.h"
#include "Models/FileTree.h"
#include "Models/TempLayout.h"
#include "support/ModelTestKit.h"
#include "support/SourceLanguage.h"
#include "support/TreeBuilder.h"

#include <QCoreApplication>
#include <QSemaphore>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sorvek::derivedtest {

constexpr int64_t kSecond = 1'000'000'000;
constexpr int64_t kDay = 86'400 * kSecond;
const Date kNow = dateFromUnixNanoseconds(1'750'000'000 * kSecond);

inline Date ago(int64_t ns) {
    return kNow - std::chrono::nanoseconds(ns);
}

// The trees of these tests live under /data/root unless told otherwise.
struct Tree : test::TreeBuilder {
    explicit Tree(std::string_view rootPath = "/data/root") : TreeBuilder(rootPath) {}
};

inline std::vector<std::string> names(const SorvekModel::NodeList& nodes) {
    std::vector<std::string> out;
    for (const NodeRef& n : nodes)
        out.emplace_back(n->name());
    return out;
}

using test::waitUntil;

class DerivedModelTest : public test::TempLayoutTest {
protected:
    struct Posted {
        QString title, body;
    };

    void SetUp() override {
        TempLayoutTest::SetUp();
        ModelServices services;
        services.interaction = interaction;
        services.now = [this] { return clock.load(); };
        services.pools = &pools;
        services.notify = [this](const QString& title, const QString& body) {
            std::lock_guard lock(postedLock);
            posted.push_back({title, body});
        };
        model = std::make_unique<SorvekModel>(services);
    }

    void TearDown() override {
        if (model && model->currentCancellation())
            model->currentCancellation()->cancel();
        drain();
        model.reset();
        // No plan scan may outlive the temporary home, nor the process's end.
        AppLeftovers::waitForQueue();
        TempLayoutTest::TearDown();
    }

    // Lets every background job finish and every result it posted arrive.
    void drain() {
        pools.waitForDone();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    void install(const NodeRef& root) { model->setRoot(root); }

    // Keeps the utility pool's one thread busy until the answer is released, so that jobs
    // queued meanwhile start only then.
    std::shared_ptr<QSemaphore> holdUtilityPool() {
        pools.pool(JobPools::Priority::utility).setMaxThreadCount(1);
        auto gate = std::make_shared<QSemaphore>(0);
        auto started = std::make_shared<QSemaphore>(0);
        pools.run(JobPools::Priority::utility, [gate, started] {
            started->release();
            gate->acquire();
        });
        started->acquire();
        return gate;
    }

    std::vector<Posted> takePosted() {
        std::lock_guard lock(postedLock);
        return std::exchange(posted, {});
    }

    test::SourceLanguage texts;
    std::shared_ptr<test::ScriptedInteraction> interaction =
        std::make_shared<test::ScriptedInteraction>();
    std::atomic<Date> clock{kNow};
    JobPools pools;
    std::mutex postedLock;
    std::vector<Posted> posted;
    std::unique_ptr<SorvekModel> model;
};

} // namespace sorvek::derivedtest
