#include "log_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace orvix::kernel {
namespace {

// Widths and precisions above this go to vsnprintf, which also knows what
// to do with fields beyond the range of int.
constexpr int kMaxField = 4096;

// "00" to "99", for two decimal digits at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// The argument list, wrapped so that it can be handed on by reference.
struct Arguments {
  va_list list;
};

// The text being built: bytes beyond the room are counted, not written.
class TextSink {
 public:
  TextSink(char* out, size_t capacity)
      : out_(out), room_(capacity > 0 ? capacity - 1 : 0), terminated_(capacity > 0) {}

  void put(const char* text, size_t length) {
    if (length != 0 && used_ < room_)
      std::memcpy(out_ + used_, text, std::min(length, room_ - used_));
    used_ += length;
  }
  void fill(char c, size_t count) {
    if (count != 0 && used_ < room_) std::memset(out_ + used_, c, std::min(count, room_ - used_));
    used_ += count;
  }
  // The place of the next length bytes when all of them fit, else null.
  // The caller writes them there and calls advance.
  char* place(size_t length) {
    return room_ - std::min(used_, room_) >= length ? out_ + used_ : nullptr;
  }
  void advance(size_t length) { used_ += length; }
  void finish() {
    if (terminated_) out_[std::min(used_, room_)] = '\0';
  }
  size_t length() const { return used_; }

