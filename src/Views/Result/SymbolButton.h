#pragma once

#include "Views/Result/ResultLook.h"

#include <QAbstractButton>

#include <optional>
#include <utility>

namespace sorvek {

// A plain button of the result screen: a symbol, optionally followed by a title, in one tone.
// `bordered` gives the small bezel of the inspector's action bar. Disabled, it draws at half
// opacity.
class SymbolButton : public QAbstractButton {
    Q_OBJECT
public:
    SymbolButton(QString symbol, qreal fontSize, ResultLook::Tone tone, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSymbol(const QString& symbol);
    void setTone(ResultLook::Tone tone);
    void setCustomColor(const QColor& color);
    void setBordered(bool bordered);
    void setDisabledTone(ResultLook::Tone tone, qreal opacity);
    // A stop of Tab, showing the keyboard's ring: on the bezel's edge, or around the symbol
    // with room kept for it. Not a stop unless made one.
    void setTabStop(bool stop);
    QString symbol() const { return symbol_; }
    QColor currentColor() const;

    QSize sizeHint() const override;
    // The title as drawn at the present width: whole, or shortened with "…" when the button
    // was given less room than it asked for.
    QString shownTitle() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Inside the bezel, when there is one, and inside the room of the ring.
    QRectF contentRect() const;
    // Kept round a borderless stop for its ring.
    QMargins ringRoom() const;

    QString symbol_;
    qreal fontSize_;
    ResultLook::Tone tone_;
    QColor custom_;
    bool bordered_ = false;
    std::optional<std::pair<ResultLook::Tone, qreal>> disabledTone_;
};

} // namespace sorvek
