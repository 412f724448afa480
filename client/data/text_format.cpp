// The checked formatter: each conversion is parsed here and, when its
// argument is of its kind, printed by snprintf with a format rebuilt from
// the parsed parts alone, so the C library never sees the data's text. The
// plain integer, character and text conversions, most of what the tables
// hold, are printed here directly.
#include "client/data/text_format.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace cvdata {
namespace {

enum class Length : uint8_t { None, Char, Short, Long, LongLong };

struct Conversion {
  std::string_view flags;  // as they stand in the format
  int width = -1;
  int precision = -1;
  Length length = Length::None;
  char letter = 0;
};

bool isFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }

// Digits up to the limit; false for a number past it (or "*").
bool readField(const char*& p, int& value) {
  value = 0;
  while (*p >= '0' && *p <= '9') {
    value = value * 10 + (*p - '0');
    if (value > kMaxFormatField) return false;
    ++p;
  }
  return *p != '*';
}

// Parses the conversion after a '%' (p points behind it); false when it is
// not one this formatter prints. p ends behind the last character looked at.
bool parseConversion(const char*& p, Conversion& conversion) {
  const char* flags = p;
  while (isFlag(*p)) ++p;
  conversion.flags = std::string_view(flags, static_cast<size_t>(p - flags));
  if (*p >= '0' && *p <= '9') {
    if (!readField(p, conversion.width)) return false;
  } else if (*p == '*') {
    return false;
  }
  if (*p == '.') {
    ++p;
    if (*p == '*' || !readField(p, conversion.precision)) return false;
  }
  if (*p == 'h') {
    ++p;
    conversion.length = Length::Short;
    if (*p == 'h') {
      ++p;
      conversion.length = Length::Char;
    }
  } else if (*p == 'l') {
    ++p;
    conversion.length = Length::Long;
    if (*p == 'l') {
      ++p;
      conversion.length = Length::LongLong;
    }
  }
  conversion.letter = *p;
  switch (conversion.letter) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
    case 'c':
    case 's':
    case 'f':
    case 'e':
    case 'g': ++p; return true;
    default: return false;
  }
}

bool kindMatches(char letter, FormatArg::Kind kind) {
  switch (letter) {
    case 's': return kind == FormatArg::Kind::Text;
    case 'f':
    case 'e':
    case 'g': return kind == FormatArg::Kind::Floating;
    default: return kind == FormatArg::Kind::Signed || kind == FormatArg::Kind::Unsigned;
  }
}

template <class... Values>
void appendPrinted(std::string& out, const std::string& directive, Values... values) {
  const int needed = std::snprintf(nullptr, 0, directive.c_str(), values...);
  if (needed <= 0) return;
  const size_t at = out.size();
  out.resize(at + static_cast<size_t>(needed) + 1);
  std::snprintf(out.data() + at, static_cast<size_t>(needed) + 1, directive.c_str(), values...);
  out.resize(at + static_cast<size_t>(needed));
}

template <class Integer>
void appendDigits(std::string& out, Integer value, int base) {
  char digits[24];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value, base);
  out.append(digits, static_cast<size_t>(end.ptr - digits));
}

// A conversion without flags, width or precision, printed as printf prints
// it without asking the C library; false for the floating-point letters.
bool printPlain(std::string& out, const Conversion& c, const FormatArg& arg, uint64_t bits) {
  switch (c.letter) {
    case 's': out.append(arg.text); return true;
    case 'c': out.push_back(static_cast<char>(bits)); return true;
    case 'd':
    case 'i':
      switch (c.length) {
        case Length::Char: appendDigits(out, static_cast<signed char>(bits), 10); break;
        case Length::Short: appendDigits(out, static_cast<short>(bits), 10); break;
        case Length::None: appendDigits(out, static_cast<int>(bits), 10); break;
        default: appendDigits(out, static_cast<long long>(bits), 10);
      }
      return true;
    case 'u':
    case 'x':
    case 'X': {
      const int base = c.letter == 'u' ? 10 : 16;
      const size_t at = out.size();
      switch (c.length) {
        case Length::Char: appendDigits(out, static_cast<unsigned char>(bits), base); break;
        case Length::Short: appendDigits(out, static_cast<unsigned short>(bits), base); break;
        case Length::None: appendDigits(out, static_cast<unsigned int>(bits), base); break;
        default: appendDigits(out, bits, base);
      }
      if (c.letter == 'X')
        for (size_t i = at; i < out.size(); ++i)
          if (out[i] >= 'a' && out[i] <= 'f') out[i] = static_cast<char>(out[i] - 'a' + 'A');
      return true;
    }
    default: return false;
  }
}

