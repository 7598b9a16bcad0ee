/*
 * Draws the cleanup screens from the model's preview data in a light or dark scheme: the
 * suggestion list, and the success page shown after a cleanup. Each mode checks for an offscreen
 * application, fills a SorvekModel with preview data, puts the view edge to edge in a RenderFrame
 * and hands the frame to RenderTest::render. runSuccess and runDarkCleanupResult share
 * renderSuccess, and the second always uses the dark scheme.
 */
#include "RenderTest/RenderFrame.h"
#include "RenderTest/RenderTest.h"

#include "Utilities/L10n.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Cleanup/CleanupSuccessView.h"
#include "Views/Cleanup/CleanupView.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/FileIcons.h"

#include <QVBoxLayout>

namespace sorvek {

namespace {

int renderSuccess(const QString& output, bool dark) {
    if (!RenderTest::ensureApplication()) {
        RenderTest::printLine(L("❌ 渲染失败"));
        return 1;
    }
    SorvekModel model;
    model.applyPreviewCleanupResult();
    RenderFrame frame;
    Appearance::force(&frame, dark ? ColorScheme::dark : ColorScheme::light);
    auto* layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new CleanupSuccessView(model, false, &frame));
    // 1180 × 1000 logical pixels at scale 2 gives a 2360 × 2000 pixel PNG.
    return RenderTest::render(frame, QSize(1180, 1000), output);
}

} // namespace

int RenderTest::runCleanup(const QString& output, bool dark) {
    if (!ensureApplication()) {
        printLine(L("❌ 渲染失败"));
        return 1;
    }
    SorvekModel model;
    model.applyPreviewCleanup();
    // The cards read the icon cache as they are built: fill it first.
    FileIcons::prepare();
    // Every path a suggestion offers for its icons, up to the limit passed to iconPaths, is loaded
    // before CleanupView is built.
    for (const CleanupSuggestion& suggestion : model.cleanupSuggestions())
        for (const std::string& path : suggestion.iconPaths(5))
            FileIcons::loadAndCache(path);

    RenderFrame frame;
    Appearance::force(&frame, dark ? ColorScheme::dark : ColorScheme::light);
    auto* layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new CleanupView(model, false, &frame));
    // This screen is 60 logical pixels shorter than the success page: 2360 × 1880 device pixels.
    return render(frame, QSize(1180, 940), output);
}

int RenderTest::runSuccess(const QString& output, bool dark) {
    return renderSuccess(output, dark);
}

int RenderTest::runDarkCleanupResult(const QString& output) {
    return renderSuccess(output, true);
}

} // namespace sorvek
