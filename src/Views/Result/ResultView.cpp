#include "Views/Result/ResultView.h"

#include "ViewModels/SorvekModel.h"
#include "Views/Kit/ItemKeys.h"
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
    // Outside a list that holds the keys on a row, the Item commands act on the item chosen,
    // which the map and the inspector show.
    ItemKeys::setSource(this, [&model]() -> std::optional<NodeRef> { return model.selection(); });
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
