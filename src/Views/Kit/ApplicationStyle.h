#pragma once

#include <QProxyStyle>

namespace sorvek {

// The application's style: Fusion, which draws every control from the palette, with a check
// box outline that stands out from the window in either scheme. Fusion outlines the box a
// shade darker than the window, which vanishes on a dark window and is faint on a light one.
class ApplicationStyle : public QProxyStyle {
public:
    ApplicationStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    // The focused tab of a tab bar gets the ring of our painted controls instead of the
    // style's faint mark; so does the title a menu bar holding the keys acts on.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    // Tool buttons (the toolbars, the view switcher) get the ring of our painted controls.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
    // A menu bar's titles keep room for that ring beside their labels.
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;
    // A menu taller than the screen (the folded crumbs of a deep path) scrolls, where Fusion
    // would break it into columns that run off the screen.
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

} // namespace sorvek
