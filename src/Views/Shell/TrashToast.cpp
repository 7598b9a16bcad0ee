/*
 * Shows a floating card for one trashed item, moved by an EasedLevel presence that runs from 0 to
 * 1. enter aims it at 1, and leave aims it at 0 and marks the toast as leaving. Each value change
 * calls applyPresence. That slides the rest geometry down toward the parent's bottom edge by (1 −
 * presence) and fades the card while it is below 1. When the level settles at 0 while leaving, the
 * toast deletes itself. Colours are refreshed on restyle events, and paintEvent draws shadow, fill
 * and stroke inside margins kept for the shadow.
 */
#include "Views/Shell/TrashToast.h"

#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/EasedLevel.h"
#include "Views/Kit/Motion.h"
#include "Views/Kit/Shadow.h"
#include "Views/Kit/SystemColors.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Shell/ElidedLabel.h"
#include "Views/Shell/ShellStyle.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <cmath>

namespace sorvek {

namespace {
// The constructor's margins and paintEvent's inset both come from these shadow values, so the
// layout and the painted card stay aligned.
constexpr qreal kShadowBlur = 10;
constexpr QPointF kShadowOffset{0, 3};
constexpr int kMoveMs = 200;
} // namespace

// Lf fills the placeholders in order, the item's name first and then its formatted size.
QString TrashToast::text(const TrashNotice& notice) {
    return Lf("已将「%@」移到废纸篓 · %@", {notice.name, Formatting::bytes(notice.size)});
}

TrashToast::TrashToast(TrashNotice notice, std::function<void()> onShowTrash,
                       std::function<void()> onDismiss, QWidget* parent)
    : QWidget(parent), notice_(std::move(notice)) {
    setObjectName(QStringLiteral("TrashToast"));
    setAttribute(Qt::WA_TranslucentBackground);
    // Room for the shadow around the card itself.
    const int reach = int(Shadow::reach(kShadowBlur, kShadowOffset));
    auto* row = new QHBoxLayout(this);
    // Each margin is the visual padding (14 across, 9 down) plus the shadow reach. For example, a
    // reach of 13 gives a left margin of 27.
    row->setContentsMargins(14 + reach, 9 + reach, 14 + reach, 9 + reach);
    row->setSpacing(10);
    icon_ = new QLabel(this);
    icon_->setFixedSize(15, 15);
    text_ = new ElidedLabel(this);
    text_->setFont(SystemFont::make(12.5));
    text_->setText(text(notice_));
    showTrash_ = new QPushButton(L("显示废纸篓"), this);
    showTrash_->setFlat(true);
    showTrash_->setCursor(Qt::PointingHandCursor);
    showTrash_->setFont(SystemFont::make(12.5));
    dismiss_ = new QPushButton(this);
    dismiss_->setFlat(true);
    dismiss_->setFixedSize(18, 18);
    dismiss_->setAccessibleName(L("关闭"));
    row->addWidget(icon_);
    row->addWidget(text_, 1);
    row->addWidget(showTrash_);
    row->addWidget(dismiss_);
    // The 560 cap applies to the card itself; the shadow margin on both sides is added on top.
    setMaximumWidth(560 + 2 * reach);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);

    // The callbacks are moved into the lambdas; an empty std::function makes the button do
    // nothing.
    connect(showTrash_, &QPushButton::clicked, this, [onShowTrash = std::move(onShowTrash)] {
        if (onShowTrash)
            onShowTrash();
    });
    connect(dismiss_, &QPushButton::clicked, this, [onDismiss = std::move(onDismiss)] {
        if (onDismiss)
            onDismiss();
    });
    presence_ = new EasedLevel(kMoveMs, Motion::easeOut(), this);
    connect(presence_, &EasedLevel::valueChanged, this, [this] { applyPresence(); });
    // Deletion happens only at 0 while leaving. enter clears leaving_, so a toast brought back
    // mid-exit survives.
    connect(presence_, &EasedLevel::settled, this, [this](qreal value) {
        applyPresence();
        if (value == 0 && leaving_)
            deleteLater();
    });
    refreshColors();
}

qreal TrashToast::presence() const {
    return presence_->value();
}

// Applying at once lets a caller move the rest spot while the toast is showing or moving, keeping
// the current presence offset.
void TrashToast::setRestGeometry(const QRect& rest) {
    rest_ = rest;
    applyPresence();
}

void TrashToast::enter() {
    leaving_ = false;
    // It is shown and raised above its siblings before the animation starts, so the slide is
    // visible from the first frame.
    show();
    raise();
    presence_->setTarget(1);
}

void TrashToast::leave() {
    leaving_ = true;
    // While it slides out, clicks pass through to what lies beneath. Clearing focus keeps key
    // focus off a widget that is about to be deleted.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (QWidget* focus = focusWidget())
        focus->clearFocus();
    presence_->setTarget(0);
}

void TrashToast::applyPresence() {
    const qreal presence = presence_->value();
    // Out of sight is just below the parent's bottom edge.
    const int below = parentWidget() ? parentWidget()->height() - rest_.top() : rest_.height();
    setGeometry(rest_.translated(0, int(std::round((1 - presence) * below))));
    // The opacity effect exists only while the toast is partly in; at 1 it is removed, so the
    // resting card draws without it.
    if (presence < 1) {
        if (!fade_) {
            fade_ = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(fade_);
        }
        fade_->setOpacity(presence);
    } else if (fade_) {
        setGraphicsEffect(nullptr); // deletes it
        // Cleared so that the next drop below 1 creates a fresh effect.
        fade_ = nullptr;
    }
}

QString TrashToast::shownText() const {
    return text_->shownText();
}

void TrashToast::refreshColors() {
    const ColorScheme scheme = Appearance::resolve(this);
    const QColor secondary = SystemColors::secondaryLabel(scheme);
    icon_->setPixmap(ShellStyle::symbol(QStringLiteral("trash"), secondary, 15, this));
    dismiss_->setIcon(QIcon(ShellStyle::symbol(QStringLiteral("xmark"), secondary, 12, this)));
    // Matches the 12-pixel pixmap requested just above.
    dismiss_->setIconSize(QSize(12, 12));
    text_->setColor(SystemColors::label(scheme));
    ShellStyle::setTextColor(showTrash_, SystemColors::accent(scheme));
}

bool TrashToast::event(QEvent* e) {
    if (Appearance::restyles(e))
        refreshColors();
    return QWidget::event(e);
}

void TrashToast::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = Appearance::resolve(this);
    const qreal reach = Shadow::reach(kShadowBlur, kShadowOffset);
    // Insetting by the reach on every side matches the layout margins, leaving the shadow room
    // inside the widget.
    const QRectF card = QRectF(rect()).adjusted(reach, reach, -reach, -reach);
    // The shadow is black at alpha 45 (0.18 × 255), with the same corner radius of 10 as the
    // card's path.
    Shadow::paint(p, card, 10, QColor(0, 0, 0, int(0.18 * 255)), kShadowBlur, kShadowOffset);
    QPainterPath path;
    path.addRoundedRect(card, 10, 10);
    p.fillPath(path, SystemColors::material(scheme));
    QColor stroke = SystemColors::secondaryLabel(scheme);
    // The hairline stroke is 0.5 wide, with a quarter of the secondary label colour's own alpha.
    stroke.setAlphaF(stroke.alphaF() * 0.25f);
    p.setPen(QPen(stroke, 0.5));
    p.drawPath(path);
}

} // namespace sorvek
