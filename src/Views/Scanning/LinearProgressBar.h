#pragma once

#include <QWidget>

class QPainter;

namespace sorvek {

// A thin capsule bar: a grey track and an accent fill for a fraction (clamped to 0…1; NaN
// draws empty).
class LinearProgressBar : public QWidget {
    Q_OBJECT
public:
    LinearProgressBar(double fraction, qreal height, QWidget* parent = nullptr);

    void setFraction(double fraction);
    double fraction() const { return fraction_; }
    // The fill's width for a bar of `width`.
    // The rounded track every progress bar of the screen draws, leaving the painter set for the
    // accent fill.
    static void paintTrack(QPainter& p, const QWidget& bar);
    static qreal fillWidth(double fraction, qreal width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double fraction_;
};

} // namespace sorvek
