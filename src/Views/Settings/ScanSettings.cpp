/*
 * Lays out the scan tab's rows and ties each control to one preference. A user's change is written
 * to preferences at once by that control's signal handler. `reload` reads every preference back
 * into the controls without firing those handlers, and it also enables or disables the location
 * and interval rows. The constructor wires all handlers, subscribes `reload` to
 * `Preferences::changed` and only then fills the controls. The four scan-rule toggles come from
 * one table and are kept in `rules_` for `reload`.
 */
#include "Views/Settings/ScanSettings.h"

#include "Models/Pref.h"
#include "Models/Preferences.h"
#include "Utilities/L10n.h"
#include "Views/Kit/FolderChooser.h"
#include "Views/Settings/LabeledRow.h"
#include "Views/Settings/PrefToggle.h"
#include "Views/Settings/SettingsNote.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>

namespace sorvek {

namespace {} // namespace

// Both pickers come from `SettingsTab::picker()` and the two toggles take their text through `L`
// at construction.
ScanSettings::ScanSettings(QWidget* parent)
    : SettingsTab(parent), launch_(SettingsTab::picker()), location_(new QLineEdit),
      locationRow_(new QWidget), battery_(new PrefToggle(L("使用电池时不自动扫描"))),
      reminder_(new PrefToggle(L("到期未扫描时在起始页提醒重新扫描"))), intervalRow_(new QWidget),
      interval_(SettingsTab::picker()) {
    // Each item carries its enum's raw value as item data, so both `reload` and the change
    // handlers find items by data rather than by position in `allCases()`.
    for (LaunchBehavior b : LaunchBehavior::allCases())
        launch_->addItem(b.label(), b.rawValue());
    for (ScanFrequency f : ScanFrequency::allCases())
        interval_->addItem(f.label(), f.rawValue());

    addRow(L("启动时"))->addWidget(launch_, Qt::AlignLeft);

    // The local `LabeledRow` holds the inner `locationRow_` and the note, and only `locationRow_`
    // is enabled or disabled by `reload`, so the note stays readable while the field is off.
    LabeledRow* locationRow = addRow(L("默认位置"));
    auto* line = new QHBoxLayout(locationRow_);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    // Both the family list and the style hint are set, so a monospaced fallback is matched where
    // no font named "monospace" exists.
    QFont mono = font(12);
    mono.setFamilies({QStringLiteral("monospace")});
    mono.setStyleHint(QFont::Monospace);
    location_->setFont(mono);
    location_->setMinimumWidth(260);
    auto* choose = new QPushButton(L("选择…"));
    line->addWidget(location_, 1);
    line->addWidget(choose);
    locationRow->addWidget(locationRow_);
    locationRow->addWidget(note(L("「启动时：自动扫描」扫描的位置")));

    addRow(L("省电"))->addWidget(battery_);
    addDivider();

    // The interval picker sits in its own widget under the reminder toggle so `reload` can enable
    // it apart from the toggle.
    LabeledRow* reminderRow = addRow(L("定期提醒"));
    reminderRow->addWidget(reminder_);
    auto* intervalLine = new QHBoxLayout(intervalRow_);
    intervalLine->setContentsMargins(0, 0, 0, 0);
    intervalLine->setSpacing(8);
    auto* intervalLabel = new QLabel(L("间隔"));
    intervalLabel->setFont(font(13));
    intervalLine->addWidget(intervalLabel);
    intervalLine->addWidget(interval_);
    intervalLine->addStretch(1);
    reminderRow->addWidget(intervalRow_);
    addDivider();

    // One entry per scan rule: row label, preference key, value assumed when the key is unset,
    // toggle text and note. The texts are passed through `L` only where they are shown.
    const struct {
        const char* label;
        QString key;
        bool fallback;
        const char* toggle;
        const char* note;
    } rules[] = {
        {LKey("隐藏文件"), Pref::skipHidden, false, LKey("扫描时跳过隐藏文件"),
         LKey("勾选后忽略 . 开头的文件与文件夹，更快但不完整")},
        {LKey("符号链接"), Pref::followSymlinks, false, LKey("跟随符号链接"),
         LKey("默认关闭，避免环路与重复统计")},
        {LKey("非 Mac 卷"), Pref::skipForeignVolumes, true, LKey("跳过 Windows 分区与网络卷"),
         LKey("NTFS（Boot Camp 等）/ SMB / AFP / NFS 读取很慢；直接扫描该卷本身仍正常")},
        {LKey("云同步"), Pref::skipCloudSyncDirs, true, LKey("跳过云同步文件夹"),
         LKey("OneDrive / Dropbox / iCloud 云盘 等;每个文件要走云端 IPC,冷扫很慢")},
    };
    for (const auto& r : rules) {
        LabeledRow* row = addRow(L(r.label));
        auto* toggle = new PrefToggle(L(r.toggle));
        row->addWidget(toggle);
        row->addWidget(note(L(r.note)));
        // The key is copied into the lambda because `rules` is a local array that ends with the
        // constructor, while the handler lives as long as the toggle.
        const QString key = r.key;
        connect(toggle->toggle(), &QCheckBox::toggled, this,
                [key](bool on) { Pref::setBool(key, on); });
        // Kept so `reload` can show each rule with its own fallback; the toggles are owned by
        // their rows, not by this list.
        rules_.push_back({r.key, r.fallback, toggle});
    }

    // When `fromRawValue` yields nothing, for example when no item is current, nothing is written.
    connect(launch_, &QComboBox::currentIndexChanged, this, [this] {
        if (auto v = LaunchBehavior::fromRawValue(launch_->currentData().toString()))
            Pref::setLaunchBehavior(*v);
    });
    // `textEdited` fires only for the user's typing, never for `setText` in `reload`, so showing a
    // stored path does not write it back; each keystroke stores the text as it stands.
    connect(location_, &QLineEdit::textEdited, this,
            [](const QString& text) { Preferences::setValue(Pref::defaultLocation, text); });
    connect(choose, &QPushButton::clicked, this, [this] { chooseDefaultLocation(); });
    connect(battery_->toggle(), &QCheckBox::toggled, this,
            [](bool on) { Pref::setBool(Pref::pauseScanOnBattery, on); });
    connect(reminder_->toggle(), &QCheckBox::toggled, this,
            [](bool on) { Pref::setBool(Pref::monthlyScanReminder, on); });
    connect(interval_, &QComboBox::currentIndexChanged, this, [this] {
        if (auto v = ScanFrequency::fromRawValue(interval_->currentData().toString()))
            Pref::setScanFrequency(*v);
    });
    // Runs on any preference change, including the ones this tab writes itself, which is why
    // `reload` must not fire the write handlers.
    connect(Preferences::instance(), &Preferences::changed, this, [this] { reload(); });
    // First fill, after every handler is connected; the blockers, `showValue` and `setText` keep
    // it from writing anything.
    reload();
}

void ScanSettings::reload() {
    const LaunchBehavior launch = Pref::currentLaunchBehavior();
    {
        const QSignalBlocker block(launch_);
        // `findData` gives -1 for a raw value no item carries, which leaves the picker with no
        // current item.
        launch_->setCurrentIndex(launch_->findData(launch.rawValue()));
    }
    // Not while the user types: the field is the source of that value.
    const QString path = Pref::defaultLocationPath();
    // The equality check also avoids a `setText` that would move the cursor when nothing changed.
    if (location_->text() != path && !location_->hasFocus())
        location_->setText(path);
    // The folder only matters when launch triggers an automatic scan, so the row is enabled just
    // for `LaunchBehavior::autoScan`.
    setAvailable(locationRow_, launch == LaunchBehavior::autoScan);

    // `showValue` blocks the toggle's signal, so the `toggled` handler does not store the value
    // again.
    battery_->showValue(boolPref(Pref::pauseScanOnBattery, false));
    const bool reminder = boolPref(Pref::monthlyScanReminder, false);
    reminder_->showValue(reminder);
    {
        const QSignalBlocker block(interval_);
        interval_->setCurrentIndex(interval_->findData(Pref::currentScanFrequency().rawValue()));
    }
    // Follows the stored reminder value, not the checkbox's current state.
    setAvailable(intervalRow_, reminder);
    // An unset key shows its rule's fallback, which is on for the third and fourth rules and off
    // for the first two.
    for (const Rule& r : rules_)
        r.toggle->showValue(boolPref(r.key, r.fallback));
}

void ScanSettings::chooseDefaultLocation() {
    // Parented to the tab and opened at the folder currently in the field.
    auto* dialog = new QFileDialog(this, L("选择…"), location_->text());
    FolderChooser::prepare(*dialog);
    // The guard turns null if the dialog is deleted while its modal loop runs, and then the method
    // returns without touching it.
    const QPointer<QFileDialog> shown(dialog);
    const int answer = FolderChooser::exec(*dialog);
    if (!shown)
        return;
    // The selection is read before `dismiss`, and the dialog is not used after that call.
    const QStringList selected = dialog->selectedFiles();
    FolderChooser::dismiss(dialog);
    // Cancelling, or accepting with nothing selected, leaves the preference as it was.
    if (answer != QDialog::Accepted || selected.isEmpty())
        return;
    const QString chosen = selected.first();
    // Only the preference is written; the field shows the new path when `Preferences::changed`
    // triggers `reload`, and only while the field is not focused.
    if (!chosen.isEmpty())
        Pref::setDefaultLocation(chosen);
}

} // namespace sorvek
