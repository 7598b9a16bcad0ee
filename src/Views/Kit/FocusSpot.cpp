#include "Views/Kit/FocusSpot.h"

#include "Views/Kit/FocusRing.h"

#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace sorvek {

namespace {

constexpr const char* kKeyProperty = "sorvekFocusKey";
constexpr const char* kNoStandInProperty = "sorvekNoStandIn";
constexpr const char* kHomeProperty = "sorvekHomeStop";
// Enough neighbours to step over a removed card and its lines.
constexpr size_t kNeighbours = 24;

QString keyOf(const QWidget* widget) {
    return widget->property(kKeyProperty).toString();
}

// Shown, or to be shown: a widget just put in a shown layout is shown on the next turn. A part
// on its way out is hidden first, as is a page of a stack that is not current.
bool present(const QWidget* w) {
    return !(w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide));
}

bool presentIn(const QWidget* w, const QWidget* window) {
    for (const QWidget* at = w; at; at = at == window ? nullptr : at->parentWidget())
        if (!present(at))
            return false;
    return w->window() == window;
}

// A stop of Tab of `window`: shown, enabled, taking Tab, and not handing the focus on to
// another (a tab widget to its tab bar).
bool isStop(const QWidget* w, const QWidget* window) {
    return presentIn(w, window) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
           !w->focusProxy();
}

bool sameKind(const QWidget* w, const FocusSpot::Step& step) {
    return !w->isWindow() && present(w) && step.kind == w->metaObject()->className() &&
           step.name == w->objectName();
}

// Shows now what the layouts would show on the next turn, so the focus can go there.
void showPending(QWidget* w, QWidget* window) {
    std::vector<QWidget*> line;
    for (QWidget* at = w; at && at != window; at = at->parentWidget())
        line.push_back(at);
    for (auto it = line.rbegin(); it != line.rend(); ++it)
        if ((*it)->isHidden())
            (*it)->show();
}

FocusSpot::Path pathOf(const QWidget* widget, const QWidget* window) {
    FocusSpot::Path up;
    bool keyed = false;
    for (const QWidget* at = widget; at && at != window; at = at->parentWidget()) {
        if (const QString key = keyOf(at); !key.isEmpty()) {
            up.push_back({key, {}, {}, 0});
            keyed = true;
            continue;
        }
        // Above a key, the key finds the way.
        if (keyed)
            continue;
        FocusSpot::Step step{{}, at->metaObject()->className(), at->objectName(), 0};
        if (const QWidget* parent = at->parentWidget())
            for (const QObject* child : parent->children()) {
                if (child == at)
                    break;
                if (child->isWidgetType() && sameKind(static_cast<const QWidget*>(child), step))
                    ++step.index;
            }
        up.push_back(std::move(step));
    }
    std::reverse(up.begin(), up.end());
    return up;
}

QWidget* resolve(const FocusSpot::Path& path, QWidget* window) {
    QWidget* at = window;
    for (const FocusSpot::Step& step : path) {
        QWidget* next = nullptr;
        if (!step.key.isEmpty()) {
            for (QWidget* w : at->findChildren<QWidget*>())
                if (keyOf(w) == step.key && presentIn(w, window)) {
                    next = w;
                    break;
                }
        } else {
            int index = step.index;
            for (QObject* child : at->children()) {
                if (!child->isWidgetType())
                    continue;
                auto* w = static_cast<QWidget*>(child);
                if (sameKind(w, step) && index-- == 0) {
                    next = w;
                    break;
                }
            }
        }
        if (!next)
            return nullptr;
        at = next;
    }
    return at;
}

// The home stop the keyboard's keys are being given to, while they are.
QPointer<QWidget>& comingHome() {
    static QPointer<QWidget> stop;
    return stop;
}

} // namespace

void FocusSpot::setNoStandIn(QWidget* widget) {
    widget->setProperty(kNoStandInProperty, true);
}

void FocusSpot::setHome(QWidget* stop) {
    stop->setProperty(kHomeProperty, true);
}

QWidget* FocusSpot::home(const QWidget* part) {
    if (!part)
        return nullptr;
    // A screen on its way out is hidden first: only the one shown answers.
    const QWidget* window = part->window();
    for (QWidget* w : part->findChildren<QWidget*>())
        if (w->property(kHomeProperty).toBool() && presentIn(w, window) && w->isEnabled())
            return w;
    return nullptr;
}

