/*
 * Reads and writes WAV audio, with float samples in memory. Both loaders end in Parse, which walks
 * the chunks, has CheckFormat accept the format and only then lets Decode turn bytes into samples;
 * a failure on the way is logged by Fail and gives nullptr. WriteWav goes the other way, building
 * the whole file in memory as 16-bit PCM or mu-law before it opens the output.
 */
#include "engine/wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/log.h"

namespace {

// Far above any clip the game ships (a few minutes of stereo 48 kHz float is ~100 MB decoded).
constexpr uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;
// Rates are read as unsigned 32-bit and cast to int, so a huge one turns negative and is caught by
// the check for zero or less.
constexpr int kMaxSampleRate = 384000;

// Assembled byte by byte, so neither the machine's byte order nor the pointer's alignment matters.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

constexpr int kPcm = 1, kFloat = 3, kMuLaw = 7;

// The loader's scale (a sample over 32768), so what is written reads back as it was.
int16_t ToPcm16(float v) { return static_cast<int16_t>(std::clamp<long>(std::lround(v * 32768.0f), -32768, 32767)); }

// G.711 mu-law: 8 bits a sample on a logarithmic scale, about 14 bits' worth for speech.
float MuLawToFloat(uint8_t code) {
    // Mu-law bytes are stored inverted. 0xFF becomes 0 and decodes to silence; 0x00 becomes 0xFF,
    // whose magnitude of 32256 less the bias of 132 gives -32124.
    int u = ~code & 0xff;
    int magnitude = (((u & 0x0f) << 3) + 0x84) << ((u & 0x70) >> 4);
    int linear = (u & 0x80) ? 0x84 - magnitude : magnitude - 0x84;
    return static_cast<float>(linear) / 32768.0f;
}

// The encoder matching MuLawToFloat. A PCM value of 1000 becomes 1132 with the bias, giving
// exponent 3, mantissa 1 and the byte 0xCE, which reads back as 988.
uint8_t FloatToMuLaw(float v) {
    int pcm = ToPcm16(v);
    int sign = pcm < 0 ? 0x80 : 0;
    // The limit of 32635 plus the bias makes 32767, so the sum stays within the 15 bits searched
    // below. The bias also ensures that a bit at or above bit 7 is set, which is exponent 0.
    pcm = std::min(std::abs(pcm), 32635) + 0x84;
    int exponent = 7;
    for (int mask = 0x4000; (pcm & mask) == 0 && exponent > 0; mask >>= 1) --exponent;
    int mantissa = (pcm >> (exponent + 3)) & 0x0f;
    return static_cast<uint8_t>(~(sign | (exponent << 4) | mantissa));
}

// Filled from the format chunk and not to be relied on until CheckFormat has accepted it.
struct WavFormat {
    int tag = 0;  // kPcm, kFloat or kMuLaw
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    int blockAlign = 0;
};

// Reads one sample of one channel. It trusts CheckFormat for the tag and width: whatever is not 8,
// 16 or 24 bits is read as 32.
float Decode(const uint8_t* p, const WavFormat& f) {
    if (f.tag == kMuLaw) return MuLawToFloat(p[0]);
    switch (f.bits) {
        // 8-bit PCM is unsigned with silence at 128, so 0 gives -1 and 255 gives just under 1.
        case 8: return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        case 16: return static_cast<float>(static_cast<int16_t>(U16(p))) / 32768.0f;
        case 24: {
            // The three bytes go into the top of a 32-bit value, and the shift back down copies
            // the sign bit: FF FF FF becomes -1.
            int32_t v = static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                                             static_cast<uint32_t>(p[2]) << 24) >>
                        8;
            return static_cast<float>(v) / 8388608.0f;
        }
        default: {
            uint32_t bitsValue = U32(p);
            if (f.tag == kFloat) {
                float v;
                std::memcpy(&v, &bitsValue, sizeof v);
                // Out-of-range or broken float samples would wreck the whole mix.
                return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
            }
            return static_cast<float>(static_cast<double>(static_cast<int32_t>(bitsValue)) / 2147483648.0);
        }
    }
}

// Answers the reason the format cannot be read, or "" when it can.
std::string CheckFormat(const WavFormat& f) {
    if (f.tag != kPcm && f.tag != kFloat && f.tag != kMuLaw) return Format("unsupported encoding {} (only PCM, float and mu-law)", f.tag);
    if (f.channels != 1 && f.channels != 2) return Format("{} channels (only mono and stereo)", f.channels);
    if (f.sampleRate <= 0 || f.sampleRate > kMaxSampleRate) return Format("sample rate {}", f.sampleRate);
    if (f.tag == kPcm && f.bits != 8 && f.bits != 16 && f.bits != 24 && f.bits != 32) return Format("{}-bit samples", f.bits);
    if (f.tag == kFloat && f.bits != 32) return Format("{}-bit float samples (only 32)", f.bits);
    if (f.tag == kMuLaw && f.bits != 8) return Format("{}-bit mu-law samples (only 8)", f.bits);
    // Parse divides by the block size and steps by the sample width, so the two must agree: 16-bit
    // stereo needs 4. This also rules out a zero divisor.
    if (f.blockAlign != f.channels * f.bits / 8) return Format("block size {} for {} x {} bits", f.blockAlign, f.channels, f.bits);
    return {};
}

AudioClipPtr Fail(std::string_view where, const std::string& why) {
    Log::Error("LoadWav: \"{}\": {}", where, why);
    return nullptr;
}

