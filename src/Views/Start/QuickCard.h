#pragma once

#include "Models/QuickLocation.h"

#include <QAbstractButton>

namespace sorvek {

// One place of the quick-access grid: a card that starts a scan of the place when clicked.
class QuickCard : public QAbstractButton {
    Q_OBJECT
public:
    explicit QuickCard(QuickLocation location, QWidget* parent = nullptr);

    const QuickLocation& location() const { return location_; }
    bool isHovering() const { return hovering_; }
    // The second line: "上次分析的位置" for the last scanned place, else the place's subtitle.
    QString subtitleText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QuickLocation location_;
    bool hovering_ = false;
};

} // namespace sorvek
