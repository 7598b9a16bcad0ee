#include "RenderTest/RenderTest.h"

#include "ViewModels/SorvekModel.h"
#include "Views/Kit/Appearance.h"
#include "Views/Shell/IncompleteScanBanner.h"

#include <QDir>
#include <QFile>
#include <QVBoxLayout>
#include <QWidget>

namespace sorvek {

namespace {

// The model's sample state of an incomplete scan when the model has it; otherwise the same
// figures set here.
template <typename Model> void applyIncompleteScan(Model& model, bool protectedOnly) {
    if constexpr (requires { model.applyPreviewIncompleteScan(protectedOnly); }) {
        applyIncompleteScan(model, protectedOnly);
    } else {
        model.setScanRootURL(std::string("/"));
        model.setIsVolumeScan(true);
        model.setPhase(SorvekModel::Phase::loaded);
        ScanProgress progress = model.progress();
        progress.unreadableDirectories = 492;
        progress.permissionDeniedDirectories = protectedOnly ? 0 : 239;
        progress.systemProtectedDirectories = protectedOnly ? 492 : 247;
        progress.unreadableSamples = {
            "/Library/Bluetooth", "/Library/Caches/com.apple.amsengagementd.classicdatavault",
            QFile::encodeName(QDir::homePath()).toStdString() + "/Library/Mail",
            "/private/var/db/dslocal", "/System/Library/Templates/Data/private/var/at"};
        model.setProgress(progress);
    }
}

} // namespace

int RenderTest::runIncompleteBanner(const QString& output, bool protectedOnly, bool dark) {
    if (!ensureApplication())
        return notBuilt();
    SorvekModel model;
    applyIncompleteScan(model, protectedOnly);

    QWidget frame;
    Appearance::force(&frame, dark ? ColorScheme::dark : ColorScheme::light);
    auto* column = new QVBoxLayout(&frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new IncompleteScanBanner(model, &frame));
    column->addStretch(1);
    return render(frame, QSize(1180, 120), output);
}

} // namespace sorvek