// `name` names the clip; `where` is what error lines call the input.
AudioClipPtr Parse(const uint8_t* data, size_t size, std::string_view name, std::string_view where) {
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return Fail(where, "not a RIFF WAVE file");

    WavFormat format;
    bool haveFormat = false;
    const uint8_t* samples = nullptr;
    size_t sampleBytes = 0;
    size_t at = 12;
    // The condition leaves room for a whole chunk header, so the subtraction for the available
    // bytes cannot wrap below zero.
    while (at + 8 <= size) {
        const uint8_t* chunk = data + at;
        size_t chunkSize = U32(chunk + 4);
        size_t available = size - at - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Unlike sample data, a format chunk cut off by the end of the input is refused, since
            // its fields are read at fixed offsets.
            if (chunkSize < 16 || chunkSize > available) return Fail(where, "short format chunk");
            const uint8_t* f = chunk + 8;
            format.tag = U16(f);
            format.channels = U16(f + 2);
            format.sampleRate = static_cast<int>(U32(f + 4));
            format.blockAlign = U16(f + 12);
            format.bits = U16(f + 14);
            // WAVE_FORMAT_EXTENSIBLE carries the real encoding in its sub-format.
            if (format.tag == 0xFFFE) format.tag = chunkSize >= 26 ? U16(f + 24) : 0;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Streaming writers leave the size open; take what the file holds.
            samples = chunk + 8;
            sampleBytes = std::min(chunkSize, available);
            // The scan ends at the sample data, so the format chunk has to come before it.
            break;
        }
        // A chunk claiming more than is left ends the scan, and the checks below decide what was
        // missing.
        if (chunkSize > available) break;
        // A chunk of 5 bytes advances by 14: 8 of header, 5 of content and 1 of padding.
        at += 8 + chunkSize + (chunkSize & 1);  // chunks are padded to even sizes
    }
    if (!haveFormat) return Fail(where, "no format chunk");
    if (std::string why = CheckFormat(format); !why.empty()) return Fail(where, why);
    if (!samples) return Fail(where, "no data chunk");

    auto clip = std::make_shared<AudioClip>();
    clip->name = std::string(name);
    clip->sampleRate = format.sampleRate;
    clip->channels = format.channels;
    // Whole frames only: 10 bytes with a block size of 4 make 2 frames, and the last 2 bytes are
    // dropped.
    const size_t frames = sampleBytes / static_cast<size_t>(format.blockAlign);
    const size_t bytesPerSample = static_cast<size_t>(format.bits / 8);
    clip->samples.resize(frames * static_cast<size_t>(format.channels));
    // Channels stay interleaved, in the order of the file.
    for (size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = Decode(samples + i * bytesPerSample, format);
    if (frames == 0) return Fail(where, "no samples");
    return clip;
}

}  // namespace

// With no path to show, the name also identifies the input in error lines.
AudioClipPtr LoadWavFromMemory(const uint8_t* data, size_t size, std::string_view name) { return Parse(data, size, name, name); }

AudioClipPtr LoadWav(const std::string& path) {
    std::string name = std::filesystem::path(path).stem().string();
    std::error_code ec;
    auto bytes = std::filesystem::file_size(path, ec);
    if (ec) return Fail(path, "cannot open the file");
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (bytes > kMaxFileBytes) return Fail(path, Format("{} bytes is too large", bytes));
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> data(static_cast<size_t>(bytes));
    // A file that yields fewer bytes than its reported size fails here rather than being parsed in
    // part.
    if (!in || !in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size())))
        return Fail(path, "cannot read the file");
    return Parse(data.data(), data.size(), name, path);
}

bool WriteWav(const std::string& path, const AudioClip& clip, WavEncoding encoding) {
    // Appends the lowest bytes of v, least significant first, as U16 and U32 read them.
    auto le = [](std::string& out, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    const bool muLaw = encoding == WavEncoding::MuLaw;
    const uint32_t channels = static_cast<uint32_t>(std::max(1, clip.channels));
    const uint32_t bytesPerSample = muLaw ? 1 : 2;
    const auto dataBytes = static_cast<uint32_t>(clip.samples.size() * bytesPerSample);
    // The RIFF size counts what follows it: 36 is 4 for WAVE, 24 for the format chunk and 8 for
    // the data header. Mu-law adds 2 for the extension size and 12 for the fact chunk, making 50.
    std::string bytes = "RIFF";
    // Formats other than PCM carry a format extension size and a "fact" chunk with the length.
    le(bytes, (muLaw ? 50 : 36) + dataBytes + (dataBytes & 1), 4);
    bytes += "WAVEfmt ";
    le(bytes, muLaw ? 18 : 16, 4);
    le(bytes, muLaw ? kMuLaw : kPcm, 2);
    le(bytes, channels, 2);
    le(bytes, static_cast<uint32_t>(clip.sampleRate), 4);
    // Bytes per second, followed by bytes per frame, which is the block size CheckFormat compares
    // on reading.
    le(bytes, static_cast<uint32_t>(clip.sampleRate) * channels * bytesPerSample, 4);
    le(bytes, channels * bytesPerSample, 2);
    le(bytes, bytesPerSample * 8, 2);
    if (muLaw) {
        le(bytes, 0, 2);
        bytes += "fact";
        le(bytes, 4, 4);
        le(bytes, static_cast<uint32_t>(clip.FrameCount()), 4);
    }
    bytes += "data";
    le(bytes, dataBytes, 4);
    for (float v : clip.samples) {
        // Negative PCM values pass through uint16_t, which keeps their two's complement bits for
        // the two bytes written.
        if (muLaw) bytes.push_back(static_cast<char>(FloatToMuLaw(v)));
        else le(bytes, static_cast<uint16_t>(ToPcm16(v)), 2);
    }
    // The padding byte is counted in the RIFF size but not in the data chunk's own size.
    if (dataBytes & 1) bytes.push_back('\0');
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so one check covers opening and
    // writing.
    if (!out) {
        Log::Error("Wav: cannot write \"{}\"", path);
        return false;
    }
    return true;
}
