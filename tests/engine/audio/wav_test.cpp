#include "engine/wav.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/harness.h"
#include "engine/log.h"

namespace {

void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// Encodes samples the plain way a WAV writer does, independent of the loader.
std::vector<uint8_t> Encode(const std::vector<float>& samples, int tag, int bits, int channels, int rate) {
    std::vector<uint8_t> data;
    for (float s : samples) {
        if (tag == 7) {
            data.push_back(static_cast<uint8_t>(s));  // mu-law: the sample is the code itself
        } else if (tag == 3) {
            uint32_t u;
            std::memcpy(&u, &s, 4);
            Put32(data, u);
        } else if (bits == 8) {
            data.push_back(static_cast<uint8_t>(std::lround(s * 127.0f) + 128));
        } else {
            double scale = std::ldexp(1.0, bits - 1) - 1;
            auto v = static_cast<uint32_t>(static_cast<int32_t>(std::lround(s * scale)));
            for (int byte = 0; byte < bits / 8; ++byte) data.push_back(static_cast<uint8_t>(v >> (8 * byte)));
        }
    }
    std::vector<uint8_t> file;
    PutTag(file, "RIFF");
    Put32(file, static_cast<uint32_t>(4 + 8 + 16 + 8 + 8 + data.size()));
    PutTag(file, "WAVE");
    PutTag(file, "LIST");  // a chunk the loader must step over (odd size: padded)
    Put32(file, 3);
    file.insert(file.end(), {'a', 'b', 'c', 0});
    PutTag(file, "fmt ");
    Put32(file, 16);
    Put16(file, static_cast<uint32_t>(tag));
    Put16(file, static_cast<uint32_t>(channels));
    Put32(file, static_cast<uint32_t>(rate));
    Put32(file, static_cast<uint32_t>(rate * channels * bits / 8));
    Put16(file, static_cast<uint32_t>(channels * bits / 8));
    Put16(file, static_cast<uint32_t>(bits));
    PutTag(file, "data");
    Put32(file, static_cast<uint32_t>(data.size()));
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

std::string WriteFile(const std::string& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

}  // namespace

TEST(Wav, RoundTripsEveryEncoding) {
    Harness h;
    const std::vector<float> mono = {0.0f, 0.5f, -0.5f, 0.25f, -0.99f, 0.99f};
    struct Case {
        int tag, bits, channels, rate;
        float tolerance;
    };
    for (auto c : {Case{1, 8, 1, 22050, 1.0f / 100}, Case{1, 16, 2, 44100, 1e-4f}, Case{1, 24, 1, 48000, 1e-6f},
                   Case{1, 32, 2, 8000, 1e-8f}, Case{3, 32, 2, 96000, 0}}) {
        std::string label = std::to_string(c.bits) + (c.tag == 3 ? "f" : "i") + "x" + std::to_string(c.channels);
        std::vector<float> samples;
        for (float s : mono)
            for (int ch = 0; ch < c.channels; ++ch) samples.push_back(ch == 0 ? s : -s);
        auto path = WriteFile(h.dataDir(), "line_" + label + ".wav", Encode(samples, c.tag, c.bits, c.channels, c.rate));

        auto clip = LoadWav(path);
        ASSERT_NE(clip, nullptr) << label;
        EXPECT_EQ(clip->name, "line_" + label);
        EXPECT_EQ(clip->sampleRate, c.rate) << label;
        EXPECT_EQ(clip->channels, c.channels) << label;
        ASSERT_EQ(clip->samples.size(), samples.size()) << label;
        for (size_t i = 0; i < samples.size(); ++i) EXPECT_NEAR(clip->samples[i], samples[i], c.tolerance) << label << " #" << i;
        EXPECT_NEAR(clip->Length(), 6.0f / static_cast<float>(c.rate), 1e-7f);
    }
}

// Mu-law codes decode to the G.711 table's values; the writer's files read back within each
// encoding's precision (mu-law's steps grow with the level, about 3 % of it).
TEST(Wav, MuLawAndWrittenFiles) {
    Harness h;
    auto table = LoadWav(WriteFile(h.dataDir(), "codes.wav", Encode({0xFF, 0x80, 0x00, 0x7F, 0xF0}, 7, 8, 1, 16000)));
    ASSERT_NE(table, nullptr);
    const std::vector<float> expected = {0.0f, 32124 / 32768.0f, -32124 / 32768.0f, 0.0f, 120 / 32768.0f};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(table->samples[i], expected[i]) << i;

    struct Case {
        WavEncoding encoding;
        int channels;
        float relative, absolute;
    };
    for (auto c : {Case{WavEncoding::Pcm16, 1, 0, 1.0f / 32767}, Case{WavEncoding::MuLaw, 1, 0.032f, 2e-4f},
                   Case{WavEncoding::MuLaw, 2, 0.032f, 2e-4f}}) {
        AudioClip clip;
        clip.sampleRate = 16000;
        clip.channels = c.channels;
        for (int i = 0; i < 999 * c.channels; ++i) clip.samples.push_back(0.9f * std::sin(0.05f * i) * std::exp(-0.003f * i));
        clip.samples.push_back(1.5f);  // beyond full scale: clamped, not wrapped
        if (c.channels == 2) clip.samples.push_back(-1.5f);
        std::string path = h.dataDir() + "/written.wav";
        ASSERT_TRUE(WriteWav(path, clip, c.encoding));
        auto back = LoadWav(path);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->sampleRate, 16000);
        EXPECT_EQ(back->channels, c.channels);
        ASSERT_EQ(back->samples.size(), clip.samples.size());
        for (size_t i = 0; i < clip.samples.size(); ++i) {
            float want = std::clamp(clip.samples[i], -1.0f, 1.0f);
            EXPECT_NEAR(back->samples[i], want, c.relative * std::abs(want) + c.absolute) << i;
        }
    }
    ScopedLogCapture log;
    EXPECT_FALSE(WriteWav(h.dataDir() + "/no/such/folder/line.wav", *table));
    EXPECT_TRUE(log->Contains("Wav: cannot write", LogLevel::Error));
}

TEST(Wav, BrokenFilesLogAnErrorAndGiveNothing) {
    Harness h;
    auto good = Encode({0.1f, 0.2f}, 1, 16, 1, 22050);
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        auto b = good;
        for (size_t i = 0; i < bytes.size(); ++i) b.at(at + i) = bytes[i];
        return b;
    };
    // Offsets into the file Encode writes: fmt fields start at 32, the data chunk header at 48.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* why;
    };
    std::vector<Case> cases = {
        {"empty", {}, "not a RIFF WAVE file"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}, "not a RIFF WAVE file"},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 12), "no format chunk"},
        {"cut in the format", std::vector<uint8_t>(good.begin(), good.begin() + 40), "short format chunk"},
        {"no data", std::vector<uint8_t>(good.begin(), good.begin() + 48), "no data chunk"},
        {"adpcm", with(32, {2, 0}), "unsupported encoding 2"},
        {"16-bit mu-law", with(32, {7, 0}), "16-bit mu-law samples (only 8)"},
        {"three channels", with(34, {3, 0}), "3 channels"},
        {"rate zero", with(36, {0, 0, 0, 0}), "sample rate 0"},
        {"12-bit", with(46, {12, 0}), "12-bit samples"},
        {"bad block size", with(44, {3, 0}), "block size 3"},
        {"no samples", std::vector<uint8_t>(good.begin(), good.begin() + 56), "no samples"},
    };
    for (auto& c : cases) {
        ScopedLogCapture log;
        auto path = WriteFile(h.dataDir(), "broken.wav", c.bytes);
        EXPECT_EQ(LoadWav(path), nullptr) << c.name;
        EXPECT_TRUE(log->Contains(std::string("LoadWav: \"") + path + "\": " + c.why, LogLevel::Error)) << c.name;
    }
    ScopedLogCapture log;
    EXPECT_EQ(LoadWav(h.dataDir() + "/missing.wav"), nullptr);
    EXPECT_TRUE(log->Contains("cannot open the file", LogLevel::Error));
}

TEST(Wav, DataCutShortKeepsTheWholeFramesThere) {
    Harness h;
    // A stereo 16-bit file cut one byte into its third frame.
    auto bytes = Encode({0.5f, -0.5f, 0.25f, -0.25f, 0.1f, -0.1f}, 1, 16, 2, 48000);
    bytes.resize(bytes.size() - 3);
    auto clip = LoadWavFromMemory(bytes.data(), bytes.size(), "Cut");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->FrameCount(), 2);
    EXPECT_EQ(clip->name, "Cut");
}
