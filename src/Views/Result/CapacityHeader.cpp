/*
 * Builds the card at the top of a result: the used size as a large figure with a sublabel, an icon
 * badge, the CapacityBar, and, at a volume root with system figures, a line comparing them with a
 * foldable explanation. Inputs flow in through the constructor or setInputs, and sync() pushes
 * them into every child, the bar included. The bar's hover signal drives a floating BarTooltip
 * that the header places itself. Its category clicks are forwarded unchanged as
 * activeCategoryChanged. The fold's open state follows the inputs until the toggle button is
 * pressed, and from then on follows the button.
 */
#include "Views/Result/CapacityHeader.h"

#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/EasedLevel.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/FoldPanel.h"
#include "Views/Kit/Motion.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/Shadow.h"
#include "Views/Kit/SorvekIconBadge.h"
#include "Views/Kit/SystemColors.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Result/ResultLabel.h"
#include "Views/Result/SymbolIcon.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace sorvek {

namespace {

constexpr int kFoldMs = 180;
constexpr int kTooltipFadeMs = 150;

// The floating card that names the segment under the pointer. It fades in and out, and
// keeps the last segment it named while it fades out.
class BarTooltip : public QWidget {
public:
    explicit BarTooltip(QWidget* parent)
        : QWidget(parent), fade_(new EasedLevel(kTooltipFadeMs, Motion::easeOut(), this)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The 220×30 card is drawn 8 pixels in from the left and 4 down. The extra room holds its
        // shadow.
        setFixedSize(220 + 16, 30 + 16);
        connect(fade_, &EasedLevel::valueChanged, this, [this] { update(); });
        // Once a fade-out settles at 0 the widget hides, and opacity() then reports 0 without
        // asking the fade.
        connect(fade_, &EasedLevel::settled, this, [this](qreal value) {
            if (value == 0)
                hide();
        });
    }
    void showInfo(const BarHoverInfo& info) {
        info_ = info;
        show();
        raise();
        fade_->setTarget(1);
        update();
    }
    void fadeOut() {
        // A hidden card is not faded, so a pointer leaving a bar it never showed over starts no
        // animation.
        if (isHidden())
            return;
        fade_->setTarget(0);
    }
    qreal opacity() const { return isHidden() ? 0 : fade_->value(); }

    void paintEvent(QPaintEvent*) override {
        // Nothing is drawn before the first showInfo.
        if (!info_)
            return;
        const BarHoverInfo& info = *info_;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(fade_->value());
        const ColorScheme scheme = Appearance::resolve(this);
        const QRectF card(8, 4, 220, 30);
        Shadow::paint(p, card, 7, QColor(0, 0, 0, int(0.18 * 255)), 6, QPointF(0, 2));
        QPainterPath path;
        path.addRoundedRect(card, 7, 7);
        p.fillPath(path, SystemColors::material(scheme));
        p.setPen(
            QPen(ResultLook::withAlpha(ResultLook::tone(ResultLook::Tone::secondary, scheme), 0.25),
                 0.5));
        p.drawPath(path.translated(0, 0));
        const QRectF inner = card.adjusted(10, 6, -10, -6);
        QPainterPath swatch;
        swatch.addRoundedRect(QRectF(inner.left(), inner.center().y() - 5, 10, 10), 2.5, 2.5);
        p.fillPath(swatch, info.color);
        const QString figures = Formatting::bytes(info.bytes) + QStringLiteral(" · ") +
                                Formatting::percent(info.fraction);
        QFont small = SystemFont::make(11);
        // The figures are measured first so the label gets what is left. From the 200-wide inner
        // rect, 18 goes to the swatch and its gap and 4 to a gap before the figures. The label is
        // elided to the rest, never below 0.
        const qreal figuresWidth = QFontMetricsF(small).horizontalAdvance(figures);
        p.setFont(small);
        p.setPen(ResultLook::tone(ResultLook::Tone::secondary, scheme));
        p.drawText(inner, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, figures);
        const QFont title = SystemFont::make(12, QFont::DemiBold);
        p.setFont(title);
        p.setPen(ResultLook::tone(ResultLook::Tone::primary, scheme));
        const QRectF labelRect(inner.left() + 18, inner.top(),
                               std::max<qreal>(0, inner.width() - 18 - 4 - figuresWidth),
                               inner.height());
        p.drawText(labelRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   QFontMetricsF(title).elidedText(info.label, Qt::ElideRight, labelRect.width()));
    }

private:
    EasedLevel* fade_;
    std::optional<BarHoverInfo> info_;
};

// Makes one explanation row: a bullet, then a bold title over a word-wrapped body that takes the
// remaining width.
QWidget* explainRow(const QString& title, const QString& body) {
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    h->setAlignment(Qt::AlignTop);
    h->addWidget(
        new ResultLabel(QStringLiteral("·"), 12, QFont::Normal, ResultLook::Tone::tertiary), 0,
        Qt::AlignTop);
    auto* v = new QVBoxLayout;
    v->setSpacing(1);
    v->addWidget(new ResultLabel(title, 12, QFont::DemiBold, ResultLook::Tone::secondary));
    auto* text = new ResultLabel(body, 11.5, QFont::Normal, ResultLook::Tone::tertiary);
    text->setWordWrap(true);
    v->addWidget(text);
    h->addLayout(v, 1);
    return row;
}

// The fold button: accent text without a bezel, a stop of Tab with room for its ring.
class TextButton : public QPushButton {
public:
    TextButton() {
        setFlat(true);
        setFont(SystemFont::make(12, QFont::Medium));
        setCursor(Qt::PointingHandCursor);
        // Tab focus only, so a click on the button does not move the keyboard focus to it.
        setFocusPolicy(Qt::TabFocus);
    }
    QSize sizeHint() const override {
        // The hint is the text's width plus 2 by the font's height, grown by the ring's room so
        // the focus ring is not clipped.
        const QFontMetrics fm(font());
        return QSize(fm.horizontalAdvance(text()) + 2, fm.height()).grownBy(FocusRing::labelRoom());
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        FocusRing::paintFor(p, this, QRectF(rect()), 4, Palette::card.resolve(this));
        p.setFont(font());
        p.setPen(ResultLook::tone(ResultLook::Tone::accent, this));
        // The text is drawn inside the room left for the ring, so it matches sizeHint.
        p.drawText(rect().marginsRemoved(FocusRing::labelRoom()), Qt::AlignLeft | Qt::AlignVCenter,
                   text());
    }
};

} // namespace

