// UTF-8 source texts into the internal code page.
#include "zephrin/internal_text.h"

#include <vector>

#include "orvix/kernel/codepage.h"

namespace zephrin {

std::string internalText(const char* utf8) {
  using orvix::kernel::MultiByteToWide;
  using orvix::kernel::WideToMultiByte;
  constexpr int kUtf8 = 65001;
  const int units = MultiByteToWide(utf8, nullptr, -1, 0, kUtf8);
  if (units <= 0) return utf8;
  std::vector<char16_t> wide(static_cast<size_t>(units));
  if (MultiByteToWide(utf8, wide.data(), -1, units, kUtf8) != units) return utf8;
  // A negative code page is the internal one.
  const int bytes = WideToMultiByte(wide.data(), nullptr, units, 0, -1);
  if (bytes <= 0) return utf8;
  std::string out(static_cast<size_t>(bytes), '\0');
  if (WideToMultiByte(wide.data(), out.data(), units, bytes, -1) != bytes) return utf8;
  // The conversion included the terminator.
  while (!out.empty() && out.back() == '\0') out.pop_back();
  return out;
}

}  // namespace zephrin
