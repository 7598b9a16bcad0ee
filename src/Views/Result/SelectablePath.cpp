/*
 * Shows a path as read-only, selectable text that breaks at any character and fits within maxLines
 * lines. On each resize, refit calls fitted for the viewport width. fitted uses lineCount to
 * binary-search the longest text, kept from both ends around an ellipsis, that still fits.
 * heightForWidth gives layouts the height for that many lines. When a selection covers the
 * ellipsis, copying yields the whole path. The text colour comes from a callback that is re-run
 * whenever the widget restyles.
 */
#include "Views/Result/SelectablePath.h"

#include "Utilities/L10n.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/TextStyle.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextLayout>

namespace sorvek {

namespace {

const QChar kEllipsis(0x2026);

} // namespace

SelectablePath::SelectablePath(const QString& path, const QFont& font, int maxLines,
                               QWidget* parent)
    : QPlainTextEdit(parent), path_(path), maxLines_(std::max(1, maxLines)) {
    setFont(font);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Breaking anywhere matches the wrap option in lineCount, so the lines measured are the lines
    // shown.
    setWordWrapMode(QTextOption::WrapAnywhere);
    setFocusPolicy(Qt::ClickFocus);
    // With no document margin, heightForWidth only has to add the widget's contents margins.
    document()->setDocumentMargin(0);
    viewport()->setAutoFillBackground(false);
    setBackgroundVisible(false);
    setAttribute(Qt::WA_TranslucentBackground);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Lets a layout ask for the height at a given width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setPlainText(path_);
    recolor();
}

void SelectablePath::setColor(std::function<QColor(const QWidget*)> color) {
    color_ = std::move(color);
    recolor();
}

void SelectablePath::recolor() {
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::transparent);
    // The callback gets the widget so it can pick a colour per scheme; with no callback the
    // palette's text colour stays.
    if (color_)
        p.setColor(QPalette::Text, color_(this));
    setPalette(p);
}

int SelectablePath::lineCount(const QString& text, const QFont& font, qreal width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    // Each line is given the full width; counting stops when the layout has no text left to place.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return lines;
}

QString SelectablePath::fitted(const QString& path, const QFont& font, qreal width, int maxLines) {
    // A width of zero or less, as before the widget is laid out, returns the path unchanged.
    if (width <= 0 || lineCount(path, font, width) <= maxLines)
        return path;
    // The most characters kept, half from each end, that still fit.
    int low = 0, high = int(path.size());
    auto shortened = [&](int kept) {
        // The head takes the odd character: keeping 7 gives 4 from the start and 3 from the end.
        const int head = (kept + 1) / 2;
        return path.left(head) + kEllipsis + path.right(kept - head);
    };
    while (low < high) {
        // Rounding mid up makes low = mid always advance. Example: low 5, high 6 tries 6.
        const int mid = (low + high + 1) / 2;
        if (lineCount(shortened(mid), font, width) <= maxLines)
            low = mid;
        else
            high = mid - 1;
    }
    return shortened(low);
}

int SelectablePath::heightForWidth(int width) const {
    // At least one line and at most maxLines_, each as tall as TextStyle::lineHeight gives.
    const int lines = std::min(maxLines_, std::max(1, lineCount(path_, font(), width)));
    const QMargins m = contentsMargins();
    return lines * TextStyle::lineHeight(font(), path_) + m.top() + m.bottom();
}

QSize SelectablePath::sizeHint() const {
    // Wide enough for the whole path on one line.
    return {QFontMetrics(font()).horizontalAdvance(path_) + 1, heightForWidth(width())};
}

QSize SelectablePath::minimumSizeHint() const {
    // A minimum width of 0 lets the path shrink, since it is shortened instead of clipped.
    return {0, heightForWidth(width())};
}

void SelectablePath::refit() {
    const QString shown = fitted(path_, font(), viewport()->width(), maxLines_);
    // Set only on change, since setPlainText drops the user's selection.
    if (shown != toPlainText())
        setPlainText(shown);
}

void SelectablePath::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    refit();
    // A new width can change the number of lines, so the layout is told to ask again.
    updateGeometry();
}

bool SelectablePath::event(QEvent* event) {
    const bool handled = QPlainTextEdit::event(event);
    if (Appearance::restyles(event))
        recolor();
    return handled;
}

QMimeData* SelectablePath::createMimeDataFromSelection() const {
    const QTextCursor cursor = textCursor();
    const int cut = toPlainText().indexOf(kEllipsis);
    auto* data = new QMimeData;
    // The whole path is copied only when the text is shortened and the selection starts at or
    // before the ellipsis and ends after it; any other selection copies what is selected.
    if (toPlainText() != path_ && cut >= 0 && cursor.selectionStart() <= cut &&
        cursor.selectionEnd() > cut)
        data->setText(path_);
    else
        data->setText(cursor.selectedText());
    return data;
}

void SelectablePath::contextMenuEvent(QContextMenuEvent* event) {
    // The standard menu would speak English; this one offers what the path needs.
    QMenu menu(this);
    QAction* copyAction = menu.addAction(L("复制"), this, &QPlainTextEdit::copy);
    // Copy is enabled only while something is selected.
    copyAction->setEnabled(textCursor().hasSelection());
    menu.addAction(L("全选"), this, &QPlainTextEdit::selectAll);
    menu.exec(event->globalPos());
}

} // namespace sorvek
