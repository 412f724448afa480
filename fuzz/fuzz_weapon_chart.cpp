// Message 1232 on a local player whose "RankingCharts" records its calls.
// The message is handed in a block of exactly its length (ASan watches
// every read past it). The calls must be those of the whole entries inside
// the length whose table decodes, in order, with the entry's values and its
// name up to its first 0 in 66 bytes; each item the scripts get must encode
// as the entry's item bytes decode and encode, and decode back to itself.
#include <lauxlib.h>
#include <lua.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <luabind/luabind.hpp>
#include <string>
#include <vector>

#include "char_fuzz_world.h"
#include "client/characters/actor_lua_script.h"
#include "client/characters/char_kind_points.h"
#include "client/characters/character_script.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_user.h"
#include "script/kernel_script.h"
#include "script/math_script.h"
#include "script/xml_script.h"
#include "zephrin/item.h"
#include "zephrin/item_script.h"
#include "zephrin/lua_table_codec.h"

namespace {

// Entries start at byte 7 and follow each other every 1086 bytes. Inside an entry the name field
// covers bytes 20 to 85 (66 bytes), so the item starts at 86, and the item and the table after it
// share the remaining 1000 bytes.
constexpr size_t kFirst = 7;
constexpr size_t kEntry = 1086;
constexpr size_t kItemAt = 86;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "fuzz_weapon_chart: %s\n", what);
  std::abort();
}

struct SilentPoints : client::characters::CharKindPoints {};
// A world holding just the local player: GetUser answers null until chartUser has stored the
// player, and a lookup by id finds nobody.
struct UserWorld : client::characters::CharacterWorld {
  client::characters::CClientCharBase* user = nullptr;
  client::characters::CClientCharBase* GetUser() override { return user; }
  client::characters::CClientCharBase* LookupChar(const orvix::kernel::bxMPID&) override {
    return nullptr;
  }
  int32_t getLevel() override { return 1; }
  int32_t getStage() override { return client::characters::kGameStageInGame; }
  void onCharPositionChanged(client::characters::CClientCharBase*) override {}
  void removeAttachedEffects(const client::characters::CClientCharBase*) override {}
};

// Built on the first call and kept for the process, so L matters only then. The script types are
// registered and the world is set before the player is constructed; points and world are static
// because their addresses are handed out and must outlive the lambda.
client::characters::CClientCharUser& chartUser(lua_State* L) {
  static client::characters::CClientCharUser& user = *[L] {
    orvix::script::regMathTypes(L);
    orvix::script::regTinyXml(L);
    client::characters::regActorLua();
    orvix::script::regKernelFunctions(L);
    client::characters::regCharacterLua();
    if (luabind::type(luabind::globals(L)["Item"]) == LUA_TNIL) zephrin::registerItemScript(L);
    static SilentPoints points;
    static UserWorld world;
    client::characters::setCharKindPoints(&points);
    client::characters::setCharacterWorld(&world);
    auto* made = new client::characters::CClientCharUser(0);
    world.user = made;
    return made;
  }();
  return user;
}

// Least significant byte first: 01 02 00 00 gives 513. The value is gathered unsigned, so a set
// top bit is never shifted through a signed type.
int32_t readI32(const uint8_t* at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | at[i];
  return static_cast<int32_t>(value);
}

// What the scripts must hear of an entry.
std::string expectedData(const uint8_t* entry) {
  const char* name = reinterpret_cast<const char*>(entry + 20);
  // The fields follow the script call's argument order, not their offsets: name, then the values
  // at 0, 12, 8 and 16. A name without a 0 stops at 66 bytes.
  return std::string(name, strnlen(name, 66)) + "|" + std::to_string(readI32(entry)) + "|" +
         std::to_string(readI32(entry + 12)) + "|" + std::to_string(readI32(entry + 8)) + "|" +
         std::to_string(readI32(entry + 16));
}

// The entry's item as its bytes decode (empty when they do not), and the
// bytes it took.
int32_t entryItem(const uint8_t* entry, zephrin::Item& item) {
  // A result of zero or less leaves a cleared item and counts as 0 bytes taken, so the table is
  // then looked for at byte 86 itself.
  const int32_t read = item.decode(entry + kItemAt, static_cast<int32_t>(kEntry - kItemAt), false);
  if (read > 0) return read;
  item.clear();
  return 0;
}

