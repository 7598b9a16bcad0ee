#include "AppDelegate.h"

#include "Models/Pref.h"
#include "Models/Preferences.h"
#include "Models/SupportContact.h"
#include "Notifier.h"
#include "Platform/DesktopBridge.h"
#include "Platform/DesktopSettings.h"
#include "Platform/SingleInstance.h"
#include "ServiceProvider.h"
#include "UpdateChecker.h"
#include "Utilities/L10n.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Kit/AppFont.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/FocusSpot.h"
#include "Views/Kit/Motion.h"
#include "Views/Kit/StylePictures.h"
#include "Views/Kit/WindowFront.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Shell/AlertDialog.h"
#include "Views/Shell/MainWindow.h"
#include "Views/Shell/Screens.h"
#include "Views/Shell/ShellActions.h"
#include "Views/Shell/WindowedDesktopBridge.h"
#include "Views/Shell/WindowedInteraction.h"

#include "MenuBarController.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace sorvek {

AppDelegate::AppDelegate(QObject* parent) : QObject(parent) {
    // Registered before the model reads anything: the defaults live in memory only.
    Pref::registerDefaults();
    auto window = [this]() -> QWidget* { return window_.data(); };
    ModelServices services;
    services.interaction = std::make_shared<WindowedInteraction>(window);
    services.preview = Screens::previewPresenter();
    model_ = std::make_unique<SorvekModel>(std::move(services));

    ShellActions::Hooks hooks;
    hooks.about = [this] { showAbout(); };
    hooks.checkForUpdates = [] {
        QTimer::singleShot(0, qApp, [] { UpdateChecker::checkInteractively(); });
    };
    hooks.feedback = [] { SupportContact::open(FeedbackMail::url()); };
    hooks.settings = [this] { showSettings(); };
    hooks.quit = [] { QApplication::quit(); };
    actions_ = new ShellActions(*model_, std::move(hooks), this);

    // Quitting is the program's, not the main window's: each window takes the command as it
    // gains the focus, so Ctrl+Q works from the settings, the preview and any other window.
    // Dialogs stay out: a confirmation is answered first.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
        if (!focus)
            return;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == focus && w->windowType() == Qt::Window &&
                !w->actions().contains(actions_->quit))
                w->addAction(actions_->quit);
    });
}

AppDelegate::~AppDelegate() {
    quitting_ = true;
    delete settings_.data();
    delete window_.data();
    delete menuBar_;
}

void AppDelegate::applicationDidFinishLaunching(SingleInstance* channel) {
    Pref::registerDefaults();
    Pref::applySizeUnit();
    applyInterfaceLanguage();
    actions_->retranslate();
    Appearance::setPreferenceHook([] { return Appearance::schemeFor(Pref::currentAppearance()); });
    // "Follow the system" follows the desktop's own setting where a portal tells it.
    DesktopSettings& desktop = DesktopSettings::shared();
    Appearance::setDesktopHook([&desktop]() -> std::optional<ColorScheme> {
        if (std::optional<bool> dark = desktop.prefersDark())
            return *dark ? ColorScheme::dark : ColorScheme::light;
        return std::nullopt;
    });
    connect(&desktop, &DesktopSettings::prefersDarkChanged, this, [this] { applyAppearance(); });
    // Reduced motion is the desktop's too: open views settle or move again as it changes.
    Motion::follow(&desktop, &DesktopSettings::reduceMotion, &DesktopSettings::reduceMotionChanged);
    Appearance::applyToApplication();
    DesktopBridge::setCurrent(
        std::make_shared<WindowedDesktopBridge>([this]() -> QWidget* { return window_.data(); }));

    if (channel) {
        SorvekServiceProvider::shared().install(*channel);
        // A later start, with a folder or without, is the user asking for the window.
        connect(channel, &SingleInstance::activationRequested, this, [this] { showMainWindow(); });
        connect(channel, &SingleInstance::itemReceived, this, [this] { showMainWindow(); });
    }

    menuBar_ = new MenuBarController(*model_, this);
    // A window closed into a tray that went away (a panel restarting or removed) would leave a
    // process nobody can reach: the window comes back.
    connect(menuBar_, &MenuBarController::trayLost, this, [this] {
        if (!quitting_ && !(window_ && window_->isVisible()))
            showMainWindow();
    });
    // The popover lists Ctrl+Q beside its quit row; as a popup it is left out of the rule that
    // gives each window the command.
    if (QWidget* popover = menuBar_->popoverWindow())
        popover->addAction(actions_->quit);

    connect(Preferences::instance(), &Preferences::changed, this,
            [this](const QString& key) { preferenceChanged(key); });

    UpdateChecker::checkInBackground();

    const bool notifyCleanupDone = Pref::boolValue(Pref::notifyCleanupDone);
    const bool largeFileAlert = !notifyCleanupDone && Pref::boolValue(Pref::largeFileAlert);
    if (notifyCleanupDone || largeFileAlert)
        Notifier::requestAuthorizationIfNeeded(notifyCleanupDone, largeFileAlert);
}

void AppDelegate::openItems(const QStringList& items) {
    SorvekServiceProvider::shared().deliverFirst(items);
}

