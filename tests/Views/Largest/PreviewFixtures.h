#pragma once

// Documents and media written by the preview tests: PDFs, a WAV file, short videos and sounds.
#include "support/PdfBytes.h"
#include "support/TempDir.h"

#include <QByteArray>
#include <QColor>
#include <QCryptographicHash>
#include <QFile>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace sorvek::previewtest {

// One A6 page per colour, each filled with its colour inside a white margin.
inline std::string writePdf(const test::TempDir& dir, const char* name,
                            const std::vector<QColor>& pages) {
    const std::string path = dir / name;
    QPdfWriter writer(QString::fromStdString(path));
    writer.setPageSize(QPageSize(QPageSize::A6));
    writer.setResolution(72);
    QPainter painter(&writer);
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            writer.newPage();
        const QRect page = painter.viewport();
        painter.fillRect(page.adjusted(20, 20, -20, -20), pages[i]);
    }
    painter.end();
    return path;
}

// A PDF of `pages` pages in page order, each a picture of noise (its own, uncompressed) that
// fills most of the page, the first one reddish: a long document whose pages' pictures make up
// nearly all of the file.
inline std::string writeLongPdf(const test::TempDir& dir, const char* name, int pages) {
    constexpr int side = 96; // 27 KB of picture per page
    std::vector<QByteArray> objects = {"<< /Type /Catalog /Pages 2 0 R >>", QByteArray()};
    QByteArray kids;
    quint32 seed = 12345;
    for (int page = 0; page < pages; ++page) {
        QByteArray pixels(side * side * 3, Qt::Uninitialized);
        for (qsizetype i = 0; i < pixels.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            pixels[i] = char(seed >> 24);
        }
        if (page == 0)
            for (qsizetype i = 0; i < pixels.size(); i += 3)
                pixels[i] = char(0xF0 | (pixels[i] & 0x0F)); // red above all
        const int image = int(objects.size()) + 1;
        objects.push_back(
            "<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(side) + " /Height " +
            QByteArray::number(side) + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Length " +
            QByteArray::number(pixels.size()) + " >>\nstream\n" + pixels + "\nendstream");
        const QByteArray draw = "q 400 0 0 400 20 20 cm /Im Do Q";
        objects.push_back("<< /Length " + QByteArray::number(draw.size()) + " >>\nstream\n" + draw +
                          "\nendstream");
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 440 440] /Resources << "
                          "/XObject << /Im " +
                          QByteArray::number(image) + " 0 R >> >> /Contents " +
                          QByteArray::number(image + 1) + " 0 R >>");
        kids += QByteArray::number(image + 2) + " 0 R ";
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>";
    return dir.writeFile(name, pdfFile(objects, QByteArray()).toStdString());
}

// A picture of 8000 × 6000 pixels in a small PNG file: reading it through takes a while (about
// a second on a desktop) and reads the file bit by bit as it goes.
inline std::string writeSlowPicture(const test::TempDir& dir, const char* name) {
    QImage image(8000, 6000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x * 7) ^ y, (y * 3) & 0xFF, (x ^ y) & 0xFF);
    }
    const std::string path = dir / name;
    QImageWriter writer(QString::fromStdString(path), "png");
    writer.setQuality(50);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return path;
}

// `path` under `count` more names in `dir` (hard links), for previews of as many items.
inline std::vector<std::string> moreNames(const test::TempDir& dir, const std::string& path,
                                          int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back(dir /
                        ("copy" + std::to_string(i) + "-" + path.substr(path.rfind('/') + 1)));
        EXPECT_EQ(::link(path.c_str(), names.back().c_str()), 0) << names.back();
    }
    return names;
}

inline QByteArray rc4(const QByteArray& key, const QByteArray& data) {
    unsigned char s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + static_cast<unsigned char>(key[i % key.size()])) & 0xFF;
        std::swap(s[i], s[j]);
    }
    QByteArray out = data;
    for (int n = 0, i = 0, j = 0; n < out.size(); ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        out[n] = static_cast<char>(out[n] ^ s[(s[i] + s[j]) & 0xFF]);
    }
    return out;
}

