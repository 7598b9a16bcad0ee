#pragma once

#include <QImage>

#include <functional>
#include <string>
#include <vector>

class QObject;

namespace sorvek {

// The result of one icon load, handed back to the main thread; a null image means none.
struct LoadedIcon {
    QImage image;
};

// The process-wide icon cache: file, folder and package icons rasterised once to 48 × 48
// logical pixels (96 × 96 device pixels) and kept, at most 600, first in first out. Icons come
// from the file's name and lstat alone (a theme icon for the MIME type matched by name, the
// folder icon for folders): nothing ever opens or reads the file, so a FIFO or a hung mount
// cannot stall the queue. Loading runs on one serial background queue.
class FileIcons {
public:
    static constexpr size_t kLimit = 600;
    static constexpr int kLogicalSide = 48;
    static constexpr int kPixelSide = 96;

    // The cached icon of a path (raw bytes), or a null image. Never loads. Any thread.
    static QImage cached(const std::string& path);

    // Loads one icon on the queue and calls `done` on the main thread, unless `context` is gone
    // by then.
    static void icon(const std::string& path, const QObject* context,
                     std::function<void(LoadedIcon)> done);

    // Loads the paths not cached yet on the queue, in order, then calls `done` on the main
    // thread (unless `context` is gone). Nothing missing: `done` is called at once and nothing
    // is queued.
    static void prefetch(const std::vector<std::string>& paths, const QObject* context,
                         std::function<void()> done);

    // Loads one icon synchronously on the caller's thread (the queue, and the render modes).
    static QImage loadAndCache(const std::string& path);

    // Call once on the main thread before loading (the views do it): captures the desktop's
    // folder and file icons, which only the main thread may ask the style for.
    static void prepare();

    // True for the picture that stands in for every file the desktop has no icon of its own
    // for (the style's blank page): it tells nothing of the file's kind.
    static bool isGenericFileIcon(const QImage& image);

    static size_t count();
    static std::vector<std::string> order(); // oldest first
    static void waitForQueue();              // tests
    static void clearForTesting();

private:
    static std::vector<std::string> uncached(const std::vector<std::string>& paths);
    static QImage rasterize(const QImage& source);
    static QImage lookUp(const std::string& path);
};

} // namespace sorvek