bool AppDelegate::trayIconShown() const {
    // Installed only while the preference is on and a tray exists.
    return menuBar_ && menuBar_->keepsApplicationRunning();
}

bool AppDelegate::applicationShouldTerminateAfterLastWindowClosed() const {
    if (!Pref::boolValue(Pref::showInMenuBar))
        return true;
    return !trayIconShown();
}

void AppDelegate::applicationWillTerminate(std::chrono::steady_clock::time_point jobsEnd) {
    quitting_ = true;
    model_->cancelAllJobs(jobsEnd);
}

void AppDelegate::showMainWindow() {
    if (!window_) {
        // Closing hides the window: the tray's "open" shows the same one again.
        auto* window = new MainWindow(*model_, *actions_);
        window_ = window;
        window->installEventFilter(this);
    }
    WindowFront::bring(*window_);
}

MainWindow* AppDelegate::mainWindow() const {
    return window_.data();
}

void AppDelegate::showSettings() {
    bool opened = false;
    if (!settings_) {
        auto* window = new QWidget(nullptr, Qt::Window);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setObjectName(QStringLiteral("SettingsWindow"));
        window->installEventFilter(this);
        window->setWindowTitle(L("设置"));
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(Screens::settings(*model_, window));
        // Closed from the keyboard as desktop windows are; the close runs the same checks as
        // the close button. Escape is taken in eventFilter, once no control inside used it.
        connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), window), &QShortcut::activated,
                window, [this] { closeSettingsByKey(); });
        settings_ = window;
        opened = true;
    }
    WindowFront::bring(*settings_);
    // Opened by the keys (Ctrl+comma, the popover's row), the tab bar that takes them shows so.
    if (opened)
        if (auto* view = settings_->findChild<SettingsView*>())
            view->takeKeys(FocusRing::keysLast());
}

void AppDelegate::showAbout() {
    AlertDialog::run(AlertDialog::Style::informational, QStringLiteral("Sorvek"),
                     Lf("版本 %@", {UpdateChecker::currentVersion()}), {}, {}, window_.data());
}

bool AppDelegate::eventFilter(QObject* watched, QEvent* event) {
    // Escape that reaches the settings window itself: no control inside took it. A shortcut
    // would take it first, even from the open list of a drop-down, which Escape only closes.
    if (watched == settings_.data() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            closeSettingsByKey();
            return true;
        }
    }
    if (watched == settings_.data() && event->type() == QEvent::Close && !quitting_ && window_ &&
        window_->isVisible()) {
        // The main window takes the keys again, with the focus where it was; closed from the
        // keyboard, that control shows its ring.
        const bool byKey = std::exchange(settingsClosedByKey_, false);
        QPointer<MainWindow> main = window_;
        QTimer::singleShot(0, this, [main, byKey] {
            if (!main || !main->isVisible())
                return;
            main->activateWindow();
            if (byKey)
                FocusRing::restore(main->focusWidget(), true);
        });
    }
    if ((watched == window_.data() || watched == settings_.data()) &&
        event->type() == QEvent::Close && !quitting_) {
        // After the close is done: the last window is gone unless the settings stay open.
        QTimer::singleShot(0, this, [this] {
            const bool anyOpen =
                (window_ && window_->isVisible()) || (settings_ && settings_->isVisible());
            if (!anyOpen && applicationShouldTerminateAfterLastWindowClosed())
                QApplication::quit();
        });
    }
    return QObject::eventFilter(watched, event);
}

void AppDelegate::preferenceChanged(const QString& key) {
    if (key == Pref::appearance) {
        applyAppearance();
    } else if (key == Pref::appLanguage) {
        // After the settings' own handler has switched the language.
        QTimer::singleShot(0, this, [this] { rebuildWindows(); });
    } else if (key == Pref::showInMenuBar && !(window_ && window_->isVisible()) &&
               !(settings_ && settings_->isVisible()) &&
               applicationShouldTerminateAfterLastWindowClosed()) {
        // The tray icon went away with no window left: nothing would let the user back in.
        QApplication::quit();
    }
}

void AppDelegate::applyAppearance() {
    Appearance::applyToApplication();
    if (window_)
        window_->applyAppearance();
}

void AppDelegate::applyInterfaceLanguage() {
    Pref::applyAppLanguage(Pref::currentAppLanguage());
    AppFont::apply();
}

void AppDelegate::closeSettingsByKey() {
    if (!settings_)
        return;
    settingsClosedByKey_ = true;
    if (!settings_->close())
        settingsClosedByKey_ = false;
}

void AppDelegate::rebuildWindows() {
    applyInterfaceLanguage();
    // Each window built again gives the focus back to the control that had it.
    if (window_) {
        const FocusSpot spot = FocusSpot::of(window_);
        window_->rebuild();
        spot.restore(window_);
    } else {
        actions_->retranslate();
    }
    if (settings_) {
        // In place: the window that has the keys keeps them, so what is typed meanwhile lands.
        // Its tabs are built anew with the focus where it was, and it takes their height.
        settings_->setWindowTitle(L("设置"));
        if (auto* view = settings_->findChild<SettingsView*>())
            view->retranslate();
    }
    StylePictures::letGo();
}

} // namespace sorvek
