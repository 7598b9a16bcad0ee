/*
 * Wraps the start page content in a frameless scroll area that scrolls only vertically, sizes the
 * content to its own width and paints the panel colour itself. It re-emits the content's wipe
 * request.
 */
#include "Views/Start/NewScanView.h"

#include "Views/Kit/Appearance.h"
#include "Views/Kit/PageScroll.h"
#include "Views/Kit/Palette.h"
#include "Views/Start/NewScanContent.h"

#include <QPainter>

namespace sorvek {

NewScanView::NewScanView(SorvekModel& model, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    PageScroll::followKeyboard(*this);
    content_ = new NewScanContent(model);
    setWidget(content_);
    content_->setAutoFillBackground(false); // setWidget turns it on
    // With both the content and the viewport transparent, only paintEvent's panel fill shows
    // behind the page.
    viewport()->setAutoFillBackground(false);
    connect(content_, &NewScanContent::wipeRequested, this, &NewScanView::wipeRequested);
}

void NewScanView::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), Palette::panel.resolve(this));
    QScrollArea::paintEvent(event);
}

} // namespace sorvek
