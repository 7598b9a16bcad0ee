#pragma once

#include <QWidget>

namespace sorvek {

// A row of 7 px dots, the current page's in the accent colour.
class PageDots : public QWidget {
    Q_OBJECT
public:
    PageDots(int count, int current, QWidget* parent = nullptr);

    void setCurrent(int current);
    int current() const { return current_; }
    // The highlighted dot, or -1 when the current page has none.
    int highlighted() const { return current_ >= 0 && current_ < count_ ? current_ : -1; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int count_;
    int current_;
};

} // namespace sorvek
