#pragma once

#include <QWidget>

namespace sorvek {

// The toolbar's detail: accent text on a capsule washed with the accent.
class DetailChip : public QWidget {
    Q_OBJECT
public:
    explicit DetailChip(const QString& text, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return text_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

} // namespace sorvek
