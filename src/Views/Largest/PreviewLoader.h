#pragma once

#include "Utilities/Date.h"

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace sorvek {

class CancellationFlag;

// A regular file held open for a reader that opens it again by name (a media player): the name
// always reaches this very file, never whatever sits at the path by then.
class HeldFile {
public:
    explicit HeldFile(int fd) : fd_(fd) {}
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    QUrl url() const;

private:
    int fd_;
};

// What the preview pane shows for one path, found off the main thread.
struct PreviewContent {
    enum class Kind { image, text, pdf, video, audio, folder, generic };
    // Why a file that has a pane of its own got the card instead.
    enum class Problem { none, damaged, passwordProtected };

    Kind kind = Kind::generic;
    std::string path;
    QString name;
    QString mimeType;             // "image/png", "inode/directory" …
    std::optional<int64_t> size;  // bytes, regular files only
    std::optional<Date> modified; // absent when lstat failed
    std::optional<int64_t> items; // folders: entries directly inside, up to kItemCountLimit
    QImage image;                 // image: decoded, at most kImageMaxSide on its longer side;
                                  // pdf: the first page on white, fitted to the asked size
    int pageCount = 0;            // pdf
    QSizeF pageSize;              // pdf: the first page in points
    std::shared_ptr<const HeldFile> media; // video, audio: the file for the player
    std::optional<int64_t> mediaLengthMs;  // MPEG audio: the length its frames give
    Problem problem = Problem::none;
    QString text;               // text: the first kTextLimit bytes, decoded as UTF-8
    bool textTruncated = false; // text: the file is longer than what was read
    int64_t bytesRead = 0;      // how much of the file was read
    bool cancelled = false;     // the load stopped before it was done: nothing to show
};

// Decides and loads a preview from lstat and the name's MIME type only. Opens regular files
// only (never a FIFO, device or socket, never through a symbolic link), reads at most the caps
// (a PDF is read only where its first page needs it; media is left open for the player, MPEG
// audio read up to MpegAudioLength::kWalkLimit for its length), and starts no other program.
// Blocking: call it on a worker thread. A load whose `cancel` flag is set stops at its next step
// (a chunk of the file or of a folder's entries; a PDF at once, its page left to be drawn
// unseen, which stops at its next read) and answers `cancelled`.
class PreviewLoader {
public:
    static constexpr int64_t kTextLimit = 256 * 1024;
    static constexpr int64_t kImageFileLimit = 64 * 1024 * 1024;
    static constexpr int kImageMaxSide = 4096;
    static constexpr int64_t kItemCountLimit = 100'000;

    static constexpr QSize kDefaultPageFit{1456, 1000};

    // `pageFit`: device pixels a PDF page is rendered to fit (within kImageMaxSide); none: the
    // default.
    static PreviewContent load(const std::string& path, QSize pageFit = {},
                               const CancellationFlag* cancel = nullptr);
    // Tests: waits until no PDF page is being drawn or waits to be (one a cancelled load left
    // included), at most `msecs`; true when none is.
    static bool waitForPages(int msecs);
    // Tests: while held, every PDF page waits before it is drawn, as the page of a drawing that
    // takes long does; pagesHeld() counts those that wait.
    static void holdPages(bool held);
    static int pagesHeld();
    // The MIME type's description ("PNG image", "文件夹" …) in the interface language. Main
    // thread: it reads Qt's default locale, which the language setting changes there.
    static QString kindText(const QString& mimeType);
};

} // namespace sorvek
