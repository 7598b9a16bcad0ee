#include "Views/Result/ResultToolbar.h"

#include "Utilities/L10n.h"
#include "Views/Kit/Palette.h"
#include "Views/Result/CrumbButton.h"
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
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);

    up_ = new SymbolButton(QStringLiteral("chevron.left"), 15, ResultLook::Tone::accent, this);
    up_->setDisabledTone(ResultLook::Tone::secondary, 0.5);
    up_->setToolTip(L("上一级 (⌘↑)").toHtmlEscaped());
    row->addWidget(up_);
    row->addWidget(new SymbolIcon(QStringLiteral("folder"), 14, ResultLook::Tone::secondary, this));

    crumbRow_ = new QWidget(this);
    crumbLayout_ = new QHBoxLayout(crumbRow_);
    crumbLayout_->setContentsMargins(0, 0, 0, 0);
    crumbLayout_->setSpacing(5);
    crumbRow_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->addWidget(crumbRow_, 0);

    detail_ = new DetailChip(QString(), this);
    row->addWidget(detail_);
    row->addStretch(1);
    row->addSpacing(0);
    trailing_ = new ResultLabel(QString(), 12, QFont::Normal, ResultLook::Tone::secondary, this);
    trailing_->setMonospacedDigits(true);
    row->addWidget(trailing_);
    search_ = new ResultSearchField(inputs.searchText, inputs.searchFocusRequest, this);
    search_->setFixedWidth(200);
    row->addWidget(search_);
    setMinimumHeight(28 + 20);

    connect(up_, &QAbstractButton::clicked, this, &ResultToolbar::goBack);
    connect(search_, &ResultSearchField::textEdited, this, &ResultToolbar::searchTextEdited);
    connect(search_, &ResultSearchField::submitted, this, &ResultToolbar::submitSearch);
    connect(search_, &ResultSearchField::moved, this, &ResultToolbar::searchMove);
    setInputs(inputs);
}

void ResultToolbar::setInputs(const Inputs& inputs) {
    up_->setEnabled(inputs.canGoBack);
    rebuildCrumbs(inputs.crumbs);
    detail_->setVisible(inputs.detail.has_value());
    if (inputs.detail)
        detail_->setText(*inputs.detail);
    trailing_->setVisible(inputs.trailingInfo.has_value());
    if (inputs.trailingInfo)
        trailing_->setText(*inputs.trailingInfo);
    search_->setText(inputs.searchText);
    search_->setFocusRequest(inputs.searchFocusRequest);
}

void ResultToolbar::rebuildCrumbs(const std::vector<PathCrumb>& crumbs) {
    std::vector<std::pair<const FileNode*, QString>> key;
    key.reserve(crumbs.size());
    for (const PathCrumb& c : crumbs)
        key.emplace_back(c.id(), c.name + (c.isCurrent ? QStringLiteral("\x01") : QString()));
    crumbs_ = crumbs;
    if (key == shownCrumbs_)
        return;
    shownCrumbs_ = std::move(key);
    while (QLayoutItem* item = crumbLayout_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater(); // the clicked crumb may be the one asking
        }
        delete item;
    }
    for (size_t i = 0; i < crumbs.size(); ++i) {
        if (i > 0)
            crumbLayout_->addWidget(new SymbolIcon(QStringLiteral("chevron.right"), 10,
                                                   ResultLook::Tone::tertiary, crumbRow_));
        auto* button = new CrumbButton(crumbs[i].name, crumbs[i].isCurrent, crumbRow_);
        // Later crumbs keep their room longer than the ones nearer the root.
        crumbLayout_->addWidget(button, crumbs[i].isCurrent ? 0 : 1);
        connect(button, &QAbstractButton::clicked, this, [this, i] {
            if (i < crumbs_.size())
                emit crumbClicked(crumbs_[i].node);
        });
    }
}

void ResultToolbar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Palette::panel.resolve(this));
}

} // namespace sorvek
