#include "Views/Largest/PreviewLoader.h"

#include "Views/Largest/MpegAudioLength.h"

#include "Models/CancellationFlag.h"
#include "Platform/FileRead.h"
#include "Utilities/Formatting.h"
#include "Utilities/HandOff.h"
#include "Utilities/PoolsAtExit.h"

#include <QByteArray>
#include <QIODevice>
#include <QImageReader>
#include <QMimeDatabase>
#include <QMimeType>
#include <QPainter>
#include <QPdfDocument>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvek {

namespace {

Date modificationDate(const struct stat& st) {
    return dateFromUnixNanoseconds(int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec);
}

std::string lastComponent(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const size_t slash = trimmed.rfind('/');
    return slash == std::string::npos || trimmed.size() == 1 ? trimmed : trimmed.substr(slash + 1);
}

bool isCancelled(const CancellationFlag* cancel) {
    return cancel && cancel->isCancelled();
}

// Reads up to `limit` bytes from the start of an open file.
QByteArray readPrefix(int fd, int64_t limit) {
    QByteArray data;
    data.resize(qsizetype(limit));
    data.resize(qsizetype(FileRead::fill(fd, data.data(), size_t(limit))));
    return data;
}

// The first `size` bytes of an open regular file for Qt's readers, read by offset; it tells how
// much of the file was read, however often a reader went back to the same part.
// Once stopping is on, a cancelled load's next read fails, so a reader in the middle of the file
// gives up there; reads are made in chunks, so a large one stops too.
class FileWindow : public QIODevice {
public:
    FileWindow(int fd, int64_t size, const CancellationFlag* cancel)
        : fd_(fd), size_(size), cancel_(cancel) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    void stopWhenCancelled() { stops_ = true; }
    // The PDF engine reads under a lock of its own that the thread sanitizer cannot see, into
    // buffers that its documents on other threads take over later: its reads are marked as
    // taken in turn.
    void readForPdfEngine() { pdfEngine_ = true; }
    int64_t bytesRead() const {
        int64_t total = 0;
        for (const auto& [start, end] : read_)
            total += end - start;
        return total;
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return size_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        static const char pdfEngineLock = 0;
        if (pdfEngine_)
            handoff::acquire(&pdfEngineLock);
        const qint64 got = readChunks(data, maxSize);
        if (pdfEngine_)
            handoff::release(&pdfEngineLock);
        return got;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    static constexpr qint64 kChunk = 1024 * 1024;

    qint64 readChunks(char* data, qint64 maxSize) {
        const qint64 wanted = std::min(maxSize, size_ - pos());
        qint64 got = 0;
        while (got < wanted) {
            if (stops_ && isCancelled(cancel_))
                return -1;
            const size_t chunk = size_t(std::min(wanted - got, kChunk));
            int error = 0;
            const size_t n = FileRead::fill(fd_, data + got, chunk, pos() + got, &error);
            noteRead(pos() + got, pos() + got + qint64(n));
            got += qint64(n);
            if (n < chunk)
                return got > 0 || error == 0 ? got : -1;
        }
        return got;
    }

    // Adds [start, end) to the parts read, merging it with those it touches.
    void noteRead(int64_t start, int64_t end) {
        if (start >= end)
            return;
        auto it = read_.upper_bound(start);
        if (it != read_.begin() && std::prev(it)->second >= start)
            --it;
        while (it != read_.end() && it->first <= end) {
            start = std::min(start, it->first);
            end = std::max(end, it->second);
            it = read_.erase(it);
        }
        read_.emplace(start, end);
    }

    int fd_;
    qint64 size_;
    const CancellationFlag* cancel_;
    bool stops_ = false;
    bool pdfEngine_ = false;
    std::map<int64_t, int64_t> read_; // start → end of each part read
};

// Opens `path` for reading only when it is still the regular file that lstat saw: no link is
// followed and a FIFO or device swapped in meanwhile is refused, never waited on.
int openRegular(const std::string& path, const struct stat& seen) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != seen.st_dev ||
        st.st_ino != seen.st_ino) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::optional<int64_t> countEntries(const std::string& path, const CancellationFlag* cancel) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return std::nullopt;
    }
    int64_t count = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        if (++count >= PreviewLoader::kItemCountLimit)
            break;
        if (count % 4096 == 0 && isCancelled(cancel))
            break;
    }
    ::closedir(dir);
    return count;
}

