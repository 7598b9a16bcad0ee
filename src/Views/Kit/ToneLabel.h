#pragma once

#include "Views/Kit/AdaptiveColor.h"
#include "Views/Kit/ColorScheme.h"

#include <QLabel>

#include <functional>

namespace sorvek {

// A plain-text label whose colour is picked for the scheme it is drawn in, so it follows a
// forced or changed appearance. Optionally one line, elided (names and paths).
class ToneLabel : public QLabel {
    Q_OBJECT
public:
    using Tone = std::function<QColor(ColorScheme)>;

    ToneLabel(const QString& text, const QFont& font, Tone tone, QWidget* parent = nullptr);

    void setTone(Tone tone);
    QColor resolvedColor() const;
    // One line, cut with "…" where `mode` says when it does not fit; Qt::ElideNone wraps or not
    // as the label is set.
    void setElideMode(Qt::TextElideMode mode);
    Qt::TextElideMode elideMode() const { return elide_; }
    // The text as drawn at the current width.
    QString shownText() const;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

    static Tone label();
    static Tone secondary();
    static Tone tertiary();
    static Tone accent();
    static Tone of(AdaptiveColor color, qreal opacity = 1);
    static Tone fixed(QColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Tone tone_;
    Qt::TextElideMode elide_ = Qt::ElideNone;
};

} // namespace sorvek
