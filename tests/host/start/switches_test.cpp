// The checked number reader every setting and tool argument goes through,
// and the settings' fall-back to their defaults with one line.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "host/platform/checked_number.h"
#include "host/platform/switches.h"
#include "tests/support/test_support.h"

namespace {

using kstest::ScopedEnv;

TEST(CheckedNumber, TakesOnlyAWholeNumberInItsRange) {
  struct Case {
    const char* text;
    long long low, high;
    ks::NumberBase base;
    bool ok;
    long long value;
  } cases[] = {
      {"0", 0, 10, ks::NumberBase::kDecimal, true, 0},
      {"10", 0, 10, ks::NumberBase::kDecimal, true, 10},
      {"11", 0, 10, ks::NumberBase::kDecimal, false, 0},
      {"-1", 0, 10, ks::NumberBase::kDecimal, false, 0},
      {"+7", 0, 10, ks::NumberBase::kDecimal, true, 7},
      {"-2147483648", INT_MIN, INT_MAX, ks::NumberBase::kDecimal, true, INT_MIN},
      {"2147483647", INT_MIN, INT_MAX, ks::NumberBase::kDecimal, true, INT_MAX},
      // Past the int range: atoi's wrap-round would have made these valid.
      {"-2147483649", INT_MIN, INT_MAX, ks::NumberBase::kDecimal, false, 0},
      {"2147483648", INT_MIN, INT_MAX, ks::NumberBase::kDecimal, false, 0},
      {"4294967297", 0, 100, ks::NumberBase::kDecimal, false, 0},
      // The edges of the widest range, and one past them.
      {"9223372036854775807", LLONG_MIN, LLONG_MAX, ks::NumberBase::kDecimal, true, LLONG_MAX},
      {"-9223372036854775808", LLONG_MIN, LLONG_MAX, ks::NumberBase::kDecimal, true, LLONG_MIN},
      {"9223372036854775808", LLONG_MIN, LLONG_MAX, ks::NumberBase::kDecimal, false, 0},
      {"-9223372036854775809", LLONG_MIN, LLONG_MAX, ks::NumberBase::kDecimal, false, 0},
      {"99999999999999999999", LLONG_MIN, LLONG_MAX, ks::NumberBase::kDecimal, false, 0},
      {"18446744073709551617", LLONG_MIN, LLONG_MAX, ks::NumberBase::kDecimal, false, 0},  // 2^64 + 1
      // Not a number, or a number with something around it.
      {"", 0, 10, ks::NumberBase::kDecimal, false, 0},
      {"-", 0, 10, ks::NumberBase::kDecimal, false, 0},
      {"+", 0, 10, ks::NumberBase::kDecimal, false, 0},
      {" 5", 0, 10, ks::NumberBase::kDecimal, false, 0},
      {"5 ", 0, 10, ks::NumberBase::kDecimal, false, 0},
      {"5x", 0, 10, ks::NumberBase::kDecimal, false, 0},
      {"--5", -10, 10, ks::NumberBase::kDecimal, false, 0},
      {"1e3", 0, 5000, ks::NumberBase::kDecimal, false, 0},
      {"3.0", 0, 10, ks::NumberBase::kDecimal, false, 0},
      {"0x10", 0, 100, ks::NumberBase::kDecimal, false, 0},
      // Hexadecimal only after 0x, where it is offered; a leading 0 is decimal.
      {"0x10", 0, 100, ks::NumberBase::kDecimalOrHex, true, 16},
      {"0XfF", 0, 255, ks::NumberBase::kDecimalOrHex, true, 255},
      {"-0x10", -16, 0, ks::NumberBase::kDecimalOrHex, true, -16},
      {"010", 0, 100, ks::NumberBase::kDecimalOrHex, true, 10},
      {"ff", 0, 255, ks::NumberBase::kDecimalOrHex, false, 0},
      {"0x", 0, 255, ks::NumberBase::kDecimalOrHex, false, 0},
      {"0x1g", 0, 255, ks::NumberBase::kDecimalOrHex, false, 0},
      {"0x8000000000000000", LLONG_MIN, LLONG_MAX, ks::NumberBase::kDecimalOrHex, false, 0},
      {"0x10000000000000000", LLONG_MIN, LLONG_MAX, ks::NumberBase::kDecimalOrHex, false, 0},
  };
  for (const Case& c : cases) {
    long long v = -12345;
    EXPECT_EQ(ks::ReadInteger(c.text, c.low, c.high, &v, c.base), c.ok) << "'" << c.text << "'";
    EXPECT_EQ(v, c.ok ? c.value : -12345) << "'" << c.text << "'";
  }
  long long v = 0;
  EXPECT_FALSE(ks::ReadInteger(nullptr, 0, 1, &v));
}

// Decimal digits and one point only: what strtod would take besides (an
// exponent, hexadecimal, "inf", "nan", a blank) is no setting's number.
TEST(CheckedNumber, TakesOnlyADecimalNumberInItsRange) {
  const std::string huge(400, '9');  // past every double
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"2", true, 2},        {"0.5", true, 0.5},      {"-3.25", true, -3.25}, {"+7", true, 7},
      {".5", true, 0.5},     {"3.", true, 3},         {"-0", true, 0},        {"099.50", true, 99.5},
      {"1e2", false, 0},     {"1E2", false, 0},       {"1e999", false, 0},    {"-1e999", false, 0},
      {"0x10", false, 0},    {"0x1p9", false, 0},     {"0X1P-2", false, 0},   {"nan", false, 0},
      {"inf", false, 0},     {"-infinity", false, 0}, {"101", false, 0},      {"-101", false, 0},
      {"", false, 0},        {"-", false, 0},         {".", false, 0},        {"+.", false, 0},
      {" 1", false, 0},      {"1 ", false, 0},        {"1.5x", false, 0},     {"1.2.3", false, 0},
      {"--1", false, 0},     {"1,5", false, 0},       {huge.c_str(), false, 0},
  };
  for (const Case& c : cases) {
    double v = -7;
    EXPECT_EQ(ks::ReadReal(c.text, -100, 100, &v), c.ok) << "'" << c.text << "'";
    EXPECT_EQ(v, c.ok ? c.value : -7) << "'" << c.text << "'";
  }
}

