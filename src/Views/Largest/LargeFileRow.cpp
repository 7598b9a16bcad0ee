/*
 * Shows one row of the large-file list: a check box, rank, icon, name and folder, date, size with
 * a fill bar, and preview and locate buttons. The row holds no model state. The list pushes its
 * State in through setState, and every user action leaves through an Actions callback via call.
 * The rank, date and size cells are empty placeholder widgets that only reserve room in the
 * layout; paintEvent draws their text and the size bar into their geometry. Hovering fades the
 * background in through a short animation unless reduced motion is on. Colours are refreshed on
 * appearance events and whenever painting finds a different scheme.
 */
#include "Views/Largest/LargeFileRow.h"

#include "Models/FileTree.h"
#include "Models/HeldElsewhere.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/CategorySymbol.h"
#include "Views/Kit/FileIconView.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/Motion.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/Symbols.h"
#include "Views/Kit/SystemColors.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Kit/TextStyle.h"
#include "Views/Largest/MiddleElidedLabel.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace sorvek {

namespace {

QColor categoryColor(StorageCategory category) {
    const RgbColor rgb = category.color();
    // The colour is opaque; callers add their own alpha.
    return QColor::fromRgbF(float(rgb.red), float(rgb.green), float(rgb.blue));
}

QString folderOf(const std::string& path) {
    // The folder is everything before the last slash, and a file directly under the root keeps
    // "/". For example, "/a/b.txt" gives "/a", "/b.txt" gives "/", and a path with no slash gives
    // empty text.
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return Formatting::tildePath(std::string_view(path).substr(0, slash == 0 ? 1 : slash));
}

QToolButton* symbolButton(const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    // Without focus the buttons never take the keyboard from the list; they respond only to the
    // mouse.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(tip.toHtmlEscaped());
    button->setFixedSize(20, 20);
    button->setIconSize(QSize(15, 15));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

constexpr int kRowPadV = 10;
constexpr int kRowIconSide = 32;
constexpr int kRowNameSpacing = 3;

QFont rowNameFont() {
    return SystemFont::make(13, QFont::Medium);
}

QFont rowFolderFont() {
    return SystemFont::make(11);
}

QIcon symbolIcon(const QString& name, const QColor& color) {
    // The icon is rendered at twice its 15-point size and tagged with that pixel ratio, so it
    // stays sharp on high-density screens.
    const qreal dpr = 2;
    QPixmap pixmap = QPixmap::fromImage(Symbols::image(name, color, 15, dpr));
    pixmap.setDevicePixelRatio(dpr);
    return QIcon(pixmap);
}

} // namespace

LargeFileRow::LargeFileRow(NodeRef node, State state, Actions actions, QWidget* parent)
    : QWidget(parent), node_(std::move(node)), state_(state), actions_(std::move(actions)),
      category_(entryCategory(*node_)) {
    setAttribute(Qt::WA_Hover);
    setFixedHeight(rowHeight());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    // The vertical padding is the same kRowPadV that rowHeight adds above and below.
    row->setContentsMargins(22, kRowPadV, 22, kRowPadV);
    row->setSpacing(12);

    check_ = new QCheckBox(this);
    check_->setFocusPolicy(Qt::NoFocus);
    check_->setAccessibleName(Lf("选择 %@", {node_->displayName()}));
    row->addWidget(check_);

    rank_ = new QWidget(this);
    rank_->setFixedWidth(24);
    // The rank, date and size cells let presses through to the row, so a click on them still
    // selects it.
    rank_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(rank_);

    // Only packages get a path for a real icon; every other entry shows its category's symbol in
    // the category's colour.
    icon_ = new FileIconView(node_->isPackage() ? std::optional(node_->path()) : std::nullopt,
                             fallbackSymbol(category_), categoryColor(category_), kRowIconSide,
                             0.78, true, this);
    row->addWidget(icon_);

    nameBlock_ = new QWidget(this);
    auto* names = new QVBoxLayout(nameBlock_);
    names->setContentsMargins(0, 0, 0, 0);
    names->setSpacing(kRowNameSpacing);
    name_ = new MiddleElidedLabel(rowNameFont(), nameBlock_);
    name_->setText(node_->displayName());
    folder_ = new MiddleElidedLabel(rowFolderFont(), nameBlock_);
    folder_->setText(folderOf(node_->path()));
    names->addWidget(name_);
    names->addWidget(folder_);
    // A file counted at another link says where.
    const QString held = HeldElsewhere::note(*node_);
    // The tool tip shows the full path, with any note from HeldElsewhere on a second line.
    nameBlock_->setToolTip(
        (held.isEmpty() ? node_->displayPath() : node_->displayPath() + u'\n' + held)
            .toHtmlEscaped());
    nameBlock_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The minimum width keeps the name column from collapsing when the fixed cells take the rest
    // of the row.
    nameBlock_->setMinimumWidth(40);
    row->addWidget(nameBlock_, 1);

    date_ = new QWidget(this);
    date_->setFixedWidth(90);
    date_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(date_);

    sizeCell_ = new QWidget(this);
    sizeCell_->setFixedWidth(100);
    sizeCell_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(sizeCell_);

    previewButton_ = symbolButton(L("快速预览（空格）"), this);
    locateButton_ = symbolButton(L("在树图中定位"), this);
    row->addWidget(previewButton_);
    row->addWidget(locateButton_);

    connect(check_, &QCheckBox::clicked, this, [this] {
        // The box shows the model's answer, never its own toggle.
        check_->setChecked(state_.selected);
        call(actions_.onToggle);
    });
    connect(previewButton_, &QToolButton::clicked, this, [this] { call(actions_.onPreview); });
    connect(locateButton_, &QToolButton::clicked, this, [this] { call(actions_.onLocate); });

    applyState();
    refreshColors();
}

int LargeFileRow::rowHeight() {
    const int names = TextStyle::nameLineHeight(rowNameFont()) + kRowNameSpacing +
                      TextStyle::nameLineHeight(rowFolderFont());
    return kRowPadV + std::max(kRowIconSide, names) + kRowPadV;
}

QString LargeFileRow::fallbackSymbol(StorageCategory category) {
    return CategorySymbol::of(category);
}

qreal LargeFileRow::barFillWidth(double fraction, qreal width) {
    // Fractions outside 0 to 1 are clamped, so 1.3 fills the whole track and −0.2 fills none of
    // it.
    return width * std::clamp(fraction, 0.0, 1.0);
}

QString LargeFileRow::dateText() const {
    const std::optional<Date> date = node_->modificationDate();
    // An entry with no modification date shows a dash.
    return date ? Formatting::date(*date) : QStringLiteral("—");
}

void LargeFileRow::setState(const State& state) {
    // An equal state skips both the check box update and the repaint.
    if (state == state_)
        return;
    state_ = state;
    applyState();
}

void LargeFileRow::applyState() {
    check_->setChecked(state_.selected);
    // Ticking needs the row to be enabled and trashable; the menu's tick and trash items follow
    // the same rule.
    check_->setEnabled(!state_.disabled && state_.canTrash);
    update();
}

void LargeFileRow::settleHover() {
    // A running fade jumps straight to its end, as when reduced motion is switched on in the
    // middle of a fade.
    if (!hoverAnimation_ || hoverAnimation_->state() != QAbstractAnimation::Running)
        return;
    hoverAnimation_->stop();
    hoverLevel_ = hovering_ ? 1 : 0;
    update();
}

void LargeFileRow::setHovering(bool hovering) {
    if (hovering == hovering_)
        return;
    hovering_ = hovering;
    const qreal target = hovering ? 1 : 0;
    // With reduced motion the level jumps straight to its target, stopping any fade already
    // running.
    if (Motion::reduceMotion()) {
        if (hoverAnimation_)
            hoverAnimation_->stop();
        hoverLevel_ = target;
        update();
        return;
    }
    if (!hoverAnimation_) {
        // The animation is made on the first hover and belongs to the row.
        hoverAnimation_ = new QVariantAnimation(this);
        hoverAnimation_->setDuration(120);
        hoverAnimation_->setEasingCurve(Motion::easeOut());
        Motion::watch(hoverAnimation_, [this] {
            if (Motion::reduceMotion())
                settleHover();
        });
        connect(hoverAnimation_, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) {
                    hoverLevel_ = value.toReal();
                    update();
                });
    }
    // Each fade starts from the current level, so reversing mid-fade carries on without a jump.
    // For example, leaving at level 0.6 fades from 0.6 to 0.
    hoverAnimation_->stop();
    hoverAnimation_->setStartValue(hoverLevel_);
    hoverAnimation_->setEndValue(target);
    hoverAnimation_->start();
}

