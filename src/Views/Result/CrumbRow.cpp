/*
 * Lays out a path as crumb buttons with chevron icons between them, folding middle crumbs into a
 * "…" button whose menu leads to them. setCrumbs rebuilds the widgets only when the key of node,
 * name and current flag changes, and a FocusSpot keeper carries the focus over. place then runs
 * after each rebuild and resize: foldCount picks how many to fold, fit narrows what still shows,
 * and each item is positioned. Clicks go out as crumbClicked with the node, read from crumbs_ at
 * click time. The open menu is held through a QPointer, so once it closes and deletes itself menu_
 * reads null.
 */
#include "Views/Result/CrumbRow.h"

#include "Utilities/L10n.h"
#include "Views/Kit/DoubleClickGuard.h"
#include "Views/Kit/FocusSpot.h"
#include "Views/Kit/TabOrder.h"
#include "Views/Result/CrumbButton.h"
#include "Views/Result/SymbolIcon.h"

#include <QMenu>

#include <numeric>

namespace sorvek {

CrumbRow::CrumbRow(QWidget* parent) : QWidget(parent), fold_(nullptr) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void CrumbRow::setCrumbs(const std::vector<PathCrumb>& crumbs) {
    std::vector<std::pair<const FileNode*, QString>> key;
    for (const PathCrumb& c : crumbs)
        key.emplace_back(c.id(), c.name + (c.isCurrent ? QStringLiteral("\x01") : QString()));
    // Stored even when nothing is rebuilt: the click handlers index crumbs_ by position and so
    // reach the new nodes.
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
    if (fold_) {
        fold_->hide();
        fold_->deleteLater();
        fold_ = nullptr;
    }
    if (menu_)
        menu_->close(); // it lists crumbs of the path before
    buttons_.clear();
    chevrons_.clear();
    // Reset here; place below sets the real count.
    foldCount_ = 0;
    for (size_t i = 0; i < crumbs.size(); ++i) {
        if (i == 1) {
            // Made here so that it stands in the order of Tab where it shows: after the first.
            fold_ = new CrumbButton(QStringLiteral("…"), false, this);
            fold_->setObjectName(QStringLiteral("foldedCrumbs"));
            fold_->setToolTip(ResultLook::tooltip(L("中间的文件夹")));
            fold_->setAccessibleName(L("中间的文件夹"));
            FocusSpot::setKey(fold_, QStringLiteral("crumb:fold"));
            // Hidden until place finds something to fold.
            fold_->hide();
            connect(fold_, &QAbstractButton::clicked, this, &CrumbRow::openFold);
        }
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
            // A click can arrive after a shorter path was set but before this button's deferred
            // deletion.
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

size_t CrumbRow::foldCount(const std::vector<int>& preferred, int separator, int foldWidth,
                           int available) {
    const size_t n = preferred.size();
    const auto total = [&](size_t first, size_t end) {
        return std::accumulate(preferred.begin() + first, preferred.begin() + end, 0) +
               int(end - first) * separator;
    };
    // Fewer than three crumbs never fold, since there is none between the first and the current
    // one; the first crumb stands after no separator, hence one separator less.
    if (n < 3 || total(0, n) - separator <= available)
        return 0;
    // Folding crumbs 1 … k leaves the first, "…" and the crumbs after k, each after a separator.
    int shown = preferred[0] + foldWidth + separator + total(2, n);
    // Widths 50, 40, 40, 40, 60, separator 14, fold 20, available 220: 286 overflows; k = 1 needs
    // 266; dropping crumb 2 gives 212, so k = 2 is returned.
    for (size_t k = 1; k + 2 < n; ++k) {
        if (shown <= available)
            return k;
        shown -= preferred[k + 1] + separator;
    }
    // The loop exits without testing k = n - 2; it is the most that can fold and is returned
    // whether or not it fits, leaving fit and place to handle the rest.
    return n - 2;
}

std::vector<size_t> CrumbRow::folded() const {
    // Folded crumbs are always the run 1 to foldCount_; a count of 3 gives {1, 2, 3}.
    std::vector<size_t> out(foldCount_);
    std::iota(out.begin(), out.end(), size_t(1));
    return out;
}

void CrumbRow::openFold() {
    // Nothing to list while no crumb is folded, and a second click while the menu is open opens no
    // other.
    if (foldCount_ == 0 || menu_)
        return;
    auto* menu = new QMenu(this);
    // Deletion on close is what clears menu_ through the QPointer.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (size_t i : folded()) {
        // A name is plain text: "&" is no mnemonic here.
        QString name = crumbs_[i].name;
        name.replace(u'&', QStringLiteral("&&"));
        // Captured by value, so the action emits the crumb it was made for even if crumbs_ changes
        // while the menu is open.
        const NodeRef node = crumbs_[i].node;
        menu->addAction(name, this, [this, node] {
            DoubleClickGuard::clickMoved();
            emit crumbClicked(node);
        });
    }
    menu_ = menu;
    menu->popup(fold_->mapToGlobal(QPoint(0, fold_->height())));
}

// Takes the excess from the first crumb on, each down to kMinCrumb or its own width if narrower.
// Preferred 100, 80, 120 within 100: the excess 200 takes 72, 52, then 76, giving 28, 28, 44.
// Excess left after every floor leaves the sum above available.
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
    // Every crumb and chevron at its preferred width, with kSpacing between neighbours, as if
    // nothing were folded.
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
    // Chevrons share one symbol and size, so the first one gives each separator: the chevron plus
    // kSpacing on either side.
    const int chevron = chevrons_.empty() ? 0 : chevrons_.front()->sizeHint().width();
    const int separator = chevron + 2 * kSpacing;
    std::vector<int> preferred;
    for (CrumbButton* b : buttons_)
        preferred.push_back(b->sizeHint().width());
    const size_t k =
        fold_ ? foldCount(preferred, separator, fold_->sizeHint().width(), width()) : 0;
    // A changed fold count closes an open menu, which would list the wrong crumbs.
    if (k != foldCount_ && menu_)
        menu_->close();
    foldCount_ = k;

    // What shows, in order: the first crumb, "…" while crumbs are folded, then the rest; each
    // after the first behind the chevron of the crumb it stands for.
    std::vector<QWidget*> shown{buttons_[0]};
    std::vector<SymbolIcon*> before{nullptr};
    if (k > 0) {
        shown.push_back(fold_);
        before.push_back(chevrons_[0]);
    }
    for (size_t i = 1; i < buttons_.size(); ++i) {
        // Crumb i is folded when 1 <= i <= k; chevron 0 stays shown while folding because it then
        // stands before "…".
        const bool isFolded = i <= k;
        buttons_[i]->setVisible(!isFolded);
        chevrons_[i - 1]->setVisible(!isFolded || i == 1);
        if (!isFolded) {
            shown.push_back(buttons_[i]);
            // Each shown crumb keeps its own chevron i - 1; with k = 2, "…" stands behind chevron
            // 0, crumb 3 behind chevron 2, and chevron 1 stays hidden.
            before.push_back(chevrons_[k > 0 && i == k + 1 ? k : i - 1]);
        }
    }
    if (fold_)
        fold_->setVisible(k > 0);

    std::vector<int> wanted;
    for (QWidget* w : shown)
        wanted.push_back(w->sizeHint().width());
    const int fixed = int(shown.size() - 1) * separator;
    // fit gets only the width left after the separators, never below 0.
    const std::vector<int> widths = fit(wanted, std::max(0, width() - fixed));
    const int total = std::accumulate(widths.begin(), widths.end(), 0) + fixed;
    // Past every floor the leading crumbs leave the row on the left.
    int x = std::min(0, width() - total);
    for (size_t i = 0; i < shown.size(); ++i) {
        if (SymbolIcon* c = before[i]) {
            // Centred vertically kSpacing past the previous item; x then moves a whole separator,
            // so the next crumb starts kSpacing past the chevron.
            c->move(x + kSpacing, (height() - c->height()) / 2);
            x += separator;
        }
        QWidget* b = shown[i];
        b->setGeometry(x, (height() - b->sizeHint().height()) / 2, widths[i],
                       b->sizeHint().height());
        x += widths[i];
    }
}

} // namespace sorvek
