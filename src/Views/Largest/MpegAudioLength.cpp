#include "Views/Largest/MpegAudioLength.h"

#include "Models/CancellationFlag.h"
#include "Platform/FileRead.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace sorvek {

namespace {

// Where a file starting with junk may still hold its first frame.
constexpr int64_t kSyncSearch = 64 * 1024;

struct Frame {
    int version = 0; // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    int layer = 0;
    int sampleRate = 0;
    int samples = 0; // per frame
    int length = 0;  // bytes, header included
    bool mono = false;

    bool sameStream(const Frame& other) const {
        return version == other.version && layer == other.layer && sampleRate == other.sampleRate;
    }
};

std::optional<Frame> parseHeader(const unsigned char* h) {
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0)
        return std::nullopt;
    const int version = (h[1] >> 3) & 3;
    const int layerBits = (h[1] >> 1) & 3;
    const int bitrateIndex = h[2] >> 4;
    const int rateIndex = (h[2] >> 2) & 3;
    // Reserved values, and the free format whose frames have no length of their own.
    if (version == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return std::nullopt;
    // kbit/s: MPEG-1 layers I, II, III; MPEG-2 and 2.5 layer I; their layers II and III.
    static constexpr int kBitrates[5][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
    };
    static constexpr int kRates[3] = {44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    Frame f;
    f.version = version;
    f.layer = 4 - layerBits;
    f.sampleRate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    f.mono = (h[3] >> 6) == 3;
    const int64_t bitrate = int64_t(kBitrates[mpeg1          ? f.layer - 1
                                              : f.layer == 1 ? 3
                                                             : 4][bitrateIndex]) *
                            1000;
    const int padding = (h[2] >> 1) & 1;
    if (f.layer == 1) {
        f.samples = 384;
        f.length = int((12 * bitrate / f.sampleRate + padding) * 4);
    } else {
        f.samples = f.layer == 3 && !mpeg1 ? 576 : 1152;
        f.length = int(f.samples / 8 * bitrate / f.sampleRate + padding);
    }
    return f;
}

uint32_t bigEndian32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Reads the file through a window that moves forward with the walk; once the load is cancelled,
// the file ends where the window does.
class Reader {
public:
    Reader(int fd, int64_t size, const CancellationFlag* cancel)
        : fd_(fd), size_(size), cancel_(cancel) {}

    bool cancelled() const { return cancel_ && cancel_->isCancelled(); }

    // `n` bytes at `pos`, or nothing when the file ends before them.
    const unsigned char* at(int64_t pos, int n) {
        if (pos < 0 || pos + n > size_)
            return nullptr;
        if (pos < start_ || pos + n > start_ + int64_t(window_.size())) {
            if (cancelled())
                return nullptr;
            fill(pos);
        }
        if (pos + n > start_ + int64_t(window_.size()))
            return nullptr;
        return window_.data() + (pos - start_);
    }

private:
    static constexpr int64_t kWindow = 256 * 1024;

    void fill(int64_t pos) {
        window_.resize(size_t(std::min(kWindow, size_ - pos)));
        const size_t got =
            FileRead::fill(fd_, reinterpret_cast<char*>(window_.data()), window_.size(), pos);
        window_.resize(got);
        start_ = pos;
    }

    int fd_;
    int64_t size_;
    const CancellationFlag* cancel_;
    int64_t start_ = 0;
    std::vector<unsigned char> window_;
};

// Past any ID3v2 tags at the start.
int64_t afterTags(Reader& reader) {
    int64_t pos = 0;
    while (const unsigned char* h = reader.at(pos, 10)) {
        if (std::memcmp(h, "ID3", 3) != 0 || ((h[6] | h[7] | h[8] | h[9]) & 0x80))
            break;
        const int64_t body = int64_t(h[6]) << 21 | int64_t(h[7]) << 14 | int64_t(h[8]) << 7 | h[9];
        pos += 10 + body + ((h[5] & 0x10) ? 10 : 0);
    }
    return pos;
}

} // namespace

std::optional<int64_t> MpegAudioLength::milliseconds(int fd, int64_t size,
                                                     const CancellationFlag* cancel) {
    Reader reader(fd, size, cancel);
    const int64_t tagsEnd = afterTags(reader);

    // The first frame is one whose successor (or the end of the file) lies where its length says.
    int64_t first = -1;
    Frame stream;
    for (int64_t pos = tagsEnd; first < 0 && pos < tagsEnd + kSyncSearch; ++pos) {
        const unsigned char* h = reader.at(pos, 4);
        if (!h)
            break;
        const std::optional<Frame> f = parseHeader(h);
        if (!f)
            continue;
        const int64_t next = pos + f->length;
        const unsigned char* n = reader.at(next, 4);
        const std::optional<Frame> following = n ? parseHeader(n) : std::nullopt;
        if (next == size || (following && following->sameStream(*f))) {
            first = pos;
            stream = *f;
        }
    }
    if (first < 0 || reader.cancelled())
        return std::nullopt;

    // A frame-count header (Xing or Info after the side information, VBRI at a fixed place).
    const bool mpeg1 = stream.version == 3;
    const int sideInfo = mpeg1 ? (stream.mono ? 17 : 32) : (stream.mono ? 9 : 17);
    int64_t frames = 0;
    if (const unsigned char* x = reader.at(first + 4 + sideInfo, 12);
        x && (std::memcmp(x, "Xing", 4) == 0 || std::memcmp(x, "Info", 4) == 0) && (x[7] & 1))
        frames = bigEndian32(x + 8);
    else if (const unsigned char* v = reader.at(first + 36, 18);
             v && std::memcmp(v, "VBRI", 4) == 0)
        frames = bigEndian32(v + 14);
    if (frames > 0)
        return frames * stream.samples * 1000 / stream.sampleRate;

    int64_t pos = first;
    int64_t samples = 0;
    while (pos - first < kWalkLimit) {
        const unsigned char* h = reader.at(pos, 4);
        const std::optional<Frame> f = h ? parseHeader(h) : std::nullopt;
        if (!f || !f->sameStream(stream) || pos + f->length > size)
            break;
        samples += f->samples;
        pos += f->length;
    }
    if (reader.cancelled())
        return std::nullopt;
    if (pos - first >= kWalkLimit)
        samples = int64_t(double(samples) * double(size - first) / double(pos - first));
    return samples * 1000 / stream.sampleRate;
}

} // namespace sorvek
