#pragma once

#include "Utilities/Date.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace sorvek {

// What the preview pane shows for one path, found off the main thread.
struct PreviewContent {
    enum class Kind { image, text, folder, generic };

    Kind kind = Kind::generic;
    std::string path;
    QString name;
    QString mimeType;             // "image/png", "inode/directory" …
    std::optional<int64_t> size;  // bytes, regular files only
    std::optional<Date> modified; // absent when lstat failed
    std::optional<int64_t> items; // folders: entries directly inside, up to kItemCountLimit
    QImage image;                 // image: decoded, at most kImageMaxSide on its longer side
    QString text;                 // text: the first kTextLimit bytes, decoded as UTF-8
    bool textTruncated = false;   // text: the file is longer than what was read
    int64_t bytesRead = 0;        // how much of the file was read
};

// Decides and loads a preview from lstat and the name's MIME type only. Opens regular files
// only (never a FIFO, device or socket, never through a symbolic link), reads at most the caps,
// and starts no other program. Blocking: call it on a worker thread.
class PreviewLoader {
public:
    static constexpr int64_t kTextLimit = 256 * 1024;
    static constexpr int64_t kImageFileLimit = 64 * 1024 * 1024;
    static constexpr int kImageMaxSide = 4096;
    static constexpr int64_t kItemCountLimit = 100'000;

    static PreviewContent load(const std::string& path);
    // The MIME type's description ("PNG image", "文件夹" …) in the interface language. Main
    // thread: it reads Qt's default locale, which the language setting changes there.
    static QString kindText(const QString& mimeType);
};

} // namespace sorvek
