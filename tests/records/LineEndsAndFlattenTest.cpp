/*
 * Tests conversion between stored and text-mode line ends, the big-endian round trip through
 * FlatWriter and FlatReader, and how the reader behaves when data runs out or a text count is bad.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/system/Flatten.h"
#include "platform/system/LineEnds.h"

using namespace hm::sys;

TEST(LineEnds, TextModeWriteAndRead) {
    struct Case {
        std::string stored, written, readBack;
    } cases[] = {
        {"a\nb", "a\r\nb", "a\nb"},   {"a\rb", "a\r\nb", "a\nb"},  // a lone CR does not survive
        {"a\r\nb", "a\r\nb", "a\nb"}, {"\n\n", "\r\n\r\n", "\n\n"},
        {"x\r", "x\r\n", "x\n"},      {std::string("\0\n", 2), std::string("\0\r\n", 3), std::string("\0\n", 2)},
    };
    // Writing turns each LF, lone CR and CR LF into CR LF, so a lone CR reads back as LF.
    for (const Case& c : cases) {
        EXPECT_EQ(ToTextModeLineEnds(c.stored), c.written);
        EXPECT_EQ(FromTextModeLineEnds(c.written), c.readBack);
    }
    // Reading: in a run of CRs before an LF the last joins the LF; a final CR becomes LF.
    EXPECT_EQ(FromTextModeLineEnds("a\r\r\nb\r"), "a\n\nb\n");
}

TEST(Flatten, BigEndianElementsRoundTrip) {
    FlatWriter w;
    w.u8(0xAB);
    w.u16(0x1234);
    w.u32(0xDEADBEEF);
    w.i32(-2);
    w.f64(-0.04);
    w.boolean(true);
    w.text("hi");
    const std::string& b = w.bytes();
    // Sizes are u8 1, u16 2, u32 4, i32 4, f64 8, boolean 1, and text as a 4-byte count plus 2
    // bytes, which is 26 in all.
    ASSERT_EQ(b.size(), 1u + 2 + 4 + 4 + 8 + 1 + 4 + 2);
    EXPECT_EQ(b.substr(0, 3), "\xAB\x12\x34");
    // The i32 starts at byte 7 (1+2+4), and -2 in big-endian two's complement is FF FF FF FE.
    EXPECT_EQ(b.substr(7, 4), "\xFF\xFF\xFF\xFE");
    FlatReader r(b);
    EXPECT_EQ(r.u8(), 0xAB);
    EXPECT_EQ(r.u16(), 0x1234);
    EXPECT_EQ(r.u32(), 0xDEADBEEFu);
    EXPECT_EQ(r.i32(), -2);
    EXPECT_EQ(r.f64(), -0.04);
    EXPECT_TRUE(r.boolean());
    EXPECT_EQ(r.text(), "hi");
    EXPECT_TRUE(r.exact());
}

TEST(Flatten, ElementsBeyondTheDataReadAsZeroAndStillAdvance) {
    FlatReader r(std::string_view("\x01\x02\x03", 3));
    EXPECT_EQ(r.u16(), 0x0102);
    // Of the 3 bytes, u16 takes 2. The u32 needs 4 but only 1 is left, so it reads 0 and the
    // position still advances to 2+4=6.
    EXPECT_EQ(r.u32(), 0u);  // one byte left: does not fit
    EXPECT_EQ(r.position(), 6u);
    EXPECT_EQ(r.u8(), 0);
    EXPECT_FALSE(r.complete());
}

TEST(Flatten, ANegativeOrOversizedTextCountGivesAnEmptyText) {
    // The all-FF count is negative, and 5 exceeds the 4 bytes that follow ("abc" and 0x07). In
    // both cases the text is empty and reading resumes after the count.
    for (std::string count : {std::string("\xFF\xFF\xFF\xFF", 4), std::string("\x00\x00\x00\x05", 4)}) {
        const std::string data = count + "abc" + "\x07";
        FlatReader r(data);
        EXPECT_EQ(r.text(), "");
        EXPECT_EQ(r.position(), 4u);  // right after the count
        EXPECT_EQ(r.u8(), 'a');
        EXPECT_FALSE(r.exact());
    }
}
