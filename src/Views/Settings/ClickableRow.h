#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

namespace sorvek {

// A full-width row that acts as one button: a click anywhere on it runs the action; it may
// fill its background, and tint it while the pointer is over it. Its children take no input.
// It is a stop of Tab: Return, Enter and Space run the action while it shows the keyboard's
// ring.
class ClickableRow : public QWidget {
public:
    explicit ClickableRow(std::function<void()> action, QWidget* parent = nullptr);

    void setBackground(std::optional<QColor> color);
    void setHoverTint(std::optional<QColor> color);
    bool isHovering() const { return hovering_; }
    // Children added later become transparent to the pointer too.
    void settleChildren();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    std::function<void()> action_;
    std::optional<QColor> background_;
    std::optional<QColor> hoverTint_;
    bool hovering_ = false;
    bool pressed_ = false;
};

} // namespace sorvek
