#include "Views/Largest/PreviewLoader.h"

#include "Views/Largest/MpegAudioLength.h"

#include "Platform/FileRead.h"
#include "Utilities/Formatting.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QMimeDatabase>
#include <QMimeType>
#include <QPainter>
#include <QPdfDocument>

#include <dirent.h>
#include <fcntl.h>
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

// Reads up to `limit` bytes from the start of an open file.
QByteArray readPrefix(int fd, int64_t limit) {
    QByteArray data;
    data.resize(qsizetype(limit));
    data.resize(qsizetype(FileRead::fill(fd, data.data(), size_t(limit))));
    return data;
}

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

std::optional<int64_t> countEntries(const std::string& path) {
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

bool decodeImage(int fd, int64_t size, PreviewContent& out) {
    QByteArray data = readPrefix(fd, size);
    out.bytesRead = data.size();
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isValid() && (full.width() > PreviewLoader::kImageMaxSide ||
                           full.height() > PreviewLoader::kImageMaxSide))
        reader.setScaledSize(full.scaled(PreviewLoader::kImageMaxSide, PreviewLoader::kImageMaxSide,
                                         Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return false;
    out.image = std::move(image);
    return true;
}

// The first page on white, fitted into `fit`; a damaged or locked file answers its problem.
void renderPdf(int fd, QSize fit, PreviewContent& out) {
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return;
    QPdfDocument document;
    document.load(&file); // a local file loads at once; pages are read as they are needed
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() < 1) {
        out.problem = document.error() == QPdfDocument::Error::IncorrectPassword ||
                              document.error() == QPdfDocument::Error::UnsupportedSecurityScheme
                          ? PreviewContent::Problem::passwordProtected
                          : PreviewContent::Problem::damaged;
        out.bytesRead = file.pos();
        return;
    }
    const QSizeF points = document.pagePointSize(0);
    QSize size = points.toSize().scaled(
        fit.boundedTo({PreviewLoader::kImageMaxSide, PreviewLoader::kImageMaxSide}),
        Qt::KeepAspectRatio);
    const QImage page = size.isEmpty() ? QImage() : document.render(0, size);
    out.bytesRead = file.pos();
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

} // namespace

HeldFile::~HeldFile() {
    ::close(fd_);
}

QUrl HeldFile::url() const {
    return QUrl::fromLocalFile(QStringLiteral("/proc/self/fd/%1").arg(fd_));
}

QString PreviewLoader::kindText(const QString& mimeType) {
    static const QMimeDatabase mimes;
    return mimes.mimeTypeForName(mimeType).comment();
}

PreviewContent PreviewLoader::load(const std::string& path, QSize pageFit) {
    static const QMimeDatabase mimes;
    PreviewContent out;
    out.path = path;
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
        out.items = countEntries(path);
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
            out.mediaLengthMs = MpegAudioLength::milliseconds(fd, st.st_size);
        out.media = std::make_shared<const HeldFile>(fd);
        out.kind = isVideo ? PreviewContent::Kind::video : PreviewContent::Kind::audio;
        return out;
    }
    if (isPdf) {
        renderPdf(fd, pageFit.isValid() ? pageFit : kDefaultPageFit, out);
    } else if (isImage) {
        if (decodeImage(fd, st.st_size, out))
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
