#include "Views/Kit/FocusSpot.h"

#include "Views/Kit/FocusRing.h"

#include <QWidget>

#include <vector>

namespace sorvek {

namespace {

// The window's stops of Tab in their order: shown, enabled, taking Tab, and not handing the
// focus on to another (a tab widget to its tab bar).
std::vector<QWidget*> stopsOf(const QWidget* window) {
    std::vector<QWidget*> stops;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (w->window() == window && w->isVisibleTo(window) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            stops.push_back(w);
    return stops;
}

} // namespace

FocusSpot FocusSpot::of(const QWidget* window) {
    FocusSpot spot;
    if (!window)
        return spot;
    const QWidget* focus = window->focusWidget();
    const std::vector<QWidget*> stops = stopsOf(window);
    for (size_t i = 0; i < stops.size(); ++i)
        if (stops[i] == focus) {
            spot.stop = int(i);
            // Noted when it took the focus, kept while its window is in the background.
            spot.keyboard = focus->property(FocusRing::kKeyboardFocusProperty).toBool();
        }
    return spot;
}

void FocusSpot::restore(QWidget* window) const {
    if (!window || stop < 0)
        return;
    const std::vector<QWidget*> stops = stopsOf(window);
    if (size_t(stop) < stops.size())
        FocusRing::restore(stops[size_t(stop)], keyboard);
}

} // namespace sorvek
