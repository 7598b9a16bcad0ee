#pragma once

#include <QAbstractButton>

namespace sorvek {

// One breadcrumb: a name on one line, cut at its end when the row runs out of width. A stop of
// Tab, with room round the name for the keyboard's ring.
class CrumbButton : public QAbstractButton {
    Q_OBJECT
public:
    CrumbButton(const QString& name, bool isCurrent, QWidget* parent = nullptr);
    bool isCurrent() const { return current_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool current_;
};

} // namespace sorvek
