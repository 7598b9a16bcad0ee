#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QPainter;

namespace sorvek {

// A symbol on a rounded square washed with its own colour.
class SorvekIconBadge : public QWidget {
    Q_OBJECT
public:
    SorvekIconBadge(QString symbol, QColor color, qreal size, QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    void setColor(const QColor& color);
    QString symbol() const { return symbol_; }
    QColor color() const { return color_; }
    qreal badgeSize() const { return size_; }

    QSize sizeHint() const override;

    struct Metrics {
        qreal symbolFontSize; // size × 0.43
        qreal cornerRadius;   // size × 0.28
    };
    static Metrics metrics(qreal size) { return {size * 0.43, size * 0.28}; }

    // Draws a badge of side `size` with its top-left corner at `origin`.
    static void paint(QPainter& painter, QPointF origin, const QString& symbol, const QColor& color,
                      qreal size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    QColor color_;
    qreal size_;
};

} // namespace sorvek
