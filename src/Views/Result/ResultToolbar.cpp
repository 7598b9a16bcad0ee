/*
 * Builds the result screen's top strip as one horizontal row and forwards its children's clicks
 * and edits as the toolbar's own signals. setInputs pushes each new set of values into the
 * children and ends in fitDetail, which also runs on every resize, so the detail chip's width cap
 * always follows the current crumbs, visible items and width.
 */
#include "Views/Result/ResultToolbar.h"

#include "Utilities/L10n.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/Palette.h"
#include "Views/Result/CrumbRow.h"
#include "Views/Result/DetailChip.h"
#include "Views/Result/ResultLabel.h"
#include "Views/Result/ResultSearchField.h"
#include "Views/Result/SymbolButton.h"
#include "Views/Result/SymbolIcon.h"

#include <QHBoxLayout>
#include <QPainter>

namespace sorvek {

ResultToolbar::ResultToolbar(const Inputs& inputs, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    // The up button's room for its ring comes off the margin: its symbol stays 16 in.
    row->setContentsMargins(16 - FocusRing::labelRoom().left(), 10, 16, 10);
    row->setSpacing(12);

    up_ = new SymbolButton(QStringLiteral("chevron.left"), 15, ResultLook::Tone::accent, this);
    up_->setDisabledTone(ResultLook::Tone::secondary, 0.5);
    up_->setTabStop(true);
    up_->setObjectName(QStringLiteral("up"));
    up_->setToolTip(ResultLook::tooltip(L("上一级 (⌘↑)")));
    row->addWidget(up_);
    row->addWidget(new SymbolIcon(QStringLiteral("folder"), 14, ResultLook::Tone::secondary, this));

    crumbRow_ = new CrumbRow(this);
    connect(crumbRow_, &CrumbRow::crumbClicked, this, &ResultToolbar::crumbClicked);
    row->addWidget(crumbRow_, 0);

    detail_ = new DetailChip(QString(), this);
    row->addWidget(detail_);
    row->addStretch(1);
    trailing_ = new ResultLabel(QString(), 12, QFont::Normal, ResultLook::Tone::secondary, this);
    trailing_->setMonospacedDigits(true);
    row->addWidget(trailing_);
    search_ = new ResultSearchField(inputs.searchText, inputs.searchFocusRequest, this);
    search_->setFixedWidth(200);
    row->addWidget(search_);
    // 28 for the content plus the 10 top and 10 bottom margins.
    setMinimumHeight(28 + 20);

    connect(up_, &QAbstractButton::clicked, this, &ResultToolbar::goBack);
    connect(search_, &ResultSearchField::textEdited, this, &ResultToolbar::searchTextEdited);
    connect(search_, &ResultSearchField::submitted, this, &ResultToolbar::submitSearch);
    connect(search_, &ResultSearchField::moved, this, &ResultToolbar::searchMove);
    // Runs only after every child exists, since setInputs touches all of them.
    setInputs(inputs);
}

void ResultToolbar::setInputs(const Inputs& inputs) {
    up_->setEnabled(inputs.canGoBack);
    rebuildCrumbs(inputs.crumbs);
    // The chip's text is set only when shown, so a hidden chip keeps its old text.
    detail_->setVisible(inputs.detail.has_value());
    if (inputs.detail)
        detail_->setText(*inputs.detail);
    trailing_->setVisible(inputs.trailingInfo.has_value());
    if (inputs.trailingInfo)
        trailing_->setText(*inputs.trailingInfo);
    search_->setText(inputs.searchText);
    search_->setFocusRequest(inputs.searchFocusRequest);
    fitDetail();
}

void ResultToolbar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitDetail();
}

// Without a cap the chip would take room from the crumbs; with one, the crumbs keep their whole
// width and the chip is the first to shrink.
void ResultToolbar::fitDetail() {
    if (detail_->isHidden())
        return;
    auto* row = static_cast<QHBoxLayout*>(layout());
    const QMargins margins = row->contentsMargins();
    int room = width() - margins.left() - margins.right() - crumbRow_->sizeHint().width();
    int items = 0;
    for (int i = 0; i < row->count(); ++i) {
        QLayoutItem* item = row->itemAt(i);
        // Hidden widgets and the stretch report empty, so they take neither room nor spacing.
        if (item->isEmpty())
            continue;
        ++items;
        if (item->widget() != detail_ && item->widget() != crumbRow_)
            room -= item->sizeHint().width();
    }
    // One spacing between each pair of counted items. Example: width 800, margins 30, crumbs 300,
    // up 20, glyph 14, count 60, search 200, six items: 800−30−300−20−14−60−200−5×12 = 116.
    room -= std::max(0, items - 1) * row->spacing();
    // Never below the chip's minimum, even when the crumbs already fill the row.
    const int wanted = std::max(room, detail_->minimumSizeHint().width());
    // Skipping an unchanged cap avoids a relayout on each resize.
    if (detail_->maximumWidth() == wanted)
        return;
    detail_->setMaximumWidth(wanted);
    // Applies the new cap now rather than on the next layout pass.
    row->activate();
}

void ResultToolbar::rebuildCrumbs(const std::vector<PathCrumb>& crumbs) {
    crumbRow_->setCrumbs(crumbs);
}

void ResultToolbar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Palette::panel.resolve(this));
}

} // namespace sorvek
