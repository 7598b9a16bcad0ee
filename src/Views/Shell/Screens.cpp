/*
 * Factory functions, one for each screen, that each create a new widget over the model under the
 * given parent, which then owns it through Qt parenting. The start page and the cleanup receipt
 * also have their wipe requests connected to the shared screen-wipe controller. The page itself is
 * the connection's context, so the link ends when the page is deleted.
 */
#include "Views/Shell/Screens.h"

#include "ViewModels/PreviewPresenter.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Cleanup/CleanupSuccessView.h"
#include "Views/Cleanup/CleanupView.h"
#include "Views/Largest/LargestFilesView.h"
#include "Views/Largest/PreviewWindowController.h"
#include "Views/Result/ResultView.h"
#include "Views/Scanning/ScanningScreen.h"
#include "Views/Settings/ScreenWipeController.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Start/NewScanView.h"
#include "Views/Start/OnboardingView.h"

namespace sorvek::Screens {

namespace {

void showScreenWipe() {
    // The same shared controller serves both pages that can ask for a wipe.
    ScreenWipeController::shared().show();
}

} // namespace

QWidget* onboarding(std::function<void()> onFinish, QWidget* parent) {
    return new OnboardingView(std::move(onFinish), 0, parent);
}

QWidget* scanning(SorvekModel& model, QWidget* parent) {
    return new ScanningScreen(model, true, parent);
}

QWidget* start(SorvekModel& model, QWidget* parent) {
    auto* page = new NewScanView(model, parent);
    // The brand mark's fifth quick tap.
    QObject::connect(page, &NewScanView::wipeRequested, page, &showScreenWipe);
    return page;
}

QWidget* result(SorvekModel& model, QWidget* parent) {
    return new ResultView(model, parent);
}

QWidget* largest(SorvekModel& model, QWidget* parent) {
    return new LargestFilesView(model, true, parent);
}

QWidget* cleanup(SorvekModel& model, QWidget* parent) {
    return new CleanupView(model, true, parent);
}

QWidget* receipt(SorvekModel& model, QWidget* parent) {
    auto* page = new CleanupSuccessView(model, true, parent);
    QObject::connect(page, &CleanupSuccessView::screenWipeRequested, page, &showScreenWipe);
    return page;
}

QWidget* settings(SorvekModel& model, QWidget* parent) {
    return new SettingsView(model, parent);
}

std::shared_ptr<PreviewPresenter> previewPresenter() {
    // Passes on whatever the preview window controller provides.
    return PreviewWindowController::presenter();
}

} // namespace sorvek::Screens
