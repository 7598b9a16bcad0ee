/*
 * Draws the tray popover as a fixed-width stack of sections, rebuilt from scratch for every new
 * Inputs or colour scheme. The sections are a header with the volume's name and figures, the usage
 * percentage and bar with an optional weekly change, the top categories, a clickable cleanup hook,
 * the menu rows and a footer. Row actions are read from inputs_ at click time, so they follow each
 * setInputs. Only the footer label is kept as a field, which lets refreshTimes update the relative
 * scan time without a rebuild. Each rebuild ends by fixing the height to the layout's hint.
 */
#include "Views/Settings/MenuBarPopover.h"

#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/FocusSpot.h"
#include "Views/Kit/Legibility.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/Symbols.h"
#include "Views/Kit/SystemColors.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Settings/ClickableRow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace sorvek {

namespace {

// Creates a plain-text label in the system font, with its text colour set through the palette, so
// markup in a volume or category name shows literally.
QLabel* text(const QString& s, qreal size, const QColor& color,
             QFont::Weight weight = QFont::Normal) {
    auto* label = new QLabel(s);
    label->setTextFormat(Qt::PlainText);
    label->setFont(SystemFont::make(size, weight));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
    return label;
}

// A frameWidth above zero makes the label wider than the glyph, for example 18 for the menu rows,
// so the titles after it line up. Both sizes round up to whole pixels.
QLabel* symbol(const QString& name, const QColor& color, qreal side, qreal frameWidth = 0) {
    auto* label = new QLabel;
    label->setPixmap(QPixmap::fromImage(Symbols::image(name, color, side, 2)));
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(int(std::ceil(frameWidth > 0 ? frameWidth : side)), int(std::ceil(side)));
    return label;
}

// The platform divider at a given opacity.
class Divider : public QWidget {
public:
    Divider(QColor color) : color_(color) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), color_); }

private:
    QColor color_;
};

// The used share as a capsule: accent for the used part, a faint track for the rest.
class UsageBar : public QWidget {
public:
    UsageBar(double fraction, QColor fill, QColor track)
        : fraction_(fraction), fill_(fill), track_(track) {
        setFixedHeight(9);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath capsule;
        // A radius of half the height (4.5 for the 9-pixel bar) fully rounds the ends, and the
        // clip keeps the used part inside the capsule.
        capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        p.setClipPath(capsule);
        p.fillRect(rect(), track_);
        // A negative fraction draws no used part. Fractions from usedFraction lie between 0 and 1
        // when both byte counts are non-negative.
        const qreal used = std::max(0.0, width() * fraction_);
        p.fillRect(QRectF(0, 0, used, height()), fill_);
    }

private:
    double fraction_;
    QColor fill_, track_;
};

class Swatch : public QWidget {
public:
    explicit Swatch(QColor color) : color_(color) { setFixedSize(11, 11); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color_);
        p.drawRoundedRect(QRectF(rect()), 3, 3);
    }

private:
    QColor color_;
};

// Scales the existing alpha instead of replacing it: a colour at alpha 0.5 scaled by 0.6 ends at
// 0.3.
QColor timesAlpha(QColor c, qreal alpha) {
    c.setAlphaF(float(c.alphaF() * alpha));
    return c;
}

} // namespace

MenuBarPopover::MenuBarPopover(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), layout_(new QVBoxLayout(this)) {
    setFixedWidth(kWidth);
    setAutoFillBackground(true);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    rebuild();
}

void MenuBarPopover::setInputs(Inputs inputs) {
    inputs_ = std::move(inputs);
    rebuild();
}

double MenuBarPopover::usedFraction(int64_t usedBytes, int64_t availableBytes) {
    const double total = double(usedBytes) + double(availableBytes);
    // Summed in double, so two large int64 values cannot overflow. A total below one byte gives 0
    // instead of dividing by zero.
    return total >= 1 ? double(usedBytes) / total : 0;
}

int MenuBarPopover::percentage(int64_t usedBytes, int64_t availableBytes) {
    const double total = double(usedBytes) + double(availableBytes);
    if (total < 1)
        return 0;
    // Rounds to the nearest whole percent, halves away from zero. For example, 1 used of 3 total
    // gives 33.33 and shows 33, while 1 of 200 gives 0.5 and shows 1.
    return int(std::lround(double(usedBytes) * 100.0 / total));
}

