#include "Views/Kit/PageScroll.h"

#include "Views/Kit/FocusRing.h"

#include <QApplication>
#include <QScrollArea>

namespace sorvek {

void PageScroll::followKeyboard(QScrollArea& area) {
    area.setFocusPolicy(Qt::NoFocus);
    QObject::connect(qApp, &QApplication::focusChanged, &area, [&area](QWidget*, QWidget* now) {
        // A click lands on what is in view already and must not move the page.
        if (now && area.widget() && area.widget()->isAncestorOf(now) && FocusRing::shows(now))
            area.ensureWidgetVisible(now);
    });
}

} // namespace sorvek