// A cut at the byte limit may split a character: leave its leading bytes out.
qsizetype completeUtf8Length(const QByteArray& data) {
    qsizetype end = data.size();
    for (int back = 1; back <= 3 && back <= end; ++back) {
        const auto byte = uchar(data[end - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // continuation byte
        const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? end - back : end;
    }
    return end;
}

bool decodeImage(int fd, int64_t size, const CancellationFlag* cancel, PreviewContent& out) {
    FileWindow file(fd, size, cancel);
    file.stopWhenCancelled();
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isValid() && (full.width() > PreviewLoader::kImageMaxSide ||
                           full.height() > PreviewLoader::kImageMaxSide))
        reader.setScaledSize(full.scaled(PreviewLoader::kImageMaxSide, PreviewLoader::kImageMaxSide,
                                         Qt::KeepAspectRatio));
    QImage image = reader.read();
    out.bytesRead = file.bytesRead();
    if (isCancelled(cancel)) {
        out.cancelled = true;
        return false;
    }
    if (image.isNull())
        return false;
    out.image = std::move(image);
    return true;
}

// The first page on white, fitted into `fit`; a damaged or locked file answers its problem.
// Only what the first page needs is read.
void drawFirstPage(int fd, int64_t size, QSize fit, const CancellationFlag* cancel,
                   PreviewContent& out) {
    FileWindow file(fd, size, cancel);
    file.readForPdfEngine();
    QPdfDocument document;
    // Opening is left to finish: a read that failed meanwhile can keep the document asking for
    // its pages again and again. It reads the file's structure, never the pages' content.
    document.load(&file);
    out.bytesRead = file.bytesRead();
    if (isCancelled(cancel)) {
        out.cancelled = true;
        return;
    }
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() < 1) {
        out.problem = document.error() == QPdfDocument::Error::IncorrectPassword ||
                              document.error() == QPdfDocument::Error::UnsupportedSecurityScheme
                          ? PreviewContent::Problem::passwordProtected
                          : PreviewContent::Problem::damaged;
        return;
    }
    const QSizeF points = document.pagePointSize(0);
    QSize pixels = points.toSize().scaled(
        fit.boundedTo({PreviewLoader::kImageMaxSide, PreviewLoader::kImageMaxSide}),
        Qt::KeepAspectRatio);
    // The page's content (its pictures above all) is read while it is drawn.
    file.stopWhenCancelled();
    const QImage page = pixels.isEmpty() ? QImage() : document.render(0, pixels);
    out.bytesRead = file.bytesRead();
    if (isCancelled(cancel)) {
        out.cancelled = true;
        return;
    }
    if (page.isNull()) {
        out.problem = PreviewContent::Problem::damaged;
        return;
    }
    QImage sheet(page.size(), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter(&sheet).drawImage(0, 0, page);
    out.image = std::move(sheet);
    out.pageCount = document.pageCount();
    out.pageSize = points;
    out.kind = PreviewContent::Kind::pdf;
}

// A PDF's first page is drawn on a pool of its own: the engine cannot be stopped inside a page,
// and a drawing of many paths can take seconds. A cancelled load stops waiting for it and leaves
// it to end unseen (its reads fail from then on); the quit does not wait for it either. The
// engine draws one page at a time in the whole process.
QThreadPool& pagePool() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setObjectName(QStringLiteral("app.sorvek.pdf-pages"));
        p->setMaxThreadCount(2);
        p->setExpiryTimeout(10'000);
        return PoolsAtExit::add(p, PoolsAtExit::AtQuit::leave);
    }();
    return *pool;
}

// Pages held back from drawing (tests).
struct PagesHeld {
    std::mutex lock;
    std::condition_variable letGo;
    bool held = false; // guarded by lock
    int waiting = 0;   // guarded by lock
};

PagesHeld& heldPages() {
    static auto* pages = new PagesHeld;
    return *pages;
}

void waitWhilePagesHeld() {
    PagesHeld& pages = heldPages();
    std::unique_lock lock(pages.lock);
    ++pages.waiting;
    pages.letGo.wait(lock, [&] { return !pages.held; });
    --pages.waiting;
}

// One page drawn for one load, shared by the load and the pool's job; the file closes with it.
struct PageJob {
    explicit PageJob(int fd, PreviewContent started) : fd(fd), out(std::move(started)) {}
    ~PageJob() { ::close(fd); }
    PageJob(const PageJob&) = delete;
    PageJob& operator=(const PageJob&) = delete;

    const int fd;
    PreviewContent out;    // written by the job; the load's once `done`
    CancellationFlag left; // the load no longer waits: nothing of the job will be seen
    std::mutex lock;
    std::condition_variable over;
    bool done = false; // guarded by lock
};

// Draws the page of the file it takes over (`fd`) into `out`, waiting until it is drawn or
// `cancel` is set.
void renderPdf(int fd, int64_t size, QSize fit, const CancellationFlag* cancel,
               PreviewContent& out) {
    const auto job = std::make_shared<PageJob>(fd, out);
    handoff::start(pagePool(), [job, size, fit] {
        waitWhilePagesHeld();
        if (!job->left.isCancelled())
            drawFirstPage(job->fd, size, fit, &job->left, job->out);
        {
            const std::lock_guard lock(job->lock);
            job->done = true;
        }
        job->over.notify_all();
    });
    std::unique_lock lock(job->lock);
    if (!cancel)
        job->over.wait(lock, [&] { return job->done; });
    // The flag has no signal of its own: looked at while the page is drawn.
    while (!job->done) {
        if (isCancelled(cancel)) {
            job->left.cancel();
            out.cancelled = true;
            return;
        }
        job->over.wait_for(lock, std::chrono::milliseconds(20));
    }
    out = std::move(job->out);
}

} // namespace

