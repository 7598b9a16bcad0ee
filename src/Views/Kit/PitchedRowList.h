#pragma once

#include <QAbstractScrollArea>

#include <utility>

namespace sorvek {

// A scrolling list whose rows are all one pitch tall (a row's divider included), of which only
// those in view are drawn or made, so it answers at once however many rows it has. The list is
// one stop of Tab: Up, Down, Home, End, Page Up and Page Down move the current row (kept in
// view, ringed), Return and Space act on the ringed one, once however long the key is held.
// Brought in by the keys with no row current, the first row shown whole becomes current.
class PitchedRowList : public QAbstractScrollArea {
    Q_OBJECT
public:
    int pitch() const { return pitch_; }
    int rowCount() const { return count_; }
    // The current row (-1: none) and whether it shows the keyboard's ring.
    int currentRow() const { return current_; }
    bool ringsCurrent() const;
    void setCurrentRow(int index);
    // Where row `index` lies in the viewport: from its top to the next row's.
    QRect rowRect(int index) const;
    // The row at `y` in the viewport; -1: none.
    int rowAt(int y) const;

protected:
    explicit PitchedRowList(QWidget* parent = nullptr);

    // A wheel's or an arrow's step of the scroll bar is `singleStep` pixels.
    void setPitch(int pitch, int singleStep);
    // A new number of rows; the current one is kept where it still exists, else the last.
    void setRowCount(int count);
    // The rows that reach into `area` of the viewport (by default all of it), [first, last).
    std::pair<int, int> rowsInView() const;
    std::pair<int, int> rowsIn(const QRect& area) const;
    void keepInView(int index);
    // Return or Space on the ringed row.
    virtual void activate(int index) = 0;

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateScroll();

    int pitch_ = 1;
    int count_ = 0;
    int current_ = -1;
};

} // namespace sorvek
