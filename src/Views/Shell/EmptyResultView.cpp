/*
 * Builds the centred placeholder shown when a scan left nothing to display: an icon, a title, a
 * wrapped explanation, a button to the access settings and a button back to the start page. The
 * static explanation and iconName pick the text and icon from the scan's unreadable-folder counts,
 * so they work without a widget. refresh reads the model's progress and applies them. It runs on
 * construction, on every progressChanged and on each appearance change that event detects. The
 * full-disk-access answer comes from the probe when one is given, else from the system check, and
 * is taken only in the constructor.
 */
#include "Views/Shell/EmptyResultView.h"

#include "Models/FullDiskAccess.h"
#include "Utilities/L10n.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/SorvekButton.h"
#include "Views/Kit/SystemColors.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Shell/ShellStyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace sorvek {

// Cases are checked in order and the first match wins: pseudo file system, missing access,
// protected folders, failed reads, items of no size, then empty. For example, u=2, d=1, p=0
// without access gives the access text; the same counts with access fall to the protected-folder
// case, since d+p=1.
QString EmptyResultView::explanation(const IncompleteScanBanner::Counts& c, bool hasFullDiskAccess,
                                     int64_t itemsFound, bool onPseudoFileSystem) {
    if (onPseudoFileSystem)
        return L("这个文件夹位于系统的虚拟文件系统上（如 /proc、/sys）：里面的内容由系统即时生成，"
                 "不占用磁盘空间，扫描不计入这类文件系统。");
    if (IncompleteScanBanner::accessMissing(c, hasFullDiskAccess))
        return L(
            "没有读取权限。可在「系统设置 → 隐私与安全性 → 完全磁盘访问」里允许 Sorvek 后重试。");
    if (c.permissionDenied + c.systemProtected >= 1)
        return L("这个文件夹受系统权限保护，授予「完全磁盘访问」也读不到里面的内容。");
    if (c.unreadable >= 1)
        return L("文件夹无法读取（读取失败或已被移走）。");
    // Sparse files, zero-byte files and empty folders: there, but of no size to show.
    if (itemsFound > 0)
        return L("这个文件夹里的内容都不占用磁盘空间。");
    return L("该文件夹为空。");
}

QString EmptyResultView::iconName(const IncompleteScanBanner::Counts& c, bool onPseudoFileSystem) {
    return c.unreadable > 0 && !onPseudoFileSystem ? QStringLiteral("lock.doc")
                                                   : QStringLiteral("tray");
}

EmptyResultView::EmptyResultView(SorvekModel& model, QWidget* parent, AccessProbe probe)
    : QWidget(parent), model_(model),
      hasFullDiskAccess_(probe ? probe() : FullDiskAccess::isGranted()) {
    setObjectName(QStringLiteral("EmptyResultView"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(36, 36, 36, 36);
    outer->addStretch(1);
    auto* column = new QVBoxLayout;
    column->setSpacing(14);
    outer->addLayout(column);
    outer->addStretch(1);

    icon_ = new QLabel(this);
    icon_->setAlignment(Qt::AlignCenter);
    title_ = new QLabel(L("没有可显示的内容"), this);
    title_->setTextFormat(Qt::PlainText);
    title_->setFont(SystemFont::make(15));
    title_->setAlignment(Qt::AlignCenter);
    explanation_ = new QLabel(this);
    explanation_->setTextFormat(Qt::PlainText);
    explanation_->setWordWrap(true);
    explanation_->setAlignment(Qt::AlignCenter);
    // A fixed width lets refresh work out the wrapped height with heightForWidth.
    explanation_->setFixedWidth(420);
    explanation_->setFont(SystemFont::make(13));
    access_ = new QPushButton(L("打开「完全磁盘访问」设置"), this);
    // The prominent, accent-filled button of the way back.
    back_ = new SorvekButton(L("回到起始页"), true, this);

    column->addWidget(icon_, 0, Qt::AlignHCenter);
    column->addWidget(title_, 0, Qt::AlignHCenter);
    column->addWidget(explanation_, 0, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(access_);
    buttons->addWidget(back_);
    buttons->addStretch(1);
    column->addLayout(buttons);

    connect(access_, &QPushButton::clicked, this,
            [] { IncompleteScanBanner::openFullDiskAccessSettings(); });
    connect(back_, &QAbstractButton::clicked, this, [this] { model_.newScan(); });
    // Each progress change reapplies the icon, the texts and the access button's visibility.
    connect(&model_, &SorvekModel::progressChanged, this, [this] { refresh(); });
    refresh();
}

QString EmptyResultView::explanationText() const {
    return explanation_->text();
}

bool EmptyResultView::showsAccessButton() const {
    return !access_->isHidden();
}

void EmptyResultView::refresh() {
    const auto c = IncompleteScanBanner::Counts::of(model_.progress());
    const ColorScheme scheme = Appearance::resolve(this);
    const ScanProgress& progress = model_.progress();
    iconName_ = iconName(c, progress.onPseudoFileSystem);
    icon_->setPixmap(ShellStyle::symbol(iconName_, SystemColors::secondaryLabel(scheme), 48, this));
    ShellStyle::setTextColor(title_, SystemColors::label(scheme));
    // Files plus folders met below the root decide between the no-size text and the empty text.
    explanation_->setText(explanation(c, hasFullDiskAccess_, progress.files + progress.folders,
                                      progress.onPseudoFileSystem));
    // Wrapped at its fixed width: tall enough for every line.
    explanation_->setMinimumHeight(explanation_->heightForWidth(explanation_->width()));
    ShellStyle::setTextColor(explanation_, SystemColors::secondaryLabel(scheme));
    // Hidden on a pseudo file system even when access is missing, in step with explanation, which
    // gives the pseudo-file-system text first.
    access_->setVisible(!progress.onPseudoFileSystem &&
                        IncompleteScanBanner::accessMissing(c, hasFullDiskAccess_));
}

bool EmptyResultView::event(QEvent* e) {
    // Colours come from the resolved scheme, so an appearance change must rebuild the pixmap and
    // the text colours.
    if (Appearance::restyles(e))
        refresh();
    return QWidget::event(e);
}

void EmptyResultView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The whole area is filled with the panel colour of the current scheme rather than the
    // inherited background.
    p.fillRect(rect(), Palette::panel.resolve(Appearance::resolve(this)));
}

} // namespace sorvek
