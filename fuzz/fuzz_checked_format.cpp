// The checked formatter with a hostile format and typed arguments. The
// input: a byte for the limit, a byte for the argument count, per argument
// a kind byte and eight value bytes, then the format. The arguments sit in
// a heap block of exactly their number, so reading one more is a sanitizer
// report. Oracle: the output never exceeds the limit and its reported
// length is the unlimited text's; a conversion built from the same bytes
// and given an argument of its kind prints what snprintf prints.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "client/data/text_format.h"

namespace {

using cvdata::FormatArg;

FormatArg argOf(uint8_t kind, uint64_t bits, const std::vector<std::string>& texts) {
  switch (kind % 4) {
    case 0: return FormatArg(static_cast<int64_t>(bits));
    case 1: return FormatArg(bits);
    case 2: {
      double value = 0;
      std::memcpy(&value, &bits, sizeof value);
      return FormatArg(value);
    }
    default: return FormatArg(texts[bits % texts.size()].c_str());
  }
}

// One conversion of the formatter's letters from the bytes, checked against
// snprintf given the same argument as a C argument.
void checkAgainstSnprintf(const uint8_t* data, size_t size) {
  if (size < 12) return;
  static const char kFlags[] = "-+ #0";
  static const char kLetters[] = "diuxXcsfeg";
  std::string plan = "%";
  for (int i = 0; i < 5; ++i)
    if ((data[0] >> i) & 1) plan += kFlags[i];
  const int width = data[1] % 2 != 0 ? (data[2] | (data[3] << 8)) % 513 : -1;
  const int precision = data[4] % 2 != 0 ? (data[5] | (data[6] << 8)) % 513 : -1;
  if (width >= 0) plan += std::to_string(width);
  if (precision >= 0) plan += "." + std::to_string(precision);
  const char letter = kLetters[data[7] % 10];
  uint32_t bits = 0;
  std::memcpy(&bits, data + 8, 4);
  std::string out;
  char expected[2048];
  int length = 0;
  if (letter == 's') {
    static const char* const kTexts[] = {"", "a", "hello, world", "%d %s"};
    const char* text = kTexts[bits % 4];
    cvdata::FormatChecked(out, SIZE_MAX, (plan + "s").c_str(), {text});
    length = std::snprintf(expected, sizeof expected, (plan + "s").c_str(), text);
  } else if (letter == 'f' || letter == 'e' || letter == 'g') {
    const double value = static_cast<int32_t>(bits) / 64.0;
    cvdata::FormatChecked(out, SIZE_MAX, (plan + letter).c_str(), {value});
    length = std::snprintf(expected, sizeof expected, (plan + letter).c_str(), value);
  } else if (letter == 'c') {
    const int value = static_cast<unsigned char>(bits);
    cvdata::FormatChecked(out, SIZE_MAX, (plan + "c").c_str(), {value});
    length = std::snprintf(expected, sizeof expected, (plan + "c").c_str(), value);
  } else if (letter == 'd' || letter == 'i') {
    const int value = static_cast<int32_t>(bits);
    cvdata::FormatChecked(out, SIZE_MAX, (plan + letter).c_str(), {value});
    length = std::snprintf(expected, sizeof expected, (plan + letter).c_str(), value);
  } else {
    cvdata::FormatChecked(out, SIZE_MAX, (plan + letter).c_str(), {bits});
    length = std::snprintf(expected, sizeof expected, (plan + letter).c_str(), bits);
  }
  if (length < 0 || static_cast<size_t>(length) >= sizeof expected) return;
  if (out != std::string(expected, static_cast<size_t>(length))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  checkAgainstSnprintf(data, size);
  if (size < 2) return 0;
  const size_t limit = data[0] * 4;
  size_t count = data[1] % 9;
  size_t at = 2;
  const std::vector<std::string> texts = {"", "name", "%s%n%d", std::string(600, 'x')};
  std::vector<FormatArg> held;
  for (size_t i = 0; i < count && at + 9 <= size; ++i, at += 9) {
    uint64_t bits = 0;
    std::memcpy(&bits, data + at + 1, 8);
    held.push_back(argOf(data[at], bits, texts));
  }
  count = held.size();
  // Exactly count arguments on the heap: one more read is out of bounds.
  auto* args = static_cast<FormatArg*>(std::malloc(count * sizeof(FormatArg) + 1));
  for (size_t i = 0; i < count; ++i) new (&args[i]) FormatArg(held[i]);
  const std::string format(reinterpret_cast<const char*>(data + at), size - at);
  std::string whole;
  std::string cut;
  const size_t wholeLength = cvdata::FormatChecked(whole, SIZE_MAX, format.c_str(),
                                                   std::span<const FormatArg>(args, count));
  const size_t cutLength =
      cvdata::FormatChecked(cut, limit, format.c_str(), std::span<const FormatArg>(args, count));
  std::free(args);  // FormatArg holds nothing to destroy
  if (whole.size() != wholeLength || cutLength != wholeLength) std::abort();
  if (cut.size() > limit || whole.compare(0, cut.size(), cut) != 0) std::abort();
  return 0;
}
