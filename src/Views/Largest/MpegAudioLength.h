#pragma once

#include <cstdint>
#include <optional>

namespace sorvek {

class CancellationFlag;

// The playing time of an MPEG audio file (MP3, MP2) from its frames. The media backend learns
// the length of such a file only once it plays, and without a frame-count header it only
// estimates it.
class MpegAudioLength {
public:
    // How much of the frames is walked; the rest of a longer file is reckoned at the same rate.
    static constexpr int64_t kWalkLimit = 32 * 1024 * 1024;

    // Milliseconds, from a frame-count header when the first frame carries one, else by counting
    // the frames. Nothing when the data does not start (after an ID3v2 tag) with MPEG audio
    // frames, or when `cancel` is set during the walk. Reads `fd` with pread: its file offset is
    // left alone.
    static std::optional<int64_t> milliseconds(int fd, int64_t size,
                                               const CancellationFlag* cancel = nullptr);
};

} // namespace sorvek
