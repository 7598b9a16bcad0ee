/*
 * Draws one search hit as a clickable row: file icon, name over its path, and the size the node
 * holds. The children ignore the mouse, so clicks and hover reach the row itself; hover and
 * highlight only set flags, and paintEvent turns them into an accent tint.
 */
#include "Views/Result/SearchResultRow.h"

#include "Models/FileTree.h"
#include "Utilities/Formatting.h"
#include "Views/Kit/FileIconView.h"
#include "Views/Result/ResultLabel.h"
#include "Views/Result/ResultLook.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace sorvek {

// `hit.node` is dereferenced at once, so it must not be null.
SearchResultRow::SearchResultRow(SearchHit hit, bool highlighted, QWidget* parent)
    : QAbstractButton(parent), hit_(std::move(hit)), highlighted_(highlighted) {
    // Never takes focus, so clicking a row leaves the keys where they were.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    const FileNode& node = *hit_.node;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(9);
    row->addWidget(new FileIconView(ResultLook::iconPath(node), ResultLook::kindSymbol(node),
                                    ResultLook::kindColor(node), 18, 0.72, false));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* name = new ResultLabel(node.displayName(), 12.5, QFont::Medium);
    name->setElide(Qt::ElideRight);
    texts->addWidget(name);
    auto* path = new ResultLabel(Formatting::tildePath(node.path()), 10.5, QFont::Normal,
                                 ResultLook::Tone::secondary);
    path->setElide(Qt::ElideMiddle);
    texts->addWidget(path);
    row->addLayout(texts, 1);
    auto* size = new ResultLabel(Formatting::bytes(FileTree::heldBytes(node)), 11.5, QFont::Normal,
                                 ResultLook::Tone::secondary);
    size->setMonospacedDigits(true);
    row->addWidget(size);
    // Without this the labels and icon would take the clicks and the enter and leave events.
    for (QWidget* child : findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Highlight wins over hover: highlighted and hovered gives 0.16, hovered alone 0.10, neither 0.
qreal SearchResultRow::backgroundOpacity(bool highlighted, bool hovering) {
    if (highlighted)
        return 0.16;
    return hovering ? 0.10 : 0;
}

void SearchResultRow::setHighlighted(bool highlighted) {
    // An unchanged state costs no repaint.
    if (highlighted == highlighted_)
        return;
    highlighted_ = highlighted;
    update();
}

void SearchResultRow::setHovering(bool hovering) {
    hovering_ = hovering;
    update();
}

void SearchResultRow::enterEvent(QEnterEvent* event) {
    setHovering(true);
    QAbstractButton::enterEvent(event);
}

void SearchResultRow::leaveEvent(QEvent* event) {
    setHovering(false);
    QAbstractButton::leaveEvent(event);
}

void SearchResultRow::paintEvent(QPaintEvent*) {
    const qreal opacity = backgroundOpacity(highlighted_, hovering_);
    // With no tint nothing is painted, and the parent shows through.
    if (opacity <= 0)
        return;
    QPainter p(this);
    p.fillRect(rect(),
               ResultLook::withAlpha(ResultLook::tone(ResultLook::Tone::accent, this), opacity));
}

} // namespace sorvek
