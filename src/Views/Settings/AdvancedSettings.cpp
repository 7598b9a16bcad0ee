#include "Views/Settings/AdvancedSettings.h"

#include "Models/Pref.h"
#include "Models/RecentScansStore.h"
#include "Platform/AppFolder.h"
#include "Platform/FileOwner.h"
#include "Platform/PlatformLayout.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "ViewModels/ModelInteraction.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Kit/Symbols.h"
#include "Views/Settings/LabeledRow.h"
#include "Views/Settings/SettingsNote.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace sorvek {

namespace {

QString dataFolder() {
    return QFile::decodeName(QByteArray::fromStdString(PlatformLayout::current()->dataFolder()));
}

} // namespace

QString AdvancedSettings::dataFolderText() {
    return Formatting::tildePath(dataFolder());
}

AdvancedSettings::AdvancedSettings(SorvekModel& model, QWidget* parent)
    : SettingsTab(parent), model_(model), accessIcon_(new QLabel), accessText_(new QLabel) {
    const bool bundled = AppFolder::main().has_value();

    LabeledRow* access = addRow(L("磁盘访问"));
    auto* state = new QHBoxLayout;
    state->setSpacing(8);
    accessText_->setFont(font(13));
    state->addWidget(accessIcon_);
    state->addWidget(accessText_);
    state->addStretch(1);
    access->addLayout(state);
    // Linux has no gate on disk access: file permissions alone decide what is read, so there is
    // no grant to look for again and no settings pane to open. The row says so, with no button.
    access->addWidget(note(bundled ? L("Sorvek 不会自动出现在列表里：在「完整磁盘访问权限」点 ＋ "
                                       "选择 Sorvek（或把它从 Finder "
                                       "拖进去），再打开开关。授权后可统计系统文件夹与其他用户数据"
                                       "；未授权时这些区域会被跳过")
                                   : L("当前以命令行方式运行，无法授予完整磁盘访问——请先用 "
                                       "scripts/bundle.sh 打包成 Sorvek.app 再授权")));
    addDivider();

    LabeledRow* recent = addRow(L("最近"));
    auto* clear = new QPushButton(L("清除最近列表"));
    connect(clear, &QPushButton::clicked, this, [this] { clearRecent(); });
    auto* clearLine = new QHBoxLayout;
    clearLine->addWidget(clear);
    clearLine->addStretch(1);
    recent->addLayout(clearLine);
    recent->addWidget(note(L("清空起始页的「最近」列表")));

    LabeledRow* folder = addRow(L("配置文件"));
    auto* show = new QPushButton(L("在 Finder 中显示"));
    connect(show, &QPushButton::clicked, this, [this] { openConfigFolder(); });
    auto* showLine = new QHBoxLayout;
    showLine->addWidget(show);
    showLine->addStretch(1);
    folder->addLayout(showLine);
    folder->addWidget(note(dataFolderText()));
    addDivider();

    LabeledRow* reset = addRow(L("恢复默认"));
    auto* resetButton = new QPushButton(L("恢复默认设置…"));
    connect(resetButton, &QPushButton::clicked, this, [this] { confirmReset(); });
    auto* resetLine = new QHBoxLayout;
    resetLine->addWidget(resetButton);
    resetLine->addStretch(1);
    reset->addLayout(resetLine);
    reset->addWidget(note(L("所有 tab 的设置回到默认值；最近列表与已忽略路径不受影响")));
    showAccess();
}

void AdvancedSettings::showAccess() {
    const qreal side = Symbols::sideForFontSize(13);
    accessIcon_->setPixmap(QPixmap::fromImage(Symbols::image(
        QStringLiteral("checkmark.circle.fill"), QColor(0x28, 0xA7, 0x45), side, 2)));
    accessText_->setText(L("无需检查"));
}

void AdvancedSettings::clearRecent() {
    RecentScansStore::removeAll();
    model_.setRecentScans({});
}

void AdvancedSettings::openConfigFolder() {
    const QString folder = dataFolder();
    if (folder.isEmpty())
        return;
    // A failure leaves the file manager nothing to open.
    FileOwner::makeFolders(QFile::encodeName(folder).toStdString());
    model_.interaction().openFolder(QFile::encodeName(folder).toStdString());
}

void AdvancedSettings::confirmReset() {
    ModelAlert alert;
    alert.style = ModelAlert::Style::warning;
    alert.title = L("恢复所有默认设置？");
    alert.message =
        L("外观、语言、扫描与清理规则、通知等都会回到默认值。最近列表与已忽略路径不受影响。");
    alert.buttons = {L("恢复默认"), L("取消")};
    if (model_.interaction().runAlert(alert) == 0)
        Pref::resetAll();
}

} // namespace sorvek
