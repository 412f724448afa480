#pragma once
// The inventory with everything its use conditions ask about: the user
// (with its script attributes and reputation table), another player, an
// NPC, two monsters, the battle pet and another pet of the user (with
// their "EXTRA" attributes), an inventory and an equipment record, the
// equipment dialog's user record, the dialog rows of tasks, titles and
// pets, the neighbour parts of skills, professions, pets, the quest log and
// the monster book, the monster table, and the scripts the conditions
// call. Every table, global and part goes again at the end.
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "client/characters/client_char_npc.h"
#include "client/characters/client_pet_data.h"
#include "client/characters/user_dialogs.h"
#include "client/data/data_writer.h"
#include "client/data/mob_db.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/equip_fixture.h"
#include "inventory_fixture.h"
#include "zephrin/game_records.h"
#include "zephrin/lua_enum.h"

namespace client::dialogs::test {

// The monster records: the battle pet's, the other pet's, a monster in
// the book and one whose book number lies past the book.
inline constexpr uint32_t kPetMob = 5;
inline constexpr uint32_t kOtherPetMob = 6;
inline constexpr uint32_t kImp = 7;
inline constexpr uint32_t kGiant = 8;
// The slots of the potions and of the sword aimed at, and the equipment
// position of the worn sword.
inline constexpr uint8_t kPotionSlot = 4;
inline constexpr uint8_t kSwordSlot = 6;
inline constexpr uint8_t kWornPosition = 3;

// The rows of tasks, titles and pets: task 40 is finished, task 41 held,
// title 3 owned; pet entries 2 (the battle pet) and 3.
class ConditionRows : public client::characters::UserDialogs {
 public:
  bool isTaskFinished(int32_t task) override { return task == 40; }
  int32_t findTaskEntry(int32_t task) override { return task == 41 ? 0 : -1; }
  bool checkTitle(int32_t id, bool invert) override {
    return titles.count(id) != 0 ? !invert : invert;
  }
  client::characters::ClientPetData* petEntry(int32_t entry) override {
    return entry == 2 || entry == 3 ? &pets[entry] : nullptr;
  }
  int32_t battlePetIndex() override { return battle; }

  std::set<int32_t> titles{3};
  client::characters::ClientPetData pets[4];
  int32_t battle = 2;
};

// The scripts the conditions call: the attribute reader of the user, the
// pets' attribute tables, the user's reputation table, the item data of
// the rare level and the extra name, the peerage, the spouse favour and
// the faction and rank names. "calls" records what they were asked.
inline constexpr const char* kConditionScripts = R"(
userAttrs = { _nRace = 4, _nStr = 20, _wVit = 30, _nVit = 10, _nInt = 15.9, _nAgi = -3 }
Attribute = { luaGetEntityAttribute = function(u, t, k, z) return userAttrs[k] or 0 end }
local function actorOf(attrs)
  return { _tAttribute = { get = function(self, t, k) return attrs[k] end } }
end
petActor = actorOf({ _nRace = 2, _nStr = 5, _nVit = 6, _nInt = 7, _nAgi = 8 })
otherPetActor = actorOf({ _nStr = 50, _nVit = 51, _nInt = 52, _nAgi = 53 })
userActor = { _tReputationManager = {
  getReputation = function(self, faction) if faction == 3 then return 100 end return -5 end,
  getReputationRank = function(self, faction) if faction == 3 then return 2 end return 0 end,
} }
ItemManager.getItemExtraRareLevel = function(slot) if slot == 6 then return 3 end return -1 end
ItemManager.setUpdateEquipPlayerDBID = function(id) table.insert(calls, 'owner ' .. id) end
ItemManager.getEquipRareLevel = function(slot) if slot == 3 then return 4 end return -1 end
ItemManager.getItemExtra = function(slot) return { valid = slot == 6 and 0 or -1 } end
ItemManager.getEquipItem = function(user, slot)
  if user ~= theUser then return nil end
  return { valid = slot == 3 and 2 or -1 }
end
ItemManager.ItemExtra = { getFirstValidName = function(extra) return extra.valid end }
Peerage = {
  checkPeerageExp = function(user, value) return user == theUser and value <= 10 end,
  checkPeerage = function(user, value) return user == theUser and value == 2 end,
  showHintErrorItemCondition = function(rank, value)
    table.insert(calls, 'peerage hint ' .. tostring(rank) .. ' ' .. value)
  end,
}
Sociality = { testConditionSpouseFavor = function(user, favour, partner, kind, show)
  return favour >= 50
end }
FACTION = { getFactionName = function(faction) return 'faction' .. faction end }
REPUTATION = { getRankName = function(rank) return 'rank' .. rank end }
theUser = { name = 'me' }
)";

