#pragma once

#include <QWidget>

class QVariantAnimation;

namespace sorvek {

// A small indeterminate activity indicator: a turning arc in the secondary colour. Under
// reduced motion the arc stands still at the top.
class Spinner : public QWidget {
    Q_OBJECT

public:
    explicit Spinner(int side = 14, QWidget* parent = nullptr);
    bool isSpinning() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* turn_;
    qreal angle_ = 0;
};

} // namespace sorvek
