#pragma once

#include <QWidget>

class QVariantAnimation;

namespace sorvek {

// The small turning indicator of a status that is still being worked out.
class ActivitySpinner : public QWidget {
    Q_OBJECT

public:
    explicit ActivitySpinner(int side = 16, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {side_, side_}; }
    bool isSpinning() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int side_;
    qreal angle_ = 0;
    QVariantAnimation* turn_ = nullptr;
};

} // namespace sorvek
