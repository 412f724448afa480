// The equipment of a character from any bytes; the first byte chooses the
// form of the rest.
//
// Even: an equipment block. Only positions below 28 are stored, every
// stored record's compact form decodes whole and encodes to the same
// bytes, the bytes read never pass the length, and a second call on the
// same bytes gives the same records.
//
// Odd: steps of six bytes, each one of the display's operations with any
// positions (-4 to 31), sets (any byte) and items of a fake item table
// (hats, weapons one- and two-handed by their grip, every type kind the
// looks tell apart, an unknown id): SetEquip, updateEquipState,
// setEquipShowSet (or the shown set written as the game writes it),
// tryOnItem and RefreshEquip, between changes of the look (none, the own
// one, a cosplay look that allows equipment and one that refuses it), the
// display mask and the weapon switches. Oracle: every equip the actor
// receives has a position below 14 and none comes under a cosplay look
// that refuses equipment; and the records at the end, replayed into a
// fresh character with the same look, mask and switches, give the same
// equip calls as the first character when both show their set again.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "char_fuzz_world.h"
#include "client/characters/char_model_config.h"
#include "client/characters/client_char_player.h"
#include "data_folder_fuzz.h"

using client::characters::CClientCharBase;
using client::characters::CClientCharPlayer;
using client::characters::CharModelConfig;
using client::characters::kEquipCount;