HeldFile::~HeldFile() {
    ::close(fd_);
}

QUrl HeldFile::url() const {
    return QUrl::fromLocalFile(QStringLiteral("/proc/self/fd/%1").arg(fd_));
}

bool PreviewLoader::waitForPages(int msecs) {
    return pagePool().waitForDone(msecs);
}

void PreviewLoader::holdPages(bool held) {
    PagesHeld& pages = heldPages();
    {
        const std::lock_guard lock(pages.lock);
        pages.held = held;
    }
    pages.letGo.notify_all();
}

int PreviewLoader::pagesHeld() {
    PagesHeld& pages = heldPages();
    const std::lock_guard lock(pages.lock);
    return pages.waiting;
}

QString PreviewLoader::kindText(const QString& mimeType) {
    static const QMimeDatabase mimes;
    return mimes.mimeTypeForName(mimeType).comment();
}

PreviewContent PreviewLoader::load(const std::string& path, QSize pageFit,
                                   const CancellationFlag* cancel) {
    static const QMimeDatabase mimes;
    PreviewContent out;
    out.path = path;
    if (isCancelled(cancel)) {
        out.cancelled = true;
        return out;
    }
    const std::string name = lastComponent(path);
    out.name = Formatting::displayName(name);

    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        out.mimeType = QStringLiteral("application/octet-stream");
        return out;
    }
    out.modified = modificationDate(st);

    if (S_ISDIR(st.st_mode)) {
        out.kind = PreviewContent::Kind::folder;
        out.mimeType = QStringLiteral("inode/directory");
        out.items = countEntries(path, cancel);
        out.cancelled = isCancelled(cancel);
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        const char* type = S_ISLNK(st.st_mode)    ? "inode/symlink"
                           : S_ISFIFO(st.st_mode) ? "inode/fifo"
                           : S_ISSOCK(st.st_mode) ? "inode/socket"
                           : S_ISCHR(st.st_mode)  ? "inode/chardevice"
                           : S_ISBLK(st.st_mode)  ? "inode/blockdevice"
                                                  : "application/octet-stream";
        out.mimeType = QString::fromLatin1(type);
        return out;
    }

    out.size = int64_t(st.st_size);
    // By name only: nothing of the file is read to choose the pane.
    const QList<QMimeType> byName = mimes.mimeTypesForFileName(out.name);
    const QMimeType mime = byName.isEmpty()
                               ? mimes.mimeTypeForName(QStringLiteral("application/octet-stream"))
                               : byName.first();
    out.mimeType = mime.name();

    const bool isImage = QImageReader::supportedMimeTypes().contains(mime.name().toLatin1()) ||
                         (mime.name().startsWith(QLatin1String("image/")) &&
                          !QImageReader::imageFormatsForMimeType(mime.name().toLatin1()).isEmpty());
    const bool isText = !isImage && mime.inherits(QStringLiteral("text/plain"));
    const bool isPdf = mime.name() == QLatin1String("application/pdf");
    const bool isVideo = mime.name().startsWith(QLatin1String("video/"));
    const bool isAudio = mime.name().startsWith(QLatin1String("audio/"));
    if (!isImage && !isText && !isPdf && !isVideo && !isAudio)
        return out;
    if (isImage && st.st_size > kImageFileLimit)
        return out;

    const int fd = openRegular(path, st);
    if (fd < 0)
        return out;
    if (isVideo || isAudio) {
        if (mime.inherits(QStringLiteral("audio/mpeg")) ||
            mime.inherits(QStringLiteral("audio/mp2")))
            out.mediaLengthMs = MpegAudioLength::milliseconds(fd, st.st_size, cancel);
        if (isCancelled(cancel)) {
            ::close(fd);
            out.cancelled = true;
            return out;
        }
        out.media = std::make_shared<const HeldFile>(fd);
        out.kind = isVideo ? PreviewContent::Kind::video : PreviewContent::Kind::audio;
        return out;
    }
    if (isPdf) {
        renderPdf(fd, st.st_size, pageFit.isValid() ? pageFit : kDefaultPageFit, cancel, out);
        return out;
    }
    if (isImage) {
        if (decodeImage(fd, st.st_size, cancel, out))
            out.kind = PreviewContent::Kind::image;
    } else {
        const QByteArray data = readPrefix(fd, kTextLimit);
        out.bytesRead = data.size();
        out.textTruncated = int64_t(st.st_size) > kTextLimit;
        out.text = QString::fromUtf8(data.constData(),
                                     out.textTruncated ? completeUtf8Length(data) : data.size());
        out.kind = PreviewContent::Kind::text;
    }
    ::close(fd);
    return out;
}

} // namespace sorvek
