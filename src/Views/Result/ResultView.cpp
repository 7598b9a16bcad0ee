#include "Views/Result/ResultView.h"

#include "Views/Result/ResultController.h"
#include "Views/Result/ResultScreen.h"

#include <QVBoxLayout>

namespace sorvek {

ResultView::ResultView(SorvekModel& model, QWidget* parent) : QWidget(parent) {
    controller_ = new ResultController(model, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    screen_ = new ResultScreen(controller_->inputs(), this);
    column->addWidget(screen_);
    connect(controller_, &ResultController::changed, this, &ResultView::refresh);
}

void ResultView::refresh() {
    screen_->setInputs(controller_->inputs());
}

void ResultView::takeSearchOf(const ResultView& old) {
    if (!controller_->takeSearchOf(*old.controller_))
        return;
    refresh();
    screen_->highlightHit(old.screen_->highlightedHit());
}

} // namespace sorvek
