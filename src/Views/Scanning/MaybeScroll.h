#pragma once

#include <QWidget>

class QScrollArea;

namespace sorvek {

// Holds a content widget inside a vertical scroll view, or unwrapped at its full height when
// `scrolls` is false (fixed-size renders show everything).
class MaybeScroll : public QWidget {
    Q_OBJECT
public:
    MaybeScroll(bool scrolls, QWidget* content, QWidget* parent = nullptr);

    bool scrolls() const { return scroll_ != nullptr; }
    QWidget* content() const { return content_; }
    QScrollArea* scrollArea() const { return scroll_; }

private:
    QWidget* content_;
    QScrollArea* scroll_ = nullptr;
};

} // namespace sorvek
