#pragma once

#include <QWidget>

class QLineEdit;

namespace sorvek {

class SymbolButton;

// The name search field: a magnifying glass, a one-line entry and, while there is text, a
// clear button. Return submits, Up and Down move (and never reach the entry), Esc empties the
// text and then gives up the focus; the entry's word deletions (Ctrl+Backspace, Ctrl+Delete)
// come before the window's shortcuts on those keys. The text belongs to the owner: edits go out
// through textEdited and come back through setText.
class ResultSearchField : public QWidget {
    Q_OBJECT
public:
    explicit ResultSearchField(const QString& text = {}, int focusRequest = 0,
                               QWidget* parent = nullptr);

    QString text() const;
    // Shows the owner's text; emits nothing.
    void setText(const QString& text);
    // A value different from the last one moves the focus into the entry.
    void setFocusRequest(int request);
    bool isFocused() const;
    QLineEdit* entry() const { return entry_; }
    SymbolButton* clearButton() const { return clear_; }

    QSize sizeHint() const override;

signals:
    void textEdited(const QString& text);
    void submitted();
    void moved(int step);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void edit(const QString& text);
    void syncClear();

    QLineEdit* entry_;
    SymbolButton* clear_;
    int focusRequest_;
};

} // namespace sorvek
