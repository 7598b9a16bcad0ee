#include "Views/Result/ResultSplitter.h"

#include "Views/Kit/Palette.h"

#include <QPainter>
#include <QSplitterHandle>

namespace sorvek {

namespace {

class DividerHandle : public QSplitterHandle {
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    void paintEvent(QPaintEvent*) override {
        // A handle narrower than a grab is widened over its neighbours and masked to the line
        // (contentsRect) by QSplitterHandle itself.
        QPainter p(this);
        p.fillRect(contentsRect(), Palette::border.resolve(this));
    }
};

} // namespace

ResultSplitter::ResultSplitter(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent) {
    setHandleWidth(1);
    setChildrenCollapsible(false);
}

QSplitterHandle* ResultSplitter::createHandle() {
    return new DividerHandle(orientation(), this);
}

} // namespace sorvek
