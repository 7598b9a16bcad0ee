#pragma once

#include <QWidget>

class QTimer;

namespace sorvek {

// A small indeterminate activity indicator: a turning arc in the secondary colour.
class Spinner : public QWidget {
    Q_OBJECT

public:
    explicit Spinner(int side = 14, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer* timer_;
    int angle_ = 0;
};

} // namespace sorvek