// The objects a condition may aim at.
enum class Aim { kNone, kUser, kOther, kNpc, kImp, kGiant, kBattlePet, kOtherPet, kItem, kWorn };

class ItemConditionsTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    zephrin::attributeTypeEnum().push("EXTRA", 4);
    writeData(
        "mob.xml",
        cvdata::test::dataXml(
            {{"mobbase", {{"id", "5"}, {"name", "Wolf"}, {"job", "16"}, {"race", "8"}}},
             {"mobbase", {{"id", "6"}, {"name", "Cat"}, {"job", "32"}, {"race", "64"}}},
             {"mobbase", {{"id", "7"}, {"name", "Imp"}, {"type", "1"}, {"bookid", "12"}}},
             {"mobbase", {{"id", "8"}, {"name", "Giant"}, {"type", "1"}, {"bookid", "2000"}}}}));
    cvdata::CMobDB::instance() = cvdata::CMobDB();
    EquipServices services;
    services.userScriptObject = [](lua_State* L) -> luabind::object {
      return luabind::globals(L)["theUser"];
    };
    SetEquipServices(std::move(services));
    runScript(kConditionScripts);
    const luabind::object globals = LuaManager::getInstance()->getGlobals();
    client::characters::setUserDialogs(&rows);
    rows.pets[2].petData._cLevel = 8;
    rows.pets[2].petData._nMobID = kPetMob;
    rows.pets[2]._Actor = globals["petActor"];
    rows.pets[3].petData._cLevel = 12;
    rows.pets[3].petData._nMobID = kOtherPetMob;
    rows.pets[3]._Actor = globals["otherPetActor"];

    user = new cvgame::world::test::NotedUser(recorder_, "user", cvgame::world::bxMPID{1, 1});
    user->Sex = 1;
    user->_eState = 10;
    user->_objActor = globals["userActor"];
    game_->setUser(user);
    other = std::make_unique<cvgame::world::test::NotedPlayer>(recorder_, "other",
                                                               cvgame::world::bxMPID{2, 2});
    other->Level = 20;
    other->Sex = 2;
    npc = std::make_unique<client::characters::CClientCharNPC>();
    npc->_nNPCType = 4;
    npc->_nActivityTool = 1u << 3;
    imp = std::make_unique<cvgame::world::test::NotedChar>(recorder_, "imp",
                                                           cvgame::world::bxMPID{kImp, 0});
    giant = std::make_unique<cvgame::world::test::NotedChar>(recorder_, "giant",
                                                             cvgame::world::bxMPID{kGiant, 0});

    CDlgItem& items = inventory();
    *items.GetInvItem(kPotionSlot) = record(kPotion, kPotionSlot, 5);
    *items.GetInvItem(kSwordSlot) = record(kSword, kSwordSlot, 100);
    writeLayout("equip.xml", EquipLayout());
    CDlgEquip& equip = *CDlgEquip::Instance();
    zephrin::PlayerData& player = *equip.getUserProperty();
    player.Level = 10;
    player.cJob = 0x2;
    player.cSex = 0x1;
    *equip.getEquipItem(kWornPosition) = record(kSword, kWornPosition, 100);

    DialogNeighbours& parts = Neighbours();
    parts.skill.hasLevel = [](uint16_t skill, uint16_t level) { return skill == 7 && level <= 3; };
    parts.skill.name = [](uint16_t skill, std::string& name) {
      if (skill != 7 && skill != 10) return false;
      name = skill == 7 ? "Slash" : "Kick";
      return true;
    };
    parts.pet.isSkillLearned = [this](const client::characters::ClientPetData& pet, uint16_t skill,
                                      uint16_t level) {
      return (&pet == &rows.pets[2] || &pet == &rows.pets[3]) && skill == 9 && level <= 1;
    };
    parts.pet.freeRows = [this] { return freePetRows; };
    parts.profession.level = [](uint16_t type) { return type == 2 ? 5 : 0; };
    parts.profession.name = [](uint16_t type) {
      return type == 2 ? std::string("Smithing") : std::string();
    };
    parts.questChecks.gathers = [](uint32_t itemId, int32_t held) {
      return itemId == kPotion && held < 10;
    };
    parts.questChecks.doCheck = [](uint32_t value, uint8_t, uint8_t, uint8_t, uint8_t,
                                   client::characters::CClientCharBase*,
                                   const zephrin::ItemInfoBase*) { return value == 5; };
    parts.mobBook.isKnown = [](uint32_t card) { return card == 12 || card == 2000; };
    takeCalls();
    log_.clear();
  }

  void TearDown() override {
    runScript(
        "userAttrs = nil Attribute = nil petActor = nil otherPetActor = nil userActor = nil "
        "Peerage = nil Sociality = nil FACTION = nil REPUTATION = nil theUser = nil");
    for (client::characters::ClientPetData& pet : rows.pets) pet._Actor = luabind::object();
    other.reset();
    npc.reset();
    imp.reset();
    giant.reset();
    client::characters::setUserDialogs(nullptr);
    SetEquipServices({});
    CDlgEquip::destroy();
    cvdata::CMobDB::instance() = cvdata::CMobDB();
    zephrin::attributeTypeEnum().clear();
    InventoryTest::TearDown();
  }

  CDlgItem::UseTarget aimAt(Aim aim) {
    using client::characters::CClientCharBase;
    switch (aim) {
      case Aim::kNone: return {};
      case Aim::kUser: return static_cast<CClientCharBase*>(user);
      case Aim::kOther: return static_cast<CClientCharBase*>(other.get());
      case Aim::kNpc: return static_cast<CClientCharBase*>(npc.get());
      case Aim::kImp: return static_cast<CClientCharBase*>(imp.get());
      case Aim::kGiant: return static_cast<CClientCharBase*>(giant.get());
      case Aim::kBattlePet: return &rows.pets[2];
      case Aim::kOtherPet: return &rows.pets[3];
      case Aim::kItem: return CDlgItem::Instance()->GetInvItem(kSwordSlot);
      case Aim::kWorn: return CDlgEquip::existing()->getEquipItem(kWornPosition);
    }
    return {};
  }

  // Lines of the log at the level ("Error", "Info") holding the text.
  int levelLines(const char* level, const std::string& text) const {
    int n = 0;
    const std::string tag = std::string("<") + level + ">";
    for (const std::string& line : log_.lines())
      n += line.find(tag) != std::string::npos && line.find(text) != std::string::npos;
    return n;
  }

  ConditionRows rows;
  cvgame::world::test::NotedUser* user = nullptr;
  std::unique_ptr<cvgame::world::test::NotedPlayer> other;
  std::unique_ptr<client::characters::CClientCharNPC> npc;
  std::unique_ptr<cvgame::world::test::NotedChar> imp;
  std::unique_ptr<cvgame::world::test::NotedChar> giant;
  int32_t freePetRows = 1;
};

}  // namespace client::dialogs::test