QString MenuBarPopover::weeklyDeltaText(int64_t delta) {
    if (delta >= 0)
        return QStringLiteral("+") + Formatting::bytes(delta);
    // INT64_MIN has no positive counterpart, so it shows the magnitude of INT64_MAX; every other
    // negative delta is simply negated. The leading sign is the typographic minus, U+2212, rather
    // than a hyphen.
    const int64_t magnitude = delta == INT64_MIN ? INT64_MAX : -delta;
    return QStringLiteral("\u2212") + Formatting::bytes(magnitude);
}

Date MenuBarPopover::now() const {
    // Falls back to the wall clock when the inputs carry no clock.
    return inputs_.now ? inputs_.now() : dateNow();
}

void MenuBarPopover::refreshTimes() {
    // Does nothing until the first rebuild has made the footer.
    if (footer_)
        footer_->setText(footerText(inputs_.lastScan, now()));
}

QString MenuBarPopover::footerText(std::optional<Date> lastScan, Date now) {
    if (!lastScan)
        return L("尚未扫描");
    return Lf("上次扫描 %@", {Formatting::relativeTime(*lastScan, now)});
}

QColor MenuBarPopover::green() {
    return QColor::fromRgbF(0.36f, 0.56f, 0.30f);
}

QColor MenuBarPopover::amber() {
    return QColor::fromRgbF(0.729f, 0.459f, 0.09f);
}

QColor MenuBarPopover::greenBackground(bool dark) {
    return dark ? QColor::fromRgbF(0.137f, 0.196f, 0.122f)
                : QColor::fromRgbF(0.918f, 0.953f, 0.871f);
}

void MenuBarPopover::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Its own palette change after a rebuild is one too: only a new scheme rebuilds.
    if (Appearance::restyles(event) && builtScheme_ != Appearance::resolve(this))
        rebuild();
}