CapacityHeader::CapacityHeader(const Inputs& inputs, QWidget* parent)
    : QWidget(parent), inputs_(inputs) {
    auto* card = new QVBoxLayout(this);
    card->setContentsMargins(18, 18, 18, 18);
    card->setSpacing(15);

    auto* title = new QHBoxLayout;
    title->setSpacing(14);
    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    auto* caption = new ResultLabel(L("空间概览"), 10, QFont::DemiBold, ResultLook::Tone::accent);
    left->addWidget(caption);
    auto* figures = new QHBoxLayout;
    figures->setSpacing(8);
    value_ = new ResultLabel(QString(), 34, QFont::Bold, ResultLook::Tone::ink);
    value_->setMonospacedDigits(true);
    unit_ = new ResultLabel(QString(), 18, QFont::Medium, ResultLook::Tone::secondary);
    sub_ = new ResultLabel(QString(), 12, QFont::Normal, ResultLook::Tone::secondary);
    auto* size = new QHBoxLayout;
    size->setSpacing(3);
    size->addWidget(value_, 0, Qt::AlignBaseline);
    size->addWidget(unit_, 0, Qt::AlignBaseline);
    figures->addLayout(size);
    figures->addWidget(sub_, 0, Qt::AlignBaseline);
    figures->addStretch(1);
    left->addLayout(figures);
    title->addLayout(left, 1);
    // The badge starts with this widget's accent. paintEvent replaces it when the scheme gives
    // another.
    badge_ = new SorvekIconBadge(QStringLiteral("folder"), Palette::accent.resolve(this), 46, this);
    title->addWidget(badge_, 0, Qt::AlignVCenter);
    card->addLayout(title);

    bar_ = new CapacityBar(this);
    card->addWidget(bar_);

    comparison_ = new QWidget(this);
    auto* cmp = new QVBoxLayout(comparison_);
    cmp->setContentsMargins(0, 0, 0, 0);
    cmp->setSpacing(6);
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    line->addWidget(new SymbolIcon(QStringLiteral("info.circle"), 11, ResultLook::Tone::secondary));
    systemLine_ = new ResultLabel(QString(), 12, QFont::Normal, ResultLook::Tone::secondary);
    systemLine_->setMonospacedDigits(true);
    line->addWidget(systemLine_);
    toggle_ = new TextButton;
    line->addWidget(toggle_);
    line->addStretch(1);
    cmp->addLayout(line);
    explanation_ = new QWidget;
    auto* rows = new QVBoxLayout(explanation_);
    rows->setContentsMargins(17, 0, 0, 0);
    rows->setSpacing(5);
    rows->addWidget(
        explainRow(L("可清除空间"), L("系统把缓存、可再下载的内容算作「可用」,所以报告的已用偏小;"
                                      "但这些文件此刻真实占着磁盘,遍历时一定会扫到。")));
    rows->addWidget(
        explainRow(L("写时复制副本"),
                   L("APFS 的 clone "
                     "共享同一份物理块,但每份都有独立的文件记录,"
                     "按各自的占用累加会重复计一次。虚拟机镜像、模拟器、游戏更新用得最多。")));
    rows->addWidget(explainRow(L("已跳过的文件夹"),
                               L("被跳过的云同步文件夹不计入实测占用,会让这个数字偏小。")));
    // Unfolds from under the system line, fading in as it comes down.
    fold_ = new FoldPanel(kFoldMs, Motion::easeInOut(), true, comparison_);
    fold_->setContent(explanation_);
    cmp->addWidget(fold_);
    card->addWidget(comparison_);

    // The tooltip is a child of the header but in no layout, so it floats over the other widgets
    // and placeTooltip positions it by hand.
    tooltip_ = new BarTooltip(this);
    tooltip_->hide();

    connect(toggle_, &QAbstractButton::clicked, this, [this] { toggleExplanation(); });
    connect(bar_, &CapacityBar::activeCategoryChanged, this,
            &CapacityHeader::activeCategoryChanged);
    connect(bar_, &CapacityBar::hoverChanged, this, [this] { placeTooltip(); });
    // sync runs last because it touches every label, the bar and the fold made above.
    sync();
}

