#pragma once

#include <QAbstractScrollArea>

#include <functional>
#include <string>
#include <vector>

class QAbstractButton;

namespace sorvek {

class ToneLabel;

// The scrolling lines of the ignored paths, each a path and its restore button over a divider.
// Only the lines in view exist (made once, then given other paths as the list scrolls), so a
// list of ten thousand paths opens, scrolls and answers a key at once. The list is one stop of
// Tab: Up, Down, Home, End, Page Up and Page Down move the current line (kept in view, ringed),
// Return and Space restore the ringed one. A click on a line or its button gives the list the
// keys with that line current; after a restore the line that takes its place is current and the
// list stays where it was.
class IgnoredPathRows : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kMaximumHeight = 260;

    explicit IgnoredPathRows(std::function<void(const std::string&)> onRestore,
                             QWidget* parent = nullptr);

    // New paths keep the scroll position and the current line's place (clamped to the list).
    void setPaths(std::vector<std::string> paths);
    const std::vector<std::string>& paths() const { return paths_; }

    // One line and its divider.
    int pitch() const { return pitch_; }
    // The current line (-1: none) and whether it shows the keyboard's ring.
    int current() const { return current_; }
    bool ringsCurrent() const;
    void setCurrent(int index);
    // The lines made so far, and the restore buttons of those in view, top first.
    int linesMade() const { return int(lines_.size()); }
    std::vector<QAbstractButton*> shownButtons() const;
    // Where line `index` lies in the viewport.
    QRect lineRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

private:
    // A line's widgets and the path it shows (-1: none yet).
    struct Line {
        QWidget* widget = nullptr;
        ToneLabel* label = nullptr;
        QAbstractButton* button = nullptr;
        int index = -1;
    };
    Line& makeLine();
    void layoutLines();
    void updateScroll();
    void keepInView(int index);
    void restoreAt(int index);

    std::function<void(const std::string&)> onRestore_;
    std::vector<std::string> paths_;
    std::vector<Line> lines_;
    int pitch_ = 0;
    int current_ = -1;
};

} // namespace sorvek
