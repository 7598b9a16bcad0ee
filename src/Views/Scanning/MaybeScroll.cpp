/*
 * Places a content widget in a zero-margin column, either directly at its full height or inside a
 * frameless scroll area that only scrolls vertically; scrolls() tells the two apart by whether
 * scroll_ was set.
 */
#include "Views/Scanning/MaybeScroll.h"

#include "Views/Kit/PageScroll.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace sorvek {

MaybeScroll::MaybeScroll(bool scrolls, QWidget* content, QWidget* parent)
    : QWidget(parent), content_(content) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!scrolls) {
        layout->addWidget(content);
        return;
    }
    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    // Resizable so the content is sized to the viewport's width; with the horizontal bar off, it
    // never scrolls sideways.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    PageScroll::followKeyboard(*scroll_);
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->setAutoFillBackground(false);
    scroll_->setWidget(content);
    content->setAutoFillBackground(false); // setWidget turns it on
    layout->addWidget(scroll_);
}

} // namespace sorvek
