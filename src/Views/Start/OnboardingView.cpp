/*
 * Drives the three-step first-launch walk-through. The constructor builds the fixed frame: a
 * centred host at most 560 pixels wide, a hairline, and a footer with back, skip, dots and the
 * primary button. showStep swaps only the host's page whenever the step changes. goBack, advance
 * and recheckAccess change the step or the access answer, and each of them ends in showStep.
 * Return and Enter anywhere in the window click the primary button, so the keyboard takes the same
 * path as the mouse.
 */
#include "Views/Start/OnboardingView.h"

#include "Models/FullDiskAccess.h"
#include "Utilities/L10n.h"
#include "Views/Kit/Divider.h"
#include "Views/Kit/Legibility.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/PlainButton.h"
#include "Views/Kit/RoundedSurface.h"
#include "Views/Kit/SorvekButton.h"
#include "Views/Kit/SymbolView.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Kit/TextStyle.h"
#include "Views/Kit/ToneLabel.h"
#include "Views/Start/FeatureRow.h"
#include "Views/Start/PageDots.h"
#include "Views/Start/WelcomeBadge.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

namespace sorvek {

namespace {

// The platform's standard tints.
const QColor kBlue(0, 122, 255);
const QColor kPurple(175, 82, 222);
const QColor kGreen(52, 199, 89);
const QColor kOrange(255, 149, 0);

// A tint for text on the page, or on a wash of the tint `washOpacity` strong over it: where it
// would not read there, deepened (lightened in the dark) just enough.
ToneLabel::Tone readable(QColor tint, qreal washOpacity = 0) {
    // The tone is resolved per scheme. The wash is composited over that scheme's panel, and the
    // tint is raised against the result, so with washOpacity 0 the tint is checked against the
    // bare panel.
    return [tint, washOpacity](ColorScheme scheme) {
        QColor wash = tint;
        wash.setAlphaF(float(washOpacity));
        return Legibility::atLeast(tint, Legibility::over(wash, Palette::panel.resolve(scheme)));
    };
}

// Centres and wraps the label in place, then returns it, so the call can wrap a constructor
// inline.
ToneLabel* centred(ToneLabel* label) {
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

// probe_ is declared before fdaGranted_, so it is already set when probe_() fills the access flag.
// With no probe given, the system's answer is used.
OnboardingView::OnboardingView(std::function<void()> onFinish, int initialStep, QWidget* parent,
                               AccessProbe probe)
    : QWidget(parent), onFinish_(std::move(onFinish)),
      probe_(probe ? std::move(probe) : [] { return FullDiskAccess::isGranted(); }),
      step_(initialStep), fdaGranted_(probe_()) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(24);
    column->addStretch(1);
    stepHost_ = new QWidget;
    // 480 pixels of text plus the 40-pixel margins on each side.
    stepHost_->setMaximumWidth(480 + 80);
    stepLayout_ = new QVBoxLayout(stepHost_);
    stepLayout_->setContentsMargins(40, 0, 40, 0);
    // Centred by stretches, not by alignment: an aligned item would lose its height for width
    // and cut wrapped lines.
    auto* centre = new QHBoxLayout;
    centre->addStretch(1);
    // Stretch 100 against 1 on each side gives the host nearly all the width up to its maximum.
    // Past that, the side stretches centre it.
    centre->addWidget(stepHost_, 100);
    centre->addStretch(1);
    column->addLayout(centre);
    column->addSpacing(24);
    column->addStretch(1);

    column->addWidget(Divider::hairline());
    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(24, 14, 24, 14);
    back_ = new PlainButton(L("上一步"), TextStyle::body(), ToneLabel::secondary());
    skipGap_ = new QWidget;
    skipGap_->setFixedWidth(12);
    skip_ = new PlainButton(L("跳过"), TextStyle::body(), ToneLabel::secondary());
    // One dot per step, three in all.
    dots_ = new PageDots(kLastStep + 1, step_);
    primary_ = new SorvekButton(QString(), true);
    row->addWidget(back_);
    row->addWidget(skipGap_);
    row->addWidget(skip_);
    row->addStretch(1);
    row->addWidget(dots_);
    row->addStretch(1);
    row->addWidget(primary_);
    column->addWidget(footer);

    connect(back_, &QAbstractButton::clicked, this, &OnboardingView::goBack);
    // Skip finishes at once without visiting later steps; with no callback it does nothing.
    connect(skip_, &QAbstractButton::clicked, this, [this] {
        if (onFinish_)
            onFinish_();
    });
    connect(primary_, &QAbstractButton::clicked, this, &OnboardingView::advance);
    for (auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        // Window context lets Return work while focus is on any child, not only on the primary
        // button.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, primary_, &QAbstractButton::click);
    }
    showStep();
}

bool OnboardingView::runsPackaged() {
    // The installed application announces its desktop entry; a bare build does not.
    return !QGuiApplication::desktopFileName().isEmpty();
}

int OnboardingView::highlightedDot() const {
    return static_cast<PageDots*>(dots_)->highlighted();
}

int OnboardingView::skipLeadingPadding() const {
    // The gap shows only on the middle step, so this is 0 on steps 0 and 2 and the gap's fixed 12
    // pixels on step 1.
    return skipGap_->isVisibleTo(this) ? skipGap_->width() : 0;
}

void OnboardingView::goBack() {
    // On the first step, back does nothing.
    if (step_ < 1)
        return;
    --step_;
    showStep();
}

void OnboardingView::advance() {
    // On the last step the primary button finishes instead; advancing never takes the step past
    // kLastStep.
    if (step_ < kLastStep) {
        ++step_;
        showStep();
    } else if (onFinish_) {
        onFinish_();
    }
}

void OnboardingView::recheckAccess() {
    // Asks the probe again and rebuilds the current page, so the badge and its text show the new
    // answer.
    fdaGranted_ = probe_();
    showStep();
}

void OnboardingView::showStep() {
    // The old page is detached and hidden now but deleted later, because this can run from a click
    // on a button inside that page.
    if (content_) {
        stepLayout_->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
    }
    // Any step other than 0 or 1 shows the disk-access page. An out-of-range initialStep lands
    // there, with no dot highlighted.
    content_ = step_ == 0 ? welcome() : step_ == 1 ? features() : fullDiskAccess();
    stepLayout_->addWidget(content_);
    // Back shows from step 1 on and skip shows until the last step. The 12-pixel gap shows only
    // when both are visible.
    back_->setVisible(step_ >= 1);
    skip_->setVisible(step_ < kLastStep);
    skipGap_->setVisible(step_ < kLastStep && step_ > 0);
    static_cast<PageDots*>(dots_)->setCurrent(step_);
    primary_->setText(step_ < kLastStep ? L("继续") : L("开始使用"));
    // The label's length changes on the last step, so the button's size hint is refreshed.
    primary_->updateGeometry();
}

QWidget* OnboardingView::welcome() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(new WelcomeBadge, 0, Qt::AlignHCenter);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(6);
    lines->addWidget(centred(new ToneLabel(L("欢迎使用 Sorvek"), TextStyle::largeTitle(QFont::Bold),
                                           ToneLabel::label())));
    lines->addWidget(centred(
        new ToneLabel(L("看清磁盘空间，安心清理"), TextStyle::title3(), ToneLabel::secondary())));
    column->addLayout(lines);
    return page;
}

QWidget* OnboardingView::features() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    auto* heading = centred(
        new ToneLabel(L("Sorvek 能帮你"), TextStyle::title2(QFont::Bold), ToneLabel::label()));
    heading->setContentsMargins(0, 0, 0, 2);
    column->addWidget(heading);
    column->addWidget(
        new FeatureRow(QStringLiteral("rectangle.split.3x3.fill"), kBlue, L("看清空间去了哪里"),
                       L("格子越大占得越多，点进去逐层查看，还有一张「最大文件」榜单")));
    column->addWidget(
        new FeatureRow(QStringLiteral("sparkles"), kPurple, L("找出可以清理的东西"),
                       L("缓存、构建产物、长期没打开的应用，分「安全可删」和「建议检查」两档")));
    column->addWidget(new FeatureRow(
        QStringLiteral("arrow.uturn.backward.circle.fill"), kGreen, L("删除只进废纸篓"),
        L("随时可以恢复；清空废纸篓后空间才真正释放，Sorvek 会明确告诉你")));
    return page;
}

