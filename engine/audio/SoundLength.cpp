/*
 * Works out how long a sound lasts by parsing its file's header bytes. headerLength loads the
 * first 64 KiB and looks at the type mark: "ftyp" at byte 4 sends the path to mpeg4Length, which
 * opens the file again because its boxes may lie beyond that block. Other files are tried as WAV,
 * then as MP3, on the bytes already loaded. Each parser gives -1 as soon as its format does not
 * match or tells no length.
 */
#include "engine/audio/SoundLength.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace eng::audio {

namespace {

// Headers sit at the start: this much is read, never the whole file.
constexpr size_t kHeadBytes = 64 * 1024;

uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
uint64_t be64(const uint8_t* p) {
    return uint64_t(be32(p)) << 32 | be32(p + 4);
}
uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Walks the chunks after the 12-byte RIFF header. The byte rate must be known before "data" is
// met, so a "data" chunk ahead of "fmt " gives -1. 176400 data bytes at 88200 bytes per second
// give 2 s.
double wavLength(const std::vector<uint8_t>& d) {
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0)
        return -1;
    uint32_t byteRate = 0;
    for (size_t at = 12; at + 8 <= d.size();) {
        const uint32_t size = le32(&d[at + 4]);
        if (std::memcmp(&d[at], "fmt ", 4) == 0 && at + 20 <= d.size()) byteRate = le32(&d[at + 16]);
        if (std::memcmp(&d[at], "data", 4) == 0) return byteRate > 0 ? double(size) / byteRate : -1;
        // Chunks are padded to an even length that the size field leaves out: size 5 advances 8 +
        // 5 + 1 = 14 bytes.
        at += 8 + size_t(size) + (size & 1);
    }
    return -1;
}

// The frame count of the Xing/Info frame that encoders put first in an MP3.
double mp3Length(const std::vector<uint8_t>& d) {
    size_t at = 0;
    if (d.size() >= 10 && std::memcmp(d.data(), "ID3", 3) == 0) {
        // ID3 sizes carry 7 bits per byte: 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so the audio starts
        // at 267.
        at = 10 + (size_t(d[6] & 0x7f) << 21 | size_t(d[7] & 0x7f) << 14 | size_t(d[8] & 0x7f) << 7 |
                   (d[9] & 0x7f));
        if (d[5] & 0x10) at += 10;  // a footer
    }
    // A tag that reaches past the loaded block, such as one with a large cover picture, also ends
    // here.
    if (at + 4 > d.size() || d[at] != 0xFF || (d[at + 1] & 0xE0) != 0xE0) return -1;
    const int version = (d[at + 1] >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    const int layer = (d[at + 1] >> 1) & 3;    // 1: layer III
    const int rateIndex = (d[at + 2] >> 2) & 3;
    const bool mono = ((d[at + 3] >> 6) & 3) == 3;
    if (version == 1 || layer != 1 || rateIndex == 3) return -1;
    static const int kRates[4][3] = {
        {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    const int rate = kRates[version][rateIndex];
    const int samplesPerFrame = version == 3 ? 1152 : 576;
    // The Xing/Info mark follows the frame's side information, whose size depends on version and
    // channels: for MPEG-1 stereo it sits 4 + 32 = 36 bytes into the frame.
    const size_t side = version == 3 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    const size_t tag = at + 4 + side;
    if (tag + 12 > d.size()) return -1;
    if (std::memcmp(&d[tag], "Xing", 4) != 0 && std::memcmp(&d[tag], "Info", 4) != 0) return -1;
    if (!(be32(&d[tag + 4]) & 1)) return -1;  // no frame count
    const uint32_t frames = be32(&d[tag + 8]);
    // 1000 frames of 1152 samples at 44100 Hz give about 26.1 s.
    return frames > 0 ? double(frames) * samplesPerFrame / rate : -1;
}

// The movie header (moov/mvhd): its duration over its time scale.
double mpeg4Length(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    uint8_t head[16];
    // UINT64_MAX means moov has not been entered yet; an mvhd box counts only after that.
    uint64_t end = UINT64_MAX;
    for (uint64_t at = 0; in.seekg(std::streamoff(at)) && in.read(reinterpret_cast<char*>(head), 8);) {
        uint64_t size = be32(head);
        uint64_t header = 8;
        if (size == 1) {
            if (!in.read(reinterpret_cast<char*>(head + 8), 8)) return -1;
            size = be64(head + 8);
            header = 16;
        }
        // Size 0 would keep the loop on the same box for ever, so sizes smaller than the header
        // are refused.
        if (size < header || at + size > end) return -1;
        if (std::memcmp(head + 4, "moov", 4) == 0) {
            end = at + size;  // look inside
            at += header;
            continue;
        }
        if (std::memcmp(head + 4, "mvhd", 4) == 0 && end != UINT64_MAX) {
            uint8_t box[32];
            if (!in.read(reinterpret_cast<char*>(box), 32)) return -1;
            // Version 1 stores 64-bit times, which moves the time scale from byte 12 to 20 and the
            // duration from 16 to 24.
            const bool wide = box[0] == 1;
            const uint32_t scale = be32(box + (wide ? 20 : 12));
            const uint64_t duration = wide ? be64(box + 24) : be32(box + 16);
            return scale > 0 && duration > 0 && duration != UINT32_MAX ? double(duration) / scale : -1;
        }
        at += size;
    }
    return -1;
}

}  // namespace

double headerLength(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return -1;
    std::vector<uint8_t> head(kHeadBytes);
    in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
    // A file shorter than the block fails the read, yet gcount still tells what arrived; the
    // parsers' bounds checks rely on this trimmed size.
    head.resize(size_t(in.gcount()));
    if (head.size() >= 8 && std::memcmp(&head[4], "ftyp", 4) == 0) return mpeg4Length(path);
    const double wav = wavLength(head);
    return wav > 0 ? wav : mp3Length(head);
}

}  // namespace eng::audio
