#pragma once

#include "ViewModels/ModelInteraction.h"
#include "ViewModels/SorvekModel.h"

#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <string>

namespace sorvek {

// Drives the model as the window does, for benchmarks that time or weigh what it does.

// Runs the event loop until the alert's figure, if still being measured, is in.
inline void waitForFill(const ModelAlert& alert) {
    if (!alert.fill || alert.fill->isFilled())
        return;
    QEventLoop loop;
    alert.fill->onChange([&] {
        if (alert.fill->isFilled())
            loop.quit();
    });
    loop.exec();
    alert.fill->onChange({});
}

// Confirms every question, as the user who clicked the buttons did, once its figure is in.
class Confirming : public SilentModelInteraction {
public:
    int runAlert(const ModelAlert& alert) override {
        waitForFill(alert);
        return 0;
    }
};

// Runs the event loop until `done` holds, checked whenever `signal` fires.
template <typename Signal> bool runUntil(SorvekModel& model, Signal signal, auto done) {
    QEventLoop loop;
    QObject::connect(&model, signal, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(std::chrono::minutes(10), &loop, [&] { loop.exit(1); });
    if (done())
        return true;
    return loop.exec() == 0;
}

// Scans `folder` and waits for its result and its cleanup analysis; false when either fails.
inline bool scanAndAnalyse(SorvekModel& model, const std::string& folder) {
    model.startScan(folder);
    return runUntil(model, &SorvekModel::phaseChanged,
                    [&] { return model.phase() == SorvekModel::Phase::loaded; }) &&
           runUntil(model, &SorvekModel::isAnalyzingCleanupChanged,
                    [&] { return !model.isAnalyzingCleanup(); });
}

} // namespace sorvek
