#pragma once
// Measurement answers of three axes in the instrument's three encodings, as it
// sends them for a block with temperature and time, for the benchmarks. The same
// samples and layout as bench/numpy_pipeline.py builds, so that both sides of the
// comparison decode the same bytes.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace hm::bench {

inline const std::string kAnswerRest = "25;0x00000001A2B3C4D5";

// A field near a magnet with a tone between two bins and a little ripple, in
// whole units of the probe: axis a, sample i.
inline std::vector<std::vector<int32_t>> FieldBlocks(int samples) {
    std::vector<std::vector<int32_t>> blocks(3, std::vector<int32_t>(samples));
    const int32_t base[3] = {1200, -350, 2800};
    for (int a = 0; a < 3; ++a)
        for (int i = 0; i < samples; ++i)
            blocks[a][i] = base[a] + static_cast<int32_t>(std::lround(25.0 * std::sin(1.9 * i + a))) + (i * 7 + a) % 5;
    return blocks;
}

inline void AppendBigEndian(std::string& s, uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline std::string Digits(size_t v, int width) {
    const std::string d = std::to_string(v);
    return std::string(width - d.size(), '0') + d;
}

// Filler before a later block's header, so that its data starts at a multiple of 4.
inline void Fill(std::string& s) {
    while ((s.size() + 8) % 4 != 0) s.push_back('\0');
}

inline std::string AsciiAnswer(const std::vector<std::vector<int32_t>>& blocks) {
    std::string s;
    for (const auto& block : blocks) {
        for (size_t i = 0; i < block.size(); ++i) {
            if (i) s += ',';
            s += std::to_string(block[i]);
            s += ".12345";
        }
        s += ';';
    }
    return s + kAnswerRest;
}

inline std::string IntegerAnswer(const std::vector<std::vector<int32_t>>& blocks) {
    std::string s;
    for (const auto& block : blocks) {
        Fill(s);
        s += "#6" + Digits(4 * block.size(), 6);
        for (int32_t v : block) AppendBigEndian(s, static_cast<uint32_t>(v), 4);
        s += ';';
    }
    return s + kAnswerRest;
}

inline std::string PackedAnswer(const std::vector<std::vector<int32_t>>& blocks, int width) {
    std::string s;
    for (const auto& block : blocks) {
        Fill(s);
        std::string payload;
        AppendBigEndian(payload, static_cast<uint32_t>(block[0]), 4);
        for (size_t i = 1; i < block.size(); ++i)
            AppendBigEndian(payload, static_cast<uint32_t>(block[i] - block[i - 1]), width);
        s += "#5" + Digits(payload.size() + 1, 5) + std::to_string(width) + payload + ';';
    }
    return s + kAnswerRest;
}

}  // namespace hm::bench