// A setting out of its range or not a number takes its default and says so
// in one line; unset or empty, it takes the default silently.
// A decimal setting (KS_SPU_BASS and the like) the same way: hexadecimal
// and exponents take the default with one line.
TEST(CheckedNumber, SettingsFallBackToTheirDefaultWithOneLine) {
  const std::string line = "PC_Config: KS_TEST_NUMBER=";
  struct Case {
    const char* value;  // null: unset
    bool decimal;       // read by EnvReal from 0 to 16 (default 2), else EnvInteger from 0 to 600 (default 7)
    double expected;
    const char* message;  // what follows the key and value; empty: nothing printed
  } cases[] = {
      {nullptr, false, 7, ""},
      {"", false, 7, ""},
      {"0", false, 0, ""},
      {"600", false, 600, ""},
      {"601", false, 7, "601 is not a whole number from 0 to 600 -- 7 is used\n"},
      {"-2147483649", false, 7, "-2147483649 is not a whole number from 0 to 600 -- 7 is used\n"},
      {"4294967296", false, 7, "4294967296 is not a whole number from 0 to 600 -- 7 is used\n"},
      {"12abc", false, 7, "12abc is not a whole number from 0 to 600 -- 7 is used\n"},
      {" 12", false, 7, " 12 is not a whole number from 0 to 600 -- 7 is used\n"},
      {nullptr, true, 2, ""},
      {"", true, 2, ""},
      {"0.6", true, 0.6, ""},
      {"16", true, 16, ""},
      {"0x10", true, 2, "0x10 is not a number from 0 to 16 -- 2 is used\n"},
      {"1e1", true, 2, "1e1 is not a number from 0 to 16 -- 2 is used\n"},
      {"16.5", true, 2, "16.5 is not a number from 0 to 16 -- 2 is used\n"},
  };
  for (const Case& c : cases) {
    ScopedEnv env("KS_TEST_NUMBER", c.value);
    testing::internal::CaptureStderr();
    const double got = c.decimal ? ks::EnvReal("KS_TEST_NUMBER", 0, 16, 2)
                                 : static_cast<double>(ks::EnvInteger("KS_TEST_NUMBER", 0, 600, 7));
    EXPECT_EQ(got, c.expected) << (c.value ? c.value : "unset");
    const std::string expected = *c.message ? line + c.message : "";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), expected) << (c.value ? c.value : "unset");
  }
}

TEST(CheckedNumber, SwitchesAreWholeNumbersZeroOffAnyOtherOn) {
  struct Case {
    const char* value;
    bool fallback, on, said;
  } cases[] = {
      {nullptr, false, false, false}, {"", false, false, false},  {nullptr, true, true, false},
      {"0", true, false, false},      {"1", false, true, false},  {"2", false, true, false},
      {"-1", false, true, false},     {"yes", false, false, true}, {"yes", true, true, true},
      {"0abc", true, true, true},     {"99999999999", false, false, true}, {"-2147483649", false, false, true},
  };
  for (const Case& c : cases) {
    ScopedEnv env("KS_TEST_SWITCH", c.value);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ks::EnvSwitch("KS_TEST_SWITCH", c.fallback), c.on) << (c.value ? c.value : "unset");
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string expected = c.said ? std::string("PC_Config: KS_TEST_SWITCH=") + c.value +
                                              " is not a whole number (0 off, any other on) -- " +
                                              (c.fallback ? "on" : "off") + " is used\n"
                                        : "";
    EXPECT_EQ(err, expected) << (c.value ? c.value : "unset");
  }
}

}  // namespace
