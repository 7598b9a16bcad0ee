#pragma once

#include "Views/Kit/WipeTapGate.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>

class QPainter;
class QTimer;
class QVariantAnimation;

namespace sorvek {

// The brand mark: a tilted plate with a four-tile mosaic. It leans towards the pointer, and
// counts quick taps: each wobbles and grows it, the second adds sparkles, the third a hint,
// and the fifth asks for the screen-wipe mode.
class SorvekMark : public QWidget {
    Q_OBJECT
public:
    using Clock = WipeTapGate::Clock;
    static constexpr std::chrono::milliseconds kQuickTapGap{1200};
    static constexpr int kTapsToWipe = 5;

    explicit SorvekMark(qreal size, QWidget* parent = nullptr);
    ~SorvekMark() override;

    qreal markSize() const { return size_; }
    const WipeTapGate& gate() const { return gate_; }
    bool isHovering() const { return hovering_; }
    // As drawn: how far the hover turn has come (0 … 1) and the lean of the taps in degrees.
    qreal hoverAmount() const { return hoverAmount_; }
    qreal tilt() const { return tilt_; }
    QSize sizeHint() const override;

    // One tap on a gate at time `now`. Answers true when it was the fifth quick tap: the gate
    // is then back at rest and the screen-wipe mode should open.
    static bool registerTap(WipeTapGate& gate, Clock::time_point now);
    // Degrees the whole mark leans for a number of taps: +4, −5, +6, −7 …
    static qreal pokeTilt(int taps, bool reduceMotion);
    static qreal tapScale(int taps, bool reduceMotion);
    static bool showsSparkles(int taps) { return taps >= 2; }
    static bool showsHint(int taps) { return taps >= 3; }

    // The rest rotations of the plate and the mosaic, and while hovered.
    struct Rotations {
        qreal plate;
        qreal mosaic;
    };
    static Rotations rotations(bool hovering, bool reduceMotion);

    // Whether a point (in the mark's coordinates) is on the mark: the rounded square of the
    // unrotated frame.
    bool hitsMark(QPointF point) const;

    // Test seams: the clock taps are timed with, and the pause that puts the mark to rest.
    void setClock(std::function<Clock::time_point()> clock);
    void setIdleDelay(std::chrono::milliseconds delay);

    // Draws the mark itself (no overlays) in a size × size frame at the origin.
    static void paintMark(QPainter& painter, qreal size, const QColor& plateColor,
                          qreal plateRotation, qreal mosaicRotation, qreal tilt, qreal scale);

signals:
    // The fifth quick tap: the owner opens the screen-wipe mode.
    void wipeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Overlay;
    void poke();
    void settle();
    void setHovering(bool hovering);
    void animateTaps();
    void updateOverlay();
    void ensureOverlay();
    void refresh();
    void paintContent(QPainter& painter) const;

    qreal size_;
    bool hovering_ = false;
    WipeTapGate gate_;
    int idleToken_ = 0;
    bool pressInside_ = false;
    std::function<Clock::time_point()> clock_;
    QTimer* idleTimer_;

    qreal hoverAmount_ = 0; // 0 at rest … 1 hovered, as drawn
    qreal tilt_ = 0;
    qreal scale_ = 1;
    QVariantAnimation* hoverAnimation_;
    QVariantAnimation* tapAnimation_;
    QPointer<Overlay> overlay_;
};

} // namespace sorvek
