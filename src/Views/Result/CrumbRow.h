#pragma once

#include "Views/Result/PathCrumb.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace sorvek {

class CrumbButton;
class SymbolIcon;

// The breadcrumbs in one row. Short of room, the crumbs after the first fold into one "…" crumb
// whose menu lists them, from the root side on, so the first and the current crumb keep their
// whole names. Where even those three do not fit, the first gives way down to a few letters, then
// the current one; past that the row keeps its trailing end in view. Its minimum width is small,
// so a deep path never widens the window.
class CrumbRow : public QWidget {
    Q_OBJECT
public:
    // Between a crumb's room for the ring and a chevron: the name stays 5 from the chevron.
    static constexpr int kSpacing = 2;
    static constexpr int kMinCrumb = 28;

    explicit CrumbRow(QWidget* parent = nullptr);
    void setCrumbs(const std::vector<PathCrumb>& crumbs);
    std::vector<CrumbButton*> buttons() const { return buttons_; }
    // The "…" crumb; hidden while every crumb fits.
    CrumbButton* foldButton() const { return fold_; }
    // The crumbs folded into it now, nearest the root first.
    std::vector<size_t> folded() const;
    // The fold's menu while it is open.
    QMenu* foldMenu() const { return menu_; }

    // How many crumbs after the first to fold so that crumbs of these preferred widths fit in
    // `available`, each crumb but the first standing after a separator of `separator` and the
    // "…" crumb being `foldWidth` wide; 0 when all fit. Short of room even for the first, "…" and
    // the current crumb, every crumb between those is folded.
    static size_t foldCount(const std::vector<int>& preferred, int separator, int foldWidth,
                            int available);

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
    void openFold();

    std::vector<PathCrumb> crumbs_;
    std::vector<std::pair<const FileNode*, QString>> shown_;
    std::vector<CrumbButton*> buttons_;
    std::vector<SymbolIcon*> chevrons_;
    CrumbButton* fold_;
    size_t foldCount_ = 0;
    QPointer<QMenu> menu_;
};

} // namespace sorvek
