#include "MenuBarController.h"

#include "Models/Pref.h"
#include "Models/Preferences.h"
#include "Platform/TrayPresence.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/PopupPlacement.h"
#include "Views/Settings/MenuBarContent.h"

#include <QApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QEvent>
#include <QIcon>
#include <QIconEngine>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace sorvek {

namespace {

std::optional<bool>& trayOverride() {
    static std::optional<bool> value;
    return value;
}

bool trayAvailable() {
    if (trayOverride())
        return *trayOverride();
    return QSystemTrayIcon::isSystemTrayAvailable();
}

// Tray items show no text: the share is drawn as a pie, the used part in the accent colour.
void paintPie(QPainter& p, const QRectF& rect, std::optional<double> fraction) {
    const qreal side = std::min(rect.width(), rect.height());
    const QRectF square(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    const qreal inset = side / 16.0;
    const QRectF disc = square.adjusted(inset, inset, -inset, -inset);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(128, 128, 128, 110));
    p.drawEllipse(disc);
    if (fraction) {
        p.setBrush(Palette::accent.resolve(ColorScheme::dark));
        const int span = -int(std::lround(std::clamp(*fraction, 0.0, 1.0) * 360 * 16));
        p.drawPie(disc, 90 * 16, span);
    }
    p.restore();
}

// Draws the pie at whatever size and pixel ratio the panel asks for: bitmaps of a few sizes
// come out soft where the panel's slot is none of them (22 pixels at 1.5 is 33).
class PieIconEngine : public QIconEngine {
public:
    explicit PieIconEngine(std::optional<double> fraction) : fraction_(fraction) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        paintPie(*painter, QRectF(rect), fraction_);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }
    // The sizes offered to a panel that takes bitmaps over D-Bus.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (int side : {16, 22, 24, 32, 48, 64})
            sizes << QSize(side, side);
        return sizes;
    }
    QIconEngine* clone() const override { return new PieIconEngine(fraction_); }
    QString key() const override { return QStringLiteral("SorvekPie"); }

private:
    std::optional<double> fraction_;
};

// Swallows the click that closed the popup when it lands on the tray icon, so that click
// closes the popover instead of opening it again.
class PopoverWindow : public QWidget {
public:
    PopoverWindow() : QWidget(nullptr, Qt::Popup) { hiddenAt_.invalidate(); }
    bool justHidden() const { return hiddenAt_.isValid() && hiddenAt_.elapsed() < 250; }
    // Runs when the content changes the size of the open popover.
    std::function<void()> resized;

protected:
    // The arrows move the keys over the popover's rows as Tab does; what no row takes (Esc)
    // reaches the popup, which closes.
    void keyPressEvent(QKeyEvent* event) override {
        if (!(event->modifiers() & ~Qt::KeypadModifier)) {
            switch (event->key()) {
            case Qt::Key_Down:
            case Qt::Key_Right:
                focusNextPrevChild(true);
                return;
            case Qt::Key_Up:
            case Qt::Key_Left:
                focusNextPrevChild(false);
                return;
            default:
                break;
            }
        }
        QWidget::keyPressEvent(event);
    }
    void hideEvent(QHideEvent* event) override {
        hiddenAt_.restart();
        QWidget::hideEvent(event);
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (isVisible() && resized)
            resized();
    }

private:
    QElapsedTimer hiddenAt_;
};

} // namespace

QIcon MenuBarController::trayIcon(std::optional<double> fraction) {
    return QIcon(new PieIconEngine(fraction));
}

void MenuBarController::setTrayAvailableForTesting(std::optional<bool> available) {
    trayOverride() = available;
}

MenuBarController::MenuBarController(SorvekModel& model, QObject* parent)
    : QObject(parent), model_(model) {
    auto* window = new PopoverWindow;
    window->setAttribute(Qt::WA_TranslucentBackground, false);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    content_ = new MenuBarContent(
        model_,
        [p = QPointer<QWidget>(window)] {
            if (p)
                p->hide();
        },
        window);
    layout->addWidget(content_);
    popover_ = window;
    // A scan that ends under the open popover makes it taller: it stays beside the icon and on
    // the screen.
    window->resized = [this] { placePopover(); };

    presence_ = new TrayPresence(QDBusConnection::sessionBus(), this);
    connect(presence_, &TrayPresence::changed, this, [this] {
        if (Pref::boolValue(Pref::showInMenuBar) && trayAvailable() != isInstalled())
            refreshVisibility();
    });

    connect(Preferences::instance(), &Preferences::changed, this,
            [this](const QString&) { preferencesChanged(); });
    refreshVisibility();
}

MenuBarController::~MenuBarController() {
    remove();
    delete popover_.data();
}

void MenuBarController::preferencesChanged() {
    refreshVisibility();
}

