/*
 * Lays out the start page's fixed tip: a strip with 10-pixel corners, filled with the palette's
 * accent wash for the colour scheme, holding a 13-point lightbulb symbol beside one localised
 * line.
 */
#include "Views/Start/FinderTip.h"

#include "Utilities/L10n.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/RoundedSurface.h"
#include "Views/Kit/SymbolView.h"
#include "Views/Kit/SystemColors.h"
#include "Views/Kit/TextStyle.h"
#include "Views/Kit/ToneLabel.h"

#include <QHBoxLayout>

namespace sorvek {

FinderTip::FinderTip(QWidget* parent) : QWidget(parent) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* strip =
        new RoundedSurface(10, [](ColorScheme s) { return Palette::accentWash.resolve(s); });
    outer->addWidget(strip);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(14, 11, 14, 11);
    row->setSpacing(9);
    row->addWidget(new SymbolView(QStringLiteral("lightbulb"), 13, ToneLabel::accent()));
    auto* text = new ToneLabel(
        L("小提示：在 Finder 中右键任意文件夹，选择「服务 → 用 Sorvek 分析」可直接进入扫描"),
        TextStyle::callout(), ToneLabel::label());
    // Word wrap plus stretch 1 keeps the long sentence inside the strip instead of forcing the
    // page wider.
    text->setWordWrap(true);
    row->addWidget(text, 1);
}

} // namespace sorvek
