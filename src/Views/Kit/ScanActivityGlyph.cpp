/*
 * Shows scan progress as a ring: a faint full track plus an accent arc. The arc's length is the
 * known fraction; while the fraction is unknown, it is a fixed 23% arc that turns once every 2.5
 * s. The turn is a looping animation from −90 to 270 degrees, and each value is stored and
 * repainted. updateSpin runs it only while rotating_ is set, there is no fraction, reduced motion
 * is off and the widget is visible. Show, hide, setFraction and motion-preference changes each
 * re-check these conditions. The static paint draws the same picture into any painter.
 */
#include "Views/Kit/ScanActivityGlyph.h"

#include "Views/Kit/Motion.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/Symbols.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace sorvek {

ScanActivityGlyph::ScanActivityGlyph(std::optional<double> fraction, QWidget* parent)
    : QWidget(parent), fraction_(fraction) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(sizeHint());
    spin_ = new QVariantAnimation(this);
    spin_->setStartValue(-90.0);
    spin_->setEndValue(270.0);
    spin_->setDuration(kTurnMilliseconds);
    spin_->setLoopCount(-1);
    spin_->setEasingCurve(QEasingCurve::Linear);
    connect(spin_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        angle_ = v.toReal();
        update();
    });
    // A motion-preference change re-evaluates the spin; a visible indeterminate glyph that never
    // rotated on show may start rotating here.
    Motion::watch(this, [this] {
        if (isVisible() && !fraction_ && !Motion::reduceMotion())
            rotating_ = true;
        updateSpin();
        update();
    });
}

QSize ScanActivityGlyph::sizeHint() const {
    return {int(kSide), int(kSide)};
}

qreal ScanActivityGlyph::trim(std::optional<double> fraction) {
    if (!fraction)
        return kIndeterminateTrim;
    // A NaN or infinite fraction draws no arc; other values clamp, so 1.4 gives a full ring and
    // −0.2 none.
    if (!std::isfinite(*fraction))
        return 0;
    return std::clamp(*fraction, 0.0, 1.0);
}

bool ScanActivityGlyph::isSpinning() const {
    return spin_->state() == QAbstractAnimation::Running;
}

qreal ScanActivityGlyph::arcRotation() const {
    // With a fraction, before rotation starts, or under reduced motion, the arc starts at the top.
    // When rotating with the animation stopped, 270 is returned, which is also the top.
    if (fraction_ || !rotating_ || Motion::reduceMotion())
        return -90;
    return isSpinning() ? angle_ : 270;
}

void ScanActivityGlyph::setFraction(std::optional<double> fraction) {
    fraction_ = fraction;
    updateSpin();
    update();
}

void ScanActivityGlyph::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!fraction_ && !Motion::reduceMotion())
        rotating_ = true; // nothing sets it back: a later unknown share spins again at once
    updateSpin();
}

void ScanActivityGlyph::hideEvent(QHideEvent* event) {
    spin_->stop();
    QWidget::hideEvent(event);
}

void ScanActivityGlyph::updateSpin() {
    const bool spin = rotating_ && !fraction_ && !Motion::reduceMotion() && isVisible();
    // Started only if not already running, so repeated calls do not restart the turn from −90.
    if (spin && spin_->state() != QAbstractAnimation::Running)
        spin_->start();
    else if (!spin)
        spin_->stop();
}

void ScanActivityGlyph::paint(QPainter& p, const QColor& accent, qreal trim, qreal rotation) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal inset = kLineWidth / 2;
    const QRectF ring(inset, inset, kSide - 2 * inset, kSide - 2 * inset);
    QColor track = accent;
    // The track uses a tenth of the accent's own alpha.
    track.setAlphaF(accent.alphaF() * 0.10f);
    p.setPen(QPen(track, kLineWidth, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(ring);
    if (trim > 0) {
        p.setPen(QPen(accent, kLineWidth, Qt::SolidLine, Qt::RoundCap));
        // Qt counts angles anticlockwise from three o'clock in 1/16 degree.
        const int start = int(std::lround(-rotation * 16));
        // Rotation is negated because arcRotation counts clockwise. Rotation −90 gives start 1440,
        // which is twelve o'clock. The negative span runs clockwise: trim 0.23 gives −1325.
        const int span = int(std::lround(-trim * 360 * 16));
        // A full share draws a closed ring instead of an arc.
        if (trim >= 1)
            p.drawEllipse(ring);
        else
            p.drawArc(ring, start, span);
    }
    Symbols::paint(p, QRectF(0, 0, kSide, kSide), QStringLiteral("viewfinder"), accent,
                   Symbols::sideForFontSize(20));
    p.restore();
}

void ScanActivityGlyph::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p, Palette::accent.resolve(this), trim(fraction_), arcRotation());
}

} // namespace sorvek
