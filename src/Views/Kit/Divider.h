#pragma once

#include <QWidget>

namespace sorvek {

// A one-pixel separator line in the platform's separator colour.
class Divider : public QWidget {
    Q_OBJECT

public:
    explicit Divider(Qt::Orientation orientation = Qt::Horizontal, qreal opacity = 1,
                     QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal opacity_;
};

} // namespace sorvek
