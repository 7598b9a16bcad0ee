#pragma once

#include "Models/FileNode.h"
#include "Views/Kit/ColorScheme.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>

class QPainter;

namespace sorvek {

// The card the treemap shows for the node under the pointer: icon, name, size and share, and
// for the folded small items a hint to open their list.
class TreemapHoverCard {
public:
    static constexpr qreal kWidth = 220;
    static constexpr qreal kCornerRadius = 7;

    struct Content {
        QString symbol;
        QColor symbolColor;
        std::optional<std::string> iconPath; // packages show their own icon
        QString name;
        QString detail;
        std::optional<QString> hint;
    };

    static QString symbolFor(const FileNode& node);
    static Content content(const FileNode& node, const FileNode& subject);

    // The card's centre for a pointer at `anchor` in a view of `viewSize`: to the right of and
    // below the pointer, kept inside the right edge, and above it near the bottom.
    static QPointF center(QPointF anchor, QSizeF viewSize);
    static qreal height(const Content& content);
    // The hint as drawn: wrapped to the card's width, never shortened.
    static QStringList hintLines(const Content& content);
    static QRectF frame(QPointF anchor, QSizeF viewSize, const Content& content);

    TreemapHoverCard(const FileNode& node, const FileNode& subject, QPointF anchor,
                     QSizeF viewSize);

    const Content& content() const { return content_; }
    QRectF frame() const { return frame_; }
    // The area painting touches, shadow included.
    QRectF paintBounds() const;

    void paint(QPainter& painter, ColorScheme scheme, const QImage& icon) const;

private:
    Content content_;
    QRectF frame_;
};

} // namespace sorvek
