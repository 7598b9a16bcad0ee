#pragma once

#include <QFont>
#include <QWidget>

class QTabWidget;

namespace sorvek {

class SorvekModel;

// The settings window's content: four tabs (General, Scan, Cleanup, Advanced), 540 wide, as
// tall as the tab shown while its screen has room, else as tall as the screen with the tab
// scrolling. Its tabs are built anew in the new language when the interface language changes.
class SettingsView : public QWidget {
public:
    explicit SettingsView(SorvekModel& model, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }
    // Builds the tabs anew after a change of the interface language (or its font) they were not
    // built in: the same tab shown, the focus on the same control, in the same window.
    void retranslate();
    // A window just opened: its keys start on the tab bar, with the ring when `keyboard`.
    void takeKeys(bool keyboard);

    // Moves `window` inside `area`, first making it shorter when it is taller: a tab taller
    // than the screen then scrolls.
    static void keepInside(QWidget& window, const QRect& area);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    // The tab symbols, in the secondary colour of the scheme now shown.
    void paintTabIcons();
    void fitToCurrentTab();

    SorvekModel& model_;
    QTabWidget* tabs_ = nullptr;
    // A language chosen since the tabs were built, and the font they were built in.
    bool languageChosen_ = false;
    QFont builtFont_;
};

} // namespace sorvek
