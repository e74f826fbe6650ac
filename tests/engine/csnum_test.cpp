// Number and boolean texts read by the runtime's rules, whatever the locale.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/csnum.h"
#include "engine/error.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace std::string_literals;

class CsNumTest : public testing_support::EngineTest {};

// The wording shared by the integer and floating-point parsers; the boolean parser has a message
// of its own.
constexpr const char* kFormat = "Input string was not in a correct format.";

enum class Outcome { Ok, Format, Overflow };

template <class T>
struct Case {
    std::string text;
    Outcome outcome;
    // Default-initialised so that rows expecting an error can leave the value out.
    T value{};
};

// Runs each row through the parser and checks the value or the error with its exact message. T has
// to be named at the call because it cannot be deduced from a braced table; the overflow text is
// passed in since it names the type.
template <class T, class Parse>
void run_table(const std::vector<Case<T>>& table, Parse parse, const char* overflow_message) {
    for (const auto& c : table) {
        SCOPED_TRACE("text [" + c.text + "]");
        switch (c.outcome) {
            case Outcome::Ok:
                if constexpr (std::is_floating_point_v<T>) {
                    T got = parse(c.text);
                    // NaN is not equal to itself, so an equality check could never pass for that
                    // row.
                    if (std::isnan(c.value)) {
                        EXPECT_TRUE(std::isnan(got));
                    } else {
                        EXPECT_EQ(got, c.value);
                        // -0 and 0 compare equal, so only the sign bit shows whether "-0" or
                        // "-1e-50" kept its minus.
                        EXPECT_EQ(std::signbit(got), std::signbit(c.value));
                    }
                } else {
                    EXPECT_EQ(parse(c.text), c.value);
                }
                break;
            case Outcome::Format:
                // The macro does not throw, so a missing error is noted and the table goes on. An
                // error of another type leaves this try and ends the whole test as failed.
                try {
                    parse(c.text);
                    ADD_FAILURE() << "no error";
                } catch (const eng::FormatError& e) {
                    EXPECT_STREQ(e.what(), kFormat);
                }
                break;
            case Outcome::Overflow:
                try {
                    parse(c.text);
                    ADD_FAILURE() << "no error";
                } catch (const eng::OverflowError& e) {
                    EXPECT_STREQ(e.what(), overflow_message);
                    // The name is checked as well as the C++ type, since it is reported separately
                    // from the message.
                    EXPECT_EQ(e.type_name(), "OverflowException");
                }
                break;
        }
    }
}

TEST_F(CsNumTest, Int32) {
    // Rows with a NUL need the s suffix, as a plain literal would end at it. "\0" and "5" are
    // split because "\05" would be read as one octal character. NULs are ignored only at the very
    // end: "5\0 " has a blank after one and is refused. In the last row the stray x wins over the
    // range, so a parser must not report overflow before it has read the whole text.
    run_table<int32_t>(
        {
            {"5", Outcome::Ok, 5},
            {" 5 ", Outcome::Ok, 5},
            {"\t-12\r\n", Outcome::Ok, -12},
            {"+7", Outcome::Ok, 7},
            {"007", Outcome::Ok, 7},
            {"-0", Outcome::Ok, 0},
            {"2147483647", Outcome::Ok, INT32_MAX},
            {"-2147483648", Outcome::Ok, INT32_MIN},
            {"5 \0\0"s, Outcome::Ok, 5},  // trailing NULs are ignored
            {"", Outcome::Format},
            {"   ", Outcome::Format},
            {"+", Outcome::Format},
            {"1.5", Outcome::Format},
            {"1.0", Outcome::Format},
            {"1e3", Outcome::Format},
            {"1,000", Outcome::Format},  // no group separators in integers
            {"- 5", Outcome::Format},
            {"5-", Outcome::Format},
            {"1 2", Outcome::Format},
            {"0x10", Outcome::Format},
            {"\0" "5"s, Outcome::Format},
            {"5\0 "s, Outcome::Format},
            {"\xC2\xA0" "5", Outcome::Format},  // no-break space is not a number blank
            {"\xEF\xBC\x95", Outcome::Format},  // full-width digit
            {"2147483648", Outcome::Overflow},
            {"-2147483649", Outcome::Overflow},
            {"99999999999999999999999999", Outcome::Overflow},
            {"99999999999999999999999999x", Outcome::Format},  // syntax first, then range
        },
        eng::cs::parse_int32, "Value was either too large or too small for an Int32.");
}

TEST_F(CsNumTest, Int64) {
    // The limits are tried one step past each end. 18446744073709551616 is 2^64, which would wrap
    // round to 0 in a 64-bit accumulator, so overflow must be noticed while the digits are being
    // read.
    run_table<int64_t>(
        {
            {" 9223372036854775807 ", Outcome::Ok, INT64_MAX},
            {"-9223372036854775808", Outcome::Ok, INT64_MIN},
            {"2147483648", Outcome::Ok, 2147483648LL},
            {"9223372036854775808", Outcome::Overflow},
            {"-9223372036854775809", Outcome::Overflow},
            {"18446744073709551616", Outcome::Overflow},
            {"1.", Outcome::Format},
        },
        eng::cs::parse_int64, "Value was either too large or too small for an Int64.");
}

