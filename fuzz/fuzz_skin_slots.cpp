// Skin-slot lists: whatever the reader takes from the bytes, written again
// and read back, gives the same slots.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "orvix/engine/character/skin_slots.h"

using orvix::engine::SkinSlot;
using orvix::engine::SkinSlotReader;

namespace {

std::vector<SkinSlot> readAll(const uint8_t* data, size_t size) {
  SkinSlotReader reader(data, size);
  uint32_t count = 0;
  std::vector<SkinSlot> slots;
  if (!reader.readCount(count) || count > reader.left() / 6) return slots;
  slots.resize(count);
  for (SkinSlot& slot : slots)
    if (!reader.readSlot(slot)) break;
  return slots;
}

bool same(const std::vector<SkinSlot>& a, const std::vector<SkinSlot>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].name != b[i].name || a[i].texts != b[i].texts) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<SkinSlot> first = readAll(data, size);
  const std::vector<uint8_t> written = orvix::engine::WriteSkinSlots(first);
  if (!same(readAll(written.data(), written.size()), first)) {
    std::fprintf(stderr, "slots differ after writing them again\n");
    std::abort();
  }
  return 0;
}
