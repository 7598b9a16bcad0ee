#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace sorvek {

// One line of plain text that is elided (in the middle by default) instead of widening its
// window: names and paths from the disk never set a minimum width.
class ElidedLabel : public QWidget {
public:
    explicit ElidedLabel(QWidget* parent = nullptr, Qt::TextElideMode mode = Qt::ElideMiddle);

    void setText(const QString& text);
    const QString& text() const { return text_; }
    void setColor(const QColor& color);
    // The text as drawn at the current width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString text_;
    QColor color_;
    Qt::TextElideMode mode_;
};

} // namespace sorvek
