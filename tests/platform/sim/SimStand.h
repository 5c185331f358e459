/*
 * Keeps a virtual clock, a simulated VISA bus over the given instruments (one default instrument
 * unless told otherwise) and one session opened in the constructor to sim.instrument() with a 10 s
 * timeout. Tests talk through send(), which only writes, and exchange()/ask(), which write and
 * then read the whole reply. Failures become gtest expectations rather than exceptions. Free
 * helpers split answers and read their ASCII values, big-endian words and time counters. The clock
 * is declared before sim, so sim is always built with a clock that already exists.
 */
#pragma once
// A simulated bus on a virtual clock with one open session, and small helpers to
// exchange whole messages and take answers apart.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sim/SimulatedVisa.h"
#include "platform/system/Clock.h"
#include "platform/system/NumberText.h"

namespace hm::test {

struct SimStand {
    explicit SimStand(std::vector<sim::InstrumentConfig> instruments = {sim::InstrumentConfig{}})
        : sim(clock, std::move(instruments)) {
        EXPECT_EQ(sim.open(sim.instrument().resourceName(), session), visa::kSuccess);
        EXPECT_EQ(sim.setTimeout(session, 10000), visa::kSuccess);
    }

    sim::SimulatedInstrument& device() { return sim.instrument(); }

    // Writes one message and, when `expectReply`, reads its whole reply.
    visa::ViStatus exchange(const std::string& message, std::string& reply, uint32_t timeoutMs = 10000) {
        // The timeout stays set on the session afterwards, so a later send() uses whatever the
        // last exchange set.
        sim.setTimeout(session, timeoutMs);
        uint32_t written = 0;
        // A negative status from the write is returned at once, with reply left as it was.
        if (visa::ViStatus s = sim.write(session, message, written); s < 0) return s;
        reply.clear();
        visa::ViStatus s = visa::kSuccessMaxCount;
        while (s == visa::kSuccessMaxCount) s = sim.read(session, 4096, reply);
        return s;
    }
    std::string ask(const std::string& message, uint32_t timeoutMs = 10000) {
        std::string reply;
        EXPECT_EQ(exchange(message, reply, timeoutMs), visa::kSuccess) << message;
        return reply;
    }
    void send(const std::string& message) {
        uint32_t written = 0;
        EXPECT_EQ(sim.write(session, message, written), visa::kSuccess) << message;
    }
    uint16_t statusByte() {
        uint16_t stb = 0;
        EXPECT_EQ(sim.readSTB(session, stb), visa::kSuccess);
        return stb;
    }
    // Every entry of the error queue, oldest first (without the final 0).
    std::vector<int32_t> drainErrors() {
        std::vector<int32_t> codes;
        // The cap of 40 stops the loop if the queue never reports 0; the queue holds 32 entries,
        // so a full queue is drained completely.
        for (int i = 0; i < 40; ++i) {
            // ScanInt takes the leading code of an answer such as "-113,\"Undefined header\"".
            const int64_t code = sys::ScanInt(ask(":SYST:ERR?"));
            if (code == 0) break;
            codes.push_back(static_cast<int32_t>(code));
        }
        return codes;
    }

    sys::VirtualClock clock;
    sim::SimulatedVisa sim;
    visa::ViSession session = 0;
};

// Always returns at least one piece: "" gives {""}, and "a;b;" gives {"a", "b", ""}. The last find
// returns npos, and substr then takes the rest of the text.
inline std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        out.push_back(text.substr(start, at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}

inline std::vector<double> AsciiValues(const std::string& list) {
    std::vector<double> out;
    for (const std::string& item : Split(list, ',')) out.push_back(*sys::ParseDouble(item));
    return out;
}

// The four bytes are read most significant first and taken as signed, so FF FF FF FF gives -1;
// at() throws if fewer than four bytes remain.
inline int32_t BigEndian32(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(bytes.at(at + i));
    return static_cast<int32_t>(v);
}

// The 64-bit time counter of a ":FETC:TIM?" answer ("0x" and 16 hex digits).
inline uint64_t TimeCounter(const std::string& text) {
    // Skips "0x" and joins the high eight and the low eight hex digits; "0x00000001000000FF" gives
    // (1 << 32) | 255 = 4294967551.
    return static_cast<uint64_t>(*sys::ParseInt(text.substr(2, 8), 16)) << 32 |
           static_cast<uint64_t>(*sys::ParseInt(text.substr(10, 8), 16));
}

}  // namespace hm::test
