/*
 * An EasedLevel runs from 0 to 1, and each change or settle calls apply. apply gives the content
 * its full height, shifted up when it slides, fades it below 1, and hides the panel once it is
 * folded with no opening pending. The size hints report the content's height times the level,
 * rounded up, so the parent layout animates the panel's height.
 */
#include "Views/Kit/FoldPanel.h"

#include "Views/Kit/EasedLevel.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>

#include <cmath>

namespace sorvek {

FoldPanel::FoldPanel(int milliseconds, const QEasingCurve& curve, bool slides, QWidget* parent)
    : QWidget(parent), level_(new EasedLevel(milliseconds, curve, this)), slides_(slides) {
    // A fixed vertical policy makes the layout take the panel's height from sizeHint, which
    // follows the level.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setVisible(false);
    connect(level_, &EasedLevel::valueChanged, this, [this](qreal value) {
        apply();
        emit levelChanged(value);
    });
    connect(level_, &EasedLevel::settled, this, [this](qreal value) {
        apply();
        if (value == 0)
            emit folded();
    });
}

void FoldPanel::setContent(QWidget* content) {
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    // The effect belonged to the old content and goes with it; apply makes a new one on the new
    // content when the level is below 1.
    fade_ = nullptr;
    content_ = content;
    if (content_) {
        content_->setParent(this);
        content_->show();
    }
    apply();
}

bool FoldPanel::isOpen() const {
    return level_->target() > 0;
}

qreal FoldPanel::level() const {
    return level_->value();
}

bool FoldPanel::isMoving() const {
    return level_->isRunning();
}

void FoldPanel::setOpen(bool open) {
    // Shown first, so the unfolding runs on screen; a panel that cannot show opens at once.
    if (open)
        setVisible(true);
    level_->setTarget(open ? 1 : 0);
}

void FoldPanel::jumpOpen(bool open) {
    level_->jumpTo(open ? 1 : 0);
}

int FoldPanel::contentHeight(int width) const {
    if (!content_)
        return 0;
    if (content_->hasHeightForWidth() && width > 0)
        return content_->heightForWidth(width);
    return content_->sizeHint().height();
}

QSize FoldPanel::sizeHint() const {
    const QSize hint = content_ ? content_->sizeHint() : QSize(0, 0);
    // With content 120 high, level 0.25 gives ceil(30) = 30 and level 0.01 gives ceil(1.2) = 2, so
    // the height reaches 0 only when the panel is fully folded.
    return {hint.width(), int(std::ceil(contentHeight(width()) * level()))};
}

QSize FoldPanel::minimumSizeHint() const {
    const int w = content_ ? content_->minimumSizeHint().width() : 0;
    return {w, sizeHint().height()};
}

bool FoldPanel::hasHeightForWidth() const {
    return content_ && content_->hasHeightForWidth();
}

int FoldPanel::heightForWidth(int width) const {
    return int(std::ceil(contentHeight(width) * level()));
}

bool FoldPanel::event(QEvent* event) {
    // The content asked for another size (lines added, text rewrapped).
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        apply();
    }
    return QWidget::event(event);
}

void FoldPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    apply();
}

void FoldPanel::apply() {
    const qreal level = this->level();
    if (content_) {
        const int h = contentHeight(width());
        // Sliding moves the content up by its hidden part: with h = 80 at level 0.25 it sits at y
        // = -60, so its bottom 20 pixels show.
        const int offset = slides_ ? -int(std::round(h * (1 - level))) : 0;
        content_->setGeometry(0, offset, width(), h);
        // The fade only while moving: at rest the content draws directly.
        if (level < 1) {
            if (!fade_) {
                fade_ = new QGraphicsOpacityEffect(content_);
                content_->setGraphicsEffect(fade_);
            }
            fade_->setOpacity(level);
        } else if (fade_) {
            content_->setGraphicsEffect(nullptr); // deletes it
            fade_ = nullptr;
        }
    }
    if (parentWidget())
        setVisible(level > 0 || level_->target() > 0);
    updateGeometry();
}

} // namespace sorvek
