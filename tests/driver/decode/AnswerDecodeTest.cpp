// The answer decoder on the layouts the instrument sends and on malformed answers.
#include "driver/AnswerDecode.h"

#include <gtest/gtest.h>

#include "AnswerBuilders.h"

namespace hm::driver {
namespace {

using testing::AsciiAnswer;
using testing::Bytes;
using testing::IntegerAnswer;
using testing::PackedAnswer;

constexpr Select kXYZ{true, true, true, false, false};
constexpr Select kAll{true, true, true, true, true};

struct DecodeCase {
    const char* name;
    std::string answer;
    Select select;
    Output expected;
};

std::vector<DecodeCase> Cases() {
    return {
        {"IntegerWithXUnselected",
         // Y's data sits at byte 8, Z's after the separator, three filler bytes and its header.
         IntegerAnswer({{1, -2, 2147483647}, {-2147483647 - 1, 0, 5}}, "23;0x000000010000000A"),
         {false, true, true, true, true},
         {{}, {1, -2, 2147483647}, {-2147483648.0, 0, 5}, 23, 4.294967296 + 10e-9, 0}},
        {"IntegerWorkedLayout",  // n = 400: X data 8-407, Y data 420-819, rest from 821
         IntegerAnswer({std::vector<int32_t>(100, 7), std::vector<int32_t>(100, -7)}, "-1;"),
         {true, true, false, true, false},
         {std::vector<double>(100, 7), std::vector<double>(100, -7), {}, 65535, 0, 0}},
        {"PackedWidth2",
         PackedAnswer({{1000, 998, 1003}, {-5, 32762, 0}, {7}}, 2, ""),
         kXYZ,
         {{1000, 998, 1003}, {-5, 32762, 0}, {7}, 0, 0, 0}},
        {"PackedWidth1",
         PackedAnswer({{1000, 998, 1003, 875}, {0, 127, -1, -128}}, 1, "25;"),
         {false, true, true, true, false},
         {{}, {1000, 998, 1003, 875}, {0, 127, -1, -128}, 25, 0, 0}},
        {"PackedWorkedLayoutWidth2",  // 100 samples: n = 203, step 9
         PackedAnswer({std::vector<int32_t>(100, -300), std::vector<int32_t>(100, 300)}, 2, ""),
         {true, false, true, false, false},
         {std::vector<double>(100, -300), {}, std::vector<double>(100, 300), 0, 0, 0}},
        {"PackedWorkedLayoutWidth1",  // 100 samples: n = 104, step 8
         PackedAnswer({std::vector<int32_t>(100, 4), std::vector<int32_t>(100, 5)}, 1, ""),
         {true, true, false, false, false},
         {std::vector<double>(100, 4), std::vector<double>(100, 5), {}, 0, 0, 0}},
        {"HashSevenIsAscii", "#7,5;", {true, false, false, false, false}, {{0, 5}, {}, {}, 0, 0, 0}},
        {"FiveHashIsAscii", "5#1;2", {true, false, false, true, false}, {{5}, {}, {}, 2, 0, 0}},
        {"AsciiThreeAxes", "1.5,2.5;-3e-2;7;", kXYZ, {{1.5, 2.5}, {-0.03}, {7}, 0, 0, 14}},
        {"AsciiLeadingPlus", "+1.5,+2e1;-+3;+.5;", kXYZ, {{1.5, 20}, {0}, {0.5}, 0, 0, 15}},
        // Words and doubled signs are no numbers: they read as 0, never NaN or infinity.
        {"AsciiWordsAreNoNumbers", "nan,inf,-infinity;+-5,NaN;INF;", kXYZ, {{0, 0, 0}, {0, 0}, {0}, 0, 0, 0}},
        {"AsciiTrailingComma", "1,2,", {true, false, false, false, false}, {{1, 2, 0}, {}, {}, 0, 0, 0}},
        {"EmptyAnswer", "", kAll, {{0}, {0}, {0}, 0, 0, 0}},
        {"DecimalsBeforeBlank",
         "0.125 T,0.250 T;",
         {true, false, false, false, false},
         {{0.125, 0.250}, {}, {}, 0, 0, 3}},
        {"DecimalsWithoutBlank", "1.5,2.25", {false, false, false, false, false}, {{}, {}, {}, 0, 0, 6}},
        {"TimeHighWord", "0x0000000100000000", {false, false, false, false, true}, {{}, {}, {}, 0, 4.294967296, 0}},
        {"TimeOneSecond", "0x000000003B9ACA00", {false, false, false, false, true}, {{}, {}, {}, 0, 1.0, 0}},
        {"NegativeTemperature",
         "-3;0x0000000000000001",
         {false, false, false, true, true},
         {{}, {}, {}, 65533, 1e-9, 0}},
        {"UnselectedAxesStayEmpty", "1;2;3;4;", {false, false, false, true, false}, {{}, {}, {}, 1, 0, 0}},
        {"TruncatedIntegerBlock",  // header promises 3 values, 2.5 arrive
         IntegerAnswer({{1, 2, 3}}, "").substr(0, 18),
         {true, true, false, true, false},
         {{1, 2}, {}, {}, 0, 0, 0}},
        {"TruncatedPackedBlock",  // base and one byte of a 16-bit difference; Y's payload is empty
         "#500007" + Bytes({'2', 0, 0, 3, 0xE8, 0xFF}),
         {true, true, false, false, true},
         {{1000}, {0}, {}, 0, 0, 0}},
        {"HeaderOnly", "#6", kAll, {{}, {}, {}, 0, 0, 0}},
        {"UnscannableCount",
         "#6abcdef" + Bytes({0, 0, 0, 9}),
         {true, false, false, false, false},
         {{}, {}, {}, 0, 0, 0}},
    };
}

class AnswerDecodeTable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(AnswerDecodeTable, DecodesEveryField) {
    const DecodeCase& c = GetParam();
    const Output out = AnswerDecode(c.answer, c.select);
    EXPECT_EQ(out.X, c.expected.X);
    EXPECT_EQ(out.Y, c.expected.Y);
    EXPECT_EQ(out.Z, c.expected.Z);
    EXPECT_EQ(out.Temperature, c.expected.Temperature);
    EXPECT_DOUBLE_EQ(out.Timestamp, c.expected.Timestamp);
    EXPECT_EQ(out.Decimals, c.expected.Decimals);
}

INSTANTIATE_TEST_SUITE_P(Layouts, AnswerDecodeTable, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The same samples in the three encodings decode to the same arrays, with the
// temperature and time read from the rest after the last block.
TEST(AnswerDecode, EncodingsAgree) {
    std::vector<std::vector<int32_t>> blocks(3);
    for (int i = 0; i < 2048; ++i) {
        blocks[0].push_back(1200 + (i % 7) - 3);
        blocks[1].push_back(-350 - (i % 100));
        blocks[2].push_back(2800 + ((i * 37) % 101) - 50);
    }
    const std::string rest = "25;0x000000020000000F";
    for (const std::string& answer : {AsciiAnswer(blocks, rest), IntegerAnswer(blocks, rest),
                                      PackedAnswer(blocks, 2, rest), PackedAnswer(blocks, 1, rest)}) {
        const Output out = AnswerDecode(answer, kAll);
        SCOPED_TRACE(answer.substr(0, 2));
        EXPECT_EQ(out.X, std::vector<double>(blocks[0].begin(), blocks[0].end()));
        EXPECT_EQ(out.Y, std::vector<double>(blocks[1].begin(), blocks[1].end()));
        EXPECT_EQ(out.Z, std::vector<double>(blocks[2].begin(), blocks[2].end()));
        EXPECT_EQ(out.Temperature, 25);
        EXPECT_DOUBLE_EQ(out.Timestamp, 2 * 4.294967296 + 15e-9);
    }
}

// A block's bytes are data, not text: NUL and ";" inside it neither end nor split it.
TEST(AnswerDecode, BinaryBlocksMayHoldAnyByte) {
    const std::vector<int32_t> awkward{0, 0x3B3B3B3B, 0x0A000000, -1};
    const Output out = AnswerDecode(IntegerAnswer({awkward, awkward}, "7;"), {true, false, true, true, false});
    const std::vector<double> expected(awkward.begin(), awkward.end());
    EXPECT_EQ(out.X, expected);
    EXPECT_EQ(out.Z, expected);
    EXPECT_EQ(out.Temperature, 7);
}

// One record kept from block to block, as the measuring cycle keeps it: every
// answer of the table decoded into the record that the previous case (another
// layout, another selection) left behind gives the same record as a fresh decode.
TEST(AnswerDecodeInto, KeptRecordGivesWhatAFreshOneGives) {
    Output kept;
    AnswerDecodeInto(IntegerAnswer({std::vector<int32_t>(64, 9), {1}, {2, 3}}, "99;0x0000000100000001"), kAll, kept);
    for (const DecodeCase& c : Cases()) {
        AnswerDecodeInto(c.answer, c.select, kept);
        EXPECT_EQ(kept, AnswerDecode(c.answer, c.select)) << c.name;
    }
}

TEST(AnswerDecodeInto, SameSizeBlockReusesTheArrays) {
    const std::string answer = IntegerAnswer({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, "20;");
    Output kept;
    AnswerDecodeInto(answer, kAll, kept);
    const double* x = kept.X.data();
    const double* z = kept.Z.data();
    AnswerDecodeInto(PackedAnswer({{3, 2, 1}, {6, 5, 4}, {9, 8, 7}}, 1, "21;"), kAll, kept);
    EXPECT_EQ(kept.X.data(), x);
    EXPECT_EQ(kept.Z.data(), z);
    EXPECT_EQ(kept.Z, (std::vector<double>{9, 8, 7}));
    EXPECT_EQ(kept.Temperature, 21);
}

TEST(AnswerDecode, DecimalsKeepTheLowByte) {
    EXPECT_EQ(AsciiDecimals("1." + std::string(300, '0')), 300 % 256);
    EXPECT_EQ(AsciiDecimals("12 3.5"), 0);
}

}  // namespace
}  // namespace hm::driver
