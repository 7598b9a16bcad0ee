/*
 * Puts a header, holding a title and a restore-all link, above an IgnoredPathRows. The rows keep
 * the paths and the per-path restore callback, and this widget only passes paths, path changes and
 * the visible restore buttons through to them.
 */
#include "Views/Cleanup/IgnoredPathsList.h"

#include "Utilities/L10n.h"
#include "Views/Cleanup/IgnoredPathRows.h"
#include "Views/Cleanup/LinkButton.h"
#include "Views/Kit/ToneLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace sorvek {

IgnoredPathsList::IgnoredPathsList(std::vector<std::string> paths,
                                   std::function<void(const std::string&)> onRestore,
                                   std::function<void()> onRestoreAll, QWidget* parent)
    : QWidget(parent), onRestoreAll_(std::move(onRestoreAll)) {
    setFixedWidth(420);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->addWidget(new ToneLabel(L("已忽略的路径"), 12, QFont::DemiBold, Tone::primary(), this));
    header->addStretch(1);
    restoreAll_ = new LinkButton(L("全部恢复"), 11, this);
    connect(restoreAll_, &QAbstractButton::clicked, this, [this] {
        // An empty restore-all callback makes the link do nothing.
        if (onRestoreAll_)
            onRestoreAll_();
    });
    header->addWidget(restoreAll_);
    layout->addLayout(header);

    // The rows are made empty and then given their paths through setPaths, the same call later
    // replacements use, so the first fill and every later one take the same route.
    rows_ = new IgnoredPathRows(std::move(onRestore), this);
    rows_->setPaths(std::move(paths));
    layout->addWidget(rows_);
}

const std::vector<std::string>& IgnoredPathsList::paths() const {
    return rows_->paths();
}

void IgnoredPathsList::setPaths(std::vector<std::string> paths) {
    rows_->setPaths(std::move(paths));
}

std::vector<QAbstractButton*> IgnoredPathsList::restoreButtons() const {
    return rows_->shownButtons();
}

} // namespace sorvek
