/*
 * Draws an animated brand mark widget that leans towards the pointer and counts quick taps on its
 * rounded square. A left press and release both on the mark go through poke(): registerTap()
 * updates gate_, the single-shot idle timer restarts, and animateTaps() springs tilt_ and scale_
 * towards targets for the new count and sets the overlay's sparkle and hint fades; the fifth quick
 * tap emits wipeRequested(). Pointer moves drive hoverAmount_, which blends the plate and mosaic
 * rotations. While the mark has a parent, an Overlay sibling paints the mark, sparkles and bubble
 * over a larger area, and the mark's own paintEvent paints nothing. With reduced motion, values
 * jump to their targets instead of animating.
 */
#include "Views/Kit/SorvekMark.h"

#include "Utilities/L10n.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/EasedLevel.h"
#include "Views/Kit/Motion.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/Spring.h"
#include "Views/Kit/Symbols.h"
#include "Views/Kit/SystemFont.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>

#include <cmath>

namespace sorvek {

namespace {

QColor rgbF(double r, double g, double b) {
    return QColor::fromRgbF(float(r), float(g), float(b));
}

QString hintText() {
    return L("屏幕有点脏?");
}

QFont hintFont() {
    return SystemFont::make(11, QFont::Medium);
}

// Room around the frame for the tilted plate: a square turned 15° and grown 8 % reaches about
// 0.16 of its side beyond each edge.
constexpr qreal kOverhang = 0.18;
// Duration of the sparkle and hint fades.
constexpr int kFadeMs = 200;

// Turns the painter's transform about `centre` instead of the origin: move there, rotate, move
// back.
void rotateAbout(QPainter& p, QPointF centre, qreal degrees) {
    p.translate(centre);
    p.rotate(degrees);
    p.translate(-centre);
}

// lighter(112) makes the top 12 % lighter. The rim is stroked on a rect inset by half a pixel, so
// the 1 px white line at 16 % alpha lies inside the fill; its radius shrinks to match, clamped at
// 0.
void paintTile(QPainter& p, const QRectF& r, const QColor& color, qreal radius) {
    QPainterPath shape;
    shape.addRoundedRect(r, radius, radius);
    // A colour's standard gradient: a touch lighter at the top.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, color.lighter(112));
    g.setColorAt(1, color);
    p.fillPath(shape, g);
    QPainterPath inner;
    inner.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), qMax<qreal>(0, radius - 0.5),
                         qMax<qreal>(0, radius - 0.5));
    QColor edge(Qt::white);
    edge.setAlphaF(0.16f);
    p.strokePath(inner, QPen(edge, 1.0));
}

} // namespace

// Draws the mark with its sparkles and hint bubble over an area around the mark's frame, so a
// tilted, grown mark and the bubble beside it are not cut at the frame's edge (a widget cannot
// paint outside itself). It sits over the mark's neighbours and takes no clicks.
class SorvekMark::Overlay : public QWidget {
public:
    // Mouse events pass through to the mark and its neighbours; every step of either fade
    // repaints.
    Overlay(SorvekMark* mark, QWidget* parent) : QWidget(parent), mark_(mark) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        for (EasedLevel* level : {sparkles_, hint_})
            connect(level, &EasedLevel::valueChanged, this, [this] { update(); });
    }

    // The overlay's area in the mark's coordinates.
    QRectF area() const {
        // With s = 100 and a bubble 80 wide: overhang 18, left = min(−18, −92) = −92, top =
        // min(−18, −8) = −18, right = max(118, 108) = 118. The −10 − width and the 1.06 s / −0.06
        // s bounds match where paintEvent puts the bubble and sparkles, plus a 2 px margin.
        const qreal s = mark_->markSize();
        const QSizeF bubble = bubbleSize();
        const qreal sparkleSide = Symbols::sideForFontSize(0.16 * s);
        const qreal overhang = kOverhang * s;
        const qreal left = std::min(-overhang, -10 - bubble.width() - 2);
        const qreal top = std::min(-overhang, -0.06 * s - 2);
        return QRectF(QPointF(left, top), QPointF(std::max(s + overhang, 1.06 * s + 2),
                                                  std::max(s + overhang, sparkleSide + 2)));
    }

    // 8 px of padding on each side of the text and 4 px above and below it.
    static QSizeF bubbleSize() {
        QFontMetricsF fm(hintFont());
        return {fm.horizontalAdvance(hintText()) + 16, fm.height() + 8};
    }

    // Moves into the parent's coordinates, rounds outwards to whole pixels, and raises above later
    // siblings.
    void follow() {
        const QRectF a = area().translated(mark_->pos());
        setGeometry(a.toAlignedRect());
        raise();
    }

    void setShown(bool sparkles, bool hint) {
        sparkles_->setTarget(sparkles ? 1 : 0);
        hint_->setTarget(hint ? 1 : 0);
    }

