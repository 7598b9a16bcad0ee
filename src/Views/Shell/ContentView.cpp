#include "Views/Shell/ContentView.h"

#include "Models/Pref.h"
#include "Models/Preferences.h"
#include "Platform/SingleInstance.h"
#include "ServiceProvider.h"
#include "Utilities/L10n.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/FocusSpot.h"
#include "Views/Kit/ItemKeys.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/StylePictures.h"
#include "Views/Kit/SystemColors.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Shell/EmptyResultView.h"
#include "Views/Shell/IncompleteScanBanner.h"
#include "Views/Shell/Screens.h"
#include "Views/Shell/ShellStyle.h"
#include "Views/Shell/StatusBar.h"
#include "Views/Shell/TrashToast.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace sorvek {

namespace {

using Phase = SorvekModel::Phase;

std::optional<QStringList>& launchArgumentsSlot() {
    static std::optional<QStringList> arguments;
    return arguments;
}

const char* modeSymbol(ViewMode mode) {
    switch (mode) {
    case ViewMode::dashboard:
        return "square.grid.2x2";
    case ViewMode::largest:
        return "list.number";
    case ViewMode::cleanup:
        return "sparkles";
    }
    return "square.grid.2x2";
}

} // namespace

ContentView::Route ContentView::route(bool onboarded, Phase phase, ViewMode mode,
                                      bool hasCleanupResult) {
    if (!onboarded)
        return Route::onboarding;
    switch (phase) {
    case Phase::scanning:
        return Route::scanning;
    case Phase::idle:
        return Route::start;
    case Phase::empty:
        return Route::empty;
    case Phase::loaded:
        break;
    }
    switch (mode) {
    case ViewMode::dashboard:
        return Route::result;
    case ViewMode::largest:
        return Route::largest;
    case ViewMode::cleanup:
        return hasCleanupResult ? Route::receipt : Route::cleanup;
    }
    return Route::result;
}

bool ContentView::isFramed(Route route) {
    return route != Route::onboarding && route != Route::scanning;
}

bool ContentView::showsBanner(Phase phase, int64_t unreadable) {
    return phase == Phase::loaded && unreadable >= 1;
}

const char* ContentView::routeName(Route route) {
    switch (route) {
    case Route::onboarding:
        return "OnboardingView";
    case Route::scanning:
        return "ScanningScreen";
    case Route::start:
        return "NewScanView";
    case Route::result:
        return "ResultView";
    case Route::largest:
        return "LargestFilesView";
    case Route::cleanup:
        return "CleanupView";
    case Route::receipt:
        return "CleanupSuccessView";
    case Route::empty:
        return "EmptyResultView";
    }
    return "";
}

void ContentView::setLaunchArguments(QStringList arguments) {
    launchArgumentsSlot() = std::move(arguments);
}

ContentView::ContentView(SorvekModel& model, QWidget* parent, bool firstTask)
    : QWidget(parent), model_(model), onboarded_(Pref::boolValue(Pref::hasCompletedOnboarding)),
      firstTaskPending_(firstTask) {
    setObjectName(QStringLiteral("ContentView"));
    setAcceptDrops(true);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);

    buildToolbar();
    column_->addWidget(toolbar_);
    banner_ = new IncompleteScanBanner(model_, this);
    column_->addWidget(banner_);
    pageHolder_ = new QWidget(this);
    auto* holderLayout = new QVBoxLayout(pageHolder_);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    column_->addWidget(pageHolder_, 1);
    divider_ = new QFrame(this);
    divider_->setFrameShape(QFrame::NoFrame);
    divider_->setAutoFillBackground(true);
    divider_->setFixedHeight(1);
    column_->addWidget(divider_);
    statusBar_ = new StatusBar(model_, this);
    column_->addWidget(statusBar_);
    // Keys outside the page (the toolbar): the Item commands act on what the page shown offers;
    // a page that says nothing (the cleanup page, a receipt) offers none.
    ItemKeys::setSource(this, [this]() -> std::optional<NodeRef> {
        return page_ ? ItemKeys::answerOf(page_).value_or(NodeRef()) : NodeRef();
    });

    for (auto signal : {&SorvekModel::phaseChanged, &SorvekModel::viewModeChanged,
                        &SorvekModel::lastCleanupResultChanged, &SorvekModel::progressChanged,
                        &SorvekModel::scanRootURLChanged})
        connect(&model_, signal, this, [this] { refresh(); });
    connect(&model_, &SorvekModel::trashNoticeChanged, this, [this] { refreshToast(); });
    connect(Preferences::instance(), &Preferences::changed, this, [this](const QString& key) {
        if (key == Pref::sizeUnit) {
            showNewSizeUnit();
            return;
        }
        if (key != Pref::hasCompletedOnboarding)
            return;
        onboarded_ = Pref::boolValue(Pref::hasCompletedOnboarding);
        refresh();
    });
    // Folders handed over while the window is open. The pending item is taken here too, so a
    // window opened later does not scan it a second time.
    connect(&SorvekServiceProvider::shared(), &SorvekServiceProvider::sorvekAnalyze, this,
            [this](const std::string& path) {
                SorvekServiceProvider::shared().takePendingURL();
                model_.startScanDropped(path);
            });
    refresh();
    refreshToast();
}

