// The three encodings carry the same values, laid out as the answer decoder reads them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "SimStand.h"
#include "platform/sim/AnswerEncoding.h"

namespace hm::test {
namespace {

struct Block {
    std::array<std::vector<double>, 3> axes;
    std::string rest;
};

// Integer answer: "#6" + n, data, a separator; before each later block filler
// and its header; every block's data at a multiple of 4.
Block DecodeInteger(const std::string& a) {
    Block b;
    const size_t n = static_cast<size_t>(*sys::ParseInt(a.substr(2, 6)));
    size_t data = 8;
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(data % 4, 0u);
        EXPECT_EQ(a.substr(data - 8, 2), "#6");
        for (size_t i = 0; i < n; i += 4) b.axes[axis].push_back(BigEndian32(a, data + i));
        const size_t separator = data + n;
        EXPECT_EQ(a.at(separator), ';');
        data = separator + 1 + (4 - (n + 1) % 4) % 4 + 8;
        if (axis == 2) b.rest = a.substr(separator + 1);
    }
    return b;
}

// Packed answer: "#5" + n + width, base, differences; n counts the width digit.
Block DecodePacked(const std::string& a) {
    Block b;
    const size_t n = static_cast<size_t>(*sys::ParseInt(a.substr(2, 5)));
    const int width = a.at(7) - '0';
    size_t payload = 8;
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(payload % 4, 0u);
        int64_t running = BigEndian32(a, payload);
        b.axes[axis].push_back(static_cast<double>(running));
        for (size_t i = 4; i + width <= n - 1; i += width) {
            const auto hi = static_cast<int8_t>(a.at(payload + i));
            running += width == 1 ? hi
                                  : static_cast<int16_t>((static_cast<uint8_t>(hi) << 8) |
                                                         static_cast<uint8_t>(a.at(payload + i + 1)));
            b.axes[axis].push_back(static_cast<double>(running));
        }
        const size_t separator = payload + n - 1;
        EXPECT_EQ(a.at(separator), ';');
        payload = separator + 1 + (4 - n % 4) % 4 + 8;
        if (axis == 2) b.rest = a.substr(separator + 1);
    }
    return b;
}

Block DecodeAscii(const std::string& a) {
    auto parts = Split(a, ';');
    Block b;
    for (int axis = 0; axis < 3; ++axis) b.axes[axis] = AsciiValues(parts.at(axis));
    b.rest = parts.at(3) + ";" + parts.at(4);
    return b;
}

// The same run on a fresh instrument (same seed) with one format.
std::string Measure(const std::string& format) {
    SimStand s;
    s.send("*RST;:TRIG:SOUR TIM;:TRIG:TIM 0.01;:TRIG:COUN 50;:FORM " + format + ";:INIT");
    std::string reply = s.ask(":FETC:ARR:X? 50,5;:FETC:ARR:Y? 50,5;:FETC:ARR:Z? 50,5;:FETC:TEMP?;:FETC:TIM?");
    EXPECT_EQ(s.statusByte(), 0);
    reply.pop_back();
    return reply;
}

TEST(Encoding, AsciiIntegerAndPackedCarryTheSameValues) {
    const Block ascii = DecodeAscii(Measure("ASC"));
    const std::string integerAnswer = Measure("INT");
    const Block integer = DecodeInteger(integerAnswer);
    const Block packed2 = DecodePacked(Measure("PACK"));
    const std::string packed1Answer = Measure("PACK,1");
    const Block packed1 = DecodePacked(packed1Answer);

    EXPECT_EQ(integerAnswer.substr(0, 8), "#6000200");
    EXPECT_EQ(packed1Answer.substr(0, 8), "#5000541");  // 1 + 4 + 49 differences
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        ASSERT_EQ(ascii.axes[axis].size(), 50u);
        EXPECT_EQ(integer.axes[axis], packed2.axes[axis]);
        EXPECT_EQ(integer.axes[axis], packed1.axes[axis]);
        for (size_t i = 0; i < 50; ++i) EXPECT_NEAR(ascii.axes[axis][i], integer.axes[axis][i], 0.5);
    }
    // The field is there: about (1200, -350, 2800) uT plus the offset, turned a little.
    EXPECT_NEAR(integer.axes[0][0], 1200, 60);
    EXPECT_NEAR(integer.axes[1][0], -350, 60);
    EXPECT_NEAR(integer.axes[2][0], 2800, 60);
    // Temperature and time follow the blocks unchanged.
    EXPECT_EQ(integer.rest, ascii.rest);
    EXPECT_EQ(packed1.rest, ascii.rest);
    EXPECT_EQ(ascii.rest.substr(0, 3), "25;");
}