void MenuBarController::refreshVisibility() {
    const bool preferred = Pref::boolValue(Pref::showInMenuBar);
    const bool wanted = preferred && trayAvailable();
    bool lost = false;
    if (wanted) {
        if (!statusItem_)
            install();
        if (!statusItem_)
            return;
        refreshTitle();
    } else if (statusItem_) {
        remove();
        lost = preferred;
    }
    // A hidden window is shown again before the last window's closing may end the application.
    if (lost)
        emit trayLost();
    // With no item the last window closing ends the application.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        app->setQuitOnLastWindowClosed(!isInstalled());
}

void MenuBarController::install() {
    statusItem_ = new QSystemTrayIcon(this);
    trayMenu_ = new QMenu;
    trayMenu_->addAction(L("打开 Sorvek"), this, [] { MenuBarContent::activate(); });
    trayMenu_->addSeparator();
    trayMenu_->addAction(L("退出 Sorvek"), this, [] { QCoreApplication::quit(); });
    statusItem_->setContextMenu(trayMenu_);
    connect(statusItem_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger)
                    togglePopover();
            });
    refreshTitle(); // its icon before it shows: a tray item without one is refused
    statusItem_->show();

    titleTimer_ = new QTimer(this);
    titleTimer_->setInterval(kTitleRefresh);
    connect(titleTimer_, &QTimer::timeout, this, [this] {
        if (statusItem_)
            refreshTitle();
    });
    titleTimer_->start();
}

void MenuBarController::remove() {
    if (statusItem_) {
        statusItem_->hide();
        delete statusItem_;
        statusItem_ = nullptr;
    }
    delete trayMenu_;
    trayMenu_ = nullptr;
    if (titleTimer_) {
        titleTimer_->stop();
        delete titleTimer_;
        titleTimer_ = nullptr;
    }
    if (popover_ && popover_->isVisible())
        popover_->hide();
}

bool MenuBarController::isPopoverShown() const {
    return popover_ && popover_->isVisible();
}

void MenuBarController::togglePopover() {
    if (!popover_)
        return;
    auto* window = static_cast<PopoverWindow*>(popover_.data());
    if (window->isVisible()) {
        window->hide();
        return;
    }
    if (window->justHidden())
        return; // the click on the icon already closed it
    if (statusItem_)
        refreshTitle();
    content_->refresh();
    placePopover();
    // Opened afresh: no row holds the keys until Tab or an arrow picks one.
    if (QWidget* focus = window->focusWidget())
        focus->clearFocus();
    window->show();
    window->raise();
    window->activateWindow();
}

// Under the icon when its place is known, else at the pointer; kept on the screen.
void MenuBarController::placePopover() {
    popover_->adjustSize();
    const QSize size = popover_->sizeHint().expandedTo(popover_->size());
    const QRect icon = statusItem_ ? statusItem_->geometry() : QRect();
    const QRect anchor = icon.isValid() ? icon : QRect(QCursor::pos(), QSize(1, 1));
    const QRect area = PopupPlacement::availableArea(anchor.center());
    popover_->move(
        PopupPlacement::place(size, anchor, PopupPlacement::Side::below, 0, area).topLeft());
}

void MenuBarController::refreshTitle() {
    if (!statusItem_)
        return;
    const auto boot =
        model_.volumeTotalBytes() >= 1 ? std::nullopt : VolumeInfo::cachedBootVolume();
    const auto fraction = usedFraction(model_.volumeUsedBytes(), model_.volumeTotalBytes(), boot);
    statusItem_->setIcon(trayIcon(fraction));
    const QString percent = percentText(model_.volumeUsedBytes(), model_.volumeTotalBytes(), boot);
    statusItem_->setToolTip(percent.isEmpty() ? L("磁盘使用率")
                                              : L("磁盘使用率") + QStringLiteral(" ") + percent);
}

QString MenuBarController::bootVolumePercent() const {
    const auto boot =
        model_.volumeTotalBytes() >= 1 ? std::nullopt : VolumeInfo::cachedBootVolume();
    return percentText(model_.volumeUsedBytes(), model_.volumeTotalBytes(), boot);
}

std::optional<double> MenuBarController::usedFraction(int64_t modelUsed, int64_t modelTotal,
                                                      const std::optional<VolumeInfo>& boot) {
    if (modelTotal >= 1)
        return double(modelUsed) / double(modelTotal);
    if (boot && boot->totalBytes > 0)
        return std::min(1.0, double(boot->usedBytes) / double(boot->totalBytes));
    return std::nullopt;
}

QString MenuBarController::percentText(int64_t modelUsed, int64_t modelTotal,
                                       const std::optional<VolumeInfo>& boot) {
    const auto fraction = usedFraction(modelUsed, modelTotal, boot);
    return fraction ? Formatting::percent(*fraction) : QString();
}

} // namespace sorvek