void CapacityHeader::setInputs(const Inputs& inputs) {
    inputs_ = inputs;
    sync();
}

// There are three cases. A volume root shows a measured label when the system reported a used
// size, and otherwise used plus the available amount. The root of a folder scan shows its own
// total. Anything below a root shows its share of the root.
QString CapacityHeader::sublabel(const Inputs& in) {
    if (in.isVolume && in.isRoot)
        return in.systemUsedBytes > 0
                   ? L("实测占用")
                   : Lf("已用 · %@ 可用", {Formatting::bytes(in.availableBytes)});
    if (!in.isVolume && in.isRoot)
        return L("本文件夹占用");
    return Lf("本文件夹 · 占总 %@", {Formatting::percent(in.fractionOfRoot)});
}

bool CapacityHeader::comparisonShown() const {
    // The comparison needs a volume root and a positive system figure. Otherwise the whole line
    // and its fold stay hidden.
    return inputs_.isVolume && inputs_.isRoot && inputs_.systemUsedBytes > 0;
}

bool CapacityHeader::expanded() const {
    // Once the button has been pressed, its choice wins over inputs.explainExpanded. setInputs
    // does not reset it.
    return explainOverride_.value_or(inputs_.explainExpanded);
}

void CapacityHeader::toggleExplanation() {
    explainOverride_ = !expanded();
    // Only the button's own change is eased; new inputs show the explanation as it stands.
    fold_->setOpen(expanded());
    sync();
}

qreal CapacityHeader::tooltipOpacity() const {
    // tooltip_ is always the BarTooltip made in the constructor.
    return static_cast<BarTooltip*>(tooltip_)->opacity();
}

void CapacityHeader::sync() {
    // The formatted size is split so the number and its unit can take different fonts on a shared
    // baseline.
    const auto [value, unit] = Formatting::splitValueUnit(Formatting::bytes(inputs_.usedBytes));
    value_->setText(value);
    unit_->setText(unit);
    sub_->setText(sublabel(inputs_));
    const bool volumeRoot = inputs_.isVolume && inputs_.isRoot;
    badge_->setSymbol(volumeRoot ? QStringLiteral("internaldrive") : QStringLiteral("folder"));
    // The bar receives the same volume-root and comparison flags, so its free-space segment and
    // labels agree with this card.
    bar_->setInputs({inputs_.breakdown, inputs_.usedBytes, inputs_.availableBytes, volumeRoot,
                     comparisonShown(), inputs_.activeCategory});
    comparison_->setVisible(comparisonShown());
    systemLine_->setText(
        Lf("系统报告已用 %@ · 可用 %@", {Formatting::bytes(inputs_.systemUsedBytes),
                                         Formatting::bytes(inputs_.systemAvailableBytes)}));
    toggle_->setText(expanded() ? L("收起") : L("为什么不一样?"));
    // The button's sizeHint follows its text, so the layout must be told when the text changes
    // length.
    toggle_->updateGeometry();
    if (fold_->isOpen() != expanded())
        fold_->jumpOpen(expanded());
    placeTooltip();
}

void CapacityHeader::placeTooltip() {
    auto* tooltip = static_cast<BarTooltip*>(tooltip_);
    // The pointer's last position stays, so a card fading out stays where it was.
    const qreal x = bar_->x() + CapacityBar::tooltipX(bar_->hoverX(), bar_->width());
    // The 8 subtracted matches the card's left margin inside the tooltip widget, so the card
    // starts at tooltipX. Placing the widget 42 above the bar puts the card's bottom 8 pixels
    // above the bar.
    tooltip->move(int(x) - 8, bar_->y() - 38 - 4);
    if (const auto& info = bar_->hoverInfo())
        tooltip->showInfo(*info);
    else
        tooltip->fadeOut();
}

void CapacityHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resize moves and widens the bar, so a visible card is placed again from the new geometry.
    placeTooltip();
}

void CapacityHeader::paintEvent(QPaintEvent*) {
    // The badge follows the scheme this card is drawn in.
    if (const QColor accent = Palette::accent.resolve(this); badge_->color() != accent)
        badge_->setColor(accent);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The rect is inset by half a pixel so the 1-pixel border falls on whole pixels and is not
    // clipped at the edge.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    p.fillPath(path, Palette::card.resolve(this));
    p.setPen(QPen(Palette::border.resolve(this), 1));
    p.drawPath(path);
}

} // namespace sorvek
