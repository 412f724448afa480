// Caption conversions through the kernel's code pages. Text of plain ASCII
// in a code page that keeps ASCII as it is (the captions of counts, keys and
// most labels) is widened or narrowed unit by unit, without the kernel's
// conversion.
#include "orvix/engine/gui/text_convert.h"

#include <cstdint>
#include <cstring>

#include "orvix/kernel/codepage.h"

namespace orvix::engine {
namespace {
constexpr int kInternalCodePage = -1;

// The code pages whose bytes below 0x80 are ASCII, one to one.
bool keepsAscii(int codePage) {
  switch (codePage) {
    case 437:
    case 932:
    case 936:
    case 949:
    case 950:
    case 1252:
    case 65001: return true;
    default: return false;
  }
}

template <class Unit>
bool plainAscii(const Unit* text, int length) {
  for (int i = 0; i < length; ++i)
    if (static_cast<uint32_t>(text[i]) >= 0x80) return false;
  return true;
}
}  // namespace

std::u16string InternalToWide(const char* text) {
  if (text == nullptr || *text == '\0') return {};
  const int length = static_cast<int>(std::strlen(text));
  if (keepsAscii(orvix::kernel::GetInternalCodePage()) &&
      plainAscii(reinterpret_cast<const unsigned char*>(text), length))
    return std::u16string(text, text + length);
  const int needed = orvix::kernel::MultiByteToWide(text, nullptr, length, 0, kInternalCodePage);
  if (needed <= 0) return {};
  std::u16string wide(static_cast<size_t>(needed), u'\0');
  const int written =
      orvix::kernel::MultiByteToWide(text, wide.data(), length, needed, kInternalCodePage);
  wide.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return wide;
}

std::string WideToInternal(const char16_t* text) {
  if (text == nullptr || *text == u'\0') return {};
  int length = 0;
  while (text[length] != u'\0') ++length;
  if (keepsAscii(orvix::kernel::GetInternalCodePage()) && plainAscii(text, length))
    return std::string(text, text + length);
  const int needed = orvix::kernel::WideToMultiByte(text, nullptr, length, 0, kInternalCodePage);
  if (needed <= 0) return {};
  std::string narrow(static_cast<size_t>(needed), '\0');
  const int written =
      orvix::kernel::WideToMultiByte(text, narrow.data(), length, needed, kInternalCodePage);
  narrow.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return narrow;
}

}  // namespace orvix::engine
