/*
 * Checks MpegAudioLength::milliseconds against MPEG audio files built byte by byte. The files are
 * made of repeated frames, frames wrapped in tags and junk, or a first frame carrying a Xing, Info
 * or VBRI frame count, and each one is written to a temp dir and measured through an open
 * descriptor. Expected lengths are frames × samples per frame × 1000 / sample rate, truncated to
 * whole milliseconds.
 */
#include "Views/Largest/MpegAudioLength.h"

#include "support/TempDir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace sorvek {
namespace {

// MPEG-1 layer III, 128 kbit/s, 44.1 kHz, stereo: 417 bytes, 418 with the padding bit.
std::string mpeg1Frame(bool padded = false) {
    // 144 × 128000 / 44100 = 417.96, truncated to 417; the padding bit adds one byte.
    std::string f(padded ? 418 : 417, '\0');
    f[0] = char(0xFF);
    f[1] = char(0xFB);
    // The padded and unpadded headers differ only in this byte, matching their one-byte size
    // difference.
    f[2] = char(padded ? 0x92 : 0x90);
    return f;
}

// MPEG-2 layer III, 64 kbit/s, 22.05 kHz, mono: 208 bytes of 576 samples.
std::string mpeg2Frame() {
    // 72 × 64000 / 22050 = 208.98, truncated to 208.
    std::string f(208, '\0');
    f[0] = char(0xFF);
    f[1] = char(0xF3);
    f[2] = char(0x80);
    f[3] = char(0xC0);
    return f;
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

std::string bigEndian(uint32_t v) {
    // Most significant byte first; each char keeps the low 8 bits of its shift.
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// A first frame whose side information is followed by a frame-count header.
std::string withCountHeader(const std::string& tag, uint32_t frames) {
    std::string f = mpeg1Frame();
    // VBRI puts its count after ten filler bytes; Xing and Info put a flags word of 1 (count
    // present) before it.
    const std::string header = tag == "VBRI" ? tag + std::string(10, '\1') + bigEndian(frames)
                                             : tag + bigEndian(1) + bigEndian(frames);
    // 36 is the 4-byte header plus 32 bytes of MPEG-1 stereo side information.
    f.replace(36, header.size(), header);
    return f;
}

std::optional<int64_t> lengthOf(const test::TempDir& dir, const std::string& bytes) {
    const std::string path = dir.writeFile("sound.mp3", bytes);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    const std::optional<int64_t> ms = MpegAudioLength::milliseconds(fd, int64_t(bytes.size()));
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 0); // the player's file offset is left alone
    ::close(fd);
    return ms;
}

TEST(MpegAudioLengthTest, CountsFramesOrTrustsTheirCountHeader) {
    // 115200000 / 44100 = 2612.24, so 2612 ms by integer division.
    const int64_t hundredFrames = 100 * 1152 * 1000 / 44100;
    // The size bytes 0,0,1,0 are read 7 bits apiece, so 1 << 7 = 128.
    std::string id3v2 = "ID3" + std::string{4, 0, 0} + std::string{0, 0, 1, 0} +
                        std::string(128, 'x'); // a 128-byte tag
    // A stray sync word in junk before the frames is not taken for the first frame.
    const std::string junk = std::string(300, 'j') + mpeg1Frame().substr(0, 4) + "junk";
    // A 128-byte ID3v1 tag at the end must not be counted as audio.
    const std::string id3v1 = "TAG" + std::string(125, ' ');
    // The header cases hold only ten real frames, so their expected lengths can come only from the
    // stated count.
    const struct {
        const char* what;
        std::string bytes;
        std::optional<int64_t> ms;
    } cases[] = {
        {"constant rate", repeat(mpeg1Frame(), 100), hundredFrames},
        {"padded frames", repeat(mpeg1Frame() + mpeg1Frame(true), 50), hundredFrames},
        {"tags and junk around", id3v2 + junk + repeat(mpeg1Frame(), 100) + id3v1, hundredFrames},
        {"MPEG-2 mono", repeat(mpeg2Frame(), 50), 50 * 576 * 1000 / 22050},
        {"Xing header", withCountHeader("Xing", 1000) + repeat(mpeg1Frame(), 9),
         1000 * 1152 * 1000 / 44100},
        {"Info header", withCountHeader("Info", 500) + repeat(mpeg1Frame(), 9),
         500 * 1152 * 1000 / 44100},
        {"VBRI header", withCountHeader("VBRI", 200) + repeat(mpeg1Frame(), 9),
         200 * 1152 * 1000 / 44100},
        {"a last frame cut short", repeat(mpeg1Frame(), 100) + mpeg1Frame().substr(0, 200),
         hundredFrames},
        {"not MPEG audio", "RIFF" + std::string(4000, '\0'), std::nullopt},
        {"empty", "", std::nullopt},
    };
    test::TempDir dir;
    for (const auto& c : cases)
        EXPECT_EQ(lengthOf(dir, c.bytes), c.ms) << c.what;
}

TEST(MpegAudioLengthTest, ReckonsTheRestOfALongFileAtTheWalkedRate) {
    // 20,000 frames past the walk limit, so part of the length has to be estimated rather than
    // walked.
    const int frames = int(MpegAudioLength::kWalkLimit / 417) + 20'000;
    test::TempDir dir;
    const std::optional<int64_t> ms = lengthOf(dir, repeat(mpeg1Frame(), frames));
    ASSERT_TRUE(ms);
    EXPECT_NEAR(double(*ms), double(frames) * 1152 * 1000 / 44100, 50);
}

} // namespace
} // namespace sorvek
