// Seeds of the chat links' target: received lines with item links (the
// compact item form through the item record's encoder, then an item-extra
// head), pet links, links at 0 and 5 of an eleven-byte text, six links, a
// block cut short, a bad type byte, other players' markup, and looted
// items whole and cut.
#include <cstdint>
#include <string>
#include <vector>

#include "seed_output.h"
#include "support/chat_link_block_writer.h"
#include "zephrin/item.h"

namespace orvix::seeds {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr const char* kTarget = "fuzz_chat_links";

Bytes itemPayload(uint32_t id, uint8_t rarity) {
  zephrin::Item item;
  item.clear();
  item.nID = id;
  item.wCountOrEndure = 1;
  zephrin::CompactItem compact{};
  const int32_t length = item.encode(compact, false);
  Bytes bytes(compact.begin(), compact.begin() + length);
  // The item-extra head alone: no groups, the rarity, no name, no flags.
  bytes.insert(bytes.end(), {0, rarity, 0, 0});
  return bytes;
}

Bytes petPayload(uint32_t monster) {
  Bytes bytes(32, 0);
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(monster >> (8 * i));
  bytes[12] = 9;
  return bytes;
}

using SeedLink = orvix::test::ChatBlockLink;

Bytes block(const std::vector<SeedLink>& links) { return orvix::test::ChatLinkBlock(links); }

// A received line: mode 0, the text's length, the text, the block.
void line(const std::string& name, const std::string& text, const Bytes& links) {
  Bytes bytes = {0, static_cast<uint8_t>(text.size())};
  bytes.insert(bytes.end(), text.begin(), text.end());
  bytes.insert(bytes.end(), links.begin(), links.end());
  WriteSeed(kTarget, name, bytes);
}

void loot(const std::string& name, const Bytes& item) {
  Bytes bytes = {1};
  bytes.insert(bytes.end(), item.begin(), item.end());
  WriteSeed(kTarget, name, bytes);
}

}  // namespace

void ChatLinkSeeds() {
  line("sword", "look at ", block({{0, 8, itemPayload(1004, 2)}}));
  line("pet", "my pet", block({{1, 2, petPayload(5)}}));
  line("two", "hello world", block({{1, 0, petPayload(5)}, {0, 5, itemPayload(1004, 1)}}));
  line("six", "x", block(std::vector<SeedLink>(6, SeedLink{1, 0, petPayload(5)})));
  line("empty", "nothing", block({}));
  Bytes cut = block({{0, 0, itemPayload(1004, 0)}});
  cut.resize(cut.size() - 3);
  line("cut", "cut", cut);
  Bytes badType = block({{1, 0, petPayload(5)}});
  badType.insert(badType.begin() + 2, 7);
  badType[0] = static_cast<uint8_t>(badType.size());
  line("bad-type", "bad", badType);
  line("markup", "[#12:1]x[^c=ff0000ff]y[^]", block({{1, 8, petPayload(5)}}));
  loot("loot", itemPayload(1004, 3));
  Bytes shortLoot = itemPayload(1004, 3);
  shortLoot.resize(shortLoot.size() - 2);
  loot("loot-short", shortLoot);
}

}  // namespace orvix::seeds
