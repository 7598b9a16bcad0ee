#pragma once

#include <QWidget>

class QVariantAnimation;

namespace sorvek {

// The accent block after the current path that fades out and in every 1.2 s; solid under
// reduced motion.
class BlinkingCursor : public QWidget {
    Q_OBJECT
public:
    explicit BlinkingCursor(QWidget* parent = nullptr);
    qreal opacity() const { return opacity_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    qreal opacity_ = 1;
    QVariantAnimation* animation_;
};

} // namespace sorvek