ContentView::~ContentView() {
    // The page goes with the rest: the keys that leave it meanwhile ask it nothing.
    ItemKeys::setSource(this, nullptr);
}

void ContentView::buildToolbar() {
    toolbar_ = new QWidget(this);
    toolbar_->setObjectName(QStringLiteral("toolbar"));
    auto* row = new QHBoxLayout(toolbar_);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(8);

    newScan_ = new QToolButton(toolbar_);
    newScan_->setText(L("新的分析"));
    newScan_->setToolTip(L("回到起始页，选择要分析的文件夹或磁盘 (⌘N)").toHtmlEscaped());
    newScan_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    newScan_->setAutoRaise(true);
    connect(newScan_, &QToolButton::clicked, this, [this] { model_.newScan(); });
    row->addWidget(newScan_);
    row->addStretch(1);

    auto* picker = new QWidget(toolbar_);
    picker->setObjectName(QStringLiteral("viewPicker"));
    picker->setToolTip(L("概览 ⌘1 · 最大文件 ⌘2 · 清理建议 ⌘3").toHtmlEscaped());
    picker->setAccessibleName(L("视图"));
    auto* segments = new QHBoxLayout(picker);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    modeGroup_ = new QButtonGroup(this);
    modeGroup_->setExclusive(true);
    for (ViewMode mode : ViewMode::allCases()) {
        auto* b = new QToolButton(picker);
        b->setText(mode.label());
        b->setCheckable(true);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        b->setProperty("symbol", QString::fromLatin1(modeSymbol(mode)));
        modeGroup_->addButton(b, int(mode));
        segments->addWidget(b);
        modes_[size_t(mode)] = b;
    }
    connect(modeGroup_, &QButtonGroup::idClicked, this, [this](int id) {
        const ViewMode mode = ViewMode::Value(id);
        if (model_.viewMode() != mode)
            model_.setViewMode(mode);
    });
    row->addWidget(picker);
    row->addStretch(1);

    rescan_ = new QToolButton(toolbar_);
    rescan_->setObjectName(QStringLiteral("rescan"));
    rescan_->setAutoRaise(true);
    rescan_->setAccessibleName(L("重新扫描"));
    connect(rescan_, &QToolButton::clicked, this, [this] { rescan(); });
    row->addWidget(rescan_);
}

void ContentView::rescan() {
    if (model_.viewMode() == ViewMode::cleanup) {
        model_.analyzeCleanup();
        return;
    }
    if (const auto& root = model_.scanRootURL())
        model_.startScan(*root, false);
}

