#pragma once

#include <QColor>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPen>
#include <QRectF>
#include <QRegion>
#include <QString>
#include <QTextItem>
#include <QTransform>

#include <vector>

namespace sorvek::test {

// A device that keeps the texts painted on it, in the order they are drawn, and nothing
// else: what a painted view really shows of its words (shortened, wrapped or whole).
class DrawnTexts : public QPaintDevice {
public:
    explicit DrawnTexts(QSize size) : size_(size) {}
    ~DrawnTexts() override = default;

    struct Run {
        QString text;
        QRectF box;   // where it was drawn, in the painter's coordinates (no transform)
        QRectF area;  // the same on the device, through the painter's transform
        QColor color; // the pen's, with the painter's opacity taken into its alpha
        bool shown;   // inside what the device was asked to paint (a widget's visible region)
    };
    // Every text run as drawn; a line can come in several runs (one per font or script).
    const std::vector<Run>& runs() const { return engine_.runs; }
    QString joined() const {
        QString all;
        for (const Run& run : engine_.runs)
            all += run.text;
        return all;
    }

    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmWidthMM:
            return size_.width() * 254 / 960;
        case PdmHeightMM:
            return size_.height() * 254 / 960;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        // Every feature: the painter hands over text as text, never as paths.
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override {
            if (state.state() & DirtyPen)
                pen = state.pen();
            if (state.state() & DirtyOpacity)
                opacity = state.opacity();
            if (state.state() & DirtyTransform)
                transform = state.transform();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&,
                       Qt::ImageConversionFlags) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override {
            const QRectF box(at.x(), at.y() - item.ascent(), item.width(),
                             item.ascent() + item.descent());
            const QRectF area = transform.mapRect(box);
            QColor color = pen.color();
            color.setAlphaF(float(color.alphaF() * opacity));
            const QRegion clip = systemClip();
            const bool shown = clip.isEmpty() || clip.intersects(area.toAlignedRect());
            runs.push_back({item.text(), box, area, color, shown});
        }
        Type type() const override { return QPaintEngine::User; }

        std::vector<Run> runs;
        QPen pen;
        qreal opacity = 1;
        QTransform transform;
    };

    QSize size_;
    mutable Engine engine_;
};

} // namespace sorvek::test
