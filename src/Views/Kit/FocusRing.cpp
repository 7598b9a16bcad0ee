#include "Views/Kit/FocusRing.h"

#include "Utilities/PostToMain.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/SystemColors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QWidget>

#include <cmath>

namespace sorvek {

namespace {

double channel(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c) {
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

constexpr const char* kKeyboardProperty = FocusRing::kKeyboardFocusProperty;

void note(QWidget* widget, bool keyboard) {
    if (widget->property(kKeyboardProperty).toBool() == keyboard)
        return;
    widget->setProperty(kKeyboardProperty, keyboard);
    // A style sheet reads the property only when it polishes the widget.
    if (widget->testAttribute(Qt::WA_StyleSheet)) {
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
    }
}

// The push button that Return presses: the focused one, when it shows its ring. Check boxes
// and radio buttons take Space only, as everywhere.
QAbstractButton* ringedButton(QObject* watched, const QKeyEvent& key) {
    if ((key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) ||
        (key.modifiers() & ~Qt::KeypadModifier))
        return nullptr;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || button != QApplication::focusWidget() || !button->isEnabled() ||
        !FocusRing::shows(button) || qobject_cast<QCheckBox*>(button) ||
        qobject_cast<QRadioButton*>(button))
        return nullptr;
    return button;
}

// Notes on each widget that takes the focus whether the keyboard moved it there. A window or a
// popup giving the focus back keeps what was noted, unless the keys just closed another of our
// windows (the focus comes back by the keyboard); any other way in (a click, a program's own
// move) clears it. Qt also gives the Tab reason when a focused widget is hidden and the focus
// moves on, as when a click switches pages: that counts as the keyboard's only when the last
// input was a key.
class FocusReasonNote : public QObject {
public:
    using QObject::QObject;

    bool keysLast() const { return lastInputWasKey_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Every event of the main thread passes here, calls posted from the pools among them.
        acquirePostedEvent(event);
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // A window's shortcut of Return (a page's default action) waits for the key.
            if (ringedButton(watched, *static_cast<QKeyEvent*>(event))) {
                event->accept();
                return true;
            }
            return false;
        case QEvent::KeyPress:
            lastInputWasKey_ = true;
            if (watched->isWidgetType())
                keyWindow_ = static_cast<QWidget*>(watched)->window();
            if (QAbstractButton* button = ringedButton(watched, *static_cast<QKeyEvent*>(event))) {
                // Held down, the key presses once.
                if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
                    button->click();
                return true;
            }
            // Tab with nowhere else to go (the one button of an alert) leaves the focus where
            // it is, with no focus event: that stop shows its ring all the same.
            if (watched->isWidgetType() && watched == QApplication::focusWidget() &&
                movesFocus(*static_cast<QKeyEvent*>(event))) {
                auto* widget = static_cast<QWidget*>(watched);
                note(widget, true);
                widget->update();
            }
            return false;
        case QEvent::MouseButtonPress:
            // A click on the control that holds the keys, or inside it, takes its ring away
            // as a click that gives it the keys does.
            if (QWidget* focus = QApplication::focusWidget();
                focus && watched->isWidgetType() &&
                (focus == watched || focus->isAncestorOf(static_cast<QWidget*>(watched)))) {
                note(focus, false);
                focus->update();
            }
            lastInputWasKey_ = false;
            return false;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            lastInputWasKey_ = false;
            return false;
        case QEvent::FocusIn:
            break;
        default:
            return false;
        }
        if (!watched->isWidgetType())
            return false;
        switch (static_cast<QFocusEvent*>(event)->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            note(static_cast<QWidget*>(watched), lastInputWasKey_);
            break;
        case Qt::ActiveWindowFocusReason:
            // The keys closed another window of ours (a confirmation answered with Return): the
            // keyboard moved the focus back here.
            if (lastInputWasKey_ && keyWindow_ != static_cast<QWidget*>(watched)->window() &&
                (!keyWindow_ || !keyWindow_->isVisible()))
                note(static_cast<QWidget*>(watched), true);
            break;
        case Qt::PopupFocusReason:
            break;
        case Qt::MenuBarFocusReason: {
            // The menu bar gives the keys back to the control that had them: after Esc (or a
            // command chosen by the keys) they show where they went at once.
            auto* widget = static_cast<QWidget*>(watched);
            note(widget, lastInputWasKey_);
            if (lastInputWasKey_)
                widget->window()->setAttribute(Qt::WA_KeyboardFocusChange);
            break;
        }
        default:
            note(static_cast<QWidget*>(watched), false);
            break;
        }
        return false;
    }

private:
    // As QWidget reads the keys that move the focus.
    static bool movesFocus(const QKeyEvent& key) {
        return (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) &&
               !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    }

