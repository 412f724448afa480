#include "platform/codepage.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

namespace platform {
namespace {

const char* utf16Name() {
  return std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
}

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// Converters are not thread-safe and costly to open, so each thread keeps
// its own, one per code page and direction, closed when the thread ends.
class ConverterCache {
 public:
  ~ConverterCache() {
    for (auto& [key, converter] : converters_)
      if (converter != kNoConverter) iconv_close(converter);
  }

  // kNoConverter when the system has no such conversion.
  iconv_t get(int codePage, bool toUtf16) {
    const auto key = std::make_pair(codePage, toUtf16);
    auto it = converters_.find(key);
    if (it != converters_.end()) return it->second;
    const std::string name = codePageName(codePage);
    iconv_t converter =
        toUtf16 ? iconv_open(utf16Name(), name.c_str()) : iconv_open(name.c_str(), utf16Name());
    converters_.emplace(key, converter);
    return converter;
  }

 private:
  std::map<std::pair<int, bool>, iconv_t> converters_;
};

ConverterCache& converterCache() {
  thread_local ConverterCache cache;
  return cache;
}

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Input bytes to drop at an invalid or unmappable position: one byte of a
// multi-byte text, one UTF-16 unit, or a whole surrogate pair.
size_t badInputLength(const char* in, size_t left, bool fromUtf16) {
  if (!fromUtf16) return 1;
  if (left >= 4) {
    char16_t units[2];
    std::memcpy(units, in, sizeof units);
    if (isHighSurrogate(units[0]) && isLowSurrogate(units[1])) return 4;
  }
  return left < 2 ? left : 2;
}

// Runs the converter over the input. With out null only counts. Returns the
// bytes produced, or -1 when the output is too small or the converter fails.
long runConverter(iconv_t converter, const char* in, size_t inBytes, bool fromUtf16, char* out,
                  size_t outBytes) {
  static const char16_t kReplacementUnit = 0xFFFD;
  const char* replacement = fromUtf16 ? "?" : reinterpret_cast<const char*>(&kReplacementUnit);
  const size_t replacementBytes = fromUtf16 ? 1 : sizeof(char16_t);
  const bool counting = out == nullptr;
  char scratch[512];
  size_t produced = 0;

  // One converter call; src null flushes the shift state. Returns errno, or
  // 0 when the call converted everything it was given.
  auto step = [&](char** src, size_t* srcLeft) -> int {
    char* dst = counting ? scratch : out + produced;
    size_t room = counting ? sizeof scratch : outBytes - produced;
    const size_t before = room;
    const size_t done = iconv(converter, src, srcLeft, &dst, &room);
    const int error = done == static_cast<size_t>(-1) ? errno : 0;
    produced += before - room;
    return error;
  };

  iconv(converter, nullptr, nullptr, nullptr, nullptr);  // initial shift state
  char* src = const_cast<char*>(in);
  size_t srcLeft = inBytes;
  while (srcLeft > 0) {
    const int error = step(&src, &srcLeft);
    if (error == 0) break;
    if (error == E2BIG) {
      if (counting) continue;  // the scratch buffer is full: count on
      return -1;
    }
    if (error != EILSEQ && error != EINVAL) return -1;
    if (!counting) {
      if (outBytes - produced < replacementBytes) return -1;
      std::memcpy(out + produced, replacement, replacementBytes);
    }
    produced += replacementBytes;
    const size_t skip = badInputLength(src, srcLeft, fromUtf16);
    src += skip;
    srcLeft -= skip;
  }
  if (step(nullptr, nullptr) != 0) return -1;
  return static_cast<long>(produced);
}

template <typename Unit>
size_t unitsThroughTerminator(const Unit* text) {
  size_t n = 0;
  while (text[n] != 0) ++n;
  return n + 1;
}

}  // namespace

std::string codePageName(int codePage) {
  switch (codePage) {
    case 65001: return "UTF-8";
    case 936: return "GBK";
    case 950: return "BIG5";
    default: break;
  }
  char name[24];
  std::snprintf(name, sizeof name, "CP%d", codePage);
  return name;
}

int utf16ToCodePage(int codePage, const char16_t* text, int length, char* out, int outSize) {
  if (text == nullptr || length == 0 || outSize < 0) return 0;
  const size_t units = length < 0 ? unitsThroughTerminator(text) : static_cast<size_t>(length);
  iconv_t converter = converterCache().get(codePage, false);
  if (converter == kNoConverter) return 0;
  const bool counting = out == nullptr || outSize == 0;
  const long bytes =
      runConverter(converter, reinterpret_cast<const char*>(text), units * sizeof(char16_t), true,
                   counting ? nullptr : out, counting ? 0 : static_cast<size_t>(outSize));
  return bytes < 0 ? 0 : static_cast<int>(bytes);
}

int codePageToUtf16(int codePage, const char* text, int length, char16_t* out, int outSize) {
  if (text == nullptr || length == 0 || outSize < 0) return 0;
  const size_t bytes = length < 0 ? unitsThroughTerminator(text) : static_cast<size_t>(length);
  iconv_t converter = converterCache().get(codePage, true);
  if (converter == kNoConverter) return 0;
  const bool counting = out == nullptr || outSize == 0;
  const long produced =
      runConverter(converter, text, bytes, false, counting ? nullptr : reinterpret_cast<char*>(out),
                   counting ? 0 : static_cast<size_t>(outSize) * sizeof(char16_t));
  return produced < 0 ? 0 : static_cast<int>(produced / sizeof(char16_t));
}

}  // namespace platform
