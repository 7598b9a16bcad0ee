#pragma once

#include <QWidget>

#include <optional>

class QPainter;
class QVariantAnimation;

namespace sorvek {

// The 54 px ring of the scanning screen: a still arc for a known share of the scan, a turning
// partial arc while the share is unknown.
class ScanActivityGlyph : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kSide = 54;
    static constexpr qreal kLineWidth = 4;
    static constexpr qreal kIndeterminateTrim = 0.23;
    static constexpr int kTurnMilliseconds = 2500;

    explicit ScanActivityGlyph(std::optional<double> fraction = std::nullopt,
                               QWidget* parent = nullptr);

    void setFraction(std::optional<double> fraction);
    std::optional<double> fraction() const { return fraction_; }
    bool isRotating() const { return rotating_; }
    bool isSpinning() const; // the turn animation runs

    QSize sizeHint() const override;

    // The drawn share of the ring: the fraction clamped to 0…1, or the fixed partial arc.
    static qreal trim(std::optional<double> fraction);
    // Degrees the arc starts at, measured clockwise from three o'clock: −90 is the top.
    qreal arcRotation() const;

    static void paint(QPainter& painter, const QColor& accent, qreal trim, qreal rotation);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateSpin();

    std::optional<double> fraction_;
    bool rotating_ = false;
    qreal angle_ = -90;
    QVariantAnimation* spin_;
};

} // namespace sorvek
