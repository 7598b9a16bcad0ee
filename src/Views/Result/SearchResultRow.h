#pragma once

#include "Models/SearchHit.h"

#include <QAbstractButton>

namespace sorvek {

// One match of the search panel: icon, name, path and size; tinted when highlighted or hovered.
class SearchResultRow : public QAbstractButton {
    Q_OBJECT
public:
    SearchResultRow(SearchHit hit, bool highlighted, QWidget* parent = nullptr);
    const SearchHit& hit() const { return hit_; }
    bool highlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    void setHovering(bool hovering);
    // Opacity of the accent behind the row; 0 for none.
    static qreal backgroundOpacity(bool highlighted, bool hovering);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    SearchHit hit_;
    bool highlighted_;
    bool hovering_ = false;
};

} // namespace sorvek
