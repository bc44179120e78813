// Numbers read from text, checked: the whole text is the number (a sign, then
// digits, and for a decimal number a point; no blanks, nothing after them) and
// it lies in the range the caller names. The settings (switches.h) and the tools' arguments
// (tools/common/cli_args.h) read every number here, so none wraps round, is
// cut at the first stray character or is taken from an empty text.
#pragma once

#include <climits>
#include <cmath>
#include <cstdlib>

namespace ks {

enum class NumberBase {
  kDecimal,       // digits 0-9 only
  kDecimalOrHex,  // hexadecimal after "0x" or "0X", else decimal (a leading 0 is not octal)
};

// True and the number in `out` when `text` is a whole number from `low` to
// `high`; false, and `out` untouched, for anything else.
inline bool ReadInteger(const char* text, long long low, long long high, long long* out,
                        NumberBase base = NumberBase::kDecimal) {
  if (!text) return false;
  const char* p = text;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  unsigned radix = 10;
  if (base == NumberBase::kDecimalOrHex && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    radix = 16;
    p += 2;
  }
  if (*p == '\0') return false;
  // The magnitude is gathered up to that of LLONG_MIN; anything larger is
  // outside every range a caller can name.
  constexpr unsigned long long kLimit = 1ULL << 63;
  unsigned long long magnitude = 0;
  for (; *p; ++p) {
    unsigned digit;
    if (*p >= '0' && *p <= '9')
      digit = static_cast<unsigned>(*p - '0');
    else if (radix == 16 && *p >= 'a' && *p <= 'f')
      digit = static_cast<unsigned>(*p - 'a' + 10);
    else if (radix == 16 && *p >= 'A' && *p <= 'F')
      digit = static_cast<unsigned>(*p - 'A' + 10);
    else
      return false;
    if (magnitude > (kLimit - digit) / radix) return false;
    magnitude = magnitude * radix + digit;
  }
  long long value;
  if (negative)
    value = magnitude == kLimit ? LLONG_MIN : -static_cast<long long>(magnitude);
  else if (magnitude == kLimit)
    return false;
  else
    value = static_cast<long long>(magnitude);
  if (value < low || value > high) return false;
  *out = value;
  return true;
}

// The same for an int range.
inline bool ReadInt(const char* text, int low, int high, int* out, NumberBase base = NumberBase::kDecimal) {
  long long v = 0;
  if (!ReadInteger(text, low, high, &v, base)) return false;
  *out = static_cast<int>(v);
  return true;
}

// True and the number in `out` when `text` is a decimal number from `low`
// to `high`: an optional sign, then digits with at most one decimal point
// among or around them ("2", "-0.6", ".5", "3."), the whole text. Nothing
// else strtod would take: no blank, exponent, hexadecimal, "inf" or "nan".
inline bool ReadReal(const char* text, double low, double high, double* out) {
  if (!text) return false;
  const char* p = text;
  if (*p == '-' || *p == '+') ++p;
  bool digit = false, point = false;
  for (; *p; ++p) {
    if (*p >= '0' && *p <= '9') digit = true;
    else if (*p == '.' && !point) point = true;
    else return false;
  }
  if (!digit) return false;
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  // Written so that NaN fails: it lies in no range.
  if (*end != '\0' || !std::isfinite(v) || !(v >= low && v <= high)) return false;
  *out = v;
  return true;
}

}  // namespace ks
