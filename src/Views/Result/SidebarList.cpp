#include "Views/Result/SidebarList.h"

#include "Views/Kit/FocusRing.h"
#include "Views/Kit/ItemKeys.h"
#include "Views/Kit/ListKeys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace sorvek {

SidebarList::SidebarList(QWidget* parent) : QWidget(parent) {
    // A click on a row (which takes no focus) gives the list the keyboard.
    setFocusPolicy(Qt::StrongFocus);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(6);
}

void SidebarList::setRows(std::vector<QAbstractButton*> rows, int current, int selected) {
    for (QAbstractButton* row : rows_) {
        column_->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    rows_ = std::move(rows);
    for (size_t i = 0; i < rows_.size(); ++i) {
        QAbstractButton* row = rows_[i];
        column_->addWidget(row);
        row->show(); // now, not on the next turn: the layout counts shown rows only
        // The row pressed is the one the keys go on from.
        connect(row, &QAbstractButton::pressed, this, [this, i] {
            if (i < rows_.size())
                moveTo(int(i));
        });
    }
    current_ = rows_.empty() || current < 0 ? -1 : std::min(current, int(rows_.size()) - 1);
    selected_ = selected >= 0 && selected < int(rows_.size()) ? selected : -1;
    // The new rows take their places now: a row is measured for scrolling at once.
    column_->activate();
    if (hasFocus()) {
        keepCurrentInView();
        ItemKeys::changed();
    }
}

QAbstractButton* SidebarList::current() const {
    return current_ >= 0 && current_ < int(rows_.size()) ? rows_[size_t(current_)] : nullptr;
}

void SidebarList::setCurrent(int index) {
    moveTo(index >= 0 && index < int(rows_.size()) ? index : -1);
}

bool SidebarList::ringsRow(const QAbstractButton* row) const {
    return row && row == current() && FocusRing::shows(this);
}

void SidebarList::focusChosenRow(Qt::FocusReason reason) {
    moveTo(selected_);
    setFocus(reason);
}

QVariant SidebarList::inputMethodQuery(Qt::InputMethodQuery query) const {
    // Where the list shows its focus: a scroll area keeps this part in view.
    if (query == Qt::ImCursorRectangle)
        if (const QAbstractButton* row = current())
            return row->geometry();
    return QWidget::inputMethodQuery(query);
}

bool SidebarList::event(QEvent* event) {
    // Its keys are the list's, before any shortcut of the window.
    if (ListKeys::claimsShortcut(event, !rows_.empty()))
        return true;
    return QWidget::event(event);
}

void SidebarList::keyPressEvent(QKeyEvent* event) {
    if (rows_.empty() || !ListKeys::takes(*event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (ListKeys::moves(*event)) {
        const int to = ListKeys::target(
            *event, current_, int(rows_.size()),
            [this](int i) {
                const QRect r = rows_[size_t(i)]->geometry();
                return ListKeys::Span{r.top(), r.bottom() + 1};
            },
            ListKeys::pageHeight(this));
        moveTo(to);
        // The row picked shows the ring, also where a click gave the list the keys.
        FocusRing::keysMovedIn(this);
        keepCurrentInView();
        chooseCurrent();
    } else if (QAbstractButton* row = current()) {
        // Held down, the key presses once. With no row current, nothing is pressed.
        if (!event->isAutoRepeat() &&
            !(event->key() == Qt::Key_Space && spaceAction_ && spaceAction_(row)))
            row->click();
    }
    event->accept();
}

void SidebarList::focusInEvent(QFocusEvent* event) {
    // Tab comes in on the row shown chosen, else on the one current, else on the first, and
    // chooses nothing: passing through the list leaves the choice where it was.
    if ((event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) &&
        !rows_.empty())
        moveTo(selected_ >= 0 ? selected_ : std::max(current_, 0));
    QWidget::focusInEvent(event);
    if (QAbstractButton* row = current())
        row->update();
}

void SidebarList::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (QAbstractButton* row = current())
        row->update();
}

void SidebarList::moveTo(int index) {
    if (index == current_)
        return;
    QAbstractButton* before = current();
    current_ = index;
    if (before)
        before->update();
    if (QAbstractButton* now = current())
        now->update();
    keepCurrentInView();
    if (hasFocus())
        ItemKeys::changed();
}

void SidebarList::chooseCurrent() {
    if (QAbstractButton* row = current(); row && current_ != selected_)
        emit keysOnRow(row);
}

void SidebarList::keepCurrentInView() {
    if (!current())
        return;
    for (QWidget* p = parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p)) {
            area->ensureWidgetVisible(this, 0, 6);
            return;
        }
}

} // namespace sorvek
