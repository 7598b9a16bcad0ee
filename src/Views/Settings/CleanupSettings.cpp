#include "Views/Settings/CleanupSettings.h"

#include "Models/CleanupExclusionsStore.h"
#include "Models/Pref.h"
#include "Models/Preferences.h"
#include "Platform/AppMetadataProvider.h"
#include "Utilities/L10n.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Cleanup/IgnoredPathsList.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/FocusRingFrame.h"
#include "Views/Kit/FocusSpot.h"
#include "Views/Kit/TabOrder.h"
#include "Views/Settings/LabeledRow.h"
#include "Views/Settings/PrefToggle.h"
#include "Views/Settings/SettingsNote.h"
#include "Views/Settings/SettingsStepper.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace sorvek {

namespace {

// The unit the large-file slider counts in: the size unit's gigabyte.
int64_t thresholdUnitBytes() {
    return Pref::currentSizeUnit() == SizeUnit::binary ? int64_t(1) << 30 : 1'000'000'000;
}

// The threshold the alert checks (`bytes`: files of at least that many are reported), as the
// label states it: in the unit, rounded up to a hundredth. Every file larger than the figure
// shown is then reported; what lies between the threshold and the figure is less than a
// hundredth of the unit.
QString thresholdFigure(int64_t bytes, int64_t unit) {
    const auto hundredths = int64_t((__int128(bytes) * 100 + unit - 1) / unit);
    QString text = QString::number(hundredths / 100);
    if (const int64_t fraction = hundredths % 100; fraction != 0) {
        text += u'.' + QString::number(fraction).rightJustified(2, u'0');
        if (text.endsWith(u'0'))
            text.chop(1);
    }
    return text;
}

// The last stop of Tab inside `part`, in the order of Tab; null where it holds none.
QWidget* lastStopIn(QWidget* part) {
    QWidget* last = nullptr;
    for (QWidget* w = part->nextInFocusChain(); w && w != part && part->isAncestorOf(w);
         w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            last = w;
    return last;
}

} // namespace

CleanupSettings::CleanupSettings(SorvekModel& model, QWidget* parent)
    : SettingsTab(parent), model_(model),
      excludeActiveGit_(new PrefToggle(L("自动排除近期活跃项目的依赖目录"))),
      activeDays_(new SettingsStepper(
          7, 365, 7, [](int days) { return Lfn("%lld 天内有活动视为活跃", {days}); })),
      unusedDays_(new SettingsStepper(
          30, 365, 30, [](int days) { return Lfn("超过 %lld 天未打开列入建议检查", {days}); })),
      notifyCleanupDone_(new PrefToggle(L("清理结束后发送系统通知"))),
      largeFileAlert_(new PrefToggle(L("扫描后发现新增大文件时通知我"))),
      thresholdBlock_(new QWidget), threshold_(new QSlider(Qt::Horizontal)),
      thresholdText_(new QLabel) {
    LabeledRow* active = addRow(L("活跃项目"));
    active->addWidget(excludeActiveGit_);
    active->addWidget(
        note(L("node_modules / Pods / 虚拟环境；按所在 Git 仓库最近一次活动时间判断")));
    addRow(L("活跃判定"))->addWidget(activeDays_);
    LabeledRow* unused = addRow(L("未用应用"));
    unused->addWidget(unusedDays_);
    if (!AppMetadataProvider::current()->recordsLastUse()) {
        // Nothing says when an application was last opened, so the number changes nothing.
        setAvailable(unusedDays_, false);
        unusedAppsNote_ = note(L("系统不记录应用的上次打开时间，此项设置不会生效"));
        unused->addWidget(unusedAppsNote_);
    }
    addDivider();
    ignoredRow_ = addRow(L("已忽略"));
    addDivider();
    addRow(L("清理完成"))->addWidget(notifyCleanupDone_);

    LabeledRow* large = addRow(L("大文件提醒"));
    large->addWidget(largeFileAlert_);
    auto* block = new QVBoxLayout(thresholdBlock_);
    // The slider keeps room round it for its ring, taken off the room above and below it;
    // the scale below keeps in line with it.
    const int room = FocusRing::labelRoom().left();
    block->setContentsMargins(0, 4 - room, 0, 0);
    block->setSpacing(std::max(0, 3 - room));
    auto* sliderLine = new QHBoxLayout;
    sliderLine->setSpacing(12 - room);
    threshold_->setRange(1, 50);
    threshold_->setSingleStep(1);
    threshold_->setPageStep(1);
    threshold_->setFixedWidth(260);
    sliderLine->addWidget(new FocusRingFrame(threshold_, 6));
    thresholdText_->setFont(font(13, QFont::DemiBold));
    sliderLine->addWidget(thresholdText_);
    sliderLine->addStretch(1);
    block->addLayout(sliderLine);
    auto* scale = new QWidget;
    scale->setFixedWidth(260 + room);
    auto* scaleLine = new QHBoxLayout(scale);
    scaleLine->setContentsMargins(room, 0, 0, 0);
    for (QLabel** end : {&scaleStart_, &scaleEnd_}) {
        auto* label = new QLabel;
        label->setFont(font(11));
        label->setForegroundRole(QPalette::PlaceholderText);
        scaleLine->addWidget(label);
        if (scaleLine->count() == 1)
            scaleLine->addStretch(1);
        *end = label;
    }
    block->addWidget(scale);
    large->addWidget(thresholdBlock_);

    connect(excludeActiveGit_->toggle(), &QCheckBox::toggled, this,
            [](bool on) { Pref::setBool(Pref::excludeActiveGit, on); });
    connect(activeDays_, &SettingsStepper::valueChanged, this,
            [](int days) { Pref::setInteger(Pref::activeRepoDays, days); });
    connect(unusedDays_, &SettingsStepper::valueChanged, this,
            [](int days) { Pref::setInteger(Pref::unusedAppDays, days); });
    connect(notifyCleanupDone_->toggle(), &QCheckBox::toggled, this,
            [](bool on) { Pref::setBool(Pref::notifyCleanupDone, on); });
    connect(largeFileAlert_->toggle(), &QCheckBox::toggled, this,
            [](bool on) { Pref::setBool(Pref::largeFileAlert, on); });
    // The slider counts whole units of the size unit; the preference holds gigabytes of 10^9
    // bytes whatever the unit.
    connect(threshold_, &QSlider::valueChanged, this, [](int units) {
        Pref::setLargeFileThresholdGB(double(units) * double(thresholdUnitBytes()) / 1e9);
    });
    connect(Preferences::instance(), &Preferences::changed, this, [this] { reload(); });
    connect(&model_, &SorvekModel::cleanupExclusionsChanged, this, [this] { rebuildIgnored(); });
    reload();
    rebuildIgnored();
}

QStringList CleanupSettings::thresholdScale() const {
    return {scaleStart_->text(), scaleEnd_->text()};
}

void CleanupSettings::reload() {
    const bool exclude = boolPref(Pref::excludeActiveGit, true);
    excludeActiveGit_->showValue(exclude);
    activeDays_->showValue(int(integerPref(Pref::activeRepoDays, 90)));
    setAvailable(activeDays_, exclude);
    unusedDays_->showValue(int(integerPref(Pref::unusedAppDays, 30)));
    notifyCleanupDone_->showValue(boolPref(Pref::notifyCleanupDone, true));
    const bool alert = boolPref(Pref::largeFileAlert, true);
    largeFileAlert_->showValue(alert);
    // In whole units of the size unit, truncated toward zero; to the byte first, so that what
    // the slider stored in GiB reads back as the same number.
    const double gb = doublePref(Pref::largeFileThresholdGB, 5.0);
    const int64_t unit = thresholdUnitBytes();
    const int64_t units = std::llround(std::clamp(gb, -1e9, 1e9) * 1e9) / unit;
    {
        const QSignalBlocker block(threshold_);
        threshold_->setValue(int(std::clamp<int64_t>(units, 1, 50)));
    }
    const QString unitName = unit == 1'000'000'000 ? QStringLiteral("GB") : QStringLiteral("GiB");
    // The slider stops at whole units; the label says what is checked.
    thresholdText_->setText(QStringLiteral("> %1 %2").arg(
        thresholdFigure(Pref::largeFileThresholdBytes(), unit), unitName));
    scaleStart_->setText(QStringLiteral("1 ") + unitName);
    scaleEnd_->setText(QStringLiteral("50 ") + unitName);
    setAvailable(thresholdBlock_, alert);
}

void CleanupSettings::rebuildIgnored() {
    const auto& set = model_.cleanupExclusions();
    if (auto* list = dynamic_cast<IgnoredPathsList*>(ignored_); list && !set.empty()) {
        // The same list shows what is left where it was, with the keys on the line that took
        // the restored one's place.
        list->setPaths(std::vector<std::string>(set.begin(), set.end()));
        return;
    }
    const FocusSpot::Keeper keep(ignored_);
    if (ignored_) {
        ignored_->hide();
        ignored_->deleteLater();
    }
    if (set.empty()) {
        ignored_ = note(L("在清理页对某项点「忽略」后会记在这里，不再进入建议"));
    } else {
        // Ascending string order (the set's own order).
        const std::vector<std::string> paths(set.begin(), set.end());
        ignored_ = new IgnoredPathsList(
            paths, [this](const std::string& path) { restore(path); }, [this] { restoreAll(); });
        // Made for the wider sheet of the cleanup page: here the column decides, so the paths
        // elide and the buttons keep their whole text.
        ignored_->setFixedWidth(LabeledRow::kContentWidth);
    }
    ignoredRow_->addWidget(ignored_);
    // Made after the rows below it: Tab reaches it where it stands, after the rules above.
    for (QWidget* above : {static_cast<QWidget*>(unusedDays_), static_cast<QWidget*>(activeDays_),
                           static_cast<QWidget*>(excludeActiveGit_)})
        if (QWidget* stop = lastStopIn(above)) {
            TabOrder::placeAfter(stop, ignored_);
            break;
        }
}

void CleanupSettings::restore(const std::string& path) {
    const auto remaining = CleanupExclusionsStore::remove(path);
    model_.setCleanupExclusions(SorvekModel::PathSet(remaining.begin(), remaining.end()));
    if (model_.root())
        model_.analyzeCleanup();
}

void CleanupSettings::restoreAll() {
    CleanupExclusionsStore::removeAll();
    model_.setCleanupExclusions({});
    if (model_.root())
        model_.analyzeCleanup();
}

} // namespace sorvek