protected:
    // `origin` is where the mark's (0, 0) lies in this widget; with area().left() at −92, the
    // overlay starts 92 px left of the mark, so origin.x is about 92.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF origin = QPointF(mark_->pos()) - QPointF(pos());
        const qreal s = mark_->markSize();
        const ColorScheme scheme = Appearance::resolve(mark_);
        p.save();
        p.translate(origin);
        mark_->paintContent(p);
        p.restore();
        // The sparkles' top-right corner sits at (1.06 s, −0.06 s). They grow from their own
        // centre as they fade in; k stays at least 0.01 so the scale never collapses to zero.
        if (const qreal sparkles = sparkles_->value(); sparkles > 0) {
            const qreal side = Symbols::sideForFontSize(0.16 * s);
            const QPointF topRight = origin + QPointF(1.06 * s, -0.06 * s);
            QRectF r(topRight.x() - side, topRight.y(), side, side);
            p.save();
            p.setOpacity(sparkles);
            const qreal k = std::max<qreal>(0.01, sparkles);
            p.translate(r.center());
            p.scale(k, k);
            p.translate(-r.center());
            Symbols::paint(p, r, QStringLiteral("sparkles"), Palette::accent.resolve(scheme), side);
            p.restore();
        }
        if (const qreal hint = hint_->value(); hint > 0) {
            const QSizeF b = bubbleSize();
            // Slides in from its trailing edge.
            const qreal slide = (1 - hint) * 12;
            // 10 px left of the mark, centred on its height.
            QRectF r(origin.x() - 10 - b.width() + slide, origin.y() + (s - b.height()) / 2,
                     b.width(), b.height());
            p.save();
            p.setOpacity(hint);
            QPainterPath capsule;
            // A radius of half the height gives round ends.
            capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
            p.fillPath(capsule, Palette::accentWash.resolve(scheme));
            p.setFont(hintFont());
            p.setPen(Palette::accent.resolve(scheme));
            p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, hintText());
            p.restore();
        }
    }

private:
    SorvekMark* mark_;
    EasedLevel* sparkles_ = new EasedLevel(kFadeMs, Motion::easeOut(), this);
    EasedLevel* hint_ = new EasedLevel(kFadeMs, Motion::easeOut(), this);
};

// Mouse tracking lets hover follow the pointer with no button held. The idle timer uses the same
// gap that breaks a run of taps, so the mark comes to rest just as further taps would stop
// counting.
SorvekMark::SorvekMark(qreal size, QWidget* parent)
    : QWidget(parent), size_(size), clock_([] { return Clock::now(); }) {
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(sizeHint());
    idleTimer_ = new QTimer(this);
    idleTimer_->setSingleShot(true);
    idleTimer_->setInterval(kQuickTapGap);
    connect(idleTimer_, &QTimer::timeout, this, &SorvekMark::settle);

    hoverAnimation_ = new QVariantAnimation(this);
    hoverAnimation_->setEasingCurve(Spring::gentle());
    hoverAnimation_->setDuration(Spring::gentleDuration());
    // hoverAmount_ follows the gentle spring; the curve can overshoot 0 … 1 slightly.
    connect(hoverAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        hoverAmount_ = v.toReal();
        refresh();
    });
    tapAnimation_ = new QVariantAnimation(this);
    tapAnimation_->setEasingCurve(Spring::bouncy());
    tapAnimation_->setDuration(Spring::bouncyDuration());
    // Tilt and scale animate together as one QPointF: x is degrees, y is scale.
    connect(tapAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        const QPointF tiltScale = v.toPointF();
        tilt_ = tiltScale.x();
        scale_ = tiltScale.y();
        refresh();
    });
    // Runs only when reduced motion turns on: both animations stop and the values snap to their
    // targets at once.
    Motion::watch(this, [this] {
        if (!Motion::reduceMotion())
            return;
        // At rest at once: no tilt, no scale, the hover turn where the pointer leaves it.
        hoverAnimation_->stop();
        tapAnimation_->stop();
        hoverAmount_ = hovering_ ? 1 : 0;
        tilt_ = pokeTilt(gate_.taps, true);
        scale_ = tapScale(gate_.taps, true);
        refresh();
    });
    ensureOverlay();
}

// The overlay is a child of the parent, not of the mark, so it is deleted here; a QPointer already
// cleared gives null, and deleting null does nothing.
SorvekMark::~SorvekMark() {
    delete overlay_.data();
}

QSize SorvekMark::sizeHint() const {
    // Rounds up so a fractional size fits: 40.5 gives 41 × 41.
    const int side = int(std::ceil(size_));
    return {side, side};
}

