// The VIP data (595) with any count and bytes on a headless buff bar. The
// input: a flags byte (bits 0-5: how many title buffs are listed first,
// so the list may be full), the server time (u32), the message's count
// (u16), then the data bytes. Oracle: the data the bar may read (the count
// held to the bytes sent) re-encodes from its entries to its accepted
// prefix; each record holds the last value sent for its type, the
// durations made end times at the server time (type 14 and the types not
// sent keep theirs, a count of 0 clears all); no record beyond 36; the list
// holds no entry twice, at most 37, and every active record unless full.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "client/hud/common/buffer_dialog.h"
#include "headless_gui.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "zephrin/vip_data.h"

namespace {

using client::hud::BuffData;
using client::hud::DlgBuffer;

void fail(const char* what, int type = -1) {
  std::fprintf(stderr, "VIP data invariant broken: %s (type %d)\n", what, type);
  std::abort();
}

class TitleBuff : public BuffData {
 public:
  bool isActive(uint8_t&) override { return true; }
  bool describe(orvix::engine::SuPrompt&) override { return false; }
  uint16_t getIcon() const override { return 1; }
};

// The types whose value1 is a duration made an end time (8: both values).
bool isTimed(uint8_t type) { return (type >= 2 && type <= 8) || (type >= 15 && type <= 35); }
// The types whose value2 an ended buff clears.
bool clearsValue2(uint8_t type) {
  return (type >= 2 && type <= 7) || type == 25 || type == 26 || (type >= 28 && type <= 35);
}

uint32_t serverTime = 0;

struct Values {
  uint32_t value1 = 0, value2 = 0;
};

std::array<Values, zephrin::kVipTypeCount> recordsOf(DlgBuffer& bar) {
  std::array<Values, zephrin::kVipTypeCount> values;
  for (uint32_t type = 0; type < zephrin::kVipTypeCount; ++type)
    values[type] = {bar.getVIPRecord(type)->value1, bar.getVIPRecord(type)->value2};
  return values;
}

// The records a message should leave, from the entries it may read.
std::array<Values, zephrin::kVipTypeCount> expectedAfter(
    const std::array<Values, zephrin::kVipTypeCount>& before,
    const std::vector<zephrin::VipEntry>& entries) {
  std::array<Values, zephrin::kVipTypeCount> after = before;
  for (const zephrin::VipEntry& entry : entries) {
    Values& values = after[entry.type];
    values.value1 = entry.value1 + (isTimed(entry.type) ? serverTime : 0);
    if (zephrin::vipValueBytes(entry.type) == 8)
      values.value2 = entry.value2 + (entry.type == 8 ? serverTime : 0);
  }
  after[DlgBuffer::kKeptType].value1 = before[DlgBuffer::kKeptType].value1;
  return after;
}

void checkList(DlgBuffer& bar, size_t titles) {
  const std::vector<BuffData*>& list = bar.listed();
  if (list.size() > DlgBuffer::kMaxListed) fail("more than 37 listed");
  std::vector<BuffData*> sorted = list;
  std::sort(sorted.begin(), sorted.end());
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) fail("an entry twice");
  for (uint32_t type = 0; type < zephrin::kVipTypeCount; ++type) {
    client::hud::VIPDataClient* record = bar.getVIPRecord(type);
    uint8_t reported = BuffData::kNoType;
    const bool listed = std::find(list.begin(), list.end(), record) != list.end();
    const bool active = record->isActive(reported);
    if (active && !listed && list.size() < DlgBuffer::kMaxListed)
      fail("an active record left out of a list with room", static_cast<int>(type));
    if (listed && !active) fail("an inactive record listed", static_cast<int>(type));
  }
  if (list.size() < titles) fail("a title buff lost");
  for (uint32_t type = zephrin::kVipTypeCount; type < 256; ++type)
    if (bar.getVIPRecord(type) != nullptr) fail("a record beyond 36", static_cast<int>(type));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::array<TitleBuff, 40> titles;
  static const bool started = [] {
    startHeadlessGui();
    client::hud::BufferServices services;
    services.serverTime = [] { return serverTime; };
    client::hud::SetBufferServices(std::move(services));
    return true;
  }();
  (void)started;
  if (size < 7) return 0;
  const size_t titleCount = data[0] & 0x3F;
  std::memcpy(&serverTime, data + 1, sizeof serverTime);
  const uint16_t count = static_cast<uint16_t>(data[5] | data[6] << 8);
  const std::vector<uint8_t> body(data + 7, data + size);

  DlgBuffer& bar = *DlgBuffer::Instance();
  // A value of type 14, which only a count of 0 may change.
  bar.getVIPRecord(DlgBuffer::kKeptType)->value1 = 9;
  for (size_t i = 0; i < titleCount && i < titles.size(); ++i) bar.addBuff(&titles[i], false);
  const std::array<Values, zephrin::kVipTypeCount> before = recordsOf(bar);

  std::vector<uint8_t> message = {0x53, 0x02, data[5], data[6]};
  message.insert(message.end(), body.begin(), body.end());
  if (bar.onVIPData(message.data(), static_cast<uint32_t>(message.size())) != 0)
    fail("a message with its count refused");

  const std::array<Values, zephrin::kVipTypeCount> after = recordsOf(bar);
  std::array<Values, zephrin::kVipTypeCount> expected{};
  if (count != 0) {
    const size_t readable = std::min<size_t>(count, body.size());
    const zephrin::VipBlock block = zephrin::readVipBlock(body.data(), readable);
    const std::vector<uint8_t> again = zephrin::writeVipBlock(block.entries);
    if (block.accepted > readable ||
        !std::equal(again.begin(), again.end(), body.begin(), body.begin() + block.accepted) ||
        again.size() != block.accepted)
      fail("the entries do not re-encode to the accepted prefix");
    for (const zephrin::VipEntry& entry : block.entries)
      if (entry.type >= zephrin::kVipTypeCount) fail("an entry beyond 36", entry.type);
    expected = expectedAfter(before, block.entries);
  }
  for (uint8_t type = 0; type < zephrin::kVipTypeCount; ++type) {
    if (after[type].value1 != expected[type].value1) fail("value1", type);
    const bool cleared = clearsValue2(type) && after[type].value2 == 0;
    if (after[type].value2 != expected[type].value2 && !cleared) fail("value2", type);
  }
  checkList(bar, std::min({titleCount, titles.size(), DlgBuffer::kMaxListed}));
  // Each input starts from a new bar and leaves none behind.
  DlgBuffer::destroy();
  return 0;
}
