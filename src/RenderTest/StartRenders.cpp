/*
 * Renders the start page and the onboarding view to images. The new-scan and reminder runs each
 * build a model with a silent interaction service. They fill it with sample recent scans dated
 * back from now, and for the new-scan run also sample held results. Each then hands the model to
 * renderStartPage, which puts NewScanContent into a themed frame and waits for the recent rows'
 * background checks before rendering. The onboarding run shows OnboardingView at a given step
 * without any model.
 */
#include "RenderTest/RenderFrame.h"
#include "RenderTest/RenderTest.h"

#include "Models/Pref.h"
#include "Platform/PlatformLayout.h"
#include "ViewModels/ModelInteraction.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Kit/Appearance.h"
#include "Views/Start/NewScanContent.h"
#include "Views/Start/OnboardingView.h"
#include "Views/Start/RecentSection.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <memory>

namespace sorvek {

namespace {

using std::chrono::seconds;

// Every start-page run builds its model here, with the same silent interaction service that
// runScanning uses.
std::unique_ptr<SorvekModel> renderModel() {
    ModelServices services;
    services.interaction = std::make_shared<SilentModelInteraction>();
    return std::make_unique<SorvekModel>(std::move(services));
}

// A scanned root of a sample held result: a folder without contents.
NodeRef fixtureRoot(const std::string& path, const std::string& name, int64_t size) {
    return FileNode::make(path, name, true, size);
}

// Each call gets a fresh id. Its root is a folder node as large as the given size, while fileCount
// is kept only as a figure, with no nodes behind it.
CachedResult cachedResult(const std::string& path, const QString& name, int64_t size,
                          int64_t fileCount, bool isVolume, Date date) {
    CachedResult c;
    c.id = QUuid::createUuid();
    c.url = path;
    c.root = fixtureRoot(path, name.toStdString(), size);
    c.name = name;
    c.size = size;
    c.fileCount = fileCount;
    c.isVolume = isVolume;
    c.date = date;
    return c;
}

// The recent rows ask the file system in the background; the picture shows their answers.
void awaitRecentRows(NewScanContent& content) {
    // Polls for at most 3000 ms, processing events every 2 ms so the background answers can
    // arrive. Past the deadline, the page is rendered with whichever rows have answered by then.
    QDeadlineTimer deadline(3000);
    while (content.recentSection()->isChecking() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    // One more round after the loop delivers whatever the last answer posted before the picture is
    // taken.
    QCoreApplication::processEvents();
}

int renderStartPage(SorvekModel& model, bool dark, const QString& output) {
    const ColorScheme scheme = dark ? ColorScheme::dark : ColorScheme::light;
    // The frame's background colour follows the same dark flag as the forced scheme.
    RenderFrame frame(dark ? QColor::fromRgbF(0.1f, 0.1f, 0.1f)
                           : QColor::fromRgbF(0.96f, 0.96f, 0.96f));
    Appearance::force(&frame, scheme);
    auto* layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* content = new NewScanContent(model);
    layout->addWidget(content, 1);
    // The wait comes before render, so the picture shows the rows' answers instead of their
    // checking state.
    awaitRecentRows(*content);
    return RenderTest::render(frame, QSize(920, 1000), output);
}

} // namespace

int RenderTest::runNewScan(const QString& output, bool dark) {
    if (!ensureApplication())
        return notBuilt();
    auto model = renderModel();
    const std::string home = PlatformLayout::current()->home;
    const Date now = dateNow();
    // The sample ages are 7200 s (2 hours), 93600 s (26 hours) and 259200 s (3 days).
    model->setRecentScans({
        {"/", QStringLiteral("Macintosh HD"), 347'000'000'000, now - seconds(7'200)},
        {home + "/Code/harbor-notes-v5", QStringLiteral("harbor-notes-v5"), 4'200'000'000,
         now - seconds(93'600)},
        {home + "/Library/Caches", QStringLiteral("Caches"), 3'800'000'000, now - seconds(259'200)},
    });
    // The held results are 300 s and 1800 s old. Only the "/" entry is marked as a volume.
    model->setResultCache({
        cachedResult("/", QStringLiteral("Macintosh HD"), 347'000'000'000, 4'000'000, true,
                     now - seconds(300)),
        cachedResult(home + "/Developments", QStringLiteral("Developments"), 75'840'000'000,
                     200'000, false, now - seconds(1'800)),
    });
    return renderStartPage(*model, dark, output);
}

int RenderTest::runReminder(const QString& output) {
    if (!ensureApplication())
        return notBuilt();
    // Lands in the render's private preference folder, never the user's.
    Pref::setBool(Pref::monthlyScanReminder, true);
    auto model = renderModel();
    const std::string home = PlatformLayout::current()->home;
    const Date now = dateNow();
    // Both scans are old: 3456000 s is 40 days and 3888000 s is 45 days.
    model->setRecentScans({
        {"/", QStringLiteral("Macintosh HD"), 347'000'000'000, now - seconds(3'456'000)},
        {home + "/Downloads", QStringLiteral("Downloads"), 12'000'000'000,
         now - seconds(3'888'000)},
    });
    model->setCleanupHistory(CleanupHistory{});
    return renderStartPage(*model, false, output);
}

int RenderTest::runOnboarding(int64_t step, bool dark, const QString& output) {
    if (!ensureApplication())
        return notBuilt();
    RenderFrame frame;
    Appearance::force(&frame, dark ? ColorScheme::dark : ColorScheme::light);
    auto* layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(0, 0, 0, 0);
    // The step arrives as 64 bits and is clamped into int range, so a step of 2^40 becomes INT_MAX
    // instead of wrapping.
    const int initial = int(std::clamp<int64_t>(step, INT_MIN, INT_MAX));
    // The empty callback means finishing onboarding does nothing in the picture.
    layout->addWidget(new OnboardingView([] {}, initial));
    return render(frame, QSize(720, 560), output);
}

} // namespace sorvek
