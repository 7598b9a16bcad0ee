#pragma once

#include "Views/Kit/ColorScheme.h"
#include "Views/Kit/Tone.h"

#include <QColor>
#include <QWidget>

#include <functional>

namespace sorvek {

// One symbol set like a glyph of a font size, in a tone picked for the scheme at paint time;
// optionally turned. It takes no clicks.
class SymbolView : public QWidget {
    Q_OBJECT
public:
    using Tone = std::function<QColor(ColorScheme)>;

    SymbolView(const QString& symbol, qreal fontSize, Tone tone, QWidget* parent = nullptr);
    SymbolView(const QString& symbol, qreal fontSize,
               const sorvek::Tone& tone = sorvek::Tone::primary(), QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    QString symbol() const { return symbol_; }
    void setTone(Tone tone);
    void setTone(const sorvek::Tone& tone);
    QColor resolvedColor() const;
    // Degrees clockwise about the centre.
    void setRotation(qreal degrees);
    qreal rotation() const { return rotation_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    qreal fontSize_;
    Tone tone_;
    qreal rotation_ = 0;
};

} // namespace sorvek
