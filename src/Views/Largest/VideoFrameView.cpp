#include "Views/Largest/VideoFrameView.h"

#include <QCoreApplication>
#include <QPainter>
#include <QVideoFrame>
#include <QVideoSink>

namespace sorvek {

VideoFrameView::VideoFrameView(QWidget* parent) : QWidget(parent), sink_(new QVideoSink(this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(sink_, &QVideoSink::videoFrameChanged, this, qOverload<>(&QWidget::update));
}

void VideoFrameView::prepareApplication() {
    // Qt converts frames on the GPU only where widgets may draw with GL; none of ours does.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
}

bool VideoFrameView::hasFrame() const {
    return sink_ && sink_->videoFrame().isValid();
}

void VideoFrameView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QVideoFrame frame = sink_ ? sink_->videoFrame() : QVideoFrame();
    if (!frame.isValid()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // The picture keeps its proportions, centred on black, as a player shows it.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    frame.paint(&painter, QRectF(rect()), {Qt::black, Qt::KeepAspectRatio, {}});
}

} // namespace sorvek
