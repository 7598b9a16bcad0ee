/*
 * Builds the general settings tab from pickers, toggles and notes, and ties them to the stored
 * preferences in both directions. Each control's change writes a preference, and every change in
 * the preferences store calls reload. reload re-selects the controls without re-emitting their
 * signals, then runs the size unit, login item or language handler only when that value differs
 * from the one last shown. The shown* fields start from the stored values, so the first reload in
 * the constructor runs no handler. Handlers default to the real actions, can be replaced, and any
 * of them may be empty; the Finder mark is repainted whenever the appearance restyles.
 */
#include "Views/Settings/GeneralSettings.h"

#include "Models/FinderService.h"
#include "Models/Pref.h"
#include "Models/Preferences.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/Symbols.h"
#include "Views/Settings/LabeledRow.h"
#include "Views/Settings/PrefToggle.h"
#include "Views/Settings/SettingsNote.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace sorvek {

namespace {

// Signals are blocked while selecting, so reload's re-selection does not fire the
// currentIndexChanged handlers that would write the preference back. findData gives -1 for a value
// missing from the list, which leaves no item selected.
template <typename Enum> void select(QComboBox* box, Enum value) {
    const QSignalBlocker block(box);
    box->setCurrentIndex(box->findData(value.rawValue()));
}

} // namespace

// These are the real effects of the three changes: the byte formatter's unit, the login item and
// the application language.
GeneralSettings::Handlers GeneralSettings::defaultHandlers() {
    return {
        [](SizeUnit unit) { Formatting::setUseBinaryUnits(unit == SizeUnit::binary); },
        [](bool on) { Pref::applyLaunchAtLogin(on); },
        [](AppLanguage language) { Pref::applyAppLanguage(language); },
    };
}

QString GeneralSettings::sizeUnitNoteText(SizeUnit unit) {
    return unit == SizeUnit::binary ? L("二进制(2³⁰ 字节为 1 GiB),数字略小但更精确")
                                    : L("十进制(10⁹ 字节为 1 GB),与 Finder 一致");
}

GeneralSettings::GeneralSettings(SorvekModel&, QWidget* parent, Handlers handlers)
    : SettingsTab(parent), handlers_(std::move(handlers)), appearance_(SettingsTab::picker()),
      language_(SettingsTab::picker()), sizeUnit_(SettingsTab::picker()), sizeUnitNote_(nullptr),
      launchAtLogin_(new PrefToggle(L("登录时自动启动 Sorvek"))),
      showInMenuBar_(new PrefToggle(L("显示磁盘使用率"))), finderEnabled_(new QWidget),
      shownSizeUnit_(Pref::currentSizeUnit()), shownLanguage_(Pref::currentAppLanguage()),
      shownLaunchAtLogin_(boolPref(Pref::launchAtLogin, false)) {
    // Items carry their raw value as data, and both the change handlers and select look them up by
    // it.
    for (AppAppearance a : AppAppearance::allCases())
        appearance_->addItem(a.label(), a.rawValue());
    for (AppLanguage l : AppLanguage::allCases())
        language_->addItem(l.label(), l.rawValue());
    // The size unit's raw value serves as both the shown text and the data.
    for (SizeUnit u : SizeUnit::allCases())
        sizeUnit_->addItem(u.rawValue(), u.rawValue());

    addRow(L("外观"))->addWidget(appearance_, Qt::AlignLeft);
    LabeledRow* languageRow = addRow(L("语言"));
    languageRow->addWidget(language_, Qt::AlignLeft);
    languageRow->addWidget(
        note(L("立即生效;部分系统菜单(如「关于」「服务」)需重启 app 后才换语言")));
    LabeledRow* unitRow = addRow(L("存储单位"));
    unitRow->addWidget(sizeUnit_, Qt::AlignLeft);
    // The note is kept as a field so that reload can rewrite its text when the unit changes.
    sizeUnitNote_ = note(sizeUnitNoteText(shownSizeUnit_));
    unitRow->addWidget(sizeUnitNote_);
    addDivider();
    addRow(L("登录项"))->addWidget(launchAtLogin_);
    LabeledRow* trayRow = addRow(L("菜单栏"));
    trayRow->addWidget(showInMenuBar_);
    trayRow->addWidget(note(L("关掉后关闭主窗口即退出 Sorvek")));
    LabeledRow* finderRow = addRow(L("Finder 菜单"));
    auto* finderLine = new QHBoxLayout;
    finderLine->setSpacing(8);
    {
        // The "enabled" label: the check symbol and the word, in the success colour.
        auto* line = new QHBoxLayout(finderEnabled_);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        finderEnabledIcon_ = new QLabel;
        finderEnabledWord_ = new QLabel(L("已启用"));
        finderEnabledWord_->setFont(font(12));
        line->addWidget(finderEnabledIcon_);
        line->addWidget(finderEnabledWord_);
        // Painted once here, then again from event on each restyle.
        paintFinderEnabled();
    }
    finderLine->addWidget(finderEnabled_);
    auto* openSettings = new QPushButton(L("打开系统设置…"));
    openSettings->setFont(font(11));
    finderLine->addWidget(openSettings);
    finderLine->addStretch(1);
    finderRow->addLayout(finderLine);
    finderRow->addWidget(note(
        L("在 Finder 里右键文件夹 →「服务」→「用 Sorvek 分析」。macOS "
          "默认不勾选第三方服务，需在「键盘 → 键盘快捷键 → 服务 → 文件和文件夹」里手动打开。")));

    connect(appearance_, &QComboBox::currentIndexChanged, this, [this] {
        if (auto v = AppAppearance::fromRawValue(appearance_->currentData().toString()))
            Pref::setAppearance(*v);
    });
    // Language and size unit are only written to the store here; their handlers run later, when
    // Preferences::changed brings reload around.
    connect(language_, &QComboBox::currentIndexChanged, this, [this] {
        if (auto v = AppLanguage::fromRawValue(language_->currentData().toString()))
            Preferences::setValue(Pref::appLanguage, v->rawValue());
    });
    connect(sizeUnit_, &QComboBox::currentIndexChanged, this, [this] {
        if (auto v = SizeUnit::fromRawValue(sizeUnit_->currentData().toString()))
            Preferences::setValue(Pref::sizeUnit, v->rawValue());
    });
    connect(launchAtLogin_->toggle(), &QCheckBox::toggled, this,
            [](bool on) { Pref::setBool(Pref::launchAtLogin, on); });
    connect(showInMenuBar_->toggle(), &QCheckBox::toggled, this,
            [](bool on) { Pref::setBool(Pref::showInMenuBar, on); });
    connect(openSettings, &QPushButton::clicked, this, [] { FinderService::openSystemSettings(); });
    // Any preference change, made here or elsewhere (a reset, for example), re-reads every
    // control.
    connect(Preferences::instance(), &Preferences::changed, this, [this] { reload(); });
    // The shown* fields equal the stored values at this point, so this first reload shows them and
    // runs no handler.
    reload();
}

