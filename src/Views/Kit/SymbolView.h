#pragma once

#include "Views/Kit/ColorScheme.h"

#include <QColor>
#include <QWidget>

#include <functional>

namespace sorvek {

// One symbol set like a glyph of a font size, in a tone picked for the scheme at paint time.
class SymbolView : public QWidget {
    Q_OBJECT
public:
    using Tone = std::function<QColor(ColorScheme)>;

    SymbolView(const QString& symbol, qreal fontSize, Tone tone, QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    QString symbol() const { return symbol_; }
    void setTone(Tone tone);
    QColor resolvedColor() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    qreal fontSize_;
    Tone tone_;
};

} // namespace sorvek
