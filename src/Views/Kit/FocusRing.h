#pragma once

#include "Views/Kit/ColorScheme.h"

#include <QColor>
#include <QMargins>
#include <QRectF>

#include <optional>

class QPainter;
class QWidget;

namespace sorvek {

// The ring our own painted controls draw while they hold the keyboard focus, so that Tab shows
// where it went. Only after the keyboard moved the focus (Tab, Backtab, a shortcut), or Tab
// found no other stop to move it to: a click leaves no ring, as the standard controls do.
// Return (and Enter) press a push button that shows its ring, before a default button or a
// window's own Return; without a ring they keep going to that default.
class FocusRing {
public:
    static constexpr qreal kWidth = 2;
    static constexpr qreal kMinimumContrast = 3.0;
    // What a control whose label reaches its edges keeps free around the label: the ring runs
    // there, a pixel apart from the label, instead of through it.
    static QMargins labelRoom() {
        const int room = int(kWidth) + 1;
        return {room, room, room, room};
    }

    // Whether `widget` holds the focus and the keyboard put it there.
    static bool shows(const QWidget* widget);
    // Whether the keyboard put the focus on `widget` the last time it took it.
    static bool cameByKeys(const QWidget* widget);
    // The widget property that says so, for style sheets: a selector of
    // `:focus[sorvekKeyboardFocus="true"]` draws the ring of a control styled by one.
    static constexpr const char* kKeyboardFocusProperty = "sorvekKeyboardFocus";
    // Starts noting how each widget got the focus, and lets Return press the button that shows
    // its ring; once per application, before the first focus change. The application's style
    // does it.
    static void followFocusChanges();
    // Whether the last input was a key rather than a click or a touch: a screen shown by it
    // gives its home stop the ring.
    static bool keysLast();
    // The keys moved inside `widget`, which holds the focus (the current row of a list): it
    // shows its ring from now on, as after Tab, also where a click gave it the keys.
    static void keysMovedIn(QWidget* widget);
    // Gives `widget` the focus as a window gives it back on its return: with the ring when
    // `keyboard`, else without. In a window that is not active, it takes the focus (and shows
    // the ring) once the window is.
    static void restore(QWidget* widget, bool keyboard);

    // The accent; where it would not stand out from `behind` by 3:1, black or white, whichever
    // stands out more.
    static QColor color(ColorScheme scheme, const QColor& behind);

    // A `kWidth` stroke along the inside of the rounded rectangle `rect`, and inside it a
    // hairline of `halo`, which keeps the ring apart from busy content such as tiles.
    static void paint(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color,
                      const QColor& halo = Qt::transparent);

    // The ring of `widget` around `rect` when it shows one, in a colour that stands out from
    // the window around the control. `behind` is what the ring lies on inside the control (its
    // fill; the window's background when it leaves it bare); where the ring would not stand
    // out from it, a band of the window's background parts them.
    static void paintFor(QPainter& painter, const QWidget* widget, const QRectF& rect, qreal radius,
                         std::optional<QColor> behind = std::nullopt);
};

// The contrast ratio of two opaque colours: 1 (the same) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);

} // namespace sorvek
