#include "Views/Scanning/ScanningScreen.h"

#include "Utilities/L10n.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Kit/Divider.h"
#include "Views/Kit/Palette.h"
#include "Views/Scanning/ScanMain.h"
#include "Views/Scanning/ScanProgressToolbar.h"
#include "Views/Scanning/ScanSidebar.h"
#include "Views/Scanning/SkippedVolumesBanner.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace sorvek {

ScanningScreen::ScanningScreen(SorvekModel& model, bool scrolls, QWidget* parent)
    : QWidget(parent), model_(model) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    toolbar_ = new ScanProgressToolbar(model_);
    column->addWidget(toolbar_);
    column->addWidget(Divider::hairline());
    banner_ = new SkippedVolumesBanner(model_);
    column->addWidget(banner_);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    sidebar_ = new ScanSidebar(model_, scrolls);
    row->addWidget(sidebar_);
    row->addWidget(Divider::hairline(Qt::Vertical));
    main_ = new ScanMain(model_, scrolls);
    row->addWidget(main_, 1);
    column->addLayout(row, 1);

    // One scan update changes several properties at once: gather them into one refresh.
    for (auto signal : {&SorvekModel::progressChanged, &SorvekModel::filesPerSecondChanged,
                        &SorvekModel::currentEtaSecondsChanged, &SorvekModel::scanRootURLChanged,
                        &SorvekModel::isVolumeScanChanged, &SorvekModel::volumeNameChanged,
                        &SorvekModel::volumeTotalBytesChanged, &SorvekModel::volumeUsedBytesChanged,
                        &SorvekModel::skippedVolumesChanged})
        connect(&model_, signal, this, &ScanningScreen::scheduleRefresh);
    refresh();
}

QString ScanningScreen::navigationTitle() const {
    return Lf("正在扫描 — %@", {model_.scanTargetName()});
}

void ScanningScreen::scheduleRefresh() {
    if (pending_)
        return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (pending_)
            refresh();
    });
}

void ScanningScreen::refresh() {
    pending_ = false;
    ++refreshes_;
    toolbar_->refresh();
    banner_->refresh();
    sidebar_->refresh();
    main_->refresh();
    if (window() != this && isVisible()) {
        const QString title = navigationTitle();
        if (window()->windowTitle() != title)
            window()->setWindowTitle(title);
    }
}

void ScanningScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
}

void ScanningScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Palette::panel.resolve(this));
}

} // namespace sorvek
