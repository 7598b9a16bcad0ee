#pragma once

// Documents and media written by the preview tests: PDFs, a WAV file, short videos and sounds.
#include "support/TempDir.h"

#include <QByteArray>
#include <QColor>
#include <QCryptographicHash>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>
#include <gtest/gtest.h>

#include <string>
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

// Bytes of a PDF whose objects are given in order (1 0 obj …), with a correct cross-reference
// table and `trailerExtra` in the trailer.
inline QByteArray pdfFile(const std::vector<QByteArray>& objects, const QByteArray& trailerExtra) {
    QByteArray out = "%PDF-1.4\n";
    std::vector<qsizetype> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += QByteArray::number(qulonglong(i + 1)) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    out +=
        "xref\n0 " + QByteArray::number(qulonglong(objects.size() + 1)) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(qulonglong(objects.size() + 1)) +
           " /Root 1 0 R " + trailerExtra + " >>\nstartxref\n" + QByteArray::number(xref) +
           "\n%%EOF\n";
    return out;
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
