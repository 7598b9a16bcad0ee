/*
 * Walks the focus chain to collect the Tab stops inside a container, then chains them one by one
 * behind an anchor with QWidget::setTabOrder, returning the last one linked.
 */
#include "Views/Kit/TabOrder.h"

#include <QWidget>

#include <vector>

namespace sorvek {

QWidget* TabOrder::placeAfter(QWidget* anchor, QWidget* container) {
    if (!anchor || !container)
        return anchor;
    std::vector<QWidget*> stops;
    for (QWidget* w = container->nextInFocusChain(); w && w != container; w = w->nextInFocusChain())
        if (container->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
            stops.push_back(w);
    if (stops.empty())
        return anchor;
    // setTabOrder takes stops only.
    const Qt::FocusPolicy kept = anchor->focusPolicy();
    if (!(kept & Qt::TabFocus))
        anchor->setFocusPolicy(Qt::TabFocus);
    QWidget* previous = anchor;
    for (QWidget* stop : stops) {
        QWidget::setTabOrder(previous, stop);
        previous = stop;
    }
    anchor->setFocusPolicy(kept);
    return previous;
}

} // namespace sorvek
