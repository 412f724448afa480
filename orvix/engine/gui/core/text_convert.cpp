// Caption conversions through the kernel's code pages.
#include "orvix/engine/gui/text_convert.h"

#include <cstring>

#include "orvix/kernel/codepage.h"

namespace orvix::engine {
namespace {
constexpr int kInternalCodePage = -1;
}

std::u16string InternalToWide(const char* text) {
  if (text == nullptr || *text == '\0') return {};
  const int length = static_cast<int>(std::strlen(text));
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
  const int needed = orvix::kernel::WideToMultiByte(text, nullptr, length, 0, kInternalCodePage);
  if (needed <= 0) return {};
  std::string narrow(static_cast<size_t>(needed), '\0');
  const int written =
      orvix::kernel::WideToMultiByte(text, narrow.data(), length, needed, kInternalCodePage);
  narrow.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return narrow;
}

}  // namespace orvix::engine
