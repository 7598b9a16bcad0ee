#pragma once

#include "Models/StorageCategory.h"

#include <QAbstractButton>

namespace sorvek {

// One category of the sidebar's legend: swatch, name and bytes; filled with the category's
// colour while it is the highlighted one.
class LegendRow : public QAbstractButton {
    Q_OBJECT
public:
    LegendRow(CategoryAmount item, bool active, QWidget* parent = nullptr);
    const CategoryAmount& item() const { return item_; }
    bool active() const { return active_; }
    bool hovering() const { return hovering_; }
    // Tinted as under the pointer, or not (the list scrolled under a pointer that stayed).
    void setHovering(bool hovering);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    CategoryAmount item_;
    bool active_;
    bool hovering_ = false;
};

} // namespace sorvek
