#pragma once

#include "Views/Result/ResultLook.h"

#include <QWidget>

namespace sorvek {

// A symbol set like a glyph of a font size, in one tone.
class SymbolIcon : public QWidget {
    Q_OBJECT
public:
    SymbolIcon(QString symbol, qreal fontSize, ResultLook::Tone tone, QWidget* parent = nullptr);
    void setCustomColor(const QColor& color);
    QString symbol() const { return symbol_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    qreal fontSize_;
    ResultLook::Tone tone_;
    QColor custom_;
};

} // namespace sorvek
