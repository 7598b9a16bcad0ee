/*
 * Shows a strip reporting folders a scan could not read. It has an icon and tint telling whether
 * the access setting could help, a headline, a button opening a popup of sample paths, a settings
 * button and a rescan. The static helpers classify the counts u, d and p taken from ScanProgress
 * and build the headline and popup lines without a widget. refresh pushes their results into the
 * child widgets on construction, on model progress or root changes, and on palette, style and show
 * events. refreshAccess re-asks the probe only when u changes.
 */
#include "Views/Shell/IncompleteScanBanner.h"

#include "Models/FullDiskAccess.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/PopupPlacement.h"
#include "Views/Kit/SystemColors.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Shell/ElidedLabel.h"
#include "Views/Shell/ShellStyle.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace sorvek {

IncompleteScanBanner::Counts IncompleteScanBanner::Counts::of(const ScanProgress& progress) {
    return {progress.unreadableDirectories, progress.permissionDeniedDirectories,
            progress.systemProtectedDirectories};
}

// Access can help only when some folder was denied and the probe says access is not granted;
// system-protected folders never count here.
bool IncompleteScanBanner::accessMissing(const Counts& c, bool hasFullDiskAccess) {
    return c.permissionDenied >= 1 && !hasFullDiskAccess;
}

// True when access would not help yet some folder is denied or protected. With d=0 and p=0 it is
// false, so plain read failures keep the warning look.
bool IncompleteScanBanner::isSystemProtectedOnly(const Counts& c, bool hasFullDiskAccess) {
    if (accessMissing(c, hasFullDiskAccess))
        return false;
    return c.permissionDenied + c.systemProtected > 0;
}

QString IncompleteScanBanner::headline(const Counts& c, bool hasFullDiskAccess) {
    // Folders whose cause is known; this can be less than u, the rest being read failures.
    const int64_t known = c.permissionDenied + c.systemProtected;
    if (accessMissing(c, hasFullDiskAccess))
        return Lfn(
            "扫描不完整：%lld 个文件夹无法读取，其中 %lld 个授权「完全磁盘访问」后就能读到。",
            {c.unreadable, c.permissionDenied});
    // Every unreadable folder is protected. For example, u=3, d=1, p=2 with access gives known=3,
    // which equals u, so the shorter headline with one number is used.
    if (isSystemProtectedOnly(c, hasFullDiskAccess) && known == c.unreadable)
        return Lfn("扫描不完整：%lld 个文件夹受系统权限保护、读不到，授权也一样。", {c.unreadable});
    // Only some folders are protected. For example, u=5, d=1, p=2 with access shows both u=5 and
    // known=3.
    if (isSystemProtectedOnly(c, hasFullDiskAccess))
        return Lfn("扫描不完整：%lld 个文件夹无法读取，其中 %lld 个受系统权限保护、授权也读不到。",
                   {c.unreadable, known});
    // No folder is denied or protected, so all of them are read failures.
    return Lfn(
        "扫描不完整：%lld 个文件夹无法读取（读取失败或已被移走）。结果与清理建议未覆盖这些区域。",
        {c.unreadable});
}

QStringList IncompleteScanBanner::sampleLines(const ScanProgress& progress,
                                              bool hasFullDiskAccess) {
    QStringList lines;
    // The note comes first only in the protected-only case; rebuildSamples relies on this to know
    // whether lines[0] is a note.
    if (isSystemProtectedOnly(Counts::of(progress), hasFullDiskAccess)) {
        // The note on the system's own folders is true of them alone: a folder of the user's
        // own home, locked by its permissions, may be large and the user can open it up.
        bool inHome = false, elsewhere = false;
        for (const std::string& path : progress.unreadableSamples) {
            const QString shown = Formatting::tildePath(std::string_view(path));
            (shown == u'~' || shown.startsWith(QStringLiteral("~/")) ? inHome : elsewhere) = true;
        }
        // With no sample in home, including when there are no samples at all, the note on the
        // system's own folders is used. Otherwise the home note is used, extended when other
        // samples are present too.
        if (!inHome)
            lines << L("这些是 macOS "
                       "保留给系统自己的目录（临时目录、系统数据库等），几乎不占空间，体积统计基本"
                       "不受影响。");
        else
            lines << (elsewhere ? L("以 ~ 开头的文件夹在你自己的个人文件夹里，但权限不允许你的账户"
                                    "读取，大小没有计入，可能不小；给自己加上读取权限后重新扫描即可"
                                    "计入。其余是系统或其他用户自己保留的目录，几乎不占空间。")
                                : L("这些文件夹在你自己的个人文件夹里，但权限不允许你的账户读取，"
                                    "大小没有计入，可能不小；给自己加上读取权限后重新扫描即可计入"
                                    "。"));
    }
    for (const std::string& path : progress.unreadableSamples)
        lines << Formatting::tildePath(std::string_view(path));
    // The samples are a subset of u. For example, u=12 with 10 samples adds a line for the other
    // 2; nothing is added when the samples cover u.
    const int64_t rest =
        progress.unreadableDirectories - int64_t(progress.unreadableSamples.size());
    if (rest > 0)
        lines << Lf("…另有 %lld 个", {rest});
    return lines;
}