void LargeFileRow::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    setHovering(true);
}

void LargeFileRow::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    setHovering(false);
}

void LargeFileRow::mousePressEvent(QMouseEvent* event) {
    // A right click also makes the row the selected one, the one the keys go on from: the menu
    // it opens is the menu the Menu key opens again.
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        call(actions_.onSelect);
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

QMenu* LargeFileRow::makeContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    const bool canTick = !state_.disabled && state_.canTrash;
    // Each menu action checks that the row still exists before it calls anything.
    QPointer<LargeFileRow> self(this);
    // later turns a pointer to an Actions member into a slot that reads the callback when the item
    // is triggered, not when the menu is built.
    auto later = [self](std::function<void()> LargeFileRow::Actions::*member) {
        return [self, member] {
            if (self)
                call(self->actions_.*member);
        };
    };
    menu->addAction(L("快速预览"), menu, later(&Actions::onPreview));
    QAction* tick = menu->addAction(state_.selected ? L("取消选择") : L("加入选择"), menu,
                                    later(&Actions::onToggle));
    tick->setEnabled(canTick);
    menu->addAction(L("在树图中定位"), menu, later(&Actions::onLocate));
    menu->addAction(L("在 Finder 中显示"), menu, later(&Actions::onReveal));
    menu->addSeparator();
    QAction* trash = menu->addAction(L("移到废纸篓"), menu, later(&Actions::onTrash));
    trash->setEnabled(canTick);
    return menu;
}

