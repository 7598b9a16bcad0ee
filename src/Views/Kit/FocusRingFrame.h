#pragma once

#include <QWidget>

namespace sorvek {

// Holds one standard control (a check box, a slider, a bevelled tool button) with room round it
// for the keyboard's ring, and draws the ring there while the control shows it: the style's own
// mark of the focus is faint, and a ring on the control's edge would melt into its border.
class FocusRingFrame : public QWidget {
public:
    explicit FocusRingFrame(QWidget* control, qreal radius = 5, QWidget* parent = nullptr);

    QWidget* control() const { return control_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* control_;
    qreal radius_;
};

} // namespace sorvek
