// The logger's own formatter against vsnprintf. The input describes a
// format of up to three conversions, each drawn from the forms the
// formatter takes on itself (d i u x X with any flags, width, precision and
// length; c, s and p with a width, "-" and for s a precision; "*" fields),
// with literal text and "%%" between them, plus the arguments and the
// buffer's capacity. The formatter must take every such format, and write
// the same bytes with the same result as vsnprintf.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "log_format.h"

using orvix::kernel::TryFormatLogText;

namespace {

// Arguments are passed with their exact types; each call takes at most
// three, which keeps the number of argument lists to compile small.
constexpr size_t kMaxArguments = 3;

enum class Kind { Int, UInt, Long, ULong, LongLong, ULongLong, Text };

struct Argument {
  Kind kind;
  uint64_t bits = 0;
  const char* text = nullptr;
};

struct Case {
  std::string format;
  size_t capacity = 0;
  std::vector<Argument> arguments;
  std::deque<std::string> texts;  // the strings behind Text arguments
};

// What %p prints points somewhere inside this block, never at null.
char pointerTargets[4096];

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return used_ >= size_; }
  uint8_t byte() { return used_ < size_ ? data_[used_++] : 0; }
  uint64_t word() {
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value = value << 8 | byte();
    return value;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t used_ = 0;
};

void compare(const Case* c, ...) {
  constexpr size_t kGuard = 8;
  std::vector<char> own(c->capacity + kGuard, 'Z');
  std::vector<char> reference(c->capacity + kGuard, 'Z');
  int length = 0;
  va_list args;
  va_start(args, c);
  const bool handled = TryFormatLogText(c->capacity != 0 ? own.data() : nullptr, c->capacity,
                                        c->format.c_str(), args, length);
  va_end(args);
  if (!handled) std::abort();  // a format of the handled forms was refused
  va_start(args, c);
  const int expected = std::vsnprintf(c->capacity != 0 ? reference.data() : nullptr, c->capacity,
                                      c->format.c_str(), args);
  va_end(args);
  if (length != expected || own != reference) std::abort();
}

// Calls compare with the case's arguments, each with its own type.
template <typename... Values>
void dispatch(const Case& c, size_t next, Values... values) {
  if constexpr (sizeof...(Values) < kMaxArguments) {
    if (next < c.arguments.size()) {
      const Argument& a = c.arguments[next];
      switch (a.kind) {
        case Kind::Int: return dispatch(c, next + 1, values..., static_cast<int>(a.bits));
        case Kind::UInt: return dispatch(c, next + 1, values..., static_cast<unsigned>(a.bits));
        case Kind::Long: return dispatch(c, next + 1, values..., static_cast<long>(a.bits));
        case Kind::ULong:
          return dispatch(c, next + 1, values..., static_cast<unsigned long>(a.bits));
        case Kind::LongLong:
          return dispatch(c, next + 1, values..., static_cast<long long>(a.bits));
        case Kind::ULongLong:
          return dispatch(c, next + 1, values..., static_cast<unsigned long long>(a.bits));
        case Kind::Text: return dispatch(c, next + 1, values..., a.text);
      }
    }
  }
  compare(&c, values...);
}

void addLiteral(Input& in, std::string& format) {
  const int length = in.byte() % 8;
  for (int i = 0; i < length; ++i) {
    const char c = static_cast<char>(in.byte());
    if (c == '\0') continue;
    format += c;
    if (c == '%') format += '%';
  }
}

// A "*" field: a value within the formatter's limit of 4096 either way.
Argument starArgument(Input& in) {
  const auto raw = static_cast<int16_t>(in.byte() << 8 | in.byte());
  return {Kind::Int, static_cast<uint64_t>(static_cast<int64_t>(raw % 4097))};
}

// The argument of an integer conversion with the given length ("" to "t").
Argument integerArgument(uint64_t bits, const std::string& length, bool isSigned) {
  Kind kind = isSigned ? Kind::Int : Kind::UInt;
  if (length == "l" || length == "j" || length == "z" || length == "t")
    kind = isSigned ? Kind::Long : Kind::ULong;
  else if (length == "ll")
    kind = isSigned ? Kind::LongLong : Kind::ULongLong;
  return {kind, bits};
}

// Appends one conversion with its arguments; false when they would not fit
// into one call.
bool addConversion(Input& in, Case& c) {
  static const char kLetters[] = "diuxXcsp";
  static const char* const kLengths[] = {"", "hh", "h", "l", "ll", "j", "z", "t"};
  const uint8_t choice = in.byte();
  const char letter = kLetters[choice % 8];
  const bool integer = choice % 8 < 5;
  const std::string length = integer ? kLengths[choice / 8 % 8] : "";
  uint8_t flags = in.byte();
  if (!integer) flags &= 1;                                          // only "-"
  if (letter == 'd' || letter == 'i' || letter == 'u') flags &= ~8;  // no "#"
  const uint8_t width = in.byte();
  uint8_t precision = in.byte();
  if (letter == 'c' || letter == 'p') precision = 0;

  std::string directive = "%";
  if (flags & 1) directive += '-';
  if (flags & 2) directive += '+';
  if (flags & 4) directive += ' ';
  if (flags & 8) directive += '#';
  if (flags & 16) directive += '0';
  std::vector<Argument> arguments;
  if (width % 4 == 1) directive += std::to_string(1 + width / 4 % 40);  // a leading 0 is a flag
  if (width % 4 == 2) {
    directive += '*';
    arguments.push_back(starArgument(in));
  }
  if (precision % 4 == 1) directive += '.';
  if (precision % 4 == 2) directive += "." + std::to_string(precision / 4 % 40);
  if (precision % 4 == 3) {
    directive += ".*";
    arguments.push_back(starArgument(in));
  }
  directive += length;
  directive += letter;

  const uint64_t bits = in.word();
  if (integer) {
    arguments.push_back(integerArgument(bits, length, letter == 'd' || letter == 'i'));
  } else if (letter == 'c') {
    arguments.push_back({Kind::Int, bits});
  } else if (letter == 'p') {
    arguments.push_back({Kind::Text, 0, pointerTargets + bits % sizeof pointerTargets});
  } else {
    std::string& text = c.texts.emplace_back();
    for (uint64_t left = bits % 24; left > 0; --left) text += static_cast<char>(in.byte() | 1);
    arguments.push_back({Kind::Text, 0, text.c_str()});
  }
  if (c.arguments.size() + arguments.size() > kMaxArguments) return false;
  c.format += directive;
  c.arguments.insert(c.arguments.end(), arguments.begin(), arguments.end());
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  Input in(data, size);
  Case c;
  const uint8_t capacity = in.byte();
  c.capacity = capacity < 200 ? capacity : 4096u * (capacity - 199u);
  while (!in.empty()) {
    addLiteral(in, c.format);
    if (in.empty() || !addConversion(in, c)) break;
  }
  dispatch(c, 0);
  return 0;
}