QWidget* OnboardingView::fullDiskAccess() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(
        new SymbolView(QStringLiteral("externaldrive.badge.person.crop"), 40, ToneLabel::accent()),
        0, Qt::AlignHCenter);
    column->addWidget(centred(
        new ToneLabel(L("授予完整磁盘访问"), TextStyle::title2(QFont::Bold), ToneLabel::label())));
    column->addWidget(centred(new ToneLabel(
        L("Sorvek "
          "需要权限才能统计系统目录与其他用户的数据。未授权也能正常使用，只是部分区域看不到。"),
        TextStyle::callout(), ToneLabel::secondary())));

    // The status badge.
    const QColor tint = fdaGranted_ ? kGreen : kOrange;
    // The same 0.14 wash goes to readable, so the status text is checked against the tinted badge
    // rather than the bare panel.
    constexpr qreal kWash = 0.14;
    QColor wash = tint;
    wash.setAlphaF(kWash);
    auto* badge = new RoundedSurface(100, ToneLabel::fixed(wash));
    // Object names let findChild locate the badge, its text and the recheck button.
    badge->setObjectName(QStringLiteral("statusBadge"));
    auto* badgeRow = new QHBoxLayout(badge);
    badgeRow->setContentsMargins(12, 6, 12, 6);
    badgeRow->setSpacing(6);
    badgeRow->addWidget(new SymbolView(fdaGranted_
                                           ? QStringLiteral("checkmark.circle.fill")
                                           : QStringLiteral("exclamationmark.triangle.fill"),
                                       12, ToneLabel::fixed(tint)));
    auto* status = new ToneLabel(fdaGranted_ ? L("已授予完整磁盘访问") : L("尚未授予"),
                                 SystemFont::make(12, QFont::Medium), readable(tint, kWash));
    status->setObjectName(QStringLiteral("statusText"));
    badgeRow->addWidget(status);
    column->addWidget(badge, 0, Qt::AlignHCenter);

    // Whether the program runs installed decides which hint appears under the buttons.
    const bool packaged = runsPackaged();
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    // Linux has no settings pane for disk access and no list to drag the program into: the
    // buttons that would open them are left out, as in the settings' advanced tab.
    auto* recheck = new SorvekButton(L("重新检查"), false);
    recheck->setObjectName(QStringLiteral("recheck"));
    // Rebuilding the step deletes this button: let its click finish first.
    connect(recheck, &QAbstractButton::clicked, this, &OnboardingView::recheckAccess,
            Qt::QueuedConnection);
    buttons->addWidget(recheck);
    buttons->addStretch(1);
    column->addLayout(buttons);

    ToneLabel* hint = nullptr;
    // The uninstalled hint uses readable(kOrange) with no wash, so it is checked against the bare
    // panel.
    if (packaged) {
        hint = new ToneLabel(
            L("Sorvek 不会自动出现在列表里：在「完整磁盘访问权限」中点左下角的 ＋ 选择 "
              "Sorvek，\n或把上面「在 Finder 中显示」的 Sorvek 直接拖进列表，再打开它的开关 "
              "→ 回来点「重新检查」"),
            SystemFont::make(11), ToneLabel::tertiary());
    } else {
        hint =
            new ToneLabel(L("当前以命令行方式运行，无法授予完整磁盘访问。请先用 scripts/bundle.sh "
                            "打包成 Sorvek.app 再授权。"),
                          SystemFont::make(11), readable(kOrange));
    }
    column->addWidget(centred(hint));
    return page;
}

// Fills the whole widget with the panel colour; the child widgets draw on top of it.
void OnboardingView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Palette::panel.resolve(this));
}

} // namespace sorvek
