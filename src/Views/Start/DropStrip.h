#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QMimeData;

namespace sorvek {

class EasedLevel;
class RoundedSurface;
class SymbolView;
class ToneLabel;

// The dashed strip a folder can be dropped on. Only local files count: a drag carrying
// nothing else is refused, and of several items the first is taken.
class DropStrip : public QWidget {
    Q_OBJECT
public:
    explicit DropStrip(QWidget* parent = nullptr);

    bool isTargeted() const { return targeted_; }
    void setTargeted(bool targeted);
    QString text() const;
    // 0 at rest … 1 targeted, as drawn now: the colours ease between the two looks.
    qreal targetLevel() const;

    // The local paths (file-system bytes) a drag carries, in order; remote URLs left out.
    static std::vector<std::string> localPaths(const QMimeData* mime);
    // Handles a drop as the strip does; false when it was refused.
    bool acceptDrop(const QMimeData* mime);

signals:
    // The first local item of a drop.
    void dropped(const std::string& path);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void applyColors();

    bool targeted_ = false;
    EasedLevel* level_;
    RoundedSurface* surface_;
    SymbolView* symbol_;
    ToneLabel* label_;
};

} // namespace sorvek