void ContentView::refreshToolbar() {
    const Phase phase = model_.phase();
    const bool loaded = phase == Phase::loaded;
    newScan_->setVisible(onboarded_ && (loaded || phase == Phase::empty));
    for (QToolButton* b : modes_)
        b->parentWidget()->setVisible(onboarded_ && loaded);
    rescan_->setVisible(onboarded_ && loaded);
    toolbar_->setVisible(onboarded_ && (loaded || phase == Phase::empty));

    if (QAbstractButton* b = modeGroup_->button(int(model_.viewMode())))
        b->setChecked(true);
    rescan_->setEnabled(model_.scanRootURL().has_value());
    rescan_->setToolTip(
        (model_.viewMode() == ViewMode::cleanup ? L("重新分析可清理项") : L("重新扫描 (⌘R)"))
            .toHtmlEscaped());

    const ColorScheme scheme = Appearance::resolve(this);
    const QColor ink = SystemColors::label(scheme);
    const QColor accent = Palette::accent.resolve(scheme);
    newScan_->setIcon(QIcon(ShellStyle::symbol(QStringLiteral("plus"), ink, 16, this)));
    rescan_->setIcon(QIcon(ShellStyle::symbol(QStringLiteral("arrow.clockwise"), ink, 16, this)));
    for (QToolButton* b : modes_) {
        const QColor tint = b->isChecked() ? accent : ink;
        b->setIcon(QIcon(ShellStyle::symbol(b->property("symbol").toString(), tint, 16, this)));
    }
    QColor hover = ink;
    hover.setAlphaF(0.08f);
    toolbar_->setStyleSheet(
        QStringLiteral(
            "QToolButton { border: none; border-radius: 6px; padding: 4px 9px; color: %1; }"
            "QToolButton:hover { background: %2; }"
            "QToolButton:checked { background: %3; color: %4; }"
            "QToolButton:disabled { color: %5; }"
            // The keyboard's focus ring, in the room of the padding it replaces.
            "QToolButton:focus[%6=\"true\"] { border: 2px solid %4; padding: 2px 7px; }")
            .arg(ink.name(QColor::HexArgb), hover.name(QColor::HexArgb),
                 Palette::accentWash.resolve(scheme).name(QColor::HexArgb),
                 accent.name(QColor::HexArgb), SystemColors::faint(scheme).name(QColor::HexArgb),
                 QLatin1String(FocusRing::kKeyboardFocusProperty)));
    QPalette line = divider_->palette();
    line.setColor(QPalette::Window, SystemColors::faint(scheme));
    divider_->setPalette(line);
}

void ContentView::refreshBanner() {
    banner_->setVisible(isFramed(route_) &&
                        showsBanner(model_.phase(), model_.progress().unreadableDirectories));
}

QWidget* ContentView::makePage(Route route) {
    switch (route) {
    case Route::onboarding:
        return Screens::onboarding(
            [this] {
                Pref::setBool(Pref::hasCompletedOnboarding, true);
                onboarded_ = true;
                refresh();
            },
            pageHolder_);
    case Route::scanning:
        return Screens::scanning(model_, pageHolder_);
    case Route::start:
        return Screens::start(model_, pageHolder_);
    case Route::result:
        return Screens::result(model_, pageHolder_);
    case Route::largest:
        return Screens::largest(model_, pageHolder_);
    case Route::cleanup:
        return Screens::cleanup(model_, pageHolder_);
    case Route::receipt:
        return Screens::receipt(model_, pageHolder_);
    case Route::empty:
        return new EmptyResultView(model_, pageHolder_);
    }
    return nullptr;
}

void ContentView::refresh() {
    const Route next = route(onboarded_, model_.phase(), model_.viewMode(),
                             model_.lastCleanupResult().has_value());
    // Only a page whose route changed is replaced; the old one may be the sender of this
    // change (onboarding's finish), so it leaves later.
    if (!hasRoute_ || next != route_ || !page_) {
        // In a shown window, the keys in the page that goes, or nowhere, go to the new page's
        // home stop; a control of the toolbar the user went to keeps them. A window shown
        // for the first time leaves them to the window system.
        QWidget* focus = window()->focusWidget();
        const bool homeward =
            isVisible() && !rebuildingInPlace_ &&
            (!focus || focus == window() || (page_ && page_->isAncestorOf(focus)));
        const bool keyboard = FocusRing::keysLast() || FocusRing::cameByKeys(focus);
        if (page_) {
            page_->hide();
            pageHolder_->layout()->removeWidget(page_);
            page_->deleteLater();
            StylePictures::letGo();
        }
        route_ = next;
        hasRoute_ = true;
        // Only the scanning screen names the window; every other page leaves its own name.
        if (next != Route::scanning && window() != this)
            window()->setWindowTitle(QStringLiteral("Sorvek"));
        page_ = makePage(next);
        if (page_) {
            page_->setProperty("route", QString::fromLatin1(routeName(next)));
            pageHolder_->layout()->addWidget(page_);
            page_->show();
            if (homeward)
                FocusSpot::goHome(page_, keyboard);
        }
    }
    const bool framed = isFramed(route_);
    divider_->setVisible(framed);
    statusBar_->setVisible(framed);
    refreshBanner();
    refreshToolbar();
    if (toast_)
        toast_->raise();
}

