// Filter files and texts from outside: the input is the chat filter file,
// the name filter file and then texts, separated by zero bytes; its first
// byte picks the internal code page (GBK or UTF-8). The files load through
// the virtual file system from a private folder. For every text the
// automaton's answer equals the plain walk over the same keyword set, the
// range check agrees with a walk over the ranges, and lowering a text in
// place never makes it longer.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "orvix/kernel/codepage.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "quiet_log.h"
#include "support/temp_dir.h"
#include "zephrin/filter_keyword.h"
#include "zephrin/wide_text.h"

namespace {

const orvix::test::TempDir& folder() {
  static const orvix::test::TempDir disk;
  return disk;
}

bool mountOnce() {
  keepKernelLogPrivate();
  q5Kernel_GetKernelServer()->Initialize();
  q5Kernel_CreateDirectory("/fuzzfilter");
  return q5Kernel_MountVFS("/fuzzfilter", orvix::kernel::VFS_TYPE_PHYSICS, folder().root().c_str());
}

std::vector<std::string> splitAtZeros(const uint8_t* data, size_t size) {
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      parts.emplace_back();
    else
      parts.back().push_back(static_cast<char>(data[i]));
  }
  return parts;
}

bool inRanges(const zephrin::FilterKeyword& filter, const char* text) {
  if (filter.includeRanges().empty()) return true;
  const std::u16string wide = zephrin::toWide(text);
  if (wide.size() > zephrin::FilterKeyword::kMaxRangeCheckedName) return false;
  for (char16_t unit : wide) {
    bool inside = false;
    for (const auto& range : filter.includeRanges())
      inside |= range.first <= unit && unit <= range.last;
    if (!inside) return false;
  }
  return true;
}

void checkText(const zephrin::FilterKeyword& filter, const std::string& text) {
  const std::u16string lowered = zephrin::lowerForFilter(text.c_str());
  if (filter.hasChatKeyword(text.c_str()) !=
      zephrin::containsAnyKeyword(filter.chatKeywords(), lowered))
    __builtin_trap();
  if (filter.hasNameKeyword(text.c_str()) !=
      zephrin::containsAnyKeyword(filter.nameKeywords(), lowered))
    __builtin_trap();
  if (filter.isNameInRanges(text.c_str()) != inRanges(filter, text.c_str())) __builtin_trap();
  filter.hasInvalidChar(text.c_str());
  std::string copy = text;
  zephrin::toLowerText(copy.data());
  if (std::strlen(copy.c_str()) > text.size()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool mounted = mountOnce();
  if (!mounted || size == 0) return 0;
  orvix::kernel::SetInternalCodePage((data[0] & 1) != 0 ? 65001 : 936);
  const std::vector<std::string> parts = splitAtZeros(data + 1, size - 1);
  std::ofstream(folder().file("chat.xml"), std::ios::binary | std::ios::trunc) << parts[0];
  std::ofstream(folder().file("name.xml"), std::ios::binary | std::ios::trunc)
      << (parts.size() > 1 ? parts[1] : "");
  zephrin::FilterKeyword filter;
  filter.loadChatFilterString("/fuzzfilter/chat.xml");
  filter.loadNameFilterString("/fuzzfilter/name.xml");
  filter.setInvalidChars(parts.size() > 2 ? parts[2].c_str() : "$");
  for (const std::u16string& keyword : filter.chatKeywords())
    if (keyword.empty()) __builtin_trap();
  for (size_t i = 2; i < parts.size(); ++i) checkText(filter, parts[i]);
  return 0;
}
