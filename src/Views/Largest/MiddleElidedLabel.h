#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace sorvek {

// One line of plain text, shortened in the middle with "…" when it does not fit.
class MiddleElidedLabel : public QWidget {
    Q_OBJECT

public:
    MiddleElidedLabel(const QFont& font, QWidget* parent = nullptr);
    void setText(const QString& text);
    const QString& text() const { return text_; }
    // What is drawn at the current width.
    QString shownText() const;
    void setColor(const QColor& color);
    void setAlignment(Qt::Alignment alignment);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor color_;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
};

} // namespace sorvek
