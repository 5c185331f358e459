#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "platform/system/NumberText.h"
#include "platform/system/NumberTextG6.h"

using hm::sys::FormatG6;

namespace {

struct G6Case {
    double value;
    const char* text;
};

// The choice of form, rounding half away from zero (where to_chars would round
// half to even) and the carry of a mantissa that rounds up to 10.
const G6Case kCases[] = {
    {0.0, "0.000000"},
    {1.0, "1.000000"},
    {-1.0, "-1.000000"},
    {-0.5, "-0.500000"},
    {0.0078125, "0.007813"},    // exactly halfway: away from zero
    {-0.0078125, "-0.007813"},  // and for negative values too
    {2.0078125, "2.007813"},
    {12345.678901, "1.234568E+4"},  // five integer digits: the exponent form is shorter
    {-12345.678901, "-1.234568E+4"},
    {12345.5, "12345.500000"},
    {123456.5, "123456.500000"},
    {123456.1234, "123456.123400"},  // as long as the exponent form: fixed
    {123456.12345, "1.234561E+5"},
    {100000.0, "100000.000000"},
    {0.0001, "0.000100"},
    {1e-6, "1.000000E-6"},  // just below a millionth: the mantissa carries into the exponent
    {1.5e-7, "1.500000E-7"},
    {-1.5e-7, "-1.500000E-7"},
    {9999999.5, "9999999.500000"},
    {1e7, "1.000000E+7"},
    {12345665.0, "1.234567E+7"},  // exactly halfway in the exponent form
    {99999995.0, "1.000000E+8"},  // halfway with a carry
    {1.7976931348623157e308, "1.797693E+308"},
    {5e-324, "4.940656E-324"},
    {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    {std::numeric_limits<double>::infinity(), "Inf"},
    {-std::numeric_limits<double>::infinity(), "-Inf"},
};

void ExpectTable() {
    for (const G6Case& c : kCases) EXPECT_EQ(FormatG6(c.value), c.text) << c.value;
}

}  // namespace

TEST(NumberTextG6, FormsRoundingAndSpecialValues) { ExpectTable(); }

TEST(NumberTextG6, SameTextsUnderACommaDecimalLocale) {
    const char* set = std::setlocale(LC_ALL, "de_DE.UTF-8");
    ASSERT_NE(set, nullptr) << "locales-all provides de_DE.UTF-8";
    ExpectTable();
    std::setlocale(LC_ALL, "C");
}

TEST(NumberTextG6, ReadsBackWithinThePrintedPrecision) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-12, 12);
    for (int i = 0; i < 20000; ++i) {
        const double x = mantissa(random) * std::pow(10.0, exponent(random));
        const std::string text = FormatG6(x);
        const auto back = hm::sys::ParseDouble(text);
        ASSERT_TRUE(back.has_value()) << text;
        // Six decimals in the fixed form, six decimals of the mantissa otherwise.
        const double tolerance = 5.0000001e-7 * std::max(1.0, std::fabs(x));
        const bool exponentForm = text.find('E') != std::string::npos;
        EXPECT_LE(std::fabs(*back - x), exponentForm ? 5.0000001e-7 * std::fabs(x) : tolerance) << x << " " << text;
    }
}
