#pragma once

#include "Views/Kit/AdaptiveColor.h"
#include "Views/Kit/ColorScheme.h"
#include "Views/Kit/Tone.h"

#include <QFont>
#include <QLabel>

#include <functional>

namespace sorvek {

// A plain-text label whose colour is picked for the scheme it is drawn in, so it follows a
// forced or changed appearance. Optionally one line, elided (names and paths), or a few
// wrapped lines at most.
class ToneLabel : public QLabel {
    Q_OBJECT
public:
    using Tone = std::function<QColor(ColorScheme)>;

    ToneLabel(const QString& text, const QFont& font, Tone tone, QWidget* parent = nullptr);
    // In a pixel-sized system font, coloured by role.
    ToneLabel(const QString& text, qreal pixelSize, QFont::Weight weight = QFont::Normal,
              const sorvek::Tone& tone = sorvek::Tone::primary(), QWidget* parent = nullptr);

    void setTone(Tone tone);
    void setTone(const sorvek::Tone& tone);
    QColor resolvedColor() const;
    // One line, cut with "…" where `mode` says when it does not fit; Qt::ElideNone wraps or not
    // as the label is set.
    void setElideMode(Qt::TextElideMode mode);
    Qt::TextElideMode elideMode() const { return elide_; }
    // One line, shortened in the middle to whatever width the layout gives; it asks for no
    // more than its text and can shrink to almost nothing.
    void setElideMiddle(bool on);
    bool elidesMiddle() const { return compact_; }
    // At most `lines` lines of wrapped text (0: no limit); text beyond them ends the last line
    // with "…".
    void setMaximumLines(int lines);
    int maximumLines() const { return maxLines_; }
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
    // The lines a wrapped text takes at `width`, at most maxLines_, the last one elided; empty
    // when the whole text fits.
    QStringList cutLines(int width) const;

    Qt::TextElideMode elide_ = Qt::ElideNone;
    bool compact_ = false;
    int maxLines_ = 0;
};

} // namespace sorvek