bool FocusSpot::goHome(QWidget* part, bool keyboard) {
    if (!part)
        return false;
    QWidget* stop = home(part);
    if (stop)
        showPending(stop, stop->window());
    // Brought by a key, not by a click that carried the ring over from another screen.
    const QPointer<QWidget> outer =
        std::exchange(comingHome(), keyboard && FocusRing::keysLast() ? stop : nullptr);
    FocusRing::restore(stop ? stop : part, keyboard);
    comingHome() = outer;
    return stop;
}

bool FocusSpot::keysComingHome(const QWidget* stop) {
    return stop && comingHome() == stop;
}

void FocusSpot::homeWhenHeld(QWidget* part) {
    if (part && part->window()->focusWidget() == part && home(part))
        goHome(part, FocusRing::cameByKeys(part));
}

void FocusSpot::setKey(QWidget* widget, const QString& key) {
    widget->setProperty(kKeyProperty, key);
}

FocusSpot FocusSpot::of(const QWidget* window) {
    FocusSpot spot;
    if (!window)
        return spot;
    const QWidget* focus = window->focusWidget();
    if (!focus || focus == window || focus->window() != window)
        return spot;
    spot.focus_ = pathOf(focus, window);
    // Noted when it took the focus, kept while its window is in the background.
    spot.keyboard_ = FocusRing::cameByKeys(focus);

    std::vector<const QWidget*> line; // the focus's ancestors, the window first
    for (const QWidget* at = focus; at; at = at->isWindow() ? nullptr : at->parentWidget())
        line.insert(line.begin(), at);
    auto shared = [&](const QWidget* w) {
        for (const QWidget* at = w; at; at = at->isWindow() ? nullptr : at->parentWidget())
            if (const auto it = std::find(line.begin(), line.end(), at); it != line.end())
                return int(it - line.begin());
        return 0;
    };
    std::vector<const QWidget*> before;
    bool passed = false;
    int after = 0;
    for (const QWidget* w = window->nextInFocusChain(); w && w != window;
         w = w->nextInFocusChain()) {
        if (w == focus) {
            passed = true;
        } else if (isStop(w, window)) {
            if (passed) {
                spot.neighbours_.push_back({pathOf(w, window), shared(w), ++after});
                if (size_t(after) == kNeighbours)
                    break;
            } else {
                before.push_back(w);
            }
        }
    }
    int distance = 0;
    for (auto it = before.rbegin(); it != before.rend() && size_t(distance) < kNeighbours; ++it)
        spot.neighbours_.push_back({pathOf(*it, window), shared(*it), --distance});
    std::stable_sort(spot.neighbours_.begin(), spot.neighbours_.end(),
                     [](const Neighbour& a, const Neighbour& b) {
                         if (a.shared != b.shared)
                             return a.shared > b.shared;
                         if (std::abs(a.distance) != std::abs(b.distance))
                             return std::abs(a.distance) < std::abs(b.distance);
                         return a.distance > b.distance;
                     });
    return spot;
}

void FocusSpot::restore(QWidget* window) const {
    if (!window || focus_.empty())
        return;
    QWidget* target = resolve(focus_, window);
    // The same item takes the focus back also where it is no stop of Tab (a page that holds it
    // while its list is away).
    if (target && !(presentIn(target, window) && target->isEnabled()))
        target = nullptr;
    for (auto it = neighbours_.begin(); !target && it != neighbours_.end(); ++it)
        if (QWidget* w = resolve(it->path, window);
            w && isStop(w, window) && !w->property(kNoStandInProperty).toBool())
            target = w;
    if (!target)
        return;
    showPending(target, window);
    FocusRing::restore(target, keyboard_);
}

FocusSpot::Keeper::Keeper(QWidget* part) {
    if (!part)
        return;
    QWidget* window = part->window();
    QWidget* focus = window->focusWidget();
    if (!focus || (focus != part && !part->isAncestorOf(focus)))
        return;
    window_ = window;
    had_ = focus;
    spot_ = FocusSpot::of(window);
}

FocusSpot::Keeper::~Keeper() {
    if (!spot_ || !window_)
        return;
    // Still on the same widget, shown: the rebuild left it alone.
    if (had_ && window_->focusWidget() == had_ && presentIn(had_, window_))
        return;
    spot_->restore(window_);
}

} // namespace sorvek
