/*
 * Shows the search hits as a floating card with a painted shadow. setInputs either rebuilds the
 * whole content widget or only moves the highlight across the existing rows. rebuild fills a fresh
 * column with one of two things: up to maxRows clickable rows, or a status line, plus a footer
 * when more matched than are shown. It then calls fit. fit sizes the panel to its layout, because
 * no parent layout sizes it. event calls fit again whenever the layout asks, and paintEvent draws
 * the shadow and the card inside the margin kept for it.
 */
#include "Views/Result/SearchResultsPanel.h"

#include "Utilities/L10n.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/DoubleClickGuard.h"
#include "Views/Kit/SystemColors.h"
#include "Views/Result/ResultDivider.h"
#include "Views/Result/ResultLabel.h"
#include "Views/Result/SearchResultRow.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace sorvek {

SearchResultsPanel::SearchResultsPanel(QWidget* parent) : QWidget(parent) {
    outer_ = new QVBoxLayout(this);
    // The card is inset by kShadowMargin on every side, and the extra 5 pixels above and below pad
    // the content inside the card.
    outer_->setContentsMargins(kShadowMargin, kShadowMargin + 5, kShadowMargin, kShadowMargin + 5);
    outer_->setSpacing(0);
    // Example: 400 for the card plus 16 on each side gives a fixed width of 432.
    setFixedWidth(kWidth + 2 * kShadowMargin);
    // Default Inputs have no hits and are not searching, so the panel starts with the no-matches
    // line.
    rebuild();
}

void SearchResultsPanel::setInputs(const Inputs& inputs) {
    // Only each hit's node pointer is compared, in order, so the same nodes in the same order
    // count as the same rows.
    auto ids = [](const std::vector<SearchHit>& hits) {
        std::vector<const FileNode*> out;
        for (const SearchHit& h : hits)
            out.push_back(h.id());
        return out;
    };
    const bool sameRows = built_ && ids(inputs.hits) == ids(inputs_.hits) &&
                          inputs.isSearching == inputs_.isSearching &&
                          inputs.maxRows == inputs_.maxRows;
    // Stored before rebuild, which reads only inputs_.
    inputs_ = inputs;
    if (!sameRows) {
        rebuild();
        return;
    }
    // Only the highlight moved: the rows stay, with their hover.
    const auto shown = rows();
    // A highlighted index of -1 or past the end tints no row.
    for (size_t i = 0; i < shown.size(); ++i)
        shown[i]->setHighlighted(int(i) == inputs_.highlighted);
}

void SearchResultsPanel::rebuild() {
    built_ = true;
    if (content_) {
        // Hidden now so the outer layout stops counting it before the deferred delete.
        content_->hide();
        content_->deleteLater(); // the clicked row may be the one asking
    }
    content_ = new QWidget(this);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    status_.clear();
    footer_.clear();
    const int count = int(inputs_.hits.size());
    // A negative maxRows shows no rows; with hits present, the footer then counts all of them.
    const int maxRows = std::max(0, inputs_.maxRows);
    if (count == 0) {
        status_ = inputs_.isSearching ? L("正在搜索…") : L("没有匹配的项目");
        auto* line = new ResultLabel(status_, 12, QFont::Normal, ResultLook::Tone::secondary);
        line->setContentsMargins(12, 10, 12, 10);
        column->addWidget(line);
    } else {
        for (int i = 0; i < std::min(maxRows, count); ++i) {
            auto* row = new SearchResultRow(inputs_.hits[size_t(i)], i == inputs_.highlighted);
            // The node is captured by value so a click opens the hit the row was built for,
            // whatever inputs_ holds later.
            const NodeRef node = inputs_.hits[size_t(i)].node;
            connect(row, &QAbstractButton::clicked, this, [this, node] {
                DoubleClickGuard::clickMoved();
                emit open(node);
            });
            column->addWidget(row);
        }
        const int shown = std::min(maxRows, count);
        // A matchCount below the hit count counts the hits alone. Example: 20 hits, maxRows 8 and
        // matchCount 150 give a footer of 142; with matchCount 0 it gives 12.
        const int64_t matched = std::max<int64_t>(inputs_.matchCount, count);
        if (matched > shown) {
            column->addWidget(new ResultDivider(Qt::Horizontal));
            footer_ = Lfn("还有 %lld 个匹配项，输入更多字符可收窄", {qlonglong(matched - shown)});
            auto* line = new ResultLabel(footer_, 11, QFont::Normal, ResultLook::Tone::tertiary);
            line->setContentsMargins(12, 7, 12, 7);
            column->addWidget(line);
        }
    }
    outer_->addWidget(content_);
    // A child added to a shown panel would only appear later, after the panel had measured
    // itself without it.
    content_->show();
    fit();
}

void SearchResultsPanel::fit() {
    // Activated first so the heights read below include the content just added.
    outer_->activate();
    // The height at the current width is used when some item's height depends on width, else the
    // plain size hint.
    const int height = outer_->hasHeightForWidth() ? outer_->totalHeightForWidth(width())
                                                   : outer_->totalSizeHint().height();
    if (height != this->height())
        resize(width(), height);
}

bool SearchResultsPanel::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // Runs after the base handling, so a child that changes size re-fits the panel.
    if (event->type() == QEvent::LayoutRequest)
        fit();
    return handled;
}

std::vector<SearchResultRow*> SearchResultsPanel::rows() const {
    std::vector<SearchResultRow*> out;
    if (content_)
        for (SearchResultRow* r : content_->findChildren<SearchResultRow*>())
            out.push_back(r);
    return out;
}

void SearchResultsPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = Appearance::resolve(this);
    const QRectF card =
        QRectF(rect()).adjusted(kShadowMargin, kShadowMargin, -kShadowMargin, -kShadowMargin);
    // A stack of faint rounded rectangles instead of a blurred mask: the panel changes height
    // with every query, and blurring a new mask each time would stall typing.
    constexpr int kLayers = 8;
    // Widest layer first, with spread from 12 down to 1.5 in steps of 1.5, each shifted 4 down.
    // Each has alpha int(0.2*255/8*0.9) = 5, so the shadow darkens toward the card where all 8
    // layers overlap.
    for (int i = kLayers; i >= 1; --i) {
        const qreal spread = 12.0 * i / kLayers;
        QPainterPath layer;
        layer.addRoundedRect(card.translated(0, 4).adjusted(-spread, -spread, spread, spread),
                             10 + spread, 10 + spread);
        p.fillPath(layer, QColor(0, 0, 0, int(0.2 * 255 / kLayers * 0.9)));
    }
    QPainterPath path;
    path.addRoundedRect(card, 10, 10);
    p.fillPath(path, SystemColors::material(scheme));
    // A 0.5-wide hairline in the secondary tone at 25% alpha.
    p.setPen(QPen(
        ResultLook::withAlpha(ResultLook::tone(ResultLook::Tone::secondary, scheme), 0.25), 0.5));
    p.drawPath(path);
}

} // namespace sorvek
