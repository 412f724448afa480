#pragma once
// The equipment display over an item table of the test's own: items of
// every type kind that the display tells apart (hats, weapons one- and
// two-handed by their grip, the weapon kinds 0x600, the kinds whose look
// no quality changes 0x900 and 0x80, an item of no equipment kind, a
// ring), characters whose
// actor records every equip it is asked for, the local player's equipment
// dialog with records of its own, the scripts' look formula
// (look * 100 + quality * 10 + flag) and item manager (qualities by
// position in "qualities", a function there answering for its position;
// ItemManager.failSet and failClear make those calls fail; every call
// recorded), and the ring's embed
// effect question, which tells each rebuild of the embed effects.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "char_embed_fixture.h"
#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/characters/user_dialogs.h"
#include "client/scripts/script_values.h"

namespace cvchars::test {

// Item ids of the table, with their looks (the "show" value) in the
// comments.
enum EquipItem : uint32_t {
  kHat = 1001,                // 0x1, look 11
  kFashionHat = 1002,         // 0x1, look 12
  kSword = 2001,              // 0x200 one-handed, look 21
  kGreatSword = 2002,         // 0x200 with a two-handed grip, look 22
  kPolearm = 2003,            // 0x400, the other weapon kind, look 23
  kBanner = 2004,             // 0x800, a kind whose look no quality changes, look 24
  kNecklace = 2005,           // 0x80, look 25
  kTrinket = 2006,            // 0x1000, no equipment kind, look 26
  kShield = 2007,             // 0x100, look 27
  kFashionSword = 3001,       // 0x200 one-handed, look 31
  kFashionGreatSword = 3002,  // 0x200 two-handed, look 32
  kFashionShield = 3003,      // 0x100, look 33
  kRing = 4001,               // 0x1, look 41
};

inline std::string equipItemTable() {
  auto item = [](uint32_t id, uint32_t type, int look, const std::string& more = "") {
    return "<item id=\"" + std::to_string(id) + "\" type=\"" + std::to_string(type) + "\" show=\"" +
           std::to_string(look) + "\"" + more + "/>";
  };
  // The grip function: id 1 with 0x2D in the upper half of its X value; a
  // grip with a bit of 0xFFFFFE00 takes both hands. A first function of
  // another kind comes before it.
  const std::string twoHanded =
      " func1=\"1\" valuex1=\"65536\" valuey1=\"4096\" func2=\"1\""
      " valuex2=\"2949120\" valuey2=\"1024\"";
  const std::string oneHanded = " func1=\"1\" valuex1=\"2949120\" valuey1=\"256\"";
  return "<root>" + item(kHat, 0x1, 11) + item(kFashionHat, 0x1, 12) +
         item(kSword, 0x200, 21, oneHanded) + item(kGreatSword, 0x200, 22, twoHanded) +
         item(kPolearm, 0x400, 23) + item(kBanner, 0x800, 24) + item(kNecklace, 0x80, 25) +
         item(kTrinket, 0x1000, 26) + item(kShield, 0x100, 27) +
         item(kFashionSword, 0x200, 31, oneHanded) +
         item(kFashionGreatSword, 0x200, 32, twoHanded) + item(kFashionShield, 0x100, 33) +
         item(kRing, 0x1, 41) + "</root>";
}

// A character kind whose actor records each equip as "position=component"
// and answers `answer`.
template <class Kind>
class EquipRecorder : public Kind {
 public:
  EquipRecorder() : Kind(client::characters::kCreateWorld) {}
  bool equip(int32_t position, int32_t component) override {
    equips.push_back(std::to_string(position) + "=" + std::to_string(component));
    return answer;
  }
  std::vector<std::string> take() { return std::exchange(equips, {}); }

  std::vector<std::string> equips;
  bool answer = true;
};

// The local player's equipment dialog with 28 records of its own.
class EquipDialogs : public client::characters::UserDialogs {
 public:
  zephrin::Item* equipItem(int32_t position) override {
    return position >= 0 && position < client::characters::kEquipCount ? &records[position]
                                                                       : nullptr;
  }
  zephrin::Item* equipArray() override { return records; }

  zephrin::Item records[client::characters::kEquipCount] = {};
};

// A record of the item at its own position, not broken unless given.
inline zephrin::Item itemRecord(int position, uint32_t id, uint16_t durability = 50) {
  zephrin::Item record;
  record.nID = id;
  record.cSlot = static_cast<uint8_t>(position);
  record.wCountOrEndure = durability;
  record.wCurrEndureMax = 50;
  return record;
}
// The record worn at its position of the 28.
inline void wearItem(zephrin::Item* records, int position, uint32_t id, uint16_t durability = 50) {
  records[position] = itemRecord(position, id, durability);
}

class EquipDisplayTest : public EmbedEffectTest {
 protected:
  void SetUp() override {
    EmbedEffectTest::SetUp();
    ASSERT_TRUE(scene_.mounted());
    client::characters::setUserDialogs(&dialogs_);
    defineScripts(
        "qualities = {}\n"
        "ItemManager = {\n"
        "  setUpdateEquipPlayerDBID = function(id)\n"
        "    rec('player', id)\n"
        "    if ItemManager.failSet then error('bad player') end\n"
        "  end,\n"
        "  getEquipQualityLevel = function(p)\n"
        "    rec('quality', p)\n"
        "    local q = qualities[p]\n"
        "    if type(q) == 'function' then return q() end\n"
        "    return q or 0\n"
        "  end,\n"
        "  clearUpdateEquipPlayerDBID = function()\n"
        "    rec('clear')\n"
        "    if ItemManager.failClear then error('bad clear') end\n"
        "  end,\n"
        "  delEquipItem = function(p) rec('delete', p) end,\n"
        "  getItemEmbedEffectByID = function(id) rec('embed') return 0 end,\n"
        "}\n"
        "formula = function(look, quality, flag) return look * 100 + quality * 10 + flag end");
    client::scripts::scriptConfigValues().formulaForEquipLook = luabind::globals(L)["formula"];
    made_ = std::make_unique<EquipRecorder<client::characters::CClientCharPlayer>>();
    player_ = made_.get();
  }
  void TearDown() override {
    player_ = nullptr;
    made_.reset();
    client::scripts::scriptConfigValues().formulaForEquipLook = luabind::object();
    client::characters::setUserDialogs(nullptr);
    EXPECT_TRUE(run("formula = nil"));
    EmbedEffectTest::TearDown();
  }

  // The script calls recorded since the last look, taken.
  std::vector<std::string> scriptCalls() {
    std::vector<std::string> out = calls();
    EXPECT_TRUE(run("calls = {}"));
    return out;
  }
  // How many times the embed effects were rebuilt since the last look: a
  // ring at position 10 makes each rebuild ask for its effect once.
  int embedRebuilds() {
    int count = 0;
    for (const std::string& call : scriptCalls()) count += call == "embed" ? 1 : 0;
    return count;
  }

  EmbedScene scene_{{{"item.xml", equipItemTable()}}};
  EquipDialogs dialogs_;
  // A player made once the script classes are registered.
  std::unique_ptr<EquipRecorder<client::characters::CClientCharPlayer>> made_;
  EquipRecorder<client::characters::CClientCharPlayer>* player_ = nullptr;
};

}  // namespace cvchars::test
