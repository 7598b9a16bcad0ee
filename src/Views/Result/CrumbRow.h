#pragma once

#include "Views/Result/PathCrumb.h"

#include <QWidget>

#include <vector>

namespace sorvek {

class CrumbButton;
class SymbolIcon;

// The breadcrumbs in one row. Short of room, the crumbs nearest the root give way first,
// each down to a few letters, then the current one; past that the row keeps its trailing end in
// view. Its minimum width is small, so a deep path never widens the window.
class CrumbRow : public QWidget {
    Q_OBJECT
public:
    // Between a crumb's room for the ring and a chevron: the name stays 5 from the chevron.
    static constexpr int kSpacing = 2;
    static constexpr int kMinCrumb = 28;

    explicit CrumbRow(QWidget* parent = nullptr);
    void setCrumbs(const std::vector<PathCrumb>& crumbs);
    std::vector<CrumbButton*> buttons() const { return buttons_; }

    // Widths for crumbs of these preferred widths within `available` (chevrons and spacing
    // already taken off); the last crumb is the current one.
    static std::vector<int> fit(const std::vector<int>& preferred, int available);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void crumbClicked(const sorvek::NodeRef& node);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    std::vector<PathCrumb> crumbs_;
    std::vector<std::pair<const FileNode*, QString>> shown_;
    std::vector<CrumbButton*> buttons_;
    std::vector<SymbolIcon*> chevrons_;
};

} // namespace sorvek
