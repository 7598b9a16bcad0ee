/*
 * Builds a window-modal sheet that lists the folded children under a header with their title and
 * their count and total, followed by a search field, the list and a line shown when nothing
 * matches. The list's open, reveal and trash signals are forwarded unchanged as the sheet's own
 * signals, and the header button rejects the dialog. setFilter is the one path that changes what
 * is shown: it stores the text, writes it back into the field, filters items_, and swaps the list
 * for the empty line when nothing is left.
 */
#include "Views/Result/FoldedItemsSheet.h"

#include "Utilities/Formatting.h"
#include "Utilities/FuzzyMatch.h"
#include "Utilities/L10n.h"
#include "Views/Kit/Palette.h"
#include "Views/Result/FoldedItemsList.h"
#include "Views/Result/ResultDivider.h"
#include "Views/Result/ResultLabel.h"
#include "Views/Result/ResultSearchField.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace sorvek {

FoldedItemsSheet::FoldedItemsSheet(const QString& parentName, std::vector<NodeRef> items,
                                   QWidget* parent)
    : QDialog(parent, Qt::Sheet), parentName_(parentName), items_(std::move(items)) {
    // Window modality blocks input to the parent's window only, which suits a sheet attached to
    // it.
    setWindowModality(Qt::WindowModal);
    setFixedSize(600, 540);
    setWindowTitle(title());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 16, 16, 16);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* titleLabel = new ResultLabel(title(), 15, QFont::DemiBold);
    titleLabel->setElide(Qt::ElideMiddle);
    titles->addWidget(titleLabel);
    titles->addWidget(new ResultLabel(subtitle(), 12, QFont::Normal, ResultLook::Tone::secondary));
    header->addLayout(titles, 1);
    auto* done = new QPushButton(L("完成"));
    // Without auto-default the button does not become the dialog's default, so a Return pressed in
    // the field or the list is not taken as a click on it.
    done->setAutoDefault(false);
    header->addWidget(done);
    column->addLayout(header);
    // Rejecting gives the same result as Esc, which QDialog also maps to reject.
    connect(done, &QPushButton::clicked, this, &QDialog::reject);

    field_ = new ResultSearchField(QString(), 0);
    auto* fieldRow = new QHBoxLayout;
    fieldRow->setContentsMargins(16, 0, 16, 10);
    fieldRow->addWidget(field_);
    column->addLayout(fieldRow);
    column->addWidget(new ResultDivider(Qt::Horizontal));

    list_ = new FoldedItemsList;
    column->addWidget(list_, 1);
    // The list and this line both take stretch 1 in the same column, and setFilter keeps exactly
    // one of them visible, so the visible one fills the space.
    empty_ = new ResultLabel(L("没有匹配的项目"), 13, QFont::Normal, ResultLook::Tone::secondary);
    empty_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    empty_->setContentsMargins(30, 30, 30, 30);
    column->addWidget(empty_, 1);

    connect(field_, &ResultSearchField::textEdited, this, &FoldedItemsSheet::setFilter);
    connect(list_, &FoldedItemsList::open, this, &FoldedItemsSheet::openItem);
    connect(list_, &FoldedItemsList::reveal, this, &FoldedItemsSheet::revealItem);
    connect(list_, &FoldedItemsList::trash, this, &FoldedItemsSheet::trashItem);
    // Running the empty filter once fills the list with every item. The empty line shows only when
    // items_ itself is empty.
    setFilter(QString());
}

std::vector<NodeRef> FoldedItemsSheet::filtered(const std::vector<NodeRef>& items,
                                                const QString& filter) {
    // An empty string returns a copy of every item without building a pattern. A filter of only
    // spaces is not empty here, but its pattern is, so it returns nothing and the empty line
    // shows.
    if (filter.isEmpty())
        return items;
    const FuzzyMatch::Pattern pattern(filter);
    std::vector<NodeRef> out;
    if (pattern.isEmpty())
        return out;
    // The output keeps the input order. Any non-zero score counts as a match.
    for (const NodeRef& n : items)
        if (pattern.score(n->name()))
            out.push_back(n);
    return out;
}

void FoldedItemsSheet::setFilter(const QString& filter) {
    filter_ = filter;
    field_->setText(filter);
    auto shown = filtered(items_, filter_);
    // This is read before `shown` is moved into the list, because the vector is gone after the
    // move.
    const bool none = shown.empty();
    list_->setItems(std::move(shown));
    list_->setVisible(!none);
    empty_->setVisible(none);
}

QString FoldedItemsSheet::title() const {
    return Lf("「%@」中未在树图铺开的项目", {parentName_});
}

QString FoldedItemsSheet::subtitle() const {
    int64_t total = 0;
    // The subtitle sums every item, not just the filtered ones, so the count and total stay fixed
    // while the user types.
    for (const NodeRef& n : items_)
        total += n->size();
    return Lfn("%lld 项 · 共 %@ · 按大小排序",
               {qlonglong(items_.size()), Formatting::bytes(total)});
}

bool FoldedItemsSheet::showsEmptyLine() const {
    // isHidden reflects the explicit hide done by setFilter even before the sheet itself is shown,
    // whereas isVisible would report false until then.
    return !empty_->isHidden();
}

void FoldedItemsSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Palette::panel.resolve(this));
}

} // namespace sorvek
