/*
 * Builds the cleanup strip: a lightbulb in the given amber, a bold headline counting the names, a
 * secondary line with the byte total and up to three names, an optional icon strip, and a tinted
 * button whose click goes out as the bar's action signal. The bar paints its own rounded wash of
 * the amber at kWashOpacity under everything. The button paints over that wash, so it picks its
 * title colour against its fill laid over the wash laid over the panel. headline and detail are
 * static, so their text can be made without building a bar.
 */
#include "Views/Result/CleanupBar.h"

#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Views/Kit/AppIconStrip.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/Legibility.h"
#include "Views/Kit/Palette.h"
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

// The bar's wash of its tint.
constexpr float kWashOpacity = 0.13f;

// A bordered button tinted with one colour.
class TintedButton : public QPushButton {
public:
    TintedButton(const QString& text, QColor tint) : QPushButton(text), tint_(tint) {
        setFont(SystemFont::make(13, QFont::Medium));
        setCursor(Qt::PointingHandCursor);
    }
    // Text width plus 12 on each side and the line height plus 5 above and below; a 40-wide title
    // in a 16-high font asks for 64 by 26.
    QSize sizeHint() const override {
        const QFontMetrics fm(font());
        return {fm.horizontalAdvance(text()) + 24, fm.height() + 10};
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The half-pixel inset puts the 1-pixel stroke on whole pixels, so the edge is neither
        // blurred nor clipped by the widget's bounds.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        QColor fill = tint_;
        // Pressed, the fill deepens from 0.18 to 0.3 alpha; the title's contrast below is then
        // checked against this darker fill.
        fill.setAlphaF(isDown() ? 0.3f : 0.18f);
        p.fillPath(path, fill);
        QColor edge = tint_;
        edge.setAlphaF(0.5f);
        p.setPen(QPen(edge, 1));
        p.drawPath(path);
        p.setFont(font());
        // The title in the tint where it reads on the fill over the bar's own wash; else the
        // tint deepened (lightened in the dark) just enough.
        QColor wash = tint_;
        wash.setAlphaF(kWashOpacity);
        // Stacks the layers as they are seen: the panel colour for the current appearance, the
        // bar's wash over it, then this button's fill over that.
        const QColor under = Legibility::over(
            fill, Legibility::over(wash, Palette::panel.resolve(Appearance::resolve(this))));
        p.setPen(Legibility::atLeast(tint_, under));
        p.drawText(rect(), Qt::AlignCenter, text());

        // Inside the edge, clear of the title: 5 of padding above and below it.
        FocusRing::paintFor(p, this, QRectF(rect()), 6);
    }

private:
    QColor tint_;
};

} // namespace

// The text column gets stretch 1, so it takes the spare width while the icons and the button keep
// their preferred sizes on the right.
CleanupBar::CleanupBar(std::vector<QString> names, std::vector<std::string> iconPaths,
                       int64_t bytes, QColor amber, QWidget* parent)
    : QWidget(parent), amber_(amber) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    auto* bulb = new SymbolIcon(QStringLiteral("lightbulb.fill"), 16, ResultLook::Tone::custom);
    bulb->setCustomColor(amber);
    row->addWidget(bulb);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new ResultLabel(headline(names), 13, QFont::DemiBold));
    auto* second =
        new ResultLabel(detail(names, bytes), 12, QFont::Normal, ResultLook::Tone::secondary);
    // Only the detail line is cut at its end when the row runs short.
    second->setElide(Qt::ElideRight);
    texts->addWidget(second);
    row->addLayout(texts, 1);
    // The icon strip is added only when paths were given; an empty list leaves the button next to
    // the text.
    if (!iconPaths.empty()) {
        row->addWidget(new AppIconStrip(std::move(iconPaths), 24, 5));
    }
    action_ = new TintedButton(L("去清理"), amber);
    row->addWidget(action_);
    // Owners connect to the bar's action rather than to the button itself.
    connect(action_, &QAbstractButton::clicked, this, &CleanupBar::action);
}

QString CleanupBar::headline(const std::vector<QString>& names) {
    // Counts every name, while the detail line names at most three of them.
    return Lfn("检测到 %lld 个长期未打开的 app", {qlonglong(names.size())});
}

QString CleanupBar::detail(const std::vector<QString>& names, int64_t bytes) {
    QStringList first;
    // The first three names in the order given; with five names the line shows names 0 to 2 while
    // the byte total still covers all five. With no names the part after the dot is empty.
    for (size_t i = 0; i < names.size() && i < 3; ++i)
        first << names[i];
    return Lf("共占 %@ · %@", {Formatting::bytes(bytes), first.join(QStringLiteral("、"))});
}

QColor CleanupBar::defaultAmber() {
    return QColor::fromRgbF(0.78f, 0.56f, 0.20f, 1.0f);
}

void CleanupBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 11, 11);
    QColor fill = amber_;
    // Uses the same kWashOpacity the button assumes under itself; changing one alone makes the
    // button check its title's contrast against a background that is not there.
    fill.setAlphaF(kWashOpacity);
    p.fillPath(path, fill);
    QColor edge = amber_;
    edge.setAlphaF(0.35f);
    p.setPen(QPen(edge, 1));
    p.drawPath(path);
}

} // namespace sorvek