 private:
  char* out_;
  size_t room_;
  bool terminated_;
  size_t used_ = 0;
};

// One conversion: "%" flags width precision length conversion.
struct Conversion {
  bool left = false;
  bool plus = false;
  bool space = false;
  bool alternate = false;
  bool zero = false;
  size_t width = 0;
  int precision = -1;  // none
  char length = 0;     // 'H' for "hh", 'q' for "ll", else the letter
  char letter = 0;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a decimal field; false when it is a positional argument ("n$").
bool readField(const char*& p, int& value) {
  int read = 0;
  for (; isDigit(*p); ++p) read = std::min(read * 10 + (*p - '0'), kMaxField + 1);
  value = read;
  return *p != '$';
}

// A field taken from the arguments ("*"); false when it is positional.
bool readStarField(const char*& p, Arguments& args, int& value) {
  ++p;
  if (isDigit(*p)) return false;
  value = va_arg(args.list, int);
  return true;
}

void readFlags(const char*& p, Conversion& conversion) {
  for (;; ++p) {
    switch (*p) {
      case '-': conversion.left = true; continue;
      case '+': conversion.plus = true; continue;
      case ' ': conversion.space = true; continue;
      case '#': conversion.alternate = true; continue;
      case '0': conversion.zero = true; continue;
      default: return;
    }
  }
}

bool readWidth(const char*& p, Arguments& args, Conversion& conversion) {
  int width = 0;
  if (*p == '*') {
    if (!readStarField(p, args, width)) return false;
    if (width < 0) {  // a negative width taken from the arguments means "-"
      if (width == INT_MIN) return false;
      conversion.left = true;
      width = -width;
    }
  } else if (!readField(p, width)) {
    return false;
  }
  if (width > kMaxField) return false;
  conversion.width = static_cast<size_t>(width);
  return true;
}

bool readPrecision(const char*& p, Arguments& args, Conversion& conversion) {
  if (*p != '.') return true;
  ++p;
  int precision = 0;
  if (*p == '*') {
    if (!readStarField(p, args, precision)) return false;
    if (precision < 0) precision = -1;  // a negative one counts as none
  } else if (!readField(p, precision)) {
    return false;
  }
  if (precision > kMaxField) return false;
  conversion.precision = precision;
  return true;
}

void readLength(const char*& p, Conversion& conversion) {
  switch (*p) {
    case 'h':
    case 'l':
      conversion.length = *p++;
      if (*p == conversion.length) {
        conversion.length = conversion.length == 'h' ? 'H' : 'q';
        ++p;
      }
      return;
    case 'j':
    case 'z':
    case 't': conversion.length = *p++; return;
    default: return;
  }
}

// Reads what follows a "%"; false for a conversion left to vsnprintf.
bool readConversion(const char*& p, Arguments& args, Conversion& conversion) {
  readFlags(p, conversion);
  if (!readWidth(p, args, conversion) || !readPrecision(p, args, conversion)) return false;
  readLength(p, conversion);
  conversion.letter = *p;
  if (*p != '\0') ++p;
  return true;
}

int64_t signedArgument(Arguments& args, char length) {
  switch (length) {
    case 'H': return static_cast<signed char>(va_arg(args.list, int));
    case 'h': return static_cast<short>(va_arg(args.list, int));
    case 'l': return va_arg(args.list, long);
    case 'q': return va_arg(args.list, long long);
    case 'j': return va_arg(args.list, intmax_t);
    case 'z': return va_arg(args.list, std::make_signed_t<size_t>);
    case 't': return va_arg(args.list, ptrdiff_t);
    default: return va_arg(args.list, int);
  }
}

uint64_t unsignedArgument(Arguments& args, char length) {
  switch (length) {
    case 'H': return static_cast<unsigned char>(va_arg(args.list, unsigned));
    case 'h': return static_cast<unsigned short>(va_arg(args.list, unsigned));
    case 'l': return va_arg(args.list, unsigned long);
    case 'q': return va_arg(args.list, unsigned long long);
    case 'j': return va_arg(args.list, uintmax_t);
    case 'z': return va_arg(args.list, size_t);
    case 't': return static_cast<uint64_t>(va_arg(args.list, ptrdiff_t));
    default: return va_arg(args.list, unsigned);
  }
}

// 10^0 to 10^19.
constexpr std::array<uint64_t, 20> kPowersOfTen = [] {
  std::array<uint64_t, 20> powers{};
  uint64_t power = 1;
  for (uint64_t& entry : powers) {
    entry = power;
    power *= 10;
  }
  return powers;
}();

// The number of decimal digits, from the bit length (1233 / 4096 is just
// above log10 of 2) without dividing.
size_t decimalCount(uint64_t value) {
  if (value < 10) return 1;
  const size_t estimate = static_cast<size_t>(std::bit_width(value)) * 1233 >> 12;
  return estimate + (value >= kPowersOfTen[estimate] ? 1 : 0);
}

size_t hexCount(uint64_t value) {
  size_t count = 1;
  for (; value >= 16; value >>= 4) ++count;
  return count;
}

// Writes the digits of value ending at end, two at a time; in 32 bits
// where the value fits, whose divisions are quicker.
template <typename Unsigned>
void writeDecimal(char* end, Unsigned value) {
  for (; value >= 100; value /= 100) {
    end -= 2;
    std::memcpy(end, &kDigitPairs[2 * (value % 100)], 2);
  }
  if (value >= 10)
    std::memcpy(end - 2, &kDigitPairs[2 * value], 2);
  else
    end[-1] = static_cast<char>('0' + value);
}

void writeHex(char* end, uint64_t value, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  do {
    *--end = digits[value & 15];
    value >>= 4;
  } while (value != 0);
}

// The digits of a number. They are written straight into the output where
// they fit: a copy through a small buffer would read back bytes that were
// only just stored, which the processor makes wait.
void putDigits(TextSink& sink, uint64_t value, size_t count, bool hex, bool upper) {
  char spare[24];
  char* at = sink.place(count);
  char* const start = at != nullptr ? at : spare;
  if (hex)
    writeHex(start + count, value, upper);
  else if (value <= UINT32_MAX)
    writeDecimal(start + count, static_cast<uint32_t>(value));
  else
    writeDecimal(start + count, value);
  if (at != nullptr)
    sink.advance(count);
  else
    sink.put(spare, count);
}

// The text between its padding: blanks before it, or after it with "-".
void putPadded(TextSink& sink, const Conversion& conversion, const char* text, size_t length) {
  const size_t pad = conversion.width > length ? conversion.width - length : 0;
  if (!conversion.left) sink.fill(' ', pad);
  sink.put(text, length);
  if (conversion.left) sink.fill(' ', pad);
}

// A number: sign or "0x", zeros up to the precision, the digits, all
// padded to the width with blanks, or with zeros after the sign when "0"
// is given without a precision.
void putInteger(TextSink& sink, const Conversion& conversion, uint64_t magnitude, bool negative) {
  const bool hex = conversion.letter == 'x' || conversion.letter == 'X';
  size_t count = 0;
  if (magnitude != 0 || conversion.precision != 0)
    count = hex ? hexCount(magnitude) : decimalCount(magnitude);

  char prefix[2];
  size_t prefixLength = 0;
  if (conversion.letter == 'd' || conversion.letter == 'i') {
    if (negative || conversion.plus || conversion.space)
      prefix[prefixLength++] = negative ? '-' : conversion.plus ? '+' : ' ';
  } else if (hex && conversion.alternate && magnitude != 0) {
    prefix[prefixLength++] = '0';
    prefix[prefixLength++] = conversion.letter;
  }
  const size_t precision = conversion.precision > 0 ? static_cast<size_t>(conversion.precision) : 0;
  const size_t zeros = precision > count ? precision - count : 0;
  const size_t body = prefixLength + zeros + count;
  const size_t pad = conversion.width > body ? conversion.width - body : 0;
  const bool zeroPad = conversion.zero && !conversion.left && conversion.precision < 0;

  if (!conversion.left && !zeroPad) sink.fill(' ', pad);
  sink.put(prefix, prefixLength);
  sink.fill('0', zeroPad ? zeros + pad : zeros);
  if (count != 0) putDigits(sink, magnitude, count, hex, conversion.letter == 'X');
  if (conversion.left) sink.fill(' ', pad);
}

// True when the conversion carries nothing beyond a width, "-" and (when
// allowed) a precision: the form in which c, s and p are formatted here.
bool plainField(const Conversion& conversion, bool precisionAllowed) {
  return !conversion.plus && !conversion.space && !conversion.alternate && !conversion.zero &&
         conversion.length == 0 && (precisionAllowed || conversion.precision < 0);
}

bool putConversion(TextSink& sink, const Conversion& conversion, Arguments& args) {
  switch (conversion.letter) {
    case 'd':
    case 'i': {
      if (conversion.alternate) return false;
      const int64_t value = signedArgument(args, conversion.length);
      const uint64_t magnitude =
          value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
      putInteger(sink, conversion, magnitude, value < 0);
      return true;
    }
    case 'u':
      if (conversion.alternate) return false;
      [[fallthrough]];
    case 'x':
    case 'X':
      putInteger(sink, conversion, unsignedArgument(args, conversion.length), false);
      return true;
    case 'c': {
      if (!plainField(conversion, false)) return false;
      const char c = static_cast<char>(va_arg(args.list, int));
      putPadded(sink, conversion, &c, 1);
      return true;
    }
    case 's': {
      if (!plainField(conversion, true)) return false;
      const char* text = va_arg(args.list, const char*);
      if (text == nullptr) return false;
      const size_t length = conversion.precision < 0
                                ? std::strlen(text)
                                : strnlen(text, static_cast<size_t>(conversion.precision));
      putPadded(sink, conversion, text, length);
      return true;
    }
    case 'p': {
      if (!plainField(conversion, false)) return false;
      const void* pointer = va_arg(args.list, void*);
      if (pointer == nullptr) return false;
      Conversion hexForm = conversion;  // "0x" and the digits, as "%#lx"
      hexForm.letter = 'x';
      hexForm.alternate = true;
      putInteger(sink, hexForm, reinterpret_cast<uintptr_t>(pointer), false);
      return true;
    }
    default: return false;
  }
}

bool formatAll(TextSink& sink, const char* p, Arguments& args) {
  for (;;) {
    const char* percent = std::strchr(p, '%');
    if (percent == nullptr) {
      sink.put(p, std::strlen(p));
      return true;
    }
    sink.put(p, static_cast<size_t>(percent - p));
    p = percent + 1;
    if (*p == '%') {
      sink.put(p++, 1);
      continue;
    }
    Conversion conversion;
    if (!readConversion(p, args, conversion) || !putConversion(sink, conversion, args))
      return false;
  }
}

}  // namespace

// The own formatter works on a copy of the caller's list, which stays as it
// was for vsnprintf when the format is not one of ours.
bool TryFormatLogText(char* out, size_t capacity, const char* format, va_list args, int& length) {
  Arguments own;
  va_copy(own.list, args);
  TextSink sink(out, capacity);
  const bool formatted = formatAll(sink, format, own);
  va_end(own.list);
  if (!formatted || sink.length() > INT_MAX) return false;
  sink.finish();
  length = static_cast<int>(sink.length());
  return true;
}

int FormatLogText(char* out, size_t capacity, const char* format, va_list args) {
  int length = 0;
  return TryFormatLogText(out, capacity, format, args, length)
             ? length
             : std::vsnprintf(out, capacity, format, args);
}

}  // namespace orvix::kernel
