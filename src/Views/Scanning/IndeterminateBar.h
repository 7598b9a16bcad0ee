#pragma once

#include <QWidget>

class QVariantAnimation;

namespace sorvek {

// The busy bar of an unknown share: a short accent segment gliding along a grey track (still
// under reduced motion).
class IndeterminateBar : public QWidget {
    Q_OBJECT
public:
    explicit IndeterminateBar(QWidget* parent = nullptr);
    bool isAnimating() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    qreal phase_ = 0;
    QVariantAnimation* animation_;
};

} // namespace sorvek
