// Runs of the shop messages that size and fill the goods lists (1396 and
// 252) on the headless game object with goods lists of its own. The input
// is a run of messages, each a length byte and that many bytes after the
// id, whose first byte picks 1396 (even) or 252 (odd) and is kept as
// the body's first byte. Oracle: after each message every list has the
// count of the last 1396 that sized it (0 for one never sized), and ASan
// finds no entry written beyond it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

#include "client/game/messages/npc_messages.h"
#include "game_fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static GameFuzzWorld world;
  cvgame::world::CGame& game = world.reset();
  game.setInGame(true);
  cvdata::GoodsListManager& lists = world.goodsLists();
  std::map<uint32_t, int32_t> sized;  // list id -> count of its last opening
  std::vector<uint32_t> seen;
  size_t at = 0;
  while (at < size) {
    const size_t length = data[at++];
    if (length == 0 || length > size - at) break;
    const uint16_t id =
        (data[at] & 1) != 0 ? cvgame::msg::kNpcGoodsList : cvgame::msg::kNpcGoodsListNormal;
    std::vector<uint8_t> message{static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>(id >> 8)};
    message.insert(message.end(), data + at, data + at + length);
    at += length;
    if (id == cvgame::msg::kNpcGoodsListNormal) {
      cvgame::msg::NpcGoodsListNormal opening;
      if (cvgame::msg::decode(message.data(), static_cast<uint32_t>(message.size()), opening) >= 0)
        sized[opening.listId] = opening.goodsCount;
    } else if (message.size() >= 6) {
      seen.push_back(static_cast<uint32_t>(message[2] | message[3] << 8 | message[4] << 16 |
                                           static_cast<uint32_t>(message[5]) << 24));
    }
    // An exact copy, so that a read past the length is seen.
    std::vector<uint8_t> exact(message);
    game.handleMessage(id, nullptr, exact.data(), static_cast<uint32_t>(exact.size()));
    for (const auto& [listId, count] : sized)
      if (lists.getList(listId).count() != count) std::abort();
    for (uint32_t listId : seen)
      if (sized.count(listId) == 0 && lists.hasList(listId) && lists.getList(listId).count() != 0)
        std::abort();
  }
  return 0;
}
