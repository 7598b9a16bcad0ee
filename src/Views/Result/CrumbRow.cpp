#include "Views/Result/CrumbRow.h"

#include "Views/Kit/DoubleClickGuard.h"
#include "Views/Kit/FocusSpot.h"
#include "Views/Kit/TabOrder.h"
#include "Views/Result/CrumbButton.h"
#include "Views/Result/SymbolIcon.h"

#include <numeric>

namespace sorvek {

CrumbRow::CrumbRow(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void CrumbRow::setCrumbs(const std::vector<PathCrumb>& crumbs) {
    std::vector<std::pair<const FileNode*, QString>> key;
    for (const PathCrumb& c : crumbs)
        key.emplace_back(c.id(), c.name + (c.isCurrent ? QStringLiteral("\x01") : QString()));
    crumbs_ = crumbs;
    if (key == shown_)
        return;
    shown_ = std::move(key);
    // The crumb of the same folder, or the nearest one, keeps the focus.
    const FocusSpot::Keeper keep(this);
    for (QWidget* w : buttons_) {
        w->hide();
        w->deleteLater(); // the clicked crumb may be the one asking
    }
    for (QWidget* w : chevrons_) {
        w->hide();
        w->deleteLater();
    }
    buttons_.clear();
    chevrons_.clear();
    for (size_t i = 0; i < crumbs.size(); ++i) {
        if (i > 0) {
            auto* chevron = new SymbolIcon(QStringLiteral("chevron.right"), 10,
                                           ResultLook::Tone::tertiary, this);
            chevron->show();
            chevrons_.push_back(chevron);
        }
        auto* button = new CrumbButton(crumbs[i].name, crumbs[i].isCurrent, this);
        FocusSpot::setKey(button, QStringLiteral("crumb:%1").arg(quintptr(crumbs[i].id())));
        button->show();
        connect(button, &QAbstractButton::clicked, this, [this, i] {
            if (i >= crumbs_.size())
                return;
            DoubleClickGuard::clickMoved();
            emit crumbClicked(crumbs_[i].node);
        });
        buttons_.push_back(button);
    }
    TabOrder::placeAfter(this, this);
    updateGeometry();
    place();
}

std::vector<int> CrumbRow::fit(const std::vector<int>& preferred, int available) {
    std::vector<int> widths = preferred;
    int excess = std::accumulate(widths.begin(), widths.end(), 0) - available;
    // Root side first, the current crumb last.
    for (size_t i = 0; i < widths.size() && excess > 0; ++i) {
        const int floor = std::min(preferred[i], kMinCrumb);
        const int give = std::min(excess, widths[i] - floor);
        widths[i] -= give;
        excess -= give;
    }
    return widths;
}

QSize CrumbRow::sizeHint() const {
    int w = 0;
    int h = 0;
    for (CrumbButton* b : buttons_) {
        w += b->sizeHint().width();
        h = std::max(h, b->sizeHint().height());
    }
    for (SymbolIcon* c : chevrons_)
        w += c->sizeHint().width();
    const int items = int(buttons_.size() + chevrons_.size());
    if (items > 1)
        w += (items - 1) * kSpacing;
    return {w, h};
}

QSize CrumbRow::minimumSizeHint() const {
    return {std::min(sizeHint().width(), kMinCrumb), sizeHint().height()};
}

void CrumbRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void CrumbRow::place() {
    if (buttons_.empty())
        return;
    int fixed = 0;
    for (SymbolIcon* c : chevrons_)
        fixed += c->sizeHint().width();
    const int items = int(buttons_.size() + chevrons_.size());
    fixed += (items - 1) * kSpacing;
    std::vector<int> preferred;
    for (CrumbButton* b : buttons_)
        preferred.push_back(b->sizeHint().width());
    const std::vector<int> widths = fit(preferred, std::max(0, width() - fixed));
    const int total = std::accumulate(widths.begin(), widths.end(), 0) + fixed;
    // Past every floor the leading crumbs leave the row on the left.
    int x = std::min(0, width() - total);
    for (size_t i = 0; i < buttons_.size(); ++i) {
        if (i > 0) {
            SymbolIcon* c = chevrons_[i - 1];
            c->move(x, (height() - c->height()) / 2);
            x += c->width() + kSpacing;
        }
        CrumbButton* b = buttons_[i];
        b->setGeometry(x, (height() - b->sizeHint().height()) / 2, widths[i],
                       b->sizeHint().height());
        x += widths[i] + kSpacing;
    }
}

} // namespace sorvek
