#pragma once

#include <QColor>
#include <QPainter>
#include <QWidget>

#include <optional>

namespace sorvek {

// A plain frame with an optional fill, standing for a render's fixed frame and background.
class RenderFrame : public QWidget {
public:
    explicit RenderFrame(std::optional<QColor> background = std::nullopt)
        : background_(background) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (!background_)
            return;
        QPainter p(this);
        p.fillRect(rect(), *background_);
    }

private:
    std::optional<QColor> background_;
};

} // namespace sorvek
