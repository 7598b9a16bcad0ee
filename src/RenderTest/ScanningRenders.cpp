/*
 * Renders the scanning screen to an image file. A model filled by applyPreviewScan, with a silent
 * interaction service, is shown in a RenderFrame that is forced to the light or dark scheme. The
 * frame is then rendered at 1100 by 760.
 */
#include "RenderTest/RenderFrame.h"
#include "RenderTest/RenderTest.h"

#include "ViewModels/ModelInteraction.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Kit/Appearance.h"
#include "Views/Scanning/ScanningScreen.h"

#include <QVBoxLayout>

#include <memory>

namespace sorvek {

int RenderTest::runScanning(const QString& output, bool dark) {
    if (!ensureApplication())
        return notBuilt();
    ModelServices services;
    services.interaction = std::make_shared<SilentModelInteraction>();
    SorvekModel model(std::move(services));
    model.applyPreviewScan();
    RenderFrame frame;
    // The scheme is forced on the frame before the screen is created and added, so the screen is
    // built inside a parent that already has its scheme.
    Appearance::force(&frame, dark ? ColorScheme::dark : ColorScheme::light);
    auto* layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ScanningScreen(model, false));
    return render(frame, QSize(1100, 760), output);
}

} // namespace sorvek
