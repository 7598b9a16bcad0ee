#pragma once

#include <QWidget>

class QVBoxLayout;

namespace sorvek {

// The bar at the foot of the cleanup screens: the bar material with a hairline on top. The
// caller adds its row to `column()`.
class ActionBarFrame : public QWidget {
public:
    explicit ActionBarFrame(QWidget* parent = nullptr);
    QVBoxLayout* column() const { return column_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QVBoxLayout* column_ = nullptr;
};

} // namespace sorvek