    bool lastInputWasKey_ = false;
    // The window the last key went to.
    QPointer<QWidget> keyWindow_;
};

QPointer<FocusReasonNote>& followingNote() {
    static QPointer<FocusReasonNote> note;
    return note;
}

} // namespace

void FocusRing::followFocusChanges() {
    QPointer<FocusReasonNote>& note = followingNote();
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || (note && note->parent() == app))
        return;
    note = new FocusReasonNote(app);
    app->installEventFilter(note);
}

bool FocusRing::keysLast() {
    const QPointer<FocusReasonNote>& note = followingNote();
    return note && note->keysLast();
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void FocusRing::restore(QWidget* widget, bool keyboard) {
    if (!widget)
        return;
    note(widget, keyboard);
    // The standard controls draw their mark of the focus only in a window the keyboard moved
    // the focus in.
    if (keyboard)
        widget->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    // The reason a returning window gives, which keeps what was noted.
    widget->setFocus(Qt::ActiveWindowFocusReason);
    widget->update();
}

void FocusRing::keysMovedIn(QWidget* widget) {
    if (!widget || !widget->hasFocus())
        return;
    note(widget, true);
    widget->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    widget->update();
}

bool FocusRing::shows(const QWidget* widget) {
    return widget && widget->hasFocus() && cameByKeys(widget);
}

bool FocusRing::cameByKeys(const QWidget* widget) {
    return widget && widget->property(kKeyboardProperty).toBool();
}

QColor FocusRing::color(ColorScheme scheme, const QColor& behind) {
    const QColor accent = SystemColors::accent(scheme);
    if (contrastRatio(accent, behind) >= kMinimumContrast)
        return accent;
    const QColor black(Qt::black), white(Qt::white);
    return contrastRatio(black, behind) > contrastRatio(white, behind) ? black : white;
}

void FocusRing::paint(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color,
                      const QColor& halo) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(1);
    const qreal half = kWidth / 2;
    QPainterPath ring;
    const qreal r = std::max<qreal>(0, radius - half);
    ring.addRoundedRect(rect.adjusted(half, half, -half, -half), r, r);
    painter.strokePath(ring, QPen(color, kWidth));
    if (halo.alpha() > 0) {
        QPainterPath inner;
        const qreal in = kWidth + 0.5;
        const qreal ri = std::max<qreal>(0, radius - in);
        inner.addRoundedRect(rect.adjusted(in, in, -in, -in), ri, ri);
        painter.strokePath(inner, QPen(halo, 1));
    }
    painter.restore();
}

void FocusRing::paintFor(QPainter& painter, const QWidget* widget, const QRectF& rect, qreal radius,
                         std::optional<QColor> behind) {
    if (!shows(widget))
        return;
    // The ring lies on the control's edge, so it has to stand out from what is around the
    // control, not only from the control's own fill.
    const QColor around = widget->palette().color(QPalette::Window);
    const QColor under = behind && behind->alpha() == 255 ? *behind : around;
    const QColor ring = color(Appearance::resolve(widget), around);
    if (contrastRatio(ring, under) >= kMinimumContrast) {
        paint(painter, rect, radius, ring, under);
        return;
    }
    // A fill as dark or as light as the ring (the filled primary buttons): a band of what is
    // around keeps the two apart, as if the ring lay outside the control.
    paint(painter, rect, radius, ring);
    const qreal inset = kWidth;
    paint(painter, rect.adjusted(inset, inset, -inset, -inset), std::max<qreal>(0, radius - inset),
          around);
}

} // namespace sorvek
