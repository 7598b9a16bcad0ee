/*
 * Builds the start page's scan triggers: a centered row with the disk and folder buttons, above
 * the drop strip. Each trigger is wired to a call on the model. The disk button's label, subtitle,
 * target and visibility come from the "volume" entry of the standard quick locations. That entry
 * is refreshed whenever the recent scans change, because the last scanned path is passed into that
 * list.
 */
#include "Views/Start/PrimaryActions.h"

#include "Utilities/L10n.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Kit/FocusSpot.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Start/DropStrip.h"
#include "Views/Start/PrimaryActionButton.h"

#include <QHBoxLayout>
#include <QShortcut>
#include <QVBoxLayout>

namespace sorvek {

PrimaryActions::PrimaryActions(SorvekModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    // The stretches on both ends keep the two buttons centered however wide the row is.
    buttons->addStretch(1);
    // Made before the folder's button it stands left of, so that Tab reaches it first; hidden
    // while the disk is not offered.
    volumeButton_ = new PrimaryActionButton(QStringLiteral("internaldrive"), 18, QString(),
                                            SystemFont::make(14, QFont::DemiBold), true);
    volumeButton_->setMinimumContentWidth(240);
    buttons->addWidget(volumeButton_);
    folderButton_ = new PrimaryActionButton(QStringLiteral("folder"), 14, L("选择文件夹…"),
                                            SystemFont::make(13, QFont::DemiBold), false);
    folderButton_->setToolTip(L("打开文件夹… (⌘O)").toHtmlEscaped());
    // The start page's home stop: the disk's button would scan the whole disk on a Return.
    FocusSpot::setHome(folderButton_);
    buttons->addWidget(folderButton_);
    buttons->addStretch(1);
    column->addLayout(buttons);
    dropStrip_ = new DropStrip;
    column->addWidget(dropStrip_);

    // volumeUrl_ is read at click time, so a later rebuild retargets the button without connecting
    // again.
    connect(volumeButton_, &QAbstractButton::clicked, this,
            [this] { model_.startScan(volumeUrl_, false); });
    connect(folderButton_, &QAbstractButton::clicked, this, [this] { model_.chooseFolder(); });
    connect(dropStrip_, &DropStrip::dropped, this,
            [this](const std::string& path) { model_.startScanDropped(path); });
    // Return scans the boot volume while the page is on screen.
    for (auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            // The button is not visible when no volume is offered or when the page itself is
            // hidden, so Return then does nothing.
            if (volumeButton_->isVisible())
                volumeButton_->click();
        });
    }
    rebuildVolumeButton();
    connect(&model_, &SorvekModel::recentScansChanged, this, &PrimaryActions::rebuildVolumeButton);
}

// The newest recent scan's path, or nothing when there are no recent scans, goes to
// QuickLocation::standard. The first location there with the id "volume" is returned.
std::optional<QuickLocation> PrimaryActions::volume() const {
    std::optional<std::string> last;
    if (!model_.recentScans().empty())
        last = model_.recentScans().front().path;
    for (QuickLocation& location : QuickLocation::standard(last))
        if (location.id == QLatin1String("volume"))
            return location;
    return std::nullopt;
}

void PrimaryActions::rebuildVolumeButton() {
    const std::optional<QuickLocation> location = volume();
    // While the button is hidden, volumeUrl_ keeps its previous value; the Return shortcut checks
    // visibility before it clicks.
    if (!location) {
        volumeButton_->hide();
        return;
    }
    volumeUrl_ = location->url;
    volumeButton_->setText(Lf("分析 %@", {location->name}));
    volumeButton_->setSubtitle(
        location->subtitle.isEmpty() ? QString() : Lf("启动磁盘 · %@", {location->subtitle}));
    // The new title and subtitle change the button's size hint, so the layout is told to ask for
    // it again.
    volumeButton_->updateGeometry();
    volumeButton_->show();
}

} // namespace sorvek
