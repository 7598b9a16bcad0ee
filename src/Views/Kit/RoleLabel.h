#pragma once

#include "Views/Kit/Tone.h"

#include <QFont>
#include <QLabel>

namespace sorvek {

// A plain-text label in a pixel-sized system font whose colour follows the scheme. It can cut
// a single line in the middle ("/Users/…/Caches") instead of at the end.
class RoleLabel : public QLabel {
    Q_OBJECT

public:
    RoleLabel(const QString& text, qreal pixelSize, QFont::Weight weight = QFont::Normal,
              Tone tone = Tone::primary(), QWidget* parent = nullptr);

    void setTone(Tone tone);
    const Tone& tone() const { return tone_; }
    // One line, shortened in the middle to the width it gets; its minimum width is small.
    void setElideMiddle(bool on);
    bool elidesMiddle() const { return elideMiddle_; }
    // At most `lines` lines of wrapped text (0: no limit).
    void setMaximumLines(int lines);
    // The text as drawn now (elided when it does not fit).
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Tone tone_;
    bool elideMiddle_ = false;
    int maximumLines_ = 0;
};

} // namespace sorvek
