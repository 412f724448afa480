// Seeds of the loot and gathering target: each message whole as the game
// object's sample characters name them, a loot right with two entries and
// one whose item length runs past its bytes, and the short forms one byte
// under the lengths the messages need.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "client/game/messages/loot_messages.h"
#include "seed_output.h"

namespace orvix::seeds {

namespace {

using cvgame::msg::Bytes;

constexpr const char* kTarget = "fuzz_loot_messages";

cvgame::msg::Mpid mpid(uint32_t key, uint32_t index) { return cvgame::msg::Mpid{{key, index}}; }

template <typename Message>
Bytes encoded(const Message& message) {
  Bytes bytes;
  cvgame::msg::encode(message, bytes);
  return bytes;
}

// The whole message, and the same one byte short.
template <typename Message>
void writeBoth(const char* name, const Message& message) {
  Bytes bytes = encoded(message);
  WriteSeed(kTarget, name, bytes);
  bytes.pop_back();
  WriteSeed(kTarget, std::string(name) + "-short", bytes);
}

Bytes lootEntries(bool overlong) {
  Bytes out;
  for (uint8_t serial = 1; serial <= 2; ++serial) {
    zephrin::LootInfo loot{};
    loot._Item.clear();
    loot._ID = 7000u + serial;
    loot._Count = 1;
    loot._SN = serial;
    loot._Item.nID = loot._ID;
    Bytes entry = cvgame::msg::lootEntryBytes(loot);
    if (overlong && serial == 2) {
      const uint16_t length = 200;
      std::memcpy(entry.data() + cvgame::msg::kLootLengthAt, &length, 2);
    }
    out.insert(out.end(), entry.begin(), entry.end());
  }
  return out;
}

}  // namespace

void LootSeeds() {
  cvgame::msg::LootRight right;
  right.corpse = mpid(21, 6);
  right.right = 1;
  right.bag = mpid(40, 9);
  right.entries = lootEntries(false);
  writeBoth("loot-right", right);
  right.entries = lootEntries(true);
  WriteSeed(kTarget, "loot-right-overlong", encoded(right));
  cvgame::msg::LootsInfo info;
  info.bag = mpid(40, 9);
  info.entries = lootEntries(false);
  writeBoth("loots-info", info);
  writeBoth("loot-empty", cvgame::msg::LootEmpty{.empty = 1, .corpse = mpid(21, 6)});
  writeBoth("release", cvgame::msg::ResReleaseCloseLoot{.bag = mpid(40, 9)});
  writeBoth("begin-gather",
            cvgame::msg::PlayerBeginGather{
                .gatherer = mpid(1, 1), .resource = mpid(30, 2), .kind = 1, .gatherMs = 1500});
  writeBoth("other-gathers",
            cvgame::msg::PlayerBeginGather{
                .gatherer = mpid(20, 1), .resource = mpid(30, 2), .kind = 2, .gatherMs = 900});
  writeBoth("stop-gather", cvgame::msg::PlayerStopGather{.gatherer = mpid(1, 1)});
  writeBoth("stop-steal", cvgame::msg::PlayerStopSteal{.player = mpid(1, 1)});
  writeBoth("gather-error", cvgame::msg::PlayerApplyErrorGather{.code = 5});
}

}  // namespace orvix::seeds