TEST(Encoding, AsciiKeepsTheAskedDecimals) {
    SimStand s;
    s.send(":INIT");
    std::string reply = s.ask(":FETC:ARR:X? 1,3");
    reply.pop_back();
    const std::string value = Split(reply, ';').front();
    EXPECT_EQ(value.size() - value.find('.') - 1, 3u) << value;
}

TEST(Encoding, PackedStepThatDoesNotFitIsCarriedIntoTheNext) {
    // Three axes of the same block, aligned as a reply lays them out.
    const std::vector<int32_t> values{0, 300, 300, 300, -2147483647};
    std::vector<sim::Answer> answers(3, sim::Answer{sim::EncodePackedBlock(values, 1), true});
    std::string reply = sim::JoinReply(answers);
    reply.pop_back();
    Block b = DecodePacked(reply + ";");
    EXPECT_EQ(b.axes[0], (std::vector<double>{0, 127, 254, 300, 172}));  // clamped, carried, never wraps
    EXPECT_EQ(b.axes[2], b.axes[0]);
}

TEST(Encoding, RepliesOfTheSameSeedRepeatAndOtherSeedsDiffer) {
    EXPECT_EQ(Measure("ASC"), Measure("ASC"));
    sim::InstrumentConfig other;
    other.field.noiseSeed = 99;
    SimStand s({other});
    s.send("*RST;:TRIG:SOUR TIM;:TRIG:TIM 0.01;:TRIG:COUN 50;:FORM ASC;:INIT");
    std::string reply = s.ask(":FETC:ARR:X? 50,5;:FETC:ARR:Y? 50,5;:FETC:ARR:Z? 50,5;:FETC:TEMP?;:FETC:TIM?");
    reply.pop_back();
    EXPECT_NE(reply, Measure("ASC"));
}

TEST(Encoding, OverRangeIsClampedAndWarned) {
    sim::InstrumentConfig c;
    c.field = sim::ProbeField{};
    c.field.staticField = {150000.0, 0.0, 0.0};
    c.field.toneAmplitude = 0;
    c.field.noiseRms = 0;
    c.field.offset = {0, 0, 0};
    c.rotation = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    SimStand s({c});
    EXPECT_EQ(s.ask(":SENS?;:SENS:AUTO?"), "0.3 T;ON\n");  // auto: the smallest range that holds it
    s.send(":SENS:AUTO OFF;:SENS 0.1 T;:INIT");
    EXPECT_EQ(s.ask(":FETC:ARR:X? 1,2"), "100000.00\n");
    EXPECT_EQ(s.drainErrors(), std::vector<int32_t>{205});

    s.send(":CAL:STAT OFF;:INIT");  // raw converter counts
    EXPECT_EQ(s.ask(":FETC:ARR:X? 1,2;:FETC:ARR:Y? 1,2"), "8388607;0\n");
}

TEST(Encoding, CalibrationOffGivesRawCounts) {
    sim::InstrumentConfig c;
    c.field.staticField = {50000.0, -25000.0, 0.0};
    c.field.toneAmplitude = 0;
    c.field.noiseRms = 0;
    c.field.offset = {0, 0, 0};
    c.rotation = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    SimStand s({c});
    s.send(":CAL:STAT OFF;:FORM INT;:INIT");
    const std::string reply = s.ask(":FETC:ARR:X? 1,5;:FETC:ARR:Y? 1,5");
    // X data at 8, its separator at 12, three filler bytes, Y's header, Y data at 24.
    EXPECT_EQ(BigEndian32(reply, 8), 4194304);  // half of full scale, rounded
    EXPECT_EQ(BigEndian32(reply, 24), -2097152);
}

}  // namespace
}  // namespace hm::test
