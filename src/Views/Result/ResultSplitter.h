#pragma once

#include <QSplitter>

namespace sorvek {

// A splitter whose handle is the one-pixel divider line, grabbed a few pixels either side of it.
class ResultSplitter : public QSplitter {
    Q_OBJECT
public:
    explicit ResultSplitter(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    QSplitterHandle* createHandle() override;
};

} // namespace sorvek
