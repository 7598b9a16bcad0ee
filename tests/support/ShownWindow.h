#pragma once

#include "Views/Kit/FocusRing.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

namespace sorvek::test {

// Shows `window` as a top-level window of `size` and waits until the window system has exposed
// it, so that layouts run as they do on screen (a widget never shown keeps guessed sizes).
inline bool showExposed(QWidget& window, QSize size) {
    window.resize(size);
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

// Whether `w` shows whole in every scroll area it lies in.
inline bool wholeInView(const QWidget* w) {
    if (!w || !w->isVisible())
        return false;
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p);
            area && area->viewport()->isAncestorOf(w)) {
            const QRect r(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
            if (!area->viewport()->rect().contains(r))
                return false;
        }
    return true;
}

// Whether `child` is shown and lies whole inside `area` (the rectangle of `container`).
inline bool shownWithin(const QWidget* child, const QWidget* container, const QRect& area) {
    if (!child || !child->isVisible() || child->width() <= 0 || child->height() <= 0)
        return false;
    const QRect r(child->mapTo(container, QPoint(0, 0)), child->size());
    return area.contains(r);
}

// The colour covering most of `area` of `picture`: what the text in it is drawn on.
inline QColor backgroundOf(const QImage& picture, const QRect& area) {
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[picture.pixel(x, y)];
    if (counts.empty())
        return {};
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](auto& a, auto& b) { return a.second < b.second; });
    return QColor(most->first);
}

// The first and last rows of `area` holding ink: pixels clearly unlike its background.
inline std::optional<std::pair<int, int>> inkRows(const QImage& picture, const QRect& area) {
    const QColor background = backgroundOf(picture, area);
    std::optional<std::pair<int, int>> rows;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c(picture.pixel(x, y));
            const int differs = std::abs(c.red() - background.red()) +
                                std::abs(c.green() - background.green()) +
                                std::abs(c.blue() - background.blue());
            if (differs > 96) {
                rows = rows ? std::pair(rows->first, y) : std::pair(y, y);
                break;
            }
        }
    return rows;
}

// How many pixels of `after` stand out from the same pixel of `before` by a contrast of
// `ratio` or more: what a change such as a focus ring adds that the eye sees.
inline int pixelsChangedBy(const QImage& before, const QImage& after, double ratio) {
    if (before.size() != after.size())
        return -1;
    int count = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (contrastRatio(before.pixelColor(x, y), after.pixelColor(x, y)) >= ratio)
                ++count;
    return count;
}

// Whether what a focus ring changed between `before` and `after` around `area` reads as a line
// of its own: at the middle of each side, walking in from just outside, the first pixel changed
// by `ratio` also stands out by `ratio` from its neighbour outside. A ring that only recolours
// the edge of a control to the colour around it moves the edge and draws no line. The walk
// starts `reach` pixels out, beyond a ring a parent draws around the control; a side on the
// edge of the picture has no outside to judge it by.
inline bool ringStandsOut(const QImage& before, const QImage& after, const QRect& area,
                          double ratio, int reach = 12) {
    if (before.size() != after.size())
        return false;
    const QRect picture = before.rect();
    const QPoint centre = area.center();
    const QPoint starts[] = {{area.left() - reach, centre.y()},
                             {area.right() + reach, centre.y()},
                             {centre.x(), area.top() - reach},
                             {centre.x(), area.bottom() + reach}};
    const QPoint steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    int judged = 0;
    for (int side = 0; side < 4; ++side) {
        QPoint outer = starts[side];
        while (!picture.contains(outer) && !area.contains(outer))
            outer += steps[side];
        if (area.contains(outer))
            continue;
        bool found = false;
        for (int i = 1; i <= reach + 24 && !found; ++i) {
            const QPoint at = outer + steps[side];
            if (!picture.contains(at))
                break;
            if (contrastRatio(before.pixelColor(at), after.pixelColor(at)) >= ratio) {
                if (contrastRatio(after.pixelColor(at), after.pixelColor(outer)) < ratio)
                    return false;
                found = true;
            }
            outer = at;
        }
        if (!found)
            return false;
        ++judged;
    }
    return judged >= 2;
}

// How many pixels of the label in `area` (those standing out by `ratio` from its background in
// `before`) a ring changed visibly in `after`.
inline int labelPixelsCovered(const QImage& before, const QImage& after, const QRect& area,
                              double ratio) {
    const QColor background = backgroundOf(before, area);
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (contrastRatio(before.pixelColor(x, y), background) >= ratio &&
                contrastRatio(before.pixelColor(x, y), after.pixelColor(x, y)) >= 1.5)
                ++count;
    return count;
}

// What `widget` shows once pending paints are done, opaque.
inline QImage picture(QWidget* widget) {
    QTest::qWait(30);
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Puts the focus on `widget` as Tab does after a key (the ring shows), its window made active
// first: a test that needs the ring on one stop need not walk there, a walk depending on which
// stops the tests before it left shown.
inline bool focusByKeys(QWidget* widget) {
    QWidget* window = widget->window();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return false;
    QTest::keyClick(window, Qt::Key_Shift);
    // Taken anew, also where it had the keys already (a screen's home stop): as Tab gives them.
    widget->clearFocus();
    widget->setFocus(Qt::TabFocusReason);
    return widget->hasFocus() && FocusRing::shows(widget);
}

} // namespace sorvek::test