void MenuBarPopover::rebuild() {
    // Built again in a new scheme while open: the focus stays on its row.
    const FocusSpot::Keeper keep(this);
    // Old sections are hidden and detached at once but deleted later, because one of them may hold
    // the row whose click is running this rebuild.
    while (QLayoutItem* item = layout_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }

    const ColorScheme scheme = Appearance::resolve(this);
    // Recorded before setPalette below, so the change event that call causes finds the same scheme
    // and does not rebuild again.
    builtScheme_ = scheme;
    const bool dark = scheme == ColorScheme::dark;
    const QColor primary = SystemColors::label(scheme);
    const QColor secondary = SystemColors::secondaryLabel(scheme);
    const QColor accent = SystemColors::accent(scheme);
    // Coloured texts deepen (lighten in the dark) where their colour would not read on what
    // they lie on.
    const QColor card = Palette::card.resolve(scheme);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, card);
    // The card colour becomes the window background, which autoFillBackground paints behind every
    // section.
    setPalette(pal);

    auto divider = [&](qreal opacity) {
        return new Divider(timesAlpha(Palette::border.resolve(scheme), opacity));
    };
    const Inputs& in = inputs_;

    // Header.
    auto* header = new QWidget;
    auto* hl = new QHBoxLayout(header);
    hl->setContentsMargins(16, 13, 16, 13);
    hl->setSpacing(11);
    hl->addWidget(symbol(QStringLiteral("internaldrive"), accent, 24), 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    const QFont nameFont = SystemFont::make(15, QFont::DemiBold);
    // The width for the name is the popover's width less both 16 margins and the 11 spacing after
    // the icon. The name is cut with an ellipsis at that width and shown whole in the tooltip.
    const int nameWidth = kWidth - 32 - 29 - 11;
    QLabel* name = text(QFontMetrics(nameFont).elidedText(in.volumeName, Qt::ElideRight, nameWidth),
                        15, primary, QFont::DemiBold);
    name->setToolTip(in.volumeName.toHtmlEscaped());
    titles->addWidget(name);
    titles->addWidget(text(Lf("已用 %@ · 可用 %@", {Formatting::bytes(in.usedBytes),
                                                    Formatting::bytes(in.availableBytes)}),
                           11.5, secondary));
    hl->addLayout(titles, 1);
    layout_->addWidget(header);
    layout_->addWidget(divider(0.6));

    // Status block.
    auto* status = new QWidget;
    auto* sl = new QVBoxLayout(status);
    sl->setContentsMargins(16, 12, 16, 12);
    sl->setSpacing(9);
    auto* figures = new QHBoxLayout;
    figures->setSpacing(1);
    figures->addWidget(
        text(Lf("%lld", {percentage(in.usedBytes, in.availableBytes)}), 30, primary, QFont::Bold),
        0, Qt::AlignBottom);
    auto* percentSign = text(QStringLiteral("%"), 17, secondary, QFont::DemiBold);
    // A 4-pixel bottom margin lifts the smaller sign above the bottom line it shares with the
    // large number.
    percentSign->setContentsMargins(0, 0, 0, 4);
    figures->addWidget(percentSign, 0, Qt::AlignBottom);
    figures->addStretch(1);
    // The weekly block appears only when the inputs carry a weekly change.
    if (in.weeklyDelta) {
        auto* week = new QHBoxLayout;
        week->setSpacing(5);
        week->addWidget(text(L("本周"), 12, secondary), 0, Qt::AlignVCenter);
        // A fall in use shows green, and a rise or no change shows amber; either colour is passed
        // through Legibility::atLeast against the card colour.
        week->addWidget(text(weeklyDeltaText(*in.weeklyDelta), 13,
                             Legibility::atLeast(*in.weeklyDelta < 0 ? green() : amber(), card),
                             QFont::DemiBold),
                        0, Qt::AlignVCenter);
        auto* weekBox = new QWidget;
        weekBox->setLayout(week);
        week->setContentsMargins(0, 0, 0, 6);
        figures->addWidget(weekBox, 0, Qt::AlignBottom);
    }
    sl->addLayout(figures);
    // Dividing by the colour's own alpha first makes the track's final alpha 0.18 whatever the
    // secondary colour is: at 0.5, the factor is 0.36, and 0.5 × 0.36 gives 0.18.
    sl->addWidget(new UsageBar(usedFraction(in.usedBytes, in.availableBytes), accent,
                               timesAlpha(secondary, 0.18 / secondary.alphaF())));
    layout_->addWidget(status);
    layout_->addWidget(divider(0.6));

    // Top categories.
    if (!in.breakdown.empty()) {
        auto* top = new QWidget;
        auto* tl = new QVBoxLayout(top);
        tl->setContentsMargins(16, 12, 16, 12);
        tl->setSpacing(8);
        tl->addWidget(text(L("占用最多"), 12, secondary, QFont::Medium));
        for (const CategoryAmount& amount : in.breakdown) {
            auto* row = new QHBoxLayout;
            row->setSpacing(9);
            const RgbColor c = amount.category.color();
            row->addWidget(
                new Swatch(QColor::fromRgbF(float(c.red), float(c.green), float(c.blue))), 0,
                Qt::AlignVCenter);
            row->addWidget(text(amount.category.label(), 13, primary), 0, Qt::AlignVCenter);
            row->addStretch(1);
            // Keeps at least 8 pixels between a long label and its size once the stretch has
            // shrunk to nothing.
            row->addSpacing(8);
            row->addWidget(text(Formatting::bytes(amount.bytes), 13, primary, QFont::DemiBold), 0,
                           Qt::AlignVCenter);
            tl->addLayout(row);
        }
        layout_->addWidget(top);
        layout_->addWidget(divider(0.6));
    }

    // What the safe suggestions would free.
    if (in.cleanableCount >= 1) {
        // Looks the callback up in inputs_ at click time, so the action run is whatever setInputs
        // stored last.
        auto* hook = new ClickableRow([this] {
            if (inputs_.onViewCleanup)
                inputs_.onViewCleanup();
        });
        // The hook keeps this green fill at all times and has no hover tint.
        hook->setBackground(greenBackground(dark));
        auto* cl = new QHBoxLayout(hook);
        cl->setContentsMargins(16, 12, 16, 12);
        cl->setSpacing(11);
        cl->addWidget(symbol(QStringLiteral("sparkles"), green(), Symbols::sideForFontSize(16)), 0,
                      Qt::AlignVCenter);
        auto* lines = new QVBoxLayout;
        lines->setSpacing(2);
        lines->addWidget(text(Lf("可释放 %@", {Formatting::bytes(in.cleanableBytes)}), 14, primary,
                              QFont::DemiBold));
        lines->addWidget(text(Lfn("%lld 项安全建议待清理", {in.cleanableCount}), 11.5, secondary));
        cl->addLayout(lines, 1);
        cl->addSpacing(8);
        // The link text is checked against the hook's green background, not against the card.
        cl->addWidget(text(L("查看 →"), 12.5, Legibility::atLeast(green(), greenBackground(dark)),
                           QFont::Medium),
                      0, Qt::AlignVCenter);
        layout_->addWidget(hook);
        layout_->addWidget(divider(0.6));
    }

    // Menu rows.
    auto* menu = new QWidget;
    auto* ml = new QVBoxLayout(menu);
    ml->setContentsMargins(0, 5, 0, 5);
    ml->setSpacing(0);
    // Rows take a pointer to an Inputs member rather than the function itself, so each click reads
    // the current inputs_. An empty member makes the row do nothing.
    auto addRow = [&](const char* sym, const QString& title, const QString& shortcut,
                      std::function<void()> Inputs::*action) {
        auto* row = new ClickableRow([this, action] {
            if (inputs_.*action)
                (inputs_.*action)();
        });
        // The tint is the accent at 12 percent of its own alpha, painted only while the pointer is
        // over the row.
        row->setHoverTint(timesAlpha(accent, 0.12));
        auto* rl = new QHBoxLayout(row);
        rl->setContentsMargins(14, 6, 14, 6);
        rl->setSpacing(11);
        rl->addWidget(symbol(QLatin1String(sym), secondary, Symbols::sideForFontSize(14), 18), 0,
                      Qt::AlignVCenter);
        rl->addWidget(text(title, 12.5, primary), 0, Qt::AlignVCenter);
        rl->addStretch(1);
        rl->addSpacing(10);
        // A row with an empty shortcut string gets no shortcut label.
        if (!shortcut.isEmpty()) {
            // Small and monospaced, so thin: the secondary colour, with room to spare.
            QLabel* keys = text(shortcut, 11, secondary);
            QFont mono = keys->font();
            // The generic monospace family plus the style hint lets the system pick a fixed-width
            // face.
            mono.setFamilies({QStringLiteral("monospace")});
            mono.setStyleHint(QFont::Monospace);
            keys->setFont(mono);
            rl->addWidget(keys, 0, Qt::AlignVCenter);
        }
        ml->addWidget(row);
    };
    addRow("dot.radiowaves.left.and.right", L("立即扫描"), {}, &Inputs::onScan);
    addRow("macwindow", L("打开 Sorvek"), {}, &Inputs::onOpenMain);
    // An inset divider, 12 pixels in from each side, separates the scan and open rows from the
    // settings and quit rows.
    auto* gap = new QWidget;
    auto* gl = new QVBoxLayout(gap);
    gl->setContentsMargins(12, 3, 12, 3);
    gl->addWidget(divider(0.5));
    ml->addWidget(gap);
    addRow("gearshape", L("设置…"), L("⌘,"), &Inputs::onPreferences);
    addRow("rectangle.portrait.and.arrow.right", L("退出 Sorvek"), L("⌘Q"), &Inputs::onQuit);
    layout_->addWidget(menu);
    layout_->addWidget(divider(0.6));

    // Footer.
    auto* footer = new QWidget;
    auto* fl = new QHBoxLayout(footer);
    fl->setContentsMargins(16, 11, 16, 11);
    // Kept in footer_ so refreshTimes can rewrite it; the previous footer label went with its
    // deleted section.
    footer_ = text(footerText(in.lastScan, now()), 11.5, secondary);
    fl->addWidget(footer_);
    fl->addStretch(1);
    layout_->addWidget(footer);
    // Sections added while the popover is shown would only appear a turn later and count for
    // nothing now: the height fixed below would be zero, which unmaps the window for good.
    for (int i = 0; i < layout_->count(); ++i)
        if (QWidget* section = layout_->itemAt(i)->widget())
            section->show();
    // Activated first so the size hint reflects the new sections; the height is then fixed to it,
    // and sizeHint below reports that same height.
    layout_->activate();
    setFixedHeight(layout_->sizeHint().height());
    updateGeometry();
}

QSize MenuBarPopover::sizeHint() const {
    // The width is always kWidth, and the height is the layout's, as fixed by the last rebuild.
    return {kWidth, layout_->sizeHint().height()};
}

} // namespace sorvek
