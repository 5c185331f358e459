// Reading "cal.dat": matrix position by format number, element scaling, the
// product with a block, the calibration date and its age.
#include "driver/CalFile.h"

#include <gtest/gtest.h>

#include "CalFileBuilder.h"
#include "driver/RevisionInfo.h"
#include "driver/RotationMatrix.h"

namespace hm::driver {
namespace {

using testing::CalFile;
using testing::kStoredIdentity;
using testing::StoredMatrix;

// Nine distinct small integers, so each element read back shows which stored word it came from;
// none of them matches a word of the identity.
constexpr StoredMatrix kMarker{1, 2, 3, 4, 5, 6, 7, 8, 9};

// One row of the position table: the format text written at offset 42, and the offset the matrix
// must then be read from.
struct FormatCase {
    const char* format;
    size_t expectedOffset;
};

class MatrixPosition : public ::testing::TestWithParam<FormatCase> {};

// The matrix is written only where the format number says; the other slot holds
// another matrix, so reading the wrong one shows.
TEST_P(MatrixPosition, FollowsTheFormatNumber) {
    // The slot the format does not name gets the identity, so reading it would give 0 at [0][1]
    // and 1.0 at [2][2] instead of the marker values.
    const size_t other = GetParam().expectedOffset == 126 ? 558 : 126;
    std::string file = CalFile(GetParam().format, "2024-01-01 00:00:00", kMarker, GetParam().expectedOffset);
    testing::PutAt(file, other, testing::BigEndian(kStoredIdentity));
    const CalMatrix read = CalRotationMatrix(file);
    ASSERT_TRUE(read.complete);
    // Row-major: [0][1] is stored word 1 (value 2) and [2][2] is word 8 (value 9), each divided by
    // 2147483647.
    EXPECT_DOUBLE_EQ(read.matrix[0][1], 2 / 2147483647.0);
    EXPECT_DOUBLE_EQ(read.matrix[2][2], 9 / 2147483647.0);
}

// The format is taken as a number. 1.99 still takes 558, 2.0 with a trailing blank still takes
// 126, and text that is no number takes 558.
INSTANTIATE_TEST_SUITE_P(Formats, MatrixPosition,
                         ::testing::Values(FormatCase{"1", 558}, FormatCase{"2", 126}, FormatCase{"3", 126},
                                           FormatCase{"1.99", 558}, FormatCase{"2.0 ", 126}, FormatCase{"none", 558}));

TEST(CalRotationMatrix, ScalesTheStoredIntegers) {
    // Plus and minus 2147483647 are the stored extremes. They divide to exactly 1.0 and -1.0, so
    // exact equality holds.
    const StoredMatrix stored{2147483647, -2147483647, 0, 0, 0, 0, 0, 0, 0};
    const CalMatrix read = CalRotationMatrix(CalFile("2", "", stored, 126));
    EXPECT_EQ(read.matrix[0][0], 1.0);
    EXPECT_EQ(read.matrix[0][1], -1.0);
    EXPECT_EQ(read.matrix[0][2], 0.0);
}

TEST(CalRotationMatrix, ShortAnswerGivesAZeroIncompleteMatrix) {
    const std::string file = CalFile("2", "", kStoredIdentity, 126);
    // The matrix takes 36 bytes from 126, so its last byte sits at 161. A cut at 161 (126 + 35)
    // still lacks that byte and must give the zero, incomplete matrix, while 162 is enough.
    for (size_t size : {size_t{0}, size_t{100}, size_t{126 + 35}}) {
        const CalMatrix read = CalRotationMatrix(file.substr(0, size));
        EXPECT_FALSE(read.complete) << size;
        EXPECT_EQ(read.matrix, RotationMatrix{}) << size;
    }
    EXPECT_TRUE(CalRotationMatrix(file.substr(0, 126 + 36)).complete);
}

// Row r of the stored matrix gives corrected axis r; a transposed product would
// give other outputs.
TEST(RotateSamples, AppliesAnAsymmetricMatrixRowByRow) {
    // Transposed, the first output would take column 0, that is Bz, and give {100, 200} instead of
    // {10, 20}.
    const StoredMatrix permute{0, 2147483647, 0, 0, 0, -2147483647, 2147483647, 0, 0};
    const CalMatrix read = CalRotationMatrix(CalFile("1", "", permute, 558));
    const RotatedSamples out = RotateSamples(read.matrix, {1, 2}, {10, 20}, {100, 200});
    EXPECT_EQ(out.bx, (std::vector<double>{10, 20}));      // By
    EXPECT_EQ(out.by, (std::vector<double>{-100, -200}));  // -Bz
    EXPECT_EQ(out.bz, (std::vector<double>{1, 2}));        // Bx
}

TEST(RotateSamples, ExtendsShortArraysWithZeros) {
    // Row 0 sums all three axes, and samples missing from the shorter arrays count as 0. So bx =
    // {1+10+0, 2+20+0, 3+0+0} = {11, 22, 3}, and every output takes the longest input's length.
    const RotationMatrix ones{{{1, 1, 1}, {0, 1, 0}, {0, 0, 1}}};
    const RotatedSamples out = RotateSamples(ones, {1, 2, 3}, {10, 20}, {});
    EXPECT_EQ(out.bx, (std::vector<double>{11, 22, 3}));
    EXPECT_EQ(out.by, (std::vector<double>{10, 20, 0}));
    EXPECT_EQ(out.bz, (std::vector<double>{0, 0, 0}));
    const RotatedSamples none = RotateSamples(IdentityMatrix(), {}, {}, {});
    EXPECT_TRUE(none.bx.empty() && none.by.empty() && none.bz.empty());
}

TEST(RotateSamples, StoredIdentityGivesTheInputs) {
    const CalMatrix read = CalRotationMatrix(CalFile("2", "", kStoredIdentity, 126));
    // Stored identity words divide to exactly 1.0 and 0.0, so even these fractional and large
    // samples come back bit for bit.
    const std::vector<double> x{1.25, -3e5}, y{0.1, 7}, z{-2, 1e-3};
    const RotatedSamples out = RotateSamples(read.matrix, x, y, z);
    EXPECT_EQ(out.bx, x);
    EXPECT_EQ(out.by, y);
    EXPECT_EQ(out.bz, z);
}

TEST(CalDate, FieldsAndTextComeFromTheirPositions) {
    const std::string file = CalFile("2", "2023-07-14 09:05:59", kStoredIdentity, 126);
    // The text holds only the date part, the first ten characters stored at 74, while the fields
    // also carry the time.
    EXPECT_EQ(CalDateText(file), "2023-07-14");
    const sys::DateTime d = CalDateFields(file);
    EXPECT_EQ(std::tie(d.year, d.month, d.day, d.hour, d.minute, d.second), std::make_tuple(2023, 7, 14, 9, 5, 59));
}

// Tests run with TZ=UTC, so local time is UTC here.
class CalibrationAge : public ::testing::Test {
  protected:
    const std::string file = CalFile("2", "2023-07-14 09:05:59", kStoredIdentity, 126);
    sys::TimeStamp calibration() const {
        sys::TimeStamp t;
        EXPECT_TRUE(sys::FromLocalDateTime({2023, 7, 14, 9, 5, 59, 0.0}, t));
        return t;
    }
};

TEST_F(CalibrationAge, ExactlyEighteenMonthsIsNotOlder) {
    // 47336400 s is 1.5 × 365.25 days × 86400 s, that is 547.875 days. At exactly that age the
    // date is not yet older than 18 months.
    const sys::TimeStamp now = sys::AddSeconds(calibration(), 47336400);
    const CalibrationDate date = ReadCalibrationDate(file, now);
    EXPECT_TRUE(date.valid);
    EXPECT_EQ(date.text, "2023-07-14");
    EXPECT_FALSE(date.over18Months);
}

TEST_F(CalibrationAge, OneSecondMoreIsOlder) {
    EXPECT_TRUE(ReadCalibrationDate(file, sys::AddSeconds(calibration(), 47336401)).over18Months);
}

TEST_F(CalibrationAge, InvalidOrMissingDateIsNotValidAndCountsAsTooOld) {
    // 1e9 seconds is about 31.7 years after the calibration.
    const sys::TimeStamp now = sys::AddSeconds(calibration(), 1e9);
    // Feb 30 and month 13 fail as calendar dates and "garbage" fails as text. The cut at 78 keeps
    // only "2023" of the date, and the empty string has no date at all.
    for (const std::string& bad : {CalFile("2", "2023-02-30 00:00:00", kStoredIdentity, 126),
                                   CalFile("2", "2023-13-01 00:00:00", kStoredIdentity, 126),
                                   CalFile("2", "garbage", kStoredIdentity, 126), file.substr(0, 78), std::string()}) {
        const CalibrationDate date = ReadCalibrationDate(bad, now);
        EXPECT_FALSE(date.valid) << date.text;
        EXPECT_TRUE(date.over18Months) << date.text;
    }
}

TEST(InstrumentDriverRevision, IsTwoLinesWithoutLineEnd) {
    // The text is a fixed first line of 17 characters with its newline, then a non-empty second
    // line with no newline after it.
    const std::string text = InstrumentDriverRevision();
    EXPECT_EQ(text.substr(0, 17), "REV 4.0, 02/2012\n");
    EXPECT_GT(text.size(), 17u);
    EXPECT_EQ(text.find('\n', 17), std::string::npos);
    EXPECT_NE(text.back(), '\n');
}

}  // namespace
}  // namespace hm::driver
