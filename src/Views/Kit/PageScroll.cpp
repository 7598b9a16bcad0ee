#include "Views/Kit/PageScroll.h"

#include "Views/Kit/FocusRing.h"

#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace sorvek {

void PageScroll::followKeyboard(QScrollArea& area) {
    area.setFocusPolicy(Qt::NoFocus);
    QObject::connect(qApp, &QApplication::focusChanged, &area, [&area](QWidget*, QWidget* now) {
        // A click lands on what is in view already and must not move the page.
        if (!now || !area.widget() || !area.widget()->isAncestorOf(now) || !FocusRing::shows(now))
            return;
        // Across, only the room of the ring: a page narrower than its view would otherwise
        // move sideways for a wide control (a card's summary).
        const int room = FocusRing::labelRoom().left();
        const int was = area.horizontalScrollBar()->value();
        area.ensureWidgetVisible(now, room, 50);
        if (now->width() + 2 * room <= area.viewport()->width())
            return;
        // Wider than the view, a control keeps its start in view, where its text begins,
        // rather than its middle, and the page stays where it was while it does. After Qt's
        // own scroll area, which centres it when Tab moved between its children.
        QTimer::singleShot(0, &area, [&area, control = QPointer<QWidget>(now), was, room] {
            if (!control || !area.widget() || !area.widget()->isAncestorOf(control))
                return;
            const int start = control->mapTo(area.widget(), QPoint(0, 0)).x() - room;
            const bool startShown = start >= was && start < was + area.viewport()->width();
            area.horizontalScrollBar()->setValue(startShown ? was : start);
        });
    });
}

} // namespace sorvek
