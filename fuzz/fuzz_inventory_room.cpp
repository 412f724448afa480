// The inventory room test against the plain model of its placement rules:
// the input describes item types (kind, stack maximum, container function
// ids, unique flag), an inventory and a list of (id, count) pairs. Both must
// give the same answer, and the inventory must be left as it was.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "quiet_log.h"
#include "zephrin/inventory_model.h"

namespace {

struct Input {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint8_t next() { return at < size ? data[at++] : 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  Input in{data, size};
  zephrin::test::FakeItemDB db;
  static constexpr uint32_t kKinds[] = {0x200, 0x1000, 0x8000000, 0x2000000, 0x80000, 0x1};
  const int types = in.next() % 8;
  for (int t = 1; t <= types; ++t) {
    zephrin::ItemInfoBase& info =
        db.add(static_cast<uint32_t>(t), kKinds[in.next() % 6], in.next() % 40,
               in.next() % 4 == 0 ? zephrin::ItemInfoBase::kUnique : 0);
    info.functionId[0] = in.next() % 3;
    info.functionId[1] = in.next() % 60;
  }
  std::vector<zephrin::Item> slots(in.next() % 10);
  for (zephrin::Item& slot : slots) {
    slot.nID = in.next() % 10;
    slot.wCountOrEndure = in.next() % 50;
    slot.setNumberOfUses(static_cast<uint32_t>(static_cast<int8_t>(in.next())));
    slot.bFreeze = in.next() % 4 == 0;
    slot.use[2] = in.next() % 10;
    slot.use[4] = in.next();
  }
  std::vector<uint32_t> ids;
  std::vector<int32_t> counts;
  for (int k = in.next() % 6; k > 0; --k) {
    ids.push_back(in.next() % 10);
    counts.push_back(static_cast<int8_t>(in.next()) * (in.next() % 4 == 0 ? 1000 : 1));
  }
  const std::vector<zephrin::Item> before = slots;
  const bool result = db.canAddItems(slots, ids, counts);
  if (result != zephrin::test::modelCanAdd(db, zephrin::test::modelSlots(slots), ids, counts))
    __builtin_trap();
  if (!slots.empty() &&
      std::memcmp(before.data(), slots.data(), sizeof(zephrin::Item) * slots.size()) != 0)
    __builtin_trap();
  return 0;
}