// A gap longer than kQuickTapGap starts a new run; a gap of exactly 1200 ms still counts. Taps at
// 0 s, 1.0 s and 2.5 s give counts 1, 2, then 1.
bool SorvekMark::registerTap(WipeTapGate& gate, Clock::time_point now) {
    if (gate.lastTap && now - *gate.lastTap > kQuickTapGap)
        gate.taps = 0;
    gate.lastTap = now;
    gate.taps += 1;
    if (gate.taps == kTapsToWipe) {
        gate = WipeTapGate{};
        return true;
    }
    return false;
}

// The sign alternates with parity, so each tap wobbles the other way; zero taps means no lean.
qreal SorvekMark::pokeTilt(int taps, bool reduceMotion) {
    if (reduceMotion || taps < 1)
        return 0;
    const qreal degrees = taps + 3;
    return taps % 2 == 1 ? degrees : -degrees;
}

// Grows 2 % per tap: three taps give 1.06.
qreal SorvekMark::tapScale(int taps, bool reduceMotion) {
    return reduceMotion ? 1.0 : 1.0 + 0.02 * taps;
}

// Reduced motion keeps the rest values even while hovering, so the blend in paintContent does not
// move.
SorvekMark::Rotations SorvekMark::rotations(bool hovering, bool reduceMotion) {
    if (hovering && !reduceMotion)
        return {-2, 2};
    return {-8, 5};
}

// The same rounded square as the plate before rotation, so the transparent corners take no hover
// or taps.
bool SorvekMark::hitsMark(QPointF point) const {
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, size_, size_), 0.24 * size_, 0.24 * size_);
    return shape.contains(point);
}

void SorvekMark::setClock(std::function<Clock::time_point()> clock) {
    clock_ = std::move(clock);
}

void SorvekMark::setIdleDelay(std::chrono::milliseconds delay) {
    idleTimer_->setInterval(delay);
}

// Tilt and scale, both about the centre, apply to plate and mosaic alike; each then gets its own
// rotation inside its own save/restore.
void SorvekMark::paintMark(QPainter& p, qreal s, const QColor& plateColor, qreal plateRotation,
                           qreal mosaicRotation, qreal tilt, qreal scale) {
    const QPointF centre(s / 2, s / 2);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    rotateAbout(p, centre, tilt);
    p.translate(centre);
    p.scale(scale, scale);
    p.translate(-centre);

    p.save();
    rotateAbout(p, centre, plateRotation);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(0, 0, s, s), 0.24 * s, 0.24 * s);
    p.fillPath(plate, plateColor);
    p.restore();

    p.save();
    rotateAbout(p, centre, mosaicRotation);
    // For s = 100: inner 70, right column 29 wide, left column 36.5, x1 = 56. Left tiles are 38
    // and 27.5 high; right tiles 37.5 and 28, the lower one starting at y = 57.
    const qreal inset = 0.15 * s, gap = 0.045 * s, inner = s - 2 * inset;
    const qreal rightWidth = 0.29 * s;
    const qreal leftWidth = inner - gap - rightWidth;
    const qreal radius = 0.055 * s;
    const qreal x0 = inset, y0 = inset, x1 = inset + leftWidth + gap;
    const qreal aHeight = 0.38 * s, dHeight = 0.28 * s;
    paintTile(p, QRectF(x0, y0, leftWidth, aHeight), Palette::accentFill(), radius);
    paintTile(p, QRectF(x0, y0 + aHeight + gap, leftWidth, inner - aHeight - gap),
              rgbF(0.49, 0.75, 0.68), radius);
    paintTile(p, QRectF(x1, y0, rightWidth, inner - dHeight - gap), rgbF(0.93, 0.70, 0.40), radius);
    paintTile(p, QRectF(x1, y0 + inner - dHeight, rightWidth, dHeight), rgbF(0.87, 0.51, 0.43),
              radius);
    p.restore();
    p.restore();
}

// Painting here as well would draw the mark twice.
void SorvekMark::paintEvent(QPaintEvent*) {
    if (overlay_)
        return; // the overlay draws the mark
    QPainter p(this);
    paintContent(p);
}

// Repaints whichever widget currently draws the mark.
void SorvekMark::refresh() {
    if (overlay_)
        overlay_->update();
    else
        update();
}

// Blends rest and hover rotations linearly: at amount 0.5 the plate is −8 + 6 × 0.5 = −5° and the
// mosaic 5 − 3 × 0.5 = 3.5°.
void SorvekMark::paintContent(QPainter& p) const {
    const bool reduce = Motion::reduceMotion();
    const Rotations rest = rotations(false, reduce);
    const Rotations hover = rotations(true, reduce);
    const qreal amount = reduce ? (hovering_ ? 1 : 0) : hoverAmount_;
    const qreal plate = rest.plate + (hover.plate - rest.plate) * amount;
    const qreal mosaic = rest.mosaic + (hover.mosaic - rest.mosaic) * amount;
    const qreal tilt = reduce ? 0 : tilt_;
    const qreal scale = reduce ? 1 : scale_;

    paintMark(p, size_, Palette::accentWash.resolve(this), plate, mosaic, tilt, scale);
}

