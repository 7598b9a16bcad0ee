#pragma once

#include <QWidget>

class QVariantAnimation;

namespace sorvek {

// An 8 px accent dot that breathes between full size and 78 % while shown; still under
// reduced motion.
class PulsingDot : public QWidget {
    Q_OBJECT
public:
    explicit PulsingDot(QWidget* parent = nullptr);
    bool isPulsing() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    qreal amount_ = 0; // 0 full … 1 faded and shrunk
    QVariantAnimation* animation_;
};

} // namespace sorvek