// A one-page PDF that opens only with the user password "secret" (standard security handler,
// revision 2, 40-bit RC4).
inline std::string writeLockedPdf(const test::TempDir& dir, const char* name) {
    const QByteArray pad =
        QByteArray::fromHex("28BF4E5E4E758A4164004E56FFFA01082E2E00B6D0683E802F0CA9FE6453697A");
    auto padded = [&](const QByteArray& password) { return (password + pad).left(32); };
    auto md5 = [](const QByteArray& data) {
        return QCryptographicHash::hash(data, QCryptographicHash::Md5);
    };
    const QByteArray id = QByteArray::fromHex("00112233445566778899AABBCCDDEEFF");
    const qint32 permissions = -4;
    const QByteArray owner = rc4(md5(padded("owner")).left(5), padded("secret"));
    QByteArray p(4, 0);
    qToLittleEndian(permissions, p.data());
    const QByteArray key = md5(padded("secret") + owner + p + id).left(5);
    const QByteArray user = rc4(key, pad);
    const QByteArray pdf =
        pdfFile({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                 "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
                 "<< /Filter /Standard /V 1 /R 2 /O <" + owner.toHex() + "> /U <" + user.toHex() +
                     "> /P " + QByteArray::number(permissions) + " >>"},
                "/Encrypt 4 0 R /ID [<" + id.toHex() + "> <" + id.toHex() + ">]");
    return dir.writeFile(name, pdf.toStdString());
}

// `ms` milliseconds of silence: 16-bit mono PCM at 8 kHz.
inline std::string writeWav(const test::TempDir& dir, const char* name, int ms) {
    const quint32 rate = 8000, dataBytes = rate * 2 * quint32(ms) / 1000;
    QByteArray wav;
    auto u32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    auto u16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    wav += "RIFF";
    u32(36 + dataBytes);
    wav += "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav += "data";
    u32(dataBytes);
    wav.append(QByteArray(qsizetype(dataBytes), '\0'));
    return dir.writeFile(name, wav.toStdString());
}

// Writes `name` with GStreamer: `pipeline` (elements and their "!" links, written as one would
// to gst-launch-1.0) followed by a file sink.
inline std::string gstMake(const test::TempDir& dir, const char* name, const QString& pipeline) {
    const std::string path = dir / name;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    EXPECT_FALSE(tool.isEmpty()) << "gst-launch-1.0 is missing: run scripts/setup";
    QProcess gst;
    gst.start(tool, QStringList{QStringLiteral("-q")} + pipeline.split(QLatin1Char(' ')) +
                        QStringList{QStringLiteral("!"), QStringLiteral("filesink"),
                                    QStringLiteral("location=") + QString::fromStdString(path)});
    const bool made = gst.waitForFinished(30'000) && gst.exitStatus() == QProcess::NormalExit &&
                      gst.exitCode() == 0 && QFile(QString::fromStdString(path)).size() > 0;
    EXPECT_TRUE(made) << "gst-launch-1.0 could not write " << name << ": "
                      << gst.readAllStandardError().toStdString();
    return path;
}

// One second of solid red video (Theora in Ogg), from GStreamer's test source.
inline std::string makeRedVideo(const test::TempDir& dir, const char* name) {
    return gstMake(dir, name,
                   QStringLiteral("videotestsrc num-buffers=10 pattern=red ! "
                                  "video/x-raw,width=160,height=120,framerate=10/1 ! theoraenc ! "
                                  "oggmux"));
}

// Two seconds of the test pattern as H.264 in MP4.
inline std::string makeMp4Video(const test::TempDir& dir, const char* name) {
    return gstMake(dir, name,
                   QStringLiteral("videotestsrc num-buffers=20 ! "
                                  "video/x-raw,width=160,height=120,framerate=10/1 ! x264enc ! "
                                  "mp4mux"));
}

// Two seconds of silence as MP3 with no frame-count header, as a stream encoder writes it.
inline std::string makeMp3(const test::TempDir& dir, const char* name) {
    return gstMake(dir, name,
                   QStringLiteral("audiotestsrc num-buffers=20 samplesperbuffer=2205 volume=0 ! "
                                  "audio/x-raw,rate=22050,channels=1 ! audioconvert ! "
                                  "lamemp3enc"));
}

// Two seconds of silence in Ogg (Vorbis), a container named for video as often as for sound.
inline std::string makeSilentOgg(const test::TempDir& dir, const char* name) {
    return gstMake(dir, name,
                   QStringLiteral("audiotestsrc num-buffers=20 samplesperbuffer=2205 volume=0 ! "
                                  "audio/x-raw,rate=22050,channels=1 ! audioconvert ! "
                                  "vorbisenc ! oggmux"));
}

} // namespace sorvek::previewtest
