#pragma once

#include "Views/Kit/Tone.h"

#include <QWidget>

namespace sorvek {

// One symbol set like a glyph of a pixel size, tinted by a tone; optionally turned.
class SymbolGlyph : public QWidget {
    Q_OBJECT

public:
    SymbolGlyph(const QString& symbol, qreal pixelSize, Tone tone = Tone::primary(),
                QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    const QString& symbol() const { return symbol_; }
    void setTone(Tone tone);
    const Tone& tone() const { return tone_; }
    // Degrees clockwise about the centre.
    void setRotation(qreal degrees);
    qreal rotation() const { return rotation_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    qreal pixelSize_;
    Tone tone_;
    qreal rotation_ = 0;
};

} // namespace sorvek
