#pragma once

#include "Views/Result/ResultLook.h"

#include <QFont>
#include <QLabel>

#include <optional>

namespace sorvek {

// A plain-text label of the result screen: a pixel-sized font, a tone resolved for the scheme
// it is drawn in, and an optional one-line elision that lets it shrink below its text.
class ResultLabel : public QLabel {
    Q_OBJECT
public:
    ResultLabel(const QString& text, qreal pixelSize, QFont::Weight weight = QFont::Normal,
                ResultLook::Tone tone = ResultLook::Tone::primary, QWidget* parent = nullptr);

    void setTone(ResultLook::Tone tone);
    void setCustomColor(const QColor& color); // switches to Tone::custom
    void setOpacity(qreal opacity);
    // One line cut with an ellipsis where the label is too narrow; none: drawn whole.
    void setElide(std::optional<Qt::TextElideMode> mode);
    void setMonospacedDigits(bool on);
    QColor resolvedColor() const;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ResultLook::Tone tone_;
    QColor custom_;
    qreal opacity_ = 1;
    std::optional<Qt::TextElideMode> elide_;
};

} // namespace sorvek