void LargeFileRow::popUpContextMenu(const QPoint& global) {
    QMenu* menu = makeContextMenu(this);
    // popup does not block, and the menu deletes itself once it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(global);
}

void LargeFileRow::contextMenuEvent(QContextMenuEvent* event) {
    popUpContextMenu(event->globalPos());
}

bool LargeFileRow::event(QEvent* event) {
    if (Appearance::restyles(event))
        refreshColors();
    return QWidget::event(event);
}

void LargeFileRow::refreshColors() {
    const ColorScheme scheme = Appearance::resolve(this);
    const QColor secondary = SystemColors::secondaryLabel(scheme);
    name_->setColor(Palette::ink.resolve(scheme));
    folder_->setColor(secondary);
    previewButton_->setIcon(symbolIcon(QStringLiteral("eye"), secondary));
    locateButton_->setIcon(symbolIcon(QStringLiteral("scope"), secondary));
}

// Active takes precedence over selected, and selected over hover.
QColor LargeFileRow::backgroundColor() const {
    const ColorScheme scheme = Appearance::resolve(this);
    if (state_.active)
        return Palette::accentWash.resolve(scheme);
    if (state_.selected)
        return withAlpha(Palette::accent.resolve(scheme), 0.055);
    // The hover wash grows with the fade level, up to 0.04 alpha at full hover.
    if (hoverLevel_ > 0)
        return withAlpha(Palette::ink.resolve(scheme), 0.04 * hoverLevel_);
    return Qt::transparent;
}

void LargeFileRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = Appearance::resolve(this);
    painter.fillRect(rect(), backgroundColor());
    if (state_.active) {
        QPainterPath marker;
        // The active marker is a 3-pixel bar inset 9 pixels from the top and bottom, and is never
        // given a negative height.
        marker.addRoundedRect(QRectF(0, 9, 3, std::max(height() - 18, 0)), 2, 2);
        painter.fillPath(marker, Palette::accent.resolve(scheme));
    }
    if (state_.ringed)
        FocusRing::paint(painter, QRectF(rect()).adjusted(3, 2, -3, -2), 5,
                         FocusRing::color(scheme, backgroundColor()));

    // The labels and button icons are recoloured when painting finds a scheme different from the
    // last one painted.
    if (scheme != paintedScheme_) {
        paintedScheme_ = scheme;
        refreshColors();
    }
    // Rank and date; a long date breaks after the day rather than being cut.
    const QColor secondary = SystemColors::secondaryLabel(scheme);
    painter.setPen(secondary);
    painter.setFont(SystemFont::make(11));
    painter.drawText(rank_->geometry(), Qt::AlignCenter, QString::number(state_.rank));
    // The date's rectangle grows by 6 pixels above and below, so a wrapped second line still fits.
    painter.drawText(QRectF(date_->geometry()).adjusted(0, -6, 0, 6),
                     Qt::AlignCenter | Qt::TextWordWrap, dateText());

    // Size and its bar, trailing-aligned in the size column.
    const QRectF cell = sizeCell_->geometry();
    QFont sizeFont = SystemFont::make(13, QFont::DemiBold);
    const QFontMetricsF fm(sizeFont);
    // The block is the text height plus a 5-pixel gap plus the 3-pixel bar, centred vertically in
    // the cell.
    const qreal blockHeight = fm.height() + 5 + 3;
    const qreal top = cell.center().y() - blockHeight / 2;
    painter.setFont(sizeFont);
    painter.setPen(Palette::ink.resolve(scheme));
    painter.drawText(QRectF(cell.left(), top, cell.width(), fm.height()),
                     Qt::AlignRight | Qt::AlignVCenter,
                     Formatting::bytes(FileTree::fileBytes(*node_)));
    const QRectF track(cell.left(), top + fm.height() + 5, cell.width(), 3);
    const QColor color = categoryColor(category_);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(color, 0.12));
    painter.drawRoundedRect(track, 1.5, 1.5);
    // The fill comes from the state's fraction; a zero width draws nothing over the track.
    const qreal fill = barFillWidth(state_.fraction, track.width());
    if (fill > 0) {
        painter.setBrush(withAlpha(color, 0.75));
        painter.drawRoundedRect(QRectF(track.topLeft(), QSizeF(fill, 3)), 1.5, 1.5);
    }
}

} // namespace sorvek
