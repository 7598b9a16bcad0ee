#include "Utilities/StateFile.h"

#include "Platform/PlatformLayout.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvek::StateFile {

std::string pathInDataFolder(std::string_view name) {
    std::string path = PlatformLayout::current()->dataFolder();
    if (path.empty() || path.back() != '/')
        path.push_back('/');
    path.append(name);
    return path;
}

namespace {

// Reads what `fd` holds, at most `maxBytes`; nothing on an error or when it holds more.
std::optional<QByteArray> readAll(int fd, int64_t sizeHint, int64_t maxBytes) {
    QByteArray bytes;
    bytes.reserve(qsizetype(std::min(sizeHint, maxBytes)));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return bytes;
        // The file may have grown since fstat.
        if (bytes.size() + n > maxBytes)
            return std::nullopt;
        bytes.append(buffer, qsizetype(n));
    }
}

std::string asideSuffix() {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    return ".unreadable-" + stamp.toStdString();
}

} // namespace

namespace detail {

Found find(const std::string& path, int64_t maxBytes, QByteArray& bytes) {
    // Non-blocking, so a pipe put where the file should be cannot hang the caller.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int openError = errno;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0)
            return Found::missing;
        if (S_ISREG(st.st_mode))
            return Found::unreadable;
        // A dangling link is as good as no file: writing replaces the link, not a target.
        if (S_ISLNK(st.st_mode) && openError == ENOENT)
            return Found::missing;
        return Found::foreign;
    }
    struct stat st {};
    Found found = Found::foreign;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        std::optional<QByteArray> content;
        if (st.st_size <= maxBytes)
            content = readAll(fd, st.st_size, maxBytes);
        found = content ? Found::read : Found::unreadable;
        if (content)
            bytes = std::move(*content);
    }
    ::close(fd);
    return found;
}

void reportForeign(const std::string& path) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(mutex);
    if (reported.insert(path).second)
        std::fprintf(stderr,
                     "Sorvek: %s is not a regular file; it is left as it is and changes are not "
                     "saved there\n",
                     path.c_str());
}

} // namespace detail

bool setAside(const std::string& path) {
    const std::string base = path + asideSuffix();
    for (int attempt = 1; attempt < 100; ++attempt) {
        const std::string aside = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            std::fprintf(stderr, "Sorvek: cannot read %s; kept it as %s and started afresh\n",
                         path.c_str(), aside.c_str());
            return true;
        }
        if (errno == EEXIST)
            continue;
        if (errno == ENOENT)
            return true; // gone meanwhile: nothing left to lose
        break;
    }
    std::fprintf(stderr,
                 "Sorvek: cannot read %s nor move it aside (%s); it is left as it is and "
                 "changes are not saved there\n",
                 path.c_str(), std::strerror(errno));
    return false;
}

std::optional<QByteArray> read(const std::string& path, int64_t maxBytes) {
    // Non-blocking, so a pipe put where the file should be cannot hang the caller.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    std::optional<QByteArray> bytes;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= maxBytes)
        bytes = readAll(fd, st.st_size, maxBytes);
    ::close(fd);
    return bytes;
}

bool writeAtomically(const std::string& path, const QByteArray& bytes) {
    const QString name = QFile::decodeName(QByteArray::fromStdString(path));
    const QString folder = QFileInfo(name).absolutePath();
    QDir().mkpath(folder);
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::optional<QJsonArray> jsonArray(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    return document.array();
}

std::optional<QJsonObject> jsonObject(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

double encodeDate(Date date) {
    return referenceSeconds(date);
}

std::optional<Date> decodeDate(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double seconds = value.toDouble() + kReferenceDateOffset;
    // Date counts nanoseconds in 64 bits: about ±292 years around 1970. Stay clear of the
    // edge so the conversion cannot round past it.
    constexpr double limit = 9.2e9;
    if (!(seconds < limit))
        return Date::max();
    if (!(seconds > -limit))
        return Date::min();
    return dateFromUnixSeconds(seconds);
}

std::optional<int64_t> decodeInt64(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const QVariant v = value.toVariant();
    if (v.typeId() == QMetaType::LongLong)
        return v.toLongLong();
    const double d = value.toDouble();
    // 2^63 itself is out of range; -2^63 is in.
    if (!std::isfinite(d) || d != std::trunc(d) || d >= 9223372036854775808.0 ||
        d < -9223372036854775808.0)
        return std::nullopt;
    return int64_t(d);
}

std::optional<std::string> decodeString(const QJsonValue& value) {
    if (!value.isString())
        return std::nullopt;
    return value.toString().toStdString();
}

std::optional<std::vector<std::string>> decodeStrings(const QJsonArray& array) {
    std::vector<std::string> out;
    out.reserve(size_t(array.size()));
    for (const QJsonValue& item : array) {
        if (auto text = decodeString(item))
            out.push_back(std::move(*text));
    }
    if (out.empty() && !array.isEmpty())
        return std::nullopt;
    return out;
}

bool isValidUtf8(std::string_view bytes) {
    // RFC 3629: shortest forms only, no surrogates, nothing beyond U+10FFFF.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int length;
        unsigned char low = 0x80, high = 0xbf; // allowed range of the second byte
        if (c >= 0xc2 && c <= 0xdf) {
            length = 2;
        } else if (c >= 0xe0 && c <= 0xef) {
            length = 3;
            if (c == 0xe0)
                low = 0xa0;
            else if (c == 0xed)
                high = 0x9f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            length = 4;
            if (c == 0xf0)
                low = 0x90;
            else if (c == 0xf4)
                high = 0x8f;
        } else {
            return false;
        }
        if (end - p < length || p[1] < low || p[1] > high)
            return false;
        for (int i = 2; i < length; ++i) {
            if ((p[i] & 0xc0) != 0x80)
                return false;
        }
        p += length;
    }
    return true;
}

QString repairedText(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

} // namespace sorvek::StateFile
