#include "Views/Cleanup/IgnoredPathRows.h"

#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Views/Cleanup/LinkButton.h"
#include "Views/Kit/Divider.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/FocusSpot.h"
#include "Views/Kit/ListKeys.h"
#include "Views/Kit/TextStyle.h"
#include "Views/Kit/ToneLabel.h"
#include "Views/Result/ResultLook.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace sorvek {

namespace {

QFont pathFont() {
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(11);
    return mono;
}

} // namespace

IgnoredPathRows::IgnoredPathRows(std::function<void(const std::string&)> onRestore, QWidget* parent)
    : QAbstractScrollArea(parent), onRestore_(std::move(onRestore)) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // As tall as its lines, up to the most it shows at once.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    // Every line is as tall as one that falls back to a Chinese face, so the pitch is one
    // figure and a line's place is a product.
    const Line& first = makeLine();
    first.widget->hide();
    pitch_ = 4 +
             std::max(TextStyle::nameLineHeight(pathFont()), first.button->sizeHint().height()) +
             4 + 1;
    verticalScrollBar()->setSingleStep(pitch_);
}

IgnoredPathRows::Line& IgnoredPathRows::makeLine() {
    Line line;
    line.widget = new QWidget(viewport());
    auto* column = new QVBoxLayout(line.widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    // Room on the left for the ring round the current line.
    row->setContentsMargins(FocusRing::labelRoom().left(), 4, 0, 4);
    row->setSpacing(8);
    line.label = new ToneLabel(QString(), 11, QFont::Normal, Tone::primary(), line.widget);
    line.label->setFont(pathFont());
    line.label->setElideMiddle(true);
    row->addWidget(line.label, 1);
    row->addSpacing(8);
    line.button = new LinkButton(L("恢复"), 11, line.widget);
    // The list holds the keys; its buttons are pressed by Return and Space on the ringed line.
    line.button->setFocusPolicy(Qt::NoFocus);
    row->addWidget(line.button);
    column->addLayout(row);
    column->addWidget(new Divider(Qt::Horizontal, 0.4, line.widget));
    const size_t slot = lines_.size();
    connect(line.button, &QAbstractButton::pressed, this, [this, slot] {
        setCurrent(lines_[slot].index);
        setFocus(Qt::MouseFocusReason);
    });
    connect(line.button, &QAbstractButton::clicked, this,
            [this, slot] { restoreAt(lines_[slot].index); });
    lines_.push_back(line);
    return lines_.back();
}

void IgnoredPathRows::setPaths(std::vector<std::string> paths) {
    paths_ = std::move(paths);
    for (Line& line : lines_)
        line.index = -1;
    if (current_ >= int(paths_.size()))
        current_ = int(paths_.size()) - 1;
    updateGeometry();
    updateScroll();
    layoutLines();
}

QSize IgnoredPathRows::sizeHint() const {
    return {QAbstractScrollArea::sizeHint().width(),
            std::min(kMaximumHeight, int(paths_.size()) * pitch_)};
}

QSize IgnoredPathRows::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

void IgnoredPathRows::updateScroll() {
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, std::max(0, int(paths_.size()) * pitch_ - viewport()->height()));
    bar->setPageStep(viewport()->height());
}

void IgnoredPathRows::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScroll();
    layoutLines();
}

void IgnoredPathRows::scrollContentsBy(int, int) {
    layoutLines();
}

QRect IgnoredPathRows::lineRect(int index) const {
    return {0, index * pitch_ - verticalScrollBar()->value(), viewport()->width(), pitch_};
}

void IgnoredPathRows::layoutLines() {
    const int offset = verticalScrollBar()->value();
    const int count = int(paths_.size());
    const int first = std::clamp(offset / std::max(pitch_, 1), 0, count);
    const int last =
        std::clamp((offset + viewport()->height()) / std::max(pitch_, 1) + 1, first, count);
    // Each line keeps its path while that stays in view, so a line being clicked keeps it.
    std::vector<bool> taken(size_t(last - first), false);
    std::vector<Line*> free;
    for (Line& line : lines_) {
        if (line.index >= first && line.index < last)
            taken[size_t(line.index - first)] = true;
        else
            free.push_back(&line);
    }
    for (int i = first; i < last; ++i) {
        if (taken[size_t(i - first)])
            continue;
        Line* line = nullptr;
        if (!free.empty()) {
            line = free.back();
            free.pop_back();
        } else {
            line = &makeLine();
        }
        const std::string& path = paths_[size_t(i)];
        line->index = i;
        line->label->setText(Formatting::tildePath(path));
        line->label->setToolTip(ResultLook::tooltip(QString::fromStdString(path)));
    }
    for (Line* line : free) {
        line->index = -1;
        line->widget->hide();
    }
    for (Line& line : lines_) {
        if (line.index < 0)
            continue;
        line.widget->setGeometry(lineRect(line.index));
        line.widget->show();
    }
    viewport()->update();
}