TEST_F(CsNumTest, Float) {
    const float inf = std::numeric_limits<float>::infinity();
    // 16777217 is 2^24 + 1, which a float cannot hold; it lies halfway between two floats and goes
    // to the even one, 16777216. Commas are dropped wherever they follow a digit in the whole
    // part, so "0,5" is 05, that is 5 and not a half. Exponents of twenty digits do not fit 64
    // bits and must still end as zero or overflow instead of wrapping. The names of infinity and
    // NaN count only in this exact case, and "+Infinity" is refused.
    run_table<float>(
        {
            {"2e3", Outcome::Ok, 2000.f},
            {"1,000.5", Outcome::Ok, 1000.5f},
            {" -1.5 ", Outcome::Ok, -1.5f},
            {"+.5", Outcome::Ok, 0.5f},
            {"5.", Outcome::Ok, 5.f},
            {"1E-2", Outcome::Ok, 0.01f},
            {"1e+2", Outcome::Ok, 100.f},
            {"0.1", Outcome::Ok, 0.1f},
            {"16777217", Outcome::Ok, 16777216.f},
            {"0,5", Outcome::Ok, 5.f},  // a separator after any digit
            {"1,,000", Outcome::Ok, 1000.f},
            {"1,", Outcome::Ok, 1.f},
            {"1,.5", Outcome::Ok, 1.5f},
            {"-0", Outcome::Ok, -0.f},
            {"3.4028235e38", Outcome::Ok, std::numeric_limits<float>::max()},
            {"1e-50", Outcome::Ok, 0.f},  // too small reads as zero
            {"-1e-50", Outcome::Ok, -0.f},
            {"1e-99999999999999999999", Outcome::Ok, 0.f},
            {"Infinity", Outcome::Ok, inf},
            {" -Infinity ", Outcome::Ok, -inf},
            {"NaN", Outcome::Ok, std::numeric_limits<float>::quiet_NaN()},
            {"1.5\0"s, Outcome::Ok, 1.5f},
            {"", Outcome::Format},
            {".", Outcome::Format},
            {"-", Outcome::Format},
            {"e5", Outcome::Format},
            {"1e", Outcome::Format},
            {"1e+", Outcome::Format},
            {",1", Outcome::Format},
            {"1.5,0", Outcome::Format},  // no separators in the fraction
            {"1.2.3", Outcome::Format},
            {"1 e5", Outcome::Format},
            {"1f", Outcome::Format},
            {"0x1p3", Outcome::Format},
            {"inf", Outcome::Format},
            {"infinity", Outcome::Format},
            {"nan", Outcome::Format},
            {"+Infinity", Outcome::Format},
            {"- 1", Outcome::Format},
            {"3.5e38", Outcome::Overflow},
            {"-1e39", Outcome::Overflow},
            {"1e99999999999999999999", Outcome::Overflow},
        },
        eng::cs::parse_float, "Value was either too large or too small for a Single.");
}

TEST_F(CsNumTest, Double) {
    // 3.5e38 overflows a float but is fine here, so the range check must use the target type.
    // 4.9e-324 rounds to the smallest denormal, while 1e-400 is below it and reads as zero. The
    // vertical tab and form feed count as blanks around a number.
    run_table<double>(
        {
            {"0.1", Outcome::Ok, 0.1},
            {"1,234,567.891", Outcome::Ok, 1234567.891},
            {"1e308", Outcome::Ok, 1e308},
            {"3.5e38", Outcome::Ok, 3.5e38},
            {"4.9e-324", Outcome::Ok, std::numeric_limits<double>::denorm_min()},
            {"1e-400", Outcome::Ok, 0.0},
            {"\x0B 12345678901234567890 \x0C", Outcome::Ok, 12345678901234567890.0},
            {"1e309", Outcome::Overflow},
            {"1.5.", Outcome::Format},
        },
        eng::cs::parse_double, "Value was either too large or too small for a Double.");
}

TEST_F(CsNumTest, Bool) {
    // A table of its own, since a boolean has no overflow. Case does not matter, and the blanks
    // differ from those of numbers: the no-break space refused by the Int32 table is trimmed here.
    struct B {
        std::string text;
        bool ok;
        bool value;
    };
    std::vector<B> table = {
        {"True", true, true},
        {"true", true, true},
        {"FALSE", true, false},
        {" false\t", true, false},
        {"\xE3\x80\x80True\xC2\xA0", true, true},  // ideographic and no-break spaces trimmed
        {"True\0"s, true, true},
        {"", false, false},
        {"1", false, false},
        {"yes", false, false},
        {"Tru e", false, false},
        {"Truee", false, false},
    };
    for (const auto& c : table) {
        SCOPED_TRACE("text [" + c.text + "]");
        if (c.ok) {
            EXPECT_EQ(eng::cs::parse_bool(c.text), c.value);
            // Leaves the error check below to the rows that must fail.
            continue;
        }
        try {
            eng::cs::parse_bool(c.text);
            ADD_FAILURE() << "no error";
        } catch (const eng::FormatError& e) {
            EXPECT_STREQ(e.what(), "String was not recognized as a valid Boolean.");
        }
    }
}

TEST(RoundEven, HalvesGoToTheEvenNeighbour) {
    // Plain rounding would give 3 for 2.5, where the even neighbour is 2. 8388609 is 2^23 + 1;
    // floats of that size have no fraction left, so they must come back unchanged, as must 1e9.
    const std::pair<float, float> table[] = {{0.5f, 0},  {1.5f, 2},   {2.5f, 2},   {3.5f, 4},   {-0.5f, 0},
                                             {-1.5f, -2}, {-2.5f, -2}, {2.4f, 2},   {2.6f, 3},   {-2.6f, -3},
                                             {7, 7},      {0, 0},      {1e9f, 1e9f}, {8388609.0f, 8388609.0f}};
    for (const auto& [in, out] : table) EXPECT_EQ(eng::cs::round_even(in), out) << in;
    // Needed because the table's equality check accepts 0 for -0.
    EXPECT_TRUE(std::signbit(eng::cs::round_even(-0.5f))) << "the sign of a zero stays";
}

}  // namespace
