#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <optional>
#include <vector>

class QWidget;

namespace sorvek {

// Where the keyboard's focus is in a window, by what it stands for rather than by the widget,
// and whether it shows the ring: a part built again (in another language or scheme, or with
// new data) gives the focus back to the same item, or to the nearest stop still there.
//
// The way to the focused widget is kept as the keys of its keyed ancestors (an item's path or
// id, set with `setKey`), then, below the last key, each widget's kind, name and place among
// its shown siblings of that kind; without a key, from the window down.
class FocusSpot {
public:
    // Names the item `widget` stands for; unique among the keyed widgets under the same keyed
    // ancestor (or in the window).
    static void setKey(QWidget* widget, const QString& key);

    // The window's focus: the control it gives the keys to, also while in the background.
    static FocusSpot of(const QWidget* window);
    // Gives the focus to the same item of `window`, else to the nearest stop of Tab still
    // there (in the same part first: a line of the same card, a crumb of the same row); with
    // the ring when it had it.
    void restore(QWidget* window) const;
    bool isEmpty() const { return focus_.empty(); }
    // Marks a control that changes a setting: it keeps the focus it had, but never stands in for
    // a focused control that went away, so a Return meant for that one turns nothing on.
    static void setNoStandIn(QWidget* widget);

    // Names `stop` its screen's home stop: its main list, or on a receipt its primary action.
    // The keys go there when the screen is shown by the keys or comes back, and when the
    // focused widget goes away, never to the window's first stop.
    static void setHome(QWidget* stop);
    // The home stop shown and enabled in `part` (a screen, or the window that shows it); null
    // where it names none or it cannot take the keys now.
    static QWidget* home(const QWidget* part);
    // Gives the keys to the home stop of `part`, with the ring when `keyboard`. Where it names
    // none, or its home cannot take them now (an action disabled while it runs), `part` holds
    // them itself rather than the window's first stop. True when the home stop took them.
    static bool goHome(QWidget* part, bool keyboard);
    // Whether `stop` is taking the keys now as the home stop, brought there by the keyboard (a
    // screen shown by the keys): a list then makes a row current, as Tab into it does, where a
    // window's return or a closed menu leaves its rows as they were.
    static bool keysComingHome(const QWidget* stop);
    // Where `part` holds the keys itself, gives them to its home stop once that can take them.
    static void homeWhenHeld(QWidget* part);

    // While it lives, a part is built again: when the focus was inside the part and the
    // rebuild took it away (hid or replaced the focused widget), it comes back at the end.
    class Keeper;

    struct Step {
        QString key; // set: any widget under the step before with this key
        QByteArray kind;
        QString name;
        int index = 0;
    };
    using Path = std::vector<Step>;

private:
    struct Neighbour {
        Path path;
        int shared = 0;   // how deep its last ancestor in common with the focus lies
        int distance = 0; // stops away in the order of Tab; after the focus is positive
    };

    Path focus_;
    // Stops of Tab around the focus, those in its own part first, then the nearest, then the
    // ones after it: the order in which they stand in for it.
    std::vector<Neighbour> neighbours_;
    bool keyboard_ = false;
};

class FocusSpot::Keeper {
public:
    explicit Keeper(QWidget* part);
    ~Keeper();
    Keeper(const Keeper&) = delete;
    Keeper& operator=(const Keeper&) = delete;

private:
    QPointer<QWidget> window_;
    QPointer<QWidget> had_;
    std::optional<FocusSpot> spot_;
};

} // namespace sorvek
