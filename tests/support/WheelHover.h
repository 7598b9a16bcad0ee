#pragma once

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace sorvek::test {

// One notch of the wheel, downwards, at the global `pointer` over `area`'s view, as the window
// system sends it while the pointer stays; answers whether the area scrolled.
inline bool wheelScrolls(QAbstractScrollArea& area, const QPoint& pointer) {
    const int was = area.verticalScrollBar()->value();
    QWidget* view = area.viewport();
    QWheelEvent wheel(view->mapFromGlobal(QPointF(pointer)), QPointF(pointer), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    return area.verticalScrollBar()->value() != was;
}

// How rows show the hover: `area` is the part of a row under the pointer when hovered.
template <class Row> struct HoverOf {
    std::function<const QWidget*(const Row*)> area;
    std::function<bool(const Row*)> hovering;
    std::function<std::string(const Row*)> name;
};

// Empty where the one row hovered is the one under the global `pointer` (or none is, where none
// is under it); else what is hovered and what is under the pointer.
template <class Row>
std::string hoverMismatch(const std::vector<const Row*>& rows, const QPoint& pointer,
                          const HoverOf<Row>& of) {
    const Row* under = nullptr;
    std::vector<const Row*> hovered;
    for (const Row* row : rows) {
        const QWidget* area = of.area(row);
        if (area->rect().contains(area->mapFromGlobal(pointer)))
            under = row;
        if (of.hovering(row))
            hovered.push_back(row);
    }
    if (hovered == (under ? std::vector<const Row*>{under} : std::vector<const Row*>{}))
        return {};
    return "under the pointer: " + (under ? of.name(under) : std::string("none")) +
           "; hovered: " + (hovered.empty() ? std::string("none") : of.name(hovered.front()));
}

} // namespace sorvek::test
