#pragma once

#include "Views/Kit/PitchedRowList.h"

#include <functional>
#include <string>
#include <vector>

class QAbstractButton;

namespace sorvek {

class ToneLabel;

// The scrolling lines of the ignored paths, each a path and its restore button over a divider.
// Only the lines in view exist (made once, then given other paths as the list scrolls), so a
// list of ten thousand paths opens, scrolls and answers a key at once. The keys move the current
// line as in every such list; Return and Space restore the ringed one. A click on a line or its
// button gives the list the keys with that line current; after a restore the line that takes its
// place is current and the list stays where it was.
class IgnoredPathRows : public PitchedRowList {
    Q_OBJECT
public:
    static constexpr int kMaximumHeight = 260;

    explicit IgnoredPathRows(std::function<void(const std::string&)> onRestore,
                             QWidget* parent = nullptr);

    // New paths keep the scroll position and the current line's place (clamped to the list).
    void setPaths(std::vector<std::string> paths);
    const std::vector<std::string>& paths() const { return paths_; }

    // The lines made so far, and the restore buttons of those in view, top first.
    int linesMade() const { return int(lines_.size()); }
    std::vector<QAbstractButton*> shownButtons() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void activate(int index) override;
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
    void restoreAt(int index);

    std::function<void(const std::string&)> onRestore_;
    std::vector<std::string> paths_;
    std::vector<Line> lines_;
};

} // namespace sorvek
