#pragma once

#include <QWidget>

namespace sorvek {

// A one-pixel separator line between rows and panes in the scheme's separator colour. It takes
// no clicks.
class Divider : public QWidget {
    Q_OBJECT

public:
    explicit Divider(Qt::Orientation orientation = Qt::Horizontal, qreal opacity = 1,
                     QWidget* parent = nullptr);
    // The slightly fainter dark-scheme line the start and scanning screens draw.
    static Divider* hairline(Qt::Orientation orientation = Qt::Horizontal, qreal opacity = 1,
                             QWidget* parent = nullptr);

    Qt::Orientation orientation() const { return orientation_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation orientation_;
    qreal opacity_;
    int darkAlpha_ = 30;
};

} // namespace sorvek