bool ContentView::focusNextPrevChild(bool next) {
    // Qt moves the keys on from a focused control that was hidden or disabled, to the window's
    // next stop (the toolbar's first button): they go to the page's home stop instead. Also
    // behind a confirmation, where the window's focus is not the application's.
    QWidget* focus = window()->focusWidget();
    if (focus && isAncestorOf(focus) && (!focus->isVisible() || !focus->isEnabled()) && page_ &&
        page_->isVisible()) {
        FocusSpot::goHome(page_, FocusRing::cameByKeys(focus));
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void ContentView::goHomeByCommand() {
    if (page_ && page_->isVisible())
        FocusSpot::goHome(page_, FocusRing::keysLast());
}

void ContentView::showNewSizeUnit() {
    // Every figure on screen at once: the page and the toast are built anew with the unit, the
    // status bar reads it again. What the page shows lives in the model, so nothing is lost.
    Pref::applySizeUnit();
    // The control that had the focus in the page gets it back in the new one.
    const FocusSpot spot = FocusSpot::of(window());
    hasRoute_ = false;
    rebuildingInPlace_ = !spot.isEmpty();
    refresh();
    rebuildingInPlace_ = false;
    spot.restore(window());
    statusBar_->refresh();
    if (toast_) {
        toast_->hide();
        toast_->deleteLater();
        toast_ = nullptr;
    }
    refreshToast();
}

void ContentView::refreshToast() {
    const auto& notice = model_.trashNotice();
    if (toast_ && (!notice || toast_->notice().id != notice->id)) {
        // Goes on its own; the page never waits for it.
        toast_->leave();
        toast_ = nullptr;
    }
    if (notice && !toast_) {
        toast_ = new TrashToast(
            *notice, [this] { model_.openTrash(); }, [this] { model_.dismissTrashNotice(); }, this);
        placeToast();
        toast_->enter();
    }
    placeToast();
}

void ContentView::placeToast() {
    if (!toast_)
        return;
    const QSize hint = toast_->sizeHint();
    const int w = qMin(hint.width(), qMin(toast_->maximumWidth(), width()));
    const int h = hint.height();
    // 48 below the card itself; the widget's margins also hold the card's shadow.
    const int reach = toast_->layout()->contentsMargins().bottom() - 9;
    toast_->setRestGeometry(QRect((width() - w) / 2, height() - 48 - h + reach, w, h));
}

void ContentView::runFirstTask() {
    if (std::optional<std::string> pending = SorvekServiceProvider::shared().takePendingURL()) {
        model_.startScanDropped(*pending);
        return;
    }
    const auto& arguments = launchArgumentsSlot();
    model_.handleLaunchArguments(arguments ? *arguments : QCoreApplication::arguments());
}

bool ContentView::acceptDrop(const QList<QUrl>& urls) {
    if (urls.isEmpty())
        return false;
    std::optional<std::string> path =
        SingleInstance::acceptedLocalPath(urls.first().toEncoded(QUrl::FullyEncoded).toStdString());
    if (!path)
        return false;
    model_.startScanDropped(*path);
    return true;
}

void ContentView::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void ContentView::dragMoveEvent(QDragMoveEvent* e) {
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void ContentView::dropEvent(QDropEvent* e) {
    if (acceptDrop(e->mimeData()->urls()))
        e->acceptProposedAction();
    else
        e->ignore();
}

void ContentView::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Shown again after the window was closed into the tray (not back from the minimised
    // state, which the window system reports): the keys go to the page's home stop.
    if (shownBefore_ && !e->spontaneous()) {
        const QWidget* focus = window()->focusWidget();
        FocusSpot::goHome(page_, FocusRing::keysLast() || FocusRing::cameByKeys(focus));
    }
    shownBefore_ = true;
    if (!firstTaskPending_)
        return;
    firstTaskPending_ = false;
    QTimer::singleShot(0, this, [this] { runFirstTask(); });
}

void ContentView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    placeToast();
}

void ContentView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Palette::panel.resolve(Appearance::resolve(this)));
}

bool ContentView::event(QEvent* e) {
    if (e->type() == QEvent::ApplicationPaletteChange || e->type() == QEvent::StyleChange)
        refreshToolbar();
    // Back from the file manager or a terminal, where the user may have put back what this
    // program moved to the Trash: the model looks, in the background, and every screen follows.
    if (e->type() == QEvent::WindowActivate)
        model_.checkTrashedItems();
    // Back to a window whose focused control went while it was in the background (behind a
    // confirmation): Qt would give the keys to its first stop.
    if (e->type() == QEvent::WindowActivate && page_ && page_->isVisible()) {
        const QWidget* focus = window()->focusWidget();
        if (activatedBefore_ &&
            (!focus || focus == window() || !focus->isVisible() || !focus->isEnabled()))
            FocusSpot::goHome(page_, FocusRing::keysLast());
        activatedBefore_ = true;
    }
    return QWidget::event(e);
}

} // namespace sorvek
