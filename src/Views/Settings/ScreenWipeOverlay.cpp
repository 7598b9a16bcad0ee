/*
 * Paints one cover window of the screen-wipe mode from a shared state it only reads: always black,
 * then either the hold ring while the progress is above 0, or a hint that fades in and out. A
 * single-shot timer hides the hint after the welcome pause, or after the reminder pause once input
 * has been counted. Each change of the activity count shows the hint again and restarts that
 * timer. The fade animation writes hintOpacity_ and repaints on every step, and with reduced
 * motion the hint jumps straight to its end opacity.
 */
#include "Views/Settings/ScreenWipeOverlay.h"

#include "Utilities/L10n.h"
#include "Views/Kit/Motion.h"
#include "Views/Kit/Symbols.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Settings/ScreenWipeState.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace sorvek {

namespace {

QColor white(qreal alpha) {
    QColor c(Qt::white);
    c.setAlphaF(float(alpha));
    return c;
}

constexpr qreal kRingSide = 74;
constexpr qreal kRingWidth = 3;

} // namespace

ScreenWipeOverlay::ScreenWipeOverlay(std::shared_ptr<ScreenWipeState> state, QWidget* parent)
    : QWidget(parent), state_(std::move(state)), hintTimer_(new QTimer(this)),
      fade_(new QVariantAnimation(this)) {
    // paintEvent fills the whole rect black every time, so Qt can skip erasing the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    hintTimer_->setSingleShot(true);
    // When the pause runs out the hint fades away over 1200 ms, leaving plain black.
    connect(hintTimer_, &QTimer::timeout, this, [this] { setHintVisible(false, 1200); });
    connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        hintOpacity_ = v.toReal();
        update();
    });
    // If reduced motion is switched on during a fade, the fade jumps to its end at once.
    Motion::watch(this, [this] {
        if (fade_->state() == QAbstractAnimation::Running && Motion::reduceMotion())
            setHintVisible(hintVisible_, 0);
    });
    if (state_) {
        connect(state_.get(), &ScreenWipeState::progressChanged, this, [this] { update(); });
        connect(state_.get(), &ScreenWipeState::activityChanged, this, [this] { restartHint(); });
    }
    restartHint();
}

double ScreenWipeOverlay::drawnProgress(double progress) {
    // NaN compares false against both bounds, so std::clamp alone would pass it through. It is
    // caught here first. Examples: 1.3 gives 1, -0.2 gives 0, NaN gives 0.
    if (std::isnan(progress))
        return 0;
    return std::clamp(progress, 0.0, 1.0);
}

// Same order of precedence as paintEvent: the ring wins over any hint, and a hidden hint means
// black, even while it is still fading out.
ScreenWipeOverlay::Shown ScreenWipeOverlay::shown() const {
    if (state_ && drawnProgress(state_->progress()) > 0)
        return Shown::ring;
    if (!hintVisible_)
        return Shown::black;
    return state_ && state_->activity() != 0 ? Shown::reminder : Shown::welcome;
}

void ScreenWipeOverlay::restartHint() {
    // Fades in over 180 ms; the pause is timed from the start of the fade.
    setHintVisible(true, 180);
    const bool touched = state_ && state_->activity() != 0;
    hintTimer_->start(touched ? reminderMs_ : welcomeMs_);
}

void ScreenWipeOverlay::setHintPauses(int welcomeMs, int reminderMs) {
    welcomeMs_ = welcomeMs;
    reminderMs_ = reminderMs;
    restartHint();
}

void ScreenWipeOverlay::setHintVisible(bool visible, int fadeMs) {
    hintVisible_ = visible;
    // Stopping first keeps a running fade from overwriting hintOpacity_ after the new target is
    // set.
    fade_->stop();
    // Already there (the welcome hint shows from the start): nothing to fade.
    if (Motion::reduceMotion() || hintOpacity_ == (visible ? 1 : 0)) {
        hintOpacity_ = visible ? 1 : 0;
        update();
        return;
    }
    fade_->setDuration(fadeMs);
    fade_->setEasingCurve(QEasingCurve::OutCubic);
    // Starting from the current opacity lets a reversal in mid-fade carry on from where it was,
    // with no jump.
    fade_->setStartValue(hintOpacity_);
    fade_->setEndValue(visible ? 1.0 : 0.0);
    fade_->start();
    update();
}

void ScreenWipeOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::black);
    const QPointF centre = QRectF(rect()).center();

    const double progress = state_ ? drawnProgress(state_->progress()) : 0;
    if (progress > 0) {
        // A 74-square centred on the window. The ellipse is inset by half the pen width so the
        // 3-wide stroke stays inside that square.
        const QRectF ring(centre.x() - kRingSide / 2, centre.y() - kRingSide / 2, kRingSide,
                          kRingSide);
        const QRectF inset =
            ring.adjusted(kRingWidth / 2, kRingWidth / 2, -kRingWidth / 2, -kRingWidth / 2);
        // A faint full circle is the track; the brighter arc drawn over it shows the progress.
        p.setPen(QPen(white(0.12), kRingWidth));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(inset);
        QPen arc(white(0.75), kRingWidth);
        arc.setCapStyle(Qt::RoundCap);
        // Example: progress 0.25 gives -1440 sixteenths, a quarter turn clockwise from twelve
        // o'clock.
        p.setPen(arc);
        // From the top, clockwise; Qt counts sixteenths of a degree, counter-clockwise.
        p.drawArc(inset, 90 * 16, -int(std::lround(progress * 360 * 16)));
        p.setFont(SystemFont::make(11));
        p.setPen(white(0.4));
        // A 300-by-20 box whose middle sits 58 below the window's centre, under the ring.
        const QRectF label(centre.x() - 150, centre.y() + 58 - 10, 300, 20);
        p.drawText(label, Qt::AlignCenter, L("松开取消"));
        return;
    }
    // While fading out, hintVisible_ is already false but the opacity is still above 0, so the
    // hint keeps painting until the fade ends.
    if (!hintVisible_ && hintOpacity_ <= 0)
        return;
    p.setOpacity(hintOpacity_);
    // Once any input has been counted, only the one-line reminder shows, centred.
    if (state_ && state_->activity() != 0) {
        p.setFont(SystemFont::make(12));
        p.setPen(white(0.34));
        p.drawText(QRectF(0, centre.y() - 12, width(), 24), Qt::AlignCenter, L("按住 Esc 退出"));
        return;
    }
    // Welcome hint: symbol, line, small line; 7 between.
    const QFont big = SystemFont::make(13);
    const QFont small = SystemFont::make(11);
    const qreal symbolSide = Symbols::sideForFontSize(17);
    const qreal h1 = QFontMetricsF(big).height();
    const qreal h2 = QFontMetricsF(small).height();
    // The block is centred as a whole: its height is the symbol, two 7 gaps and both text lines,
    // and drawing starts half of that above the centre.
    const qreal total = symbolSide + 7 + h1 + 7 + h2;
    qreal y = centre.y() - total / 2;
    Symbols::paint(p, QRectF(centre.x() - symbolSide / 2, y, symbolSide, symbolSide),
                   QStringLiteral("sparkles"), white(0.28), symbolSide);
    y += symbolSide + 7;
    p.setFont(big);
    p.setPen(white(0.4));
    p.drawText(QRectF(0, y, width(), h1), Qt::AlignCenter, L("擦屏幕吧，按键和点击都不会生效"));
    y += h1 + 7;
    p.setFont(small);
    p.setPen(white(0.26));
    p.drawText(QRectF(0, y, width(), h2), Qt::AlignCenter, L("按住 Esc 退出"));
}

} // namespace sorvek
