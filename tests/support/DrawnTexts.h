#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QRectF>
#include <QString>
#include <QTextItem>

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
        QRectF box; // where it was drawn, in the painter's coordinates (no transform)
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
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&,
                       Qt::ImageConversionFlags) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override {
            runs.push_back({item.text(), QRectF(at.x(), at.y() - item.ascent(), item.width(),
                                                item.ascent() + item.descent())});
        }
        Type type() const override { return QPaintEngine::User; }

        std::vector<Run> runs;
    };

    QSize size_;
    mutable Engine engine_;
};

} // namespace sorvek::test