std::vector<QAbstractButton*> IgnoredPathRows::shownButtons() const {
    std::vector<const Line*> shown;
    for (const Line& line : lines_)
        if (line.index >= 0)
            shown.push_back(&line);
    std::sort(shown.begin(), shown.end(),
              [](const Line* a, const Line* b) { return a->index < b->index; });
    std::vector<QAbstractButton*> buttons;
    for (const Line* line : shown)
        buttons.push_back(line->button);
    return buttons;
}

bool IgnoredPathRows::ringsCurrent() const {
    return current_ >= 0 && current_ < int(paths_.size()) && FocusRing::shows(this);
}

void IgnoredPathRows::setCurrent(int index) {
    index = paths_.empty() ? -1 : std::clamp(index, -1, int(paths_.size()) - 1);
    if (index == current_)
        return;
    current_ = index;
    viewport()->update();
}

void IgnoredPathRows::keepInView(int index) {
    if (index < 0)
        return;
    QScrollBar* bar = verticalScrollBar();
    const int top = index * pitch_;
    const int bottom = top + pitch_;
    if (top < bar->value())
        bar->setValue(top);
    else if (bottom > bar->value() + viewport()->height())
        bar->setValue(bottom - viewport()->height());
}

void IgnoredPathRows::restoreAt(int index) {
    if (index < 0 || index >= int(paths_.size()) || !onRestore_)
        return;
    // The caller may replace the paths meanwhile: hand it a copy.
    const std::string path = paths_[size_t(index)];
    onRestore_(path);
}

bool IgnoredPathRows::event(QEvent* event) {
    // Its keys are the list's, before any shortcut of the window.
    if (ListKeys::claimsShortcut(event, !paths_.empty()))
        return true;
    return QAbstractScrollArea::event(event);
}

void IgnoredPathRows::keyPressEvent(QKeyEvent* event) {
    if (paths_.empty() || !ListKeys::takes(*event)) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    if (ListKeys::moves(*event)) {
        const int to = ListKeys::target(
            *event, current_, int(paths_.size()),
            [this](int i) {
                return ListKeys::Span{i * pitch_, i * pitch_ + pitch_ - 1};
            },
            viewport()->height());
        setCurrent(to);
        keepInView(current_);
        // The line picked shows the ring, also where a click gave the list the keys.
        FocusRing::keysMovedIn(this);
    } else if (ringsCurrent() && !event->isAutoRepeat()) {
        // Only the ringed line is restored, once however long the key is held.
        restoreAt(current_);
    }
    event->accept();
}

void IgnoredPathRows::focusInEvent(QFocusEvent* event) {
    // Brought in by the keys with no line current: the first line in view becomes current.
    const Qt::FocusReason reason = event->reason();
    const bool byKeys = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                        FocusSpot::keysComingHome(this);
    if (byKeys && current_ < 0 && !paths_.empty()) {
        const int offset = verticalScrollBar()->value();
        setCurrent((offset + pitch_ - 1) / std::max(pitch_, 1));
    }
    if (byKeys)
        keepInView(current_);
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void IgnoredPathRows::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void IgnoredPathRows::mousePressEvent(QMouseEvent* event) {
    // A press on a line (its path or beside it) makes it current and gives the list the keys.
    const int y = event->position().toPoint().y() + verticalScrollBar()->value();
    if (y >= 0 && y / std::max(pitch_, 1) < int(paths_.size()))
        setCurrent(y / pitch_);
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

bool IgnoredPathRows::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Paint) {
        // The ring round the current line, above its divider; the path and the button keep
        // clear of it.
        if (ringsCurrent()) {
            QPainter painter(viewport());
            FocusRing::paintFor(painter, this, QRectF(lineRect(current_).adjusted(0, 0, 0, -1)), 4);
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace sorvek
