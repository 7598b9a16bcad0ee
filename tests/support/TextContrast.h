#pragma once

#include "Views/Kit/FocusRing.h"
#include "support/DrawnTexts.h"
#include "support/ShownWindow.h"

#include <QGraphicsEffect>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace sorvek::test {

// A text as a view shows it: the colour it is drawn in over what lies behind it.
struct TextOnScreen {
    QString text;
    QRectF area; // in the view's pixels
    QColor color;
    QColor background;
    double contrast = 0;
};

// `top` laid over the opaque `under`.
inline QColor over(const QColor& top, const QColor& under) {
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + under.redF() * (1 - a)),
                            float(top.greenF() * a + under.greenF() * (1 - a)),
                            float(top.blueF() * a + under.blueF() * (1 - a)));
}

// The colour covering most of a band `width` pixels wide around `box` of `picture`: what a text
// in the box lies on, sampled where its strokes are not (inside a tight box, a bold word can
// cover more than its background).
inline QColor surroundingColor(const QImage& picture, const QRect& box, int width = 3) {
    const QRect outer = box.adjusted(-width, -width, width, width) & picture.rect();
    std::map<QRgb, int> counts;
    for (int y = outer.top(); y <= outer.bottom(); ++y)
        for (int x = outer.left(); x <= outer.right(); ++x)
            if (!box.contains(x, y))
                ++counts[picture.pixel(x, y)];
    if (counts.empty())
        return backgroundOf(picture, box);
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](auto& a, auto& b) { return a.second < b.second; });
    return QColor(most->first);
}

// The runs of `drawn` over `picture` (the same paint), each against the colour around its box;
// runs of nothing but spaces, hidden ones and those `skip` names are left out.
inline std::vector<TextOnScreen> measured(const QImage& picture, const DrawnTexts& drawn,
                                          const std::function<bool(const QRect&)>& skip) {
    std::vector<TextOnScreen> out;
    for (const DrawnTexts::Run& run : drawn.runs()) {
        if (!run.shown || run.text.trimmed().isEmpty())
            continue;
        const QRect box = run.area.toAlignedRect() & picture.rect();
        if (box.isEmpty() || skip(box))
            continue;
        const QColor background = surroundingColor(picture, box);
        const QColor shown = over(run.color, background);
        out.push_back(
            {run.text, run.area, run.color, background, contrastRatio(shown, background)});
    }
    return out;
}

// Every text run `view` paints inside its visible region, each against the colour around its
// box in a picture of the same paint (the window's background where nothing is drawn). Runs of
// nothing but spaces are left out, and so are those of disabled controls, which need not be read.
inline std::vector<TextOnScreen> textsOn(QWidget& view) {
    std::vector<QRect> disabled;
    for (QWidget* child : view.findChildren<QWidget*>())
        if (child->isVisible() && !child->isEnabled())
            disabled.push_back(QRect(child->mapTo(&view, QPoint(0, 0)), child->size()));
    QImage picture(view.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(view.palette().color(QPalette::Window));
    view.render(&picture);
    // Effects (fades, shadows) paint their widget into a picture of their own, where its texts
    // would not reach the recorder: off while it records, the texts come as plain text.
    std::vector<QGraphicsEffect*> effects;
    for (QWidget* child : view.findChildren<QWidget*>())
        if (QGraphicsEffect* effect = child->graphicsEffect(); effect && effect->isEnabled()) {
            effect->setEnabled(false);
            effects.push_back(effect);
        }
    DrawnTexts drawn(view.size());
    view.render(&drawn);
    for (QGraphicsEffect* effect : effects)
        effect->setEnabled(true);
    return measured(picture, drawn, [&](const QRect& box) {
        return std::any_of(disabled.begin(), disabled.end(),
                           [&](const QRect& r) { return r.contains(box.center()); });
    });
}

// The same for what `paint` draws on `size` pixels of `ground`.
inline std::vector<TextOnScreen> textsPainted(QSize size, const QColor& ground,
                                              const std::function<void(QPainter&)>& paint) {
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(ground);
    {
        QPainter painter(&picture);
        paint(painter);
    }
    DrawnTexts drawn(size);
    {
        QPainter painter(&drawn);
        paint(painter);
    }
    return measured(picture, drawn, [](const QRect&) { return false; });
}

// Those of `texts` below `ratio`, one a line: "text: ratio (colour on background)"; empty when
// every text reaches it.
inline std::string fainterThan(const std::vector<TextOnScreen>& texts, double ratio) {
    std::string out;
    for (const TextOnScreen& t : texts)
        if (t.contrast < ratio)
            out += t.text.toStdString() + ": " + QString::number(t.contrast, 'f', 2).toStdString() +
                   " (" + t.color.name(QColor::HexArgb).toStdString() + " on " +
                   t.background.name().toStdString() + ")\n";
    return out;
}

} // namespace sorvek::test