void IncompleteScanBanner::openFullDiskAccessSettings() {
    FullDiskAccess::openSettings();
}

IncompleteScanBanner::IncompleteScanBanner(SorvekModel& model, QWidget* parent, AccessProbe probe)
    : QWidget(parent), model_(model),
      probe_(probe ? std::move(probe) : [] { return FullDiskAccess::isGranted(); }) {
    setObjectName(QStringLiteral("IncompleteScanBanner"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(10);

    icon_ = new QLabel(this);
    icon_->setFixedSize(16, 16);
    headline_ = new ElidedLabel(this);
    headline_->setFont(SystemFont::make(12));
    view_ = new QPushButton(L("查看"), this);
    view_->setFlat(true);
    view_->setCursor(Qt::PointingHandCursor);
    access_ = new QPushButton(L("打开「完全磁盘访问」设置"), this);
    rescan_ = new QPushButton(L("重新扫描"), this);
    for (QPushButton* b : {access_, rescan_})
        b->setFont(SystemFont::make(11));
    view_->setFont(SystemFont::make(12));
    view_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    row->addWidget(icon_);
    row->addWidget(headline_);
    row->addWidget(view_);
    row->addStretch(1);
    row->addWidget(access_);
    row->addWidget(rescan_);

    // A Qt::Popup frame closes itself on a click outside it, so showingSamples reads its
    // visibility instead of keeping a flag.
    popup_ = new QFrame(this, Qt::Popup);
    popup_->setObjectName(QStringLiteral("unreadableSamples"));
    popup_->setFrameShape(QFrame::StyledPanel);

    connect(view_, &QPushButton::clicked, this, [this] { setShowingSamples(!showingSamples()); });
    connect(access_, &QPushButton::clicked, this, [] { openFullDiskAccessSettings(); });
    connect(rescan_, &QPushButton::clicked, this, [this] {
        // No rescan without a known root; refresh also disables the button in that case.
        if (const auto& root = model_.scanRootURL())
            model_.startScan(*root, false);
    });
    // Access is probed again before refresh, so the headline, icon and buttons use the new answer.
    connect(&model_, &SorvekModel::progressChanged, this, [this] {
        refreshAccess();
        refresh();
    });
    connect(&model_, &SorvekModel::scanRootURLChanged, this, [this] { refresh(); });

    refreshAccess();
    refresh();
}

// Asked again whenever the number of unreadable folders changes: a new result may follow a
// change of the access.
void IncompleteScanBanner::refreshAccess() {
    const int64_t u = model_.progress().unreadableDirectories;
    // probedFor_ starts at -1, which is never a count, so the first call always probes; the Show
    // event resets it to force a new probe.
    if (u == probedFor_)
        return;
    probedFor_ = u;
    hasFullDiskAccess_ = probe_();
}

bool IncompleteScanBanner::showingSamples() const {
    return popup_->isVisible();
}

void IncompleteScanBanner::setShowingSamples(bool show) {
    if (!show) {
        popup_->hide();
        return;
    }
    // Rebuilt before placing, so the popup is sized to the current lines.
    rebuildSamples();
    // Above the button, its arrow side on the bottom edge; below it near the screen's top.
    PopupPlacement::placeBeside(*popup_, *view_, PopupPlacement::Side::above, 4);
    popup_->show();
}

QString IncompleteScanBanner::headlineText() const {
    return headline_->text();
}

bool IncompleteScanBanner::showsAccessButton() const {
    return !access_->isHidden();
}

bool IncompleteScanBanner::rescanEnabled() const {
    return rescan_->isEnabled();
}

QWidget* IncompleteScanBanner::samplesPopup() const {
    return popup_;
}

QColor IncompleteScanBanner::tint() const {
    const ColorScheme scheme = Appearance::resolve(this);
    // Grey when only protected folders remain, where access cannot help, and orange otherwise;
    // paintEvent washes the background with it.
    return isSystemProtectedOnly(Counts::of(model_.progress()), hasFullDiskAccess_)
               ? SystemColors::secondaryLabel(scheme)
               : ShellStyle::orange(scheme);
}

void IncompleteScanBanner::refresh() {
    const Counts c = Counts::of(model_.progress());
    const ColorScheme scheme = Appearance::resolve(this);
    const bool protectedOnly = isSystemProtectedOnly(c, hasFullDiskAccess_);
    icon_->setPixmap(ShellStyle::symbol(
        protectedOnly ? QStringLiteral("info.circle") : QStringLiteral("exclamationmark.triangle"),
        protectedOnly ? SystemColors::secondaryLabel(scheme) : ShellStyle::orange(scheme), 16,
        this));
    headline_->setText(headline(c, hasFullDiskAccess_));
    headline_->setColor(SystemColors::label(scheme));
    ShellStyle::setTextColor(view_, SystemColors::accent(scheme));
    // A borderless text button, as wide as its title; its border shows the keyboard's focus
    // (the banner's faint wash leaves the window's contrast).
    const QString sheet =
        QStringLiteral("QPushButton { border: 2px solid transparent; border-radius: 4px;"
                       " padding: 0 1px; }"
                       "QPushButton:focus[%1=\"true\"] { border-color: %2; }")
            .arg(QLatin1String(FocusRing::kKeyboardFocusProperty),
                 FocusRing::color(scheme, palette().color(QPalette::Window)).name());
    // Set only when the text differs, so the button is not restyled on every refresh.
    if (view_->styleSheet() != sheet)
        view_->setStyleSheet(sheet);
    access_->setVisible(accessMissing(c, hasFullDiskAccess_));
    rescan_->setEnabled(model_.scanRootURL().has_value());
    // An open popup follows new progress instead of keeping stale samples.
    if (popup_->isVisible())
        rebuildSamples();
    update();
}

void IncompleteScanBanner::rebuildSamples() {
    // The old layout and direct child widgets are deleted first, since a widget takes only one
    // layout and the labels would otherwise pile up.
    delete popup_->layout();
    for (QWidget* child : popup_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete child;
    const ScanProgress& progress = model_.progress();
    const ColorScheme scheme = Appearance::resolve(this);
    const bool protectedOnly = isSystemProtectedOnly(Counts::of(progress), hasFullDiskAccess_);
    const QStringList lines = sampleLines(progress, hasFullDiskAccess_);

    auto* column = new QVBoxLayout(popup_);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);
    auto* title = new QLabel(L("无法读取的文件夹（样本）"), popup_);
    title->setTextFormat(Qt::PlainText);
    title->setFont(SystemFont::make(12, QFont::DemiBold));
    column->addWidget(title);
    // i walks the lines in the order sampleLines built them: the optional note, one line per
    // sample, then the optional remainder line.
    qsizetype i = 0;
    if (protectedOnly) {
        // Uses the same protectedOnly test as sampleLines, with the same progress and access, so
        // lines[0] is the note here.
        auto* note = new QLabel(lines[i++], popup_);
        note->setTextFormat(Qt::PlainText);
        note->setWordWrap(true);
        note->setFont(SystemFont::make(11));
        ShellStyle::setTextColor(note, SystemColors::secondaryLabel(scheme));
        column->addWidget(note);
    }
    for (size_t s = 0; s < progress.unreadableSamples.size(); ++s, ++i) {
        auto* line = new ElidedLabel(popup_);
        QFont mono = SystemFont::make(11);
        mono.setFamilies({QStringLiteral("monospace")});
        mono.setStyleHint(QFont::Monospace);
        line->setFont(mono);
        line->setText(lines[i]);
        column->addWidget(line);
    }
    // Anything left after the samples can only be the remainder line.
    if (i < lines.size()) {
        auto* rest = new QLabel(lines[i], popup_);
        rest->setTextFormat(Qt::PlainText);
        rest->setFont(SystemFont::make(11));
        ShellStyle::setTextColor(rest, SystemColors::secondaryLabel(scheme));
        column->addWidget(rest);
    }
    popup_->setMinimumWidth(320);
    popup_->setMaximumWidth(520);
}

bool IncompleteScanBanner::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::Polish:
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
    case QEvent::StyleChange:
        refresh();
        break;
    case QEvent::Show:
        // Each time the banner is shown, access is probed again even when u is unchanged.
        probedFor_ = -1;
        refreshAccess();
        refresh();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

void IncompleteScanBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QColor fill = tint();
    // The tint is kept at a tenth of its alpha, giving a faint wash behind the text.
    fill.setAlphaF(fill.alphaF() * 0.1f);
    p.fillRect(rect(), fill);
    QColor divider = SystemColors::faint(Appearance::resolve(this));
    // A half-pixel divider along the bottom edge.
    p.fillRect(QRectF(0, height() - 0.5, width(), 0.5), divider);
}

} // namespace sorvek
