#pragma once

#include <QWidget>

namespace sorvek {

// The thin separator line between rows and panes, in the scheme's separator colour.
class HairlineDivider : public QWidget {
    Q_OBJECT
public:
    explicit HairlineDivider(Qt::Orientation orientation = Qt::Horizontal, qreal opacity = 1,
                             QWidget* parent = nullptr);
    Qt::Orientation orientation() const { return orientation_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation orientation_;
    qreal opacity_;
};

} // namespace sorvek