void GeneralSettings::reload() {
    select(appearance_, Pref::currentAppearance());
    const AppLanguage language = Pref::currentAppLanguage();
    select(language_, language);
    const SizeUnit unit = Pref::currentSizeUnit();
    select(sizeUnit_, unit);
    sizeUnitNote_->setText(sizeUnitNoteText(unit));
    const bool login = boolPref(Pref::launchAtLogin, false);
    launchAtLogin_->showValue(login);
    showInMenuBar_->showValue(boolPref(Pref::showInMenuBar, true));

    // An unknown state (no value) counts as not enabled and hides the mark.
    const bool finderOn = FinderService::isEnabled().value_or(false);
    finderEnabled_->setVisible(finderOn);

    // The handlers, for values that changed since last shown.
    if (unit != shownSizeUnit_) {
        // The shown value is recorded before the handler runs. If a handler changes preferences
        // and re-enters reload, that call finds no difference and does not run the handler again.
        shownSizeUnit_ = unit;
        if (handlers_.sizeUnit)
            handlers_.sizeUnit(unit);
    }
    if (login != shownLaunchAtLogin_) {
        shownLaunchAtLogin_ = login;
        if (handlers_.launchAtLogin)
            handlers_.launchAtLogin(login);
    }
    if (language != shownLanguage_) {
        shownLanguage_ = language;
        if (handlers_.appLanguage)
            handlers_.appLanguage(language);
    }
}

void GeneralSettings::paintFinderEnabled() {
    // Resolved against this widget, so the colour follows the scheme in effect now.
    const QColor green = Palette::success.resolve(this);
    finderEnabledIcon_->setPixmap(QPixmap::fromImage(Symbols::image(
        QStringLiteral("checkmark.circle.fill"), green, Symbols::sideForFontSize(12), 2)));
    QPalette p = finderEnabledWord_->palette();
    p.setColor(QPalette::WindowText, green);
    finderEnabledWord_->setPalette(p);
}

bool GeneralSettings::event(QEvent* event) {
    // The null check skips restyle events that arrive during construction, before the icon label
    // exists.
    if (finderEnabledIcon_ && Appearance::restyles(event))
        paintFinderEnabled();
    return SettingsTab::event(event);
}

} // namespace sorvek
