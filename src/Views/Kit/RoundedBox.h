#pragma once

#include "Views/Kit/Tone.h"

#include <QWidget>

#include <optional>

namespace sorvek {

// A container drawn as a rounded rectangle: a fill and an optional hairline inside its edge.
class RoundedBox : public QWidget {
    Q_OBJECT

public:
    RoundedBox(std::optional<Tone> fill, qreal radius, std::optional<Tone> stroke = std::nullopt,
               QWidget* parent = nullptr);

    void setFill(std::optional<Tone> fill);
    void setStroke(std::optional<Tone> stroke);
    const std::optional<Tone>& fill() const { return fill_; }
    const std::optional<Tone>& stroke() const { return stroke_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<Tone> fill_;
    qreal radius_;
    std::optional<Tone> stroke_;
};

} // namespace sorvek
