#pragma once

#include <QWidget>

namespace sorvek {

// The fixed hint at the foot of the start page: folders can be analysed from the file
// manager's context menu.
class FinderTip : public QWidget {
    Q_OBJECT
public:
    explicit FinderTip(QWidget* parent = nullptr);
};

} // namespace sorvek
