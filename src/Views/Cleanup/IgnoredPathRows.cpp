#include "Views/Cleanup/IgnoredPathRows.h"

#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Views/Cleanup/LinkButton.h"
#include "Views/Kit/Divider.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/RowReuse.h"
#include "Views/Kit/TextStyle.h"
#include "Views/Kit/ToneLabel.h"
#include "Views/Result/ResultLook.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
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
    : PitchedRowList(parent), onRestore_(std::move(onRestore)) {
    // As tall as its lines, up to the most it shows at once.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Every line is as tall as one that falls back to a Chinese face, so the pitch is one
    // figure and a line's place is a product.
    const Line& first = makeLine();
    first.widget->hide();
    const int pitch =
        4 + std::max(TextStyle::nameLineHeight(pathFont()), first.button->sizeHint().height()) + 4 +
        1;
    setPitch(pitch, pitch);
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
        setCurrentRow(lines_[slot].index);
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
    setRowCount(int(paths_.size()));
    updateGeometry();
    layoutLines();
}

QSize IgnoredPathRows::sizeHint() const {
    return {QAbstractScrollArea::sizeHint().width(),
            std::min(kMaximumHeight, int(paths_.size()) * pitch())};
}

QSize IgnoredPathRows::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

void IgnoredPathRows::resizeEvent(QResizeEvent* event) {
    PitchedRowList::resizeEvent(event);
    layoutLines();
}

void IgnoredPathRows::scrollContentsBy(int, int) {
    layoutLines();
}

void IgnoredPathRows::layoutLines() {
    const auto [first, last] = rowsInView();
    RowReuse::place(
        lines_, first, last, [this] { makeLine(); },
        [this](Line& line, int i) {
            const std::string& path = paths_[size_t(i)];
            line.label->setText(Formatting::tildePath(path));
            line.label->setToolTip(ResultLook::tooltip(QString::fromStdString(path)));
        },
        [](Line& line) { line.widget->hide(); });
    for (Line& line : lines_) {
        if (line.index < 0)
            continue;
        line.widget->setGeometry(rowRect(line.index));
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

void IgnoredPathRows::restoreAt(int index) {
    if (index < 0 || index >= int(paths_.size()) || !onRestore_)
        return;
    // The caller may replace the paths meanwhile: hand it a copy.
    const std::string path = paths_[size_t(index)];
    onRestore_(path);
}

void IgnoredPathRows::activate(int index) {
    restoreAt(index);
}

void IgnoredPathRows::mousePressEvent(QMouseEvent* event) {
    // A press on a line (its path or beside it) makes it current and gives the list the keys.
    if (const int row = rowAt(event->position().toPoint().y()); row >= 0)
        setCurrentRow(row);
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

bool IgnoredPathRows::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Paint) {
        // The ring round the current line, above its divider; the path and the button keep
        // clear of it.
        if (ringsCurrent()) {
            QPainter painter(viewport());
            FocusRing::paintFor(painter, this, QRectF(rowRect(currentRow()).adjusted(0, 0, 0, -1)),
                                4);
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace sorvek