// Starting from the current hoverAmount_ lets a reversal mid-animation continue from what is
// drawn.
void SorvekMark::setHovering(bool hovering) {
    if (hovering == hovering_)
        return;
    hovering_ = hovering;
    hoverAnimation_->stop();
    if (Motion::reduceMotion()) {
        hoverAmount_ = hovering ? 1 : 0;
        refresh();
        return;
    }
    hoverAnimation_->setStartValue(hoverAmount_);
    hoverAnimation_->setEndValue(hovering ? 1.0 : 0.0);
    hoverAnimation_->start();
}

void SorvekMark::mouseMoveEvent(QMouseEvent* event) {
    // Hover counts only inside the rounded square.
    setHovering(hitsMark(event->position()));
    QWidget::mouseMoveEvent(event);
}

void SorvekMark::leaveEvent(QEvent* event) {
    setHovering(false);
    QWidget::leaveEvent(event);
}

void SorvekMark::mousePressEvent(QMouseEvent* event) {
    // An ignored press goes on to the parent widget; pressInside_ remembers whether this press can
    // become a tap.
    pressInside_ = event->button() == Qt::LeftButton && hitsMark(event->position());
    if (!pressInside_)
        event->ignore();
}

// The second press of a quick pair arrives as a double-click: it is a tap like any other.
void SorvekMark::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void SorvekMark::mouseReleaseEvent(QMouseEvent* event) {
    // A tap needs a left press and a left release, both on the mark.
    const bool tap =
        pressInside_ && event->button() == Qt::LeftButton && hitsMark(event->position());
    pressInside_ = false;
    if (tap)
        poke();
}

void SorvekMark::poke() {
    // idleToken_ marks that at least one tap has happened, which settle() checks.
    const bool open = registerTap(gate_, clock_());
    ++idleToken_;
    idleTimer_->start(); // a newer tap restarts the pause, so a late reset never clears it
    animateTaps();
    if (open)
        emit wipeRequested();
}

// After the idle pause: the count returns to zero, the mark springs back upright and the sparkles
// and hint fade out.
void SorvekMark::settle() {
    if (idleToken_ < 1)
        return;
    gate_ = WipeTapGate{};
    animateTaps();
}

// The spring starts from the drawn tilt and scale, so a tap mid-bounce retargets smoothly.
void SorvekMark::animateTaps() {
    const bool reduce = Motion::reduceMotion();
    const QPointF target(pokeTilt(gate_.taps, reduce), tapScale(gate_.taps, reduce));
    tapAnimation_->stop();
    if (reduce) {
        tilt_ = target.x();
        scale_ = target.y();
        refresh();
    } else {
        tapAnimation_->setStartValue(QPointF(tilt_, scale_));
        tapAnimation_->setEndValue(target);
        tapAnimation_->start();
    }
    updateOverlay();
}

void SorvekMark::updateOverlay() {
    if (!overlay_)
        return;
    overlay_->follow();
    overlay_->setShown(showsSparkles(gate_.taps), showsHint(gate_.taps));
}

// The overlay must share the mark's parent to use its coordinates, so a new parent means a new
// overlay; with no parent the mark paints itself.
void SorvekMark::ensureOverlay() {
    if (overlay_ && overlay_->parentWidget() == parentWidget())
        return;
    delete overlay_.data();
    if (!parentWidget())
        return;
    overlay_ = new Overlay(this, parentWidget());
    parentWidget()->installEventFilter(this);
    overlay_->follow();
    overlay_->setShown(showsSparkles(gate_.taps), showsHint(gate_.taps));
}

bool SorvekMark::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange)
        ensureOverlay();
    return QWidget::event(event);
}

// Keeps the overlay over the moved mark.
void SorvekMark::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (overlay_)
        overlay_->follow();
}

void SorvekMark::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (overlay_) {
        overlay_->follow();
        overlay_->show();
    }
}

void SorvekMark::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (overlay_)
        overlay_->hide();
}

// Following is deferred to the next event-loop turn so it runs after the layout or new child has
// settled; the captured QPointer skips an overlay deleted in between.
bool SorvekMark::eventFilter(QObject* watched, QEvent* event) {
    // Keep above neighbours that the layout adds or moves later.
    if (watched == parentWidget() && overlay_ &&
        (event->type() == QEvent::LayoutRequest || event->type() == QEvent::ChildAdded))
        QTimer::singleShot(0, overlay_, [o = overlay_] {
            if (o)
                o->follow();
        });
    return QWidget::eventFilter(watched, event);
}

} // namespace sorvek
