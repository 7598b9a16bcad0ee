#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;
class QVBoxLayout;

namespace sorvek {

// The rows of one section of the sidebar as one stop of Tab: Up, Down, Home, End, Page Up and
// Page Down move the current row (kept in view), Return and Space press it, and the keyboard's
// ring goes round it. The rows take no focus of their own: a click on a row gives the list the
// keyboard with that row current, and Tab into the list makes its selected row current (else the
// first) without choosing anything, so passing through the list changes no choice. A click
// beside the rows chooses nothing: with no row shown chosen, no row is current, and Return and
// Space do nothing until a key that moves picks one. A row the keys move to is the one chosen
// (current and selected are one): the list asks its owner to choose it. New rows keep the focus
// on the list, so opening a folder from it leaves the keyboard in the folder's list.
class SidebarList : public QWidget {
    Q_OBJECT
public:
    explicit SidebarList(QWidget* parent = nullptr);

    // Replaces the rows (the old ones go later: one of them may be asking); `current` is the
    // row the ring goes round, `selected` the row shown chosen (-1: none, for either).
    void setRows(std::vector<QAbstractButton*> rows, int current, int selected = -1);
    // What Space does to a row instead of pressing it; answers false to press it after all.
    void setSpaceAction(std::function<bool(QAbstractButton*)> action) {
        spaceAction_ = std::move(action);
    }
    const std::vector<QAbstractButton*>& rows() const { return rows_; }
    // Null while no row is current.
    QAbstractButton* current() const;
    // Makes row `index` current (-1: none), as the keys would, the focus left where it is.
    void setCurrent(int index);
    // Whether `row` draws the keyboard's ring: the current row while the list shows it.
    bool ringsRow(const QAbstractButton* row) const;
    // Gives the list the keys with the row shown chosen current, or none where no row is
    // shown chosen: a click beside the rows picks none.
    void focusChosenRow(Qt::FocusReason reason);
    // Scrolls the sidebar as little as shows the current row.
    void keepCurrentInView();

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    // The keys moved to `row` while another row, or none, is shown chosen: the owner chooses it.
    void keysOnRow(QAbstractButton* row);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void moveTo(int index);
    // Asks for the current row to be chosen where it is not.
    void chooseCurrent();

    QVBoxLayout* column_;
    std::vector<QAbstractButton*> rows_;
    int current_ = -1;
    int selected_ = -1;
    std::function<bool(QAbstractButton*)> spaceAction_;
};

} // namespace sorvek