// The table begins right behind the item: 40 item bytes leave 960 for it, from byte 126. itemBytes
// must not exceed 1000, or the unsigned length would wrap. Only the answer is used; the table is
// dropped.
bool entryTableDecodes(lua_State* L, const uint8_t* entry, int32_t itemBytes) {
  const luabind::object table = luabind::newtable(L);
  return AppendLuaDataStream::stream2LuaTable(table, entry + kItemAt + itemBytes,
                                              kEntry - kItemAt - static_cast<size_t>(itemBytes));
}

std::vector<uint8_t> encoded(const zephrin::Item& item) {
  zephrin::CompactItem bytes{};
  const int32_t length = item.encode(bytes, false);
  if (length < 0 || length > static_cast<int32_t>(bytes.size())) fail("encode length");
  return {bytes.begin(), bytes.begin() + length};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  prepareCharacterFuzzing();
  // Leaves room for at most four whole entries plus some trailing bytes.
  if (size > 4 * kEntry + 64) return 0;
  lua_State* L = LuaManager::getInstance()->getMainState();
  client::characters::CClientCharUser& user = chartUser(L);
  // Replaces the recorders for each input, so that calls from an earlier message are not counted
  // again.
  luaL_dostring(L,
                "DATA = {}; ITEMS = {}; UPDATES = 0\n"
                "RankingCharts = {\n"
                "  addWeapinInfoToContainer = function(item, t, v) ITEMS[#ITEMS + 1] = item end,\n"
                "  onReceiveChartWeaponData = function(name, a, b, c, d)\n"
                "    DATA[#DATA + 1] = name .. '|' .. a .. '|' .. b .. '|' .. c .. '|' .. d end,\n"
                "  updateChartByChartType = function() UPDATES = UPDATES + 1 end}");
  const std::vector<uint8_t> message(data, data + size);
  user.onSR2CWeaponRankChart(message.data(), static_cast<uint32_t>(message.size()));

  std::vector<std::string> expected;
  std::vector<zephrin::Item> expectedItems;
  if (size > 2) {
    // The size test keeps the unsigned subtraction from wrapping on short messages. With 2200
    // bytes, two entries are whole; a count byte of 5 is held to 2, a count byte of 1 gives 1.
    const size_t whole = size > kFirst ? (size - kFirst) / kEntry : 0;
    const size_t count = message[2] < whole ? message[2] : whole;
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* entry = message.data() + kFirst + i * kEntry;
      zephrin::Item item;
      const int32_t itemBytes = entryItem(entry, item);
      // Skipping here, before either push, keeps both lists in step. An item that fails to decode
      // does not skip its entry: the cleared item is expected instead.
      if (!entryTableDecodes(L, entry, itemBytes)) continue;
      expected.push_back(expectedData(entry));
      expectedItems.push_back(item);
    }
  }
  const luabind::object globals = luabind::globals(L);
  const luabind::object heard = globals["DATA"];
  const luabind::object items = globals["ITEMS"];
  size_t n = 0;
  for (luabind::iterator i(heard), end; i != end; ++i, ++n) {
    // The bound is tested first, so an extra call fails instead of indexing past the list; the
    // count check after the loop catches missing calls.
    if (n >= expected.size() || luabind::object_cast<std::string>(*i) != expected[n])
      fail("chart data differs from the whole entries");
  }
  if (n != expected.size()) fail("chart data count");
  n = 0;
  for (luabind::iterator i(items), end; i != end; ++i, ++n) {
    if (n >= expectedItems.size()) fail("more items than entries");
    const zephrin::Item got = luabind::object_cast<zephrin::Item>(*i);
    const std::vector<uint8_t> bytes = encoded(got);
    // Items are compared by their encoded bytes, which must then also decode in full, with none
    // left over, and encode to the same bytes again.
    if (bytes != encoded(expectedItems[n])) fail("item differs from its entry's bytes");
    zephrin::Item again;
    if (again.decode(bytes.data(), static_cast<int32_t>(bytes.size()), false) !=
            static_cast<int32_t>(bytes.size()) ||
        encoded(again) != bytes)
      fail("item does not re-encode to its bytes");
  }
  if (n != expectedItems.size()) fail("item count");
  // One redraw is due even when no entry is accepted, as with a 3-byte message; for shorter
  // messages the counter is not checked.
  if (size > 2 && luabind::object_cast<int>(globals["UPDATES"]) != 1) fail("chart not redrawn");
  return 0;
}
