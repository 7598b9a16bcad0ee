#pragma once

#include "Models/QuickLocation.h"

#include <QAbstractButton>

namespace sorvek {

class EasedLevel;

// One place of the quick-access grid: a card that starts a scan of the place when clicked.
class QuickCard : public QAbstractButton {
    Q_OBJECT
public:
    explicit QuickCard(QuickLocation location, QWidget* parent = nullptr);

    const QuickLocation& location() const { return location_; }
    bool isHovering() const { return hovering_; }
    // 0 at rest … 1 hovered, as drawn now.
    qreal hoverLevel() const;
    // How far the card is raised, in pixels (2 when hovered, never under reduced motion).
    qreal lift() const;
    // The second line: "上次分析的位置" for the last scanned place, else the place's subtitle.
    QString subtitleText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovering(bool hovering);

    QuickLocation location_;
    bool hovering_ = false;
    EasedLevel* hover_;
};

} // namespace sorvek
