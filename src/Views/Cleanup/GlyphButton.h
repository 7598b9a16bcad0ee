#pragma once

#include "Views/Kit/Tone.h"

#include <QAbstractButton>

namespace sorvek {

// A borderless button that is only a symbol, in a tone; the whole frame takes the click.
class GlyphButton : public QAbstractButton {
    Q_OBJECT

public:
    GlyphButton(const QString& symbol, qreal pixelSize, Tone tone, QSize frame,
                QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    const QString& symbol() const { return symbol_; }
    void setTone(Tone tone);
    const Tone& tone() const { return tone_; }
    // A stop of Tab: the frame grows by room for the keyboard's ring round the symbol.
    void setTabStop(bool stop);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    qreal pixelSize_;
    Tone tone_;
    QSize frame_;
};

} // namespace sorvek
