#pragma once

#include "Models/FileNode.h"
#include "Views/Kit/ColorScheme.h"

#include <QColor>
#include <QString>

#include <optional>
#include <string>

class QWidget;

namespace sorvek {

// The shared drawing values of the result screen: fallback symbols and tints of nodes, and
// the text tones resolved for the scheme a widget draws in.
class ResultLook {
public:
    enum class Tone { primary, secondary, tertiary, accent, ink, white, custom };

    // The symbol of a node by its storage category (packages and folders first).
    static QString storageSymbol(const FileNode& node);
    // The same, with aggregates first.
    static QString inspectorSymbol(const FileNode& node);
    // The symbol of a node by its display kind (search results).
    static QString kindSymbol(const FileNode& node);
    // A folder: its package bucket's colour, else `other`'s; a file: its classified category's.
    static QColor tint(const FileNode& node);
    static QColor kindColor(const FileNode& node);
    // The inspector's kind line.
    static QString kindLabel(const FileNode& node);
    // A package's icon path, none for anything else (aggregates included).
    static std::optional<std::string> iconPath(const FileNode& node);

    // A tooltip that shows `text` as written: escaped and marked as rich text, so neither tags
    // nor entities in a file name are interpreted.
    static QString tooltip(const QString& text);

    static QColor tone(Tone tone, ColorScheme scheme);
    static QColor tone(Tone tone, const QWidget* widget);
    static QColor withAlpha(QColor color, qreal alpha);
    static QColor rgb(double r, double g, double b);
};

} // namespace sorvek
