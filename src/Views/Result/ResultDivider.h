#pragma once

#include <QWidget>

namespace sorvek {

// A one-pixel separator line in the scheme's divider colour.
class ResultDivider : public QWidget {
    Q_OBJECT
public:
    explicit ResultDivider(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace sorvek
