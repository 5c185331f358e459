#pragma once
// Builders of measurement answers in the instrument's three encodings, laid out
// as the instrument sends them: every binary block's data starts at a multiple
// of 4 from the start of the answer, filler bytes before each later header.
#include <cstdint>
#include <string>
#include <vector>

namespace hm::driver::testing {

inline void AppendBigEndian(std::string& s, uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline std::string Digits(uint32_t v, int width) {
    std::string d = std::to_string(v);
    return std::string(static_cast<size_t>(width) - d.size(), '0') + d;
}

// Filler (NUL bytes, so that binary-safety is exercised) before a later header.
inline void Fill(std::string& s, char filler = '\0') {
    while ((s.size() + 8) % 4 != 0) s.push_back(filler);
}

inline std::string IntegerAnswer(const std::vector<std::vector<int32_t>>& blocks, const std::string& rest) {
    std::string s;
    for (const auto& block : blocks) {
        Fill(s);
        s += "#6" + Digits(static_cast<uint32_t>(4 * block.size()), 6);
        for (int32_t v : block) AppendBigEndian(s, static_cast<uint32_t>(v), 4);
        s += ';';
    }
    return s + rest;
}

// Differences must fit the width; the caller chooses values that allow it.
inline std::string PackedAnswer(const std::vector<std::vector<int32_t>>& blocks, int width, const std::string& rest) {
    std::string s;
    for (const auto& block : blocks) {
        Fill(s);
        std::string payload;
        AppendBigEndian(payload, static_cast<uint32_t>(block.at(0)), 4);
        for (size_t i = 1; i < block.size(); ++i)
            AppendBigEndian(payload, static_cast<uint32_t>(block[i] - block[i - 1]), width);
        s += "#5" + Digits(static_cast<uint32_t>(payload.size() + 1), 5) + std::to_string(width) + payload + ';';
    }
    return s + rest;
}

inline std::string AsciiAnswer(const std::vector<std::vector<int32_t>>& blocks, const std::string& rest) {
    std::string s;
    for (const auto& block : blocks) {
        for (size_t i = 0; i < block.size(); ++i) s += (i ? "," : "") + std::to_string(block[i]) + ".00000";
        s += ';';
    }
    return s + rest;
}

inline std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

}  // namespace hm::driver::testing
