#pragma once

#include <QSize>
#include <QTest>
#include <QWidget>

namespace sorvek::test {

// Shows `window` as a top-level window of `size` and waits until the window system has exposed
// it, so that layouts run as they do on screen (a widget never shown keeps guessed sizes).
inline bool showExposed(QWidget& window, QSize size) {
    window.resize(size);
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

// Whether `child` is shown and lies whole inside `area` (the rectangle of `container`).
inline bool shownWithin(const QWidget* child, const QWidget* container, const QRect& area) {
    if (!child || !child->isVisible() || child->width() <= 0 || child->height() <= 0)
        return false;
    const QRect r(child->mapTo(container, QPoint(0, 0)), child->size());
    return area.contains(r);
}

} // namespace sorvek::test
