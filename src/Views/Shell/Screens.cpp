#include "Views/Shell/Screens.h"

#include "ViewModels/PreviewPresenter.h"
#include "ViewModels/SorvekModel.h"

#include "Utilities/L10n.h"

// Each screen joins as soon as its family is in the tree; until then its placeholder shows.
#if __has_include("Views/Start/OnboardingView.h")
#include "Views/Start/OnboardingView.h"
#define SORVEK_HAS_ONBOARDING 1
#endif
#if __has_include("Views/Start/NewScanView.h")
#include "Views/Start/NewScanView.h"
#define SORVEK_HAS_START 1
#endif
#if __has_include("Views/Scanning/ScanningScreen.h")
#include "Views/Scanning/ScanningScreen.h"
#define SORVEK_HAS_SCANNING 1
#endif
#if __has_include("Views/Result/ResultView.h")
#include "Views/Result/ResultView.h"
#define SORVEK_HAS_RESULT 1
#endif
#if __has_include("Views/Largest/LargestFilesView.h")
#include "Views/Largest/LargestFilesView.h"
#define SORVEK_HAS_LARGEST 1
#endif
#if __has_include("Views/Largest/PreviewWindowController.h")
#include "Views/Largest/PreviewWindowController.h"
#define SORVEK_HAS_PREVIEW 1
#endif
#if __has_include("Views/Cleanup/CleanupView.h")
#include "Views/Cleanup/CleanupView.h"
#define SORVEK_HAS_CLEANUP 1
#endif
#if __has_include("Views/Cleanup/CleanupSuccessView.h")
#include "Views/Cleanup/CleanupSuccessView.h"
#define SORVEK_HAS_RECEIPT 1
#endif
#if __has_include("Views/Settings/SettingsView.h")
#include "Views/Settings/SettingsView.h"
#define SORVEK_HAS_SETTINGS 1
#endif

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sorvek::Screens {

QWidget* placeholder(const char* name, QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("placeholder"));
    page->setProperty("screen", QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(QString::fromLatin1(name), page);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return page;
}

QWidget* onboarding(std::function<void()> onFinish, QWidget* parent) {
#ifdef SORVEK_HAS_ONBOARDING
    return new OnboardingView(std::move(onFinish), 0, parent);
#else
    // Until the onboarding screen exists, its placeholder still lets the user finish it.
    QWidget* page = placeholder("OnboardingView", parent);
    auto* finish = new QPushButton(L("继续"), page);
    finish->setObjectName(QStringLiteral("finishOnboarding"));
    QObject::connect(finish, &QPushButton::clicked, page, [onFinish = std::move(onFinish)] {
        if (onFinish)
            onFinish();
    });
    static_cast<QVBoxLayout*>(page->layout())->addWidget(finish, 0, Qt::AlignCenter);
    return page;
#endif
}

QWidget* scanning([[maybe_unused]] SorvekModel& model, QWidget* parent) {
#ifdef SORVEK_HAS_SCANNING
    return new ScanningScreen(model, true, parent);
#else
    return placeholder("ScanningScreen", parent);
#endif
}

QWidget* start([[maybe_unused]] SorvekModel& model, QWidget* parent) {
#ifdef SORVEK_HAS_START
    return new NewScanView(model, parent);
#else
    return placeholder("NewScanView", parent);
#endif
}

QWidget* result([[maybe_unused]] SorvekModel& model, QWidget* parent) {
#ifdef SORVEK_HAS_RESULT
    return new ResultView(model, parent);
#else
    return placeholder("ResultView", parent);
#endif
}

QWidget* largest([[maybe_unused]] SorvekModel& model, QWidget* parent) {
#ifdef SORVEK_HAS_LARGEST
    return new LargestFilesView(model, true, parent);
#else
    return placeholder("LargestFilesView", parent);
#endif
}

QWidget* cleanup([[maybe_unused]] SorvekModel& model, QWidget* parent) {
#ifdef SORVEK_HAS_CLEANUP
    return new CleanupView(model, true, parent);
#else
    return placeholder("CleanupView", parent);
#endif
}

QWidget* receipt([[maybe_unused]] SorvekModel& model, QWidget* parent) {
#ifdef SORVEK_HAS_RECEIPT
    return new CleanupSuccessView(model, true, parent);
#else
    return placeholder("CleanupSuccessView", parent);
#endif
}

QWidget* settings([[maybe_unused]] SorvekModel& model, QWidget* parent) {
#ifdef SORVEK_HAS_SETTINGS
    return new SettingsView(model, parent);
#else
    return placeholder("SettingsView", parent);
#endif
}

std::shared_ptr<PreviewPresenter> previewPresenter() {
#ifdef SORVEK_HAS_PREVIEW
    return PreviewWindowController::presenter();
#else
    return nullptr;
#endif
}

} // namespace sorvek::Screens