namespace {

// A player whose actor records each equip and traps the ones that break
// the display's promises.
class Recorder : public CClientCharPlayer {
 public:
  Recorder() : CClientCharPlayer(client::characters::kCreateWorld) {}
  bool equip(int32_t position, int32_t component) override {
    if (position < 0 || position >= 14) __builtin_trap();
    if (!canAttachEquip()) __builtin_trap();
    equips.push_back({position, component});
    return true;
  }
  std::vector<std::pair<int32_t, int32_t>> equips;
};

// The item table: the fake items the steps choose from, read from a data
// folder of its own once.
constexpr uint32_t kItems[] = {0, 1001, 2001, 2002, 2003, 2004, 2005, 2006, 2007, 9999};

void prepareItemTable() {
  static const bool ready = [] {
    static FuzzDataFolder disk;
    if (!disk.mount("/fuzzequipment")) __builtin_trap();
    auto item = [](uint32_t id, uint32_t type, int look, const char* more) {
      return "<item id=\"" + std::to_string(id) + "\" type=\"" + std::to_string(type) +
             "\" show=\"" + std::to_string(look) + "\"" + more + "/>";
    };
    // The grip function: id 1, 0x2D in the upper half of X; Y 0x400 takes
    // both hands.
    disk.write("item.xml",
               "<root>" + item(1001, 0x1, 11, "") +
                   item(2001, 0x200, 21, " func1=\"1\" valuex1=\"2949120\"") +
                   item(2002, 0x200, 22, " func1=\"1\" valuex1=\"2949120\" valuey1=\"1024\"") +
                   item(2003, 0x400, 23, "") + item(2004, 0x800, 24, "") +
                   item(2005, 0x80, 25, "") + item(2006, 0x1000, 26, "") +
                   item(2007, 0x100, 27, "") + "</root>");
    disk.write("embed_effect.xml", "<root/>");
    return true;
  }();
  (void)ready;
}

// The looks a step chooses: the own look with three hair styles, a cosplay
// look that allows equipment and one that refuses it.
struct Looks {
  Looks() {
    own._nLookID = 12;
    for (int i = 0; i < 3; ++i) {
      client::characters::HairStyleOption style;
      style.show = 101 + i;
      own._detail.hairStyles.push_back(style);
    }
    allows._nLookID = 35000;
    allows._bCanAttachEquipInCosplay = 1;
    refuses._nLookID = 35001;
  }
  CharModelConfig own, allows, refuses;
};
Looks& looks() {
  static Looks instance;
  return instance;
}

int32_t positionOf(uint8_t byte) { return static_cast<int32_t>(byte % 36) - 4; }
uint32_t itemOf(uint8_t byte) { return kItems[byte % (sizeof kItems / sizeof kItems[0])]; }

void chooseLook(CClientCharBase& c, uint8_t which) {
  Looks& l = looks();
  c._pBaseModelConfig = which >= 2 ? &l.own : nullptr;
  c._pModelConfig = which == 0   ? nullptr
                    : which == 1 ? &l.own
                    : which == 2 ? &l.allows
                                 : &l.refuses;
}

void step(Recorder& c, const uint8_t* s) {
  const int32_t position = positionOf(s[1]);
  switch (s[0] % 7) {
    case 0: {
      if (s[2] == 0) {
        c.SetEquip(position, nullptr, s[5]);
        break;
      }
      zephrin::Item item;
      item.nID = itemOf(s[2]);
      item.cSlot = s[3];
      item.wCountOrEndure = s[4] % 3 == 0 ? 0 : s[4];
      c.SetEquip(position, &item, s[5]);
      break;
    }
    case 1:
      c.updateEquipState(position, static_cast<uint16_t>(s[2] % 3 == 0 ? 0 : s[2] | s[3] << 8),
                         s[4], s[5]);
      break;
    case 2:
      if ((s[2] & 4) != 0)
        c._cShowEquipSet = s[1];  // as the game's message writes it
      else
        c.setEquipShowSet(s[1], (s[2] & 1) != 0, (s[2] & 2) != 0, s[5]);
      break;
    case 3: c.tryOnItem(position, itemOf(s[2]), 0); break;
    case 4: c.RefreshEquip(position, (s[2] & 1) != 0, s[5]); break;
    case 5:
      chooseLook(c, s[3] % 4);
      c._bShowHeadEquip = s[2] & 1;
      c._lookInfo[0] = s[1] % 5;
      break;
    default:
      c._nPlayerSwitch = uint64_t{s[1] | s[2] << 8 | s[3] << 16 | uint32_t{s[4]} << 24} << 17;
      c._anAttachEquip[7] = s[5] & 1;
      c._anAttachEquip[8] = s[5] & 2;
      break;
  }
}

// The equip calls of showing the character's set again.
std::vector<std::pair<int32_t, int32_t>> showAgain(Recorder& c, uint8_t set) {
  c.equips.clear();
  c.setEquipShowSet(set, true, true, 0);
  return c.equips;
}

void checkSequence(const uint8_t* data, size_t size) {
  prepareItemTable();
  Recorder first;
  for (size_t at = 0; at + 6 <= size; at += 6) step(first, data + at);
  Recorder second;
  second._pModelConfig = first._pModelConfig;
  second._pBaseModelConfig = first._pBaseModelConfig;
  second._bShowHeadEquip = first._bShowHeadEquip;
  second._lookInfo[0] = first._lookInfo[0];
  second._nPlayerSwitch = first._nPlayerSwitch;
  second._anAttachEquip[7] = first._anAttachEquip[7];
  second._anAttachEquip[8] = first._anAttachEquip[8];
  for (int position = 0; position < kEquipCount; ++position) {
    const zephrin::Item record = first._aEquip[position];
    second.SetEquip(position, &record, 0);
  }
  const uint8_t set = first._cShowEquipSet;
  if (showAgain(first, set) != showAgain(second, set)) __builtin_trap();
}

void checkBlock(const uint8_t* data, size_t size) {
  static CClientCharBase character(client::characters::kCreateWorld);
  const uint32_t length = static_cast<uint32_t>(size);
  const uint32_t read = character.setEquipData(data, length);
  if (read > length) __builtin_trap();
  for (int position = 0; position < kEquipCount; ++position) {
    const zephrin::Item& item = character._aEquip[position];
    static const zephrin::Item empty{};
    if (std::memcmp(&item, &empty, sizeof item) == 0) continue;
    if (item.cSlot != position) __builtin_trap();
    // Its compact form decodes whole and encodes to the very same bytes.
    zephrin::CompactItem first{};
    const int32_t written = item.encode(first, false);
    zephrin::Item again;
    if (again.decode(first.data(), written, false) != written) __builtin_trap();
    zephrin::CompactItem second{};
    if (again.encode(second, false) != written) __builtin_trap();
    if (std::memcmp(first.data(), second.data(), static_cast<size_t>(written)) != 0)
      __builtin_trap();
  }
  zephrin::Item first[kEquipCount];
  std::memcpy(first, character._aEquip, sizeof first);
  if (character.setEquipData(data, length) != read) __builtin_trap();
  if (std::memcmp(first, character._aEquip, sizeof first) != 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  prepareCharacterFuzzing();
  if (size == 0) return 0;
  if ((data[0] & 1) == 0)
    checkBlock(data + 1, size - 1);
  else
    checkSequence(data + 1, size - 1);
  return 0;
}
