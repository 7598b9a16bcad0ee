#include "RenderTest/RenderFrame.h"
#include "RenderTest/RenderTest.h"

#include "ViewModels/SorvekModel.h"
#include "Views/Kit/Appearance.h"
#include "Views/Scanning/ScanningScreen.h"

#include <QVBoxLayout>

#include <memory>

namespace sorvek {

namespace {

// The middle of a volume scan, until the model's own sample state is here.
void applySampleScan(SorvekModel& model) {
    model.setScanRootURL(std::string("/"));
    model.setPhase(SorvekModel::Phase::scanning);
    model.setIsVolumeScan(true);
    model.setVolumeName(QStringLiteral("Macintosh HD"));
    model.setVolumeTotalBytes(512'000'000'000);
    model.setVolumeUsedBytes(512'000'000'000);
    model.setFilesPerSecond(4'200);
    model.setBytesPerSecond(1'340'000'000);
    ScanProgress p;
    p.files = 1'850'000;
    p.folders = 48'217;
    p.bytes = 287'000'000'000;
    p.path = "/Users/brask/Library/Caches/com.apple.bird/Sync/Snapshots";
    p.depth = 12;
    p.largestFileName = "Docker.raw";
    p.largestFileSize = 12'800'000'000;
    p.categoryBytes = {
        {StorageCategory::apps, 128'000'000'000},    {StorageCategory::photos, 84'000'000'000},
        {StorageCategory::videos, 56'000'000'000},   {StorageCategory::system, 38'000'000'000},
        {StorageCategory::documents, 8'000'000'000}, {StorageCategory::developer, 42'000'000'000},
        {StorageCategory::archives, 12'000'000'000}, {StorageCategory::other, 19'000'000'000}};
    const Date now = dateNow();
    p.discoveries = {
        {QUuid::createUuid(),
         QStringLiteral("~/Library/Containers/com.docker.docker/Data/Docker.raw"), 12'800'000'000,
         now - std::chrono::seconds(4)},
        {QUuid::createUuid(), QStringLiteral("~/Movies/旅行 2024.mov"), 4'200'000'000,
         now - std::chrono::seconds(30)},
        {QUuid::createUuid(), QStringLiteral("~/Downloads/Xcode_16.xip"), 3'100'000'000,
         now - std::chrono::seconds(75)},
    };
    model.setProgress(std::move(p));
}

} // namespace

int RenderTest::runScanning(const QString& output, bool dark) {
    if (!ensureApplication())
        return notBuilt();
    ModelServices services;
    services.interaction = std::make_shared<SilentModelInteraction>();
    SorvekModel model(std::move(services));
    applySampleScan(model);
    RenderFrame frame;
    Appearance::force(&frame, dark ? ColorScheme::dark : ColorScheme::light);
    auto* layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ScanningScreen(model, false));
    return render(frame, QSize(1100, 760), output);
}

} // namespace sorvek
