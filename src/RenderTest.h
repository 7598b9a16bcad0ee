#pragma once

#include "Models/FileNode.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

class QWidget;

namespace sorvek {

// The developer render modes: each draws one screen with built-in sample data into a PNG at
// two device pixels per logical pixel and answers the process's exit status (0 written,
// 1 failed). They run on the offscreen platform and touch no preference or state file.
class RenderTest {
public:
    // Makes the offscreen widget application the renders need when there is none yet. Call it
    // before anything else creates a Q*Application; answers false when one that cannot show
    // widgets already exists.
    static bool ensureApplication();

    // "--render-tooltip": the whole sample tree as a treemap with the hover card of its
    // "node_modules" leaf, 1032 × 672 logical pixels.
    static int runTreemapTooltip(const QString& output);

    // The fixed sample file tree of the result-screen renders, built anew on every call.
    static NodeRef syntheticTree();
    // The first leaf under a node, children tried in order.
    static NodeRef firstLeaf(const NodeRef& node);

    // The render contract shared by every mode: `view` becomes a fixed frame of `size` logical
    // pixels, is drawn at scale 2 and written to `output`.
    static int render(QWidget& view, QSize size, const QString& output);
    // Encodes a PNG and writes it atomically; prints the success or failure line.
    static int write(const QImage& image, const QString& output);

    static constexpr qreal kScale = 2;
};

} // namespace sorvek
