#pragma once

#include <QPalette>
#include <QWidget>

namespace sorvek {

// The focus ring of a scrolling control, drawn over what it shows: its viewport, and the rows
// or text in it, cover the control, which cannot draw over them. Follows the control's focus
// and the size of what it covers.
class FocusRingOverlay : public QWidget {
public:
    // A ring of `radius` round `covered` (`owner` itself, or its viewport to leave the scroll
    // bar bare) while `owner` shows one; `behind` is the colour the ring lies on inside.
    FocusRingOverlay(QWidget* owner, QWidget* covered, qreal radius,
                     QPalette::ColorRole behind = QPalette::Window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    QWidget* owner_;
    QWidget* covered_;
    qreal radius_;
    QPalette::ColorRole behind_;
};

} // namespace sorvek
