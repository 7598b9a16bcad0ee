/*
 * Renders the incomplete-scan banner to an image. A model set up by applyPreviewIncompleteScan,
 * with protectedOnly passed through, feeds one banner at the top of a plain QWidget column, in
 * light or dark, rendered at 1180 by 120.
 */
#include "RenderTest/RenderTest.h"

#include "ViewModels/SorvekModel.h"
#include "Views/Kit/Appearance.h"
#include "Views/Shell/IncompleteScanBanner.h"

#include <QVBoxLayout>
#include <QWidget>

namespace sorvek {

int RenderTest::runIncompleteBanner(const QString& output, bool protectedOnly, bool dark) {
    if (!ensureApplication())
        return notBuilt();
    SorvekModel model;
    model.applyPreviewIncompleteScan(protectedOnly);

    QWidget frame;
    Appearance::force(&frame, dark ? ColorScheme::dark : ColorScheme::light);
    auto* column = new QVBoxLayout(&frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new IncompleteScanBanner(model, &frame));
    // The stretch takes the leftover height, so the banner keeps its own height at the top.
    column->addStretch(1);
    return render(frame, QSize(1180, 120), output);
}

} // namespace sorvek