// Prints one matching conversion the way printf prints it for an argument
// of the C type the conversion names.
void printConversion(std::string& out, const Conversion& c, const FormatArg& arg) {
  const uint64_t bits = arg.kind == FormatArg::Kind::Signed ? static_cast<uint64_t>(arg.signedValue)
                                                            : arg.unsignedValue;
  if (c.flags.empty() && c.width < 0 && c.precision < 0 && printPlain(out, c, arg, bits)) return;
  std::string directive = "%";
  directive += c.flags;
  if (c.width >= 0) directive += std::to_string(c.width);
  if (c.precision >= 0) directive += "." + std::to_string(c.precision);
  switch (c.letter) {
    case 's': appendPrinted(out, directive + "s", arg.text); return;
    case 'f':
    case 'e':
    case 'g': appendPrinted(out, directive + c.letter, arg.floating); return;
    case 'c':
      appendPrinted(out, directive + "c", static_cast<int>(static_cast<unsigned char>(bits)));
      return;
    case 'd':
    case 'i': {
      long long value = 0;
      switch (c.length) {
        case Length::Char: value = static_cast<signed char>(bits); break;
        case Length::Short: value = static_cast<short>(bits); break;
        case Length::None: value = static_cast<int>(bits); break;
        default: value = static_cast<long long>(bits);
      }
      appendPrinted(out, directive + "lld", value);
      return;
    }
    default: {  // u x X
      unsigned long long value = 0;
      switch (c.length) {
        case Length::Char: value = static_cast<unsigned char>(bits); break;
        case Length::Short: value = static_cast<unsigned short>(bits); break;
        case Length::None: value = static_cast<unsigned int>(bits); break;
        default: value = bits;
      }
      appendPrinted(out, directive + "ll" + c.letter, value);
    }
  }
}

// True when text points into the string's room (its zero included).
bool pointsInto(const std::string& room, const char* text) {
  const auto start = reinterpret_cast<uintptr_t>(room.data());
  const auto at = reinterpret_cast<uintptr_t>(text);
  return at >= start && at <= start + room.capacity();
}

}  // namespace

size_t FormatChecked(std::string& out, size_t limit, const char* format,
                     std::span<const FormatArg> args) {
  // The text is written into out's own room, which a caller formatting line
  // after line keeps, unless the format or a text argument lies in it.
  bool aliased = pointsInto(out, format);
  for (const FormatArg& arg : args)
    aliased |= arg.kind == FormatArg::Kind::Text && pointsInto(out, arg.text);
  std::string separate;
  std::string& whole = aliased ? separate : out;
  whole.clear();
  size_t next = 0;
  const char* p = format != nullptr ? format : "";
  // Room for the format and a few values at once: one allocation for most
  // lines instead of one per growth. A format that fits the room already
  // there starts in it; most of those lines stay short.
  const size_t formatLength = std::strlen(p);
  const char* const end = p + formatLength;
  if (formatLength > whole.capacity()) whole.reserve(formatLength + 32);
  while (*p != 0) {
    if (*p != '%') {
      const void* run = std::memchr(p, '%', static_cast<size_t>(end - p));
      const char* stop = run != nullptr ? static_cast<const char*>(run) : end;
      whole.append(p, static_cast<size_t>(stop - p));
      p = stop;
      continue;
    }
    const char* start = p++;
    if (*p == '%') {
      whole += '%';
      ++p;
      continue;
    }
    Conversion conversion;
    const bool parsed = parseConversion(p, conversion);
    if (!parsed) {
      // The text as it stands, up to the character that ended the parse
      // (kept when it is a letter of the conversion, so "%n" stays whole).
      if (*p != 0 && *p != '%') ++p;
      whole.append(start, static_cast<size_t>(p - start));
      continue;
    }
    if (next >= args.size()) {
      whole.append(start, static_cast<size_t>(p - start));
      continue;
    }
    const FormatArg& arg = args[next++];
    if (!kindMatches(conversion.letter, arg.kind)) {
      whole.append(start, static_cast<size_t>(p - start));
      continue;
    }
    printConversion(whole, conversion, arg);
  }
  const size_t length = whole.size();
  if (whole.size() > limit) whole.resize(limit);
  if (aliased) out = std::move(separate);
  return length;
}

}  // namespace cvdata
