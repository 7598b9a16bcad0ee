#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <chrono>
#include <memory>

namespace sorvek {

class MainWindow;
class MenuBarController;
class ShellActions;
class SingleInstance;
class SorvekModel;

// Owns the one model, the menu commands, the main window, the settings window and the tray
// controller for the life of the process; prepares the process when launching finishes.
class AppDelegate : public QObject {
public:
    explicit AppDelegate(QObject* parent = nullptr);
    ~AppDelegate() override;

    SorvekModel& model() const { return *model_; }
    ShellActions& actions() const { return *actions_; }

    // Preferences, language, units, the desktop bridge, the hand-over channel, the tray, the
    // update check and the notification permission. `channel` may be none (no single instance).
    void applicationDidFinishLaunching(SingleInstance* channel);
    // Items opened with the application: the first one, when it is a local path that exists.
    void openItems(const QStringList& items);
    // Quit when the last window closes: unless the tray icon is on and actually shown.
    bool applicationShouldTerminateAfterLastWindowClosed() const;
    // The application quits: every job of the model is told to stop; the model waits for a
    // cleanup job at most until `jobsEnd` as it goes.
    void applicationWillTerminate(std::chrono::steady_clock::time_point jobsEnd);

    // Shows the main window, making a new one when the last was closed.
    void showMainWindow();
    void showSettings();
    MainWindow* mainWindow() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void preferenceChanged(const QString& key);
    // Every window in the scheme the preference and the desktop now ask for.
    void applyAppearance();
    // The saved language for texts, formats and the application font.
    void applyInterfaceLanguage();
    void rebuildWindows();
    // Esc or Ctrl+W in the settings window.
    void closeSettingsByKey();
    void showAbout();
    bool trayIconShown() const;

    std::unique_ptr<SorvekModel> model_;
    ShellActions* actions_ = nullptr;
    QPointer<MainWindow> window_;
    QPointer<QWidget> settings_;
    MenuBarController* menuBar_ = nullptr; // the tray controller, once launching finished
    bool quitting_ = false;
    bool settingsClosedByKey_ = false;
};

} // namespace sorvek
