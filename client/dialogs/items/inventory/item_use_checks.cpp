// The inventory's early checks before an item use: whether each function
// of the item type may run now, whether the item may be used on the chosen
// target, and which object the target is. They only refuse with a hint;
// the server decides in the end.
#include <algorithm>
#include <iterator>

#include "client/characters/client_char_base.h"
#include "client/characters/client_char_user.h"
#include "client/characters/user_dialogs.h"
#include "client/data/item_db.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "inventory_message_steps.h"
#include "orvix/kernel/logger.h"
#include "zephrin/game_records.h"
#include "zephrin/item_info.h"
#include "zephrin/server_clock.h"

namespace client::dialogs {
namespace {

using inventory_steps::hint;
using inventory_steps::hintWith;

// The functions outside this range are never checked.
constexpr uint16_t kFirstCheckedFunction = 15;
// Inclusive, and the last timed buff sits right on it: a table row with a higher function number
// would not be reached unless this grows too.
constexpr uint16_t kLastCheckedFunction = 213;

// A function that buys room while the VIP amount of its kind is below a
// limit.
struct RoomExpansion {
  uint16_t function;
  uint8_t vipKind;
  int32_t limit;
  const char* hintKey;
};
// The limit itself is refused: function 88 passes with an amount of 14 and gives its hint at 15.
constexpr RoomExpansion kRoomExpansions[] = {
    {79, CDlgItem::kVipInventoryRoom, 120, "STRING_PACKAGE_EXPAND_OVER"},
    {87, 10, 120, "STRING_BANK_EXPAND_OVER"},
    {88, 11, 15, "STRING_PET_ROOM_EXPAND_OVER"},
};

// A timed buff function and the VIP kind whose value word is its end time
// in server seconds.
struct TimedBuff {
  uint16_t function;
  uint8_t vipKind;
};
// The kinds follow no fixed distance from the functions (99 gives 18, 104 gives 15, 208 gives 2),
// so each pair has to be listed.
constexpr TimedBuff kTimedBuffs[] = {
    {99, 18},  {104, 15}, {105, 16}, {106, 17}, {109, 19}, {110, 20}, {111, 21},
    {112, 22}, {113, 23}, {114, 24}, {116, 26}, {118, 28}, {119, 29}, {120, 30},
    {121, 31}, {122, 32}, {123, 33}, {124, 34}, {126, 35}, {208, 2},  {209, 3},
    {210, 4},  {211, 5},  {212, 6},  {213, 7},
};

// The user's reputation at which function 83 stops being of use.
constexpr int32_t kReputationLimit = 0x10000;

// The item type's target word: who may be aimed at.
constexpr uint32_t kWordSelfOnly = 0x20;
constexpr uint32_t kWordNotSelf = 0x40;
constexpr uint32_t kWordInventoryItem = 0x80;
constexpr uint32_t kWordSkill = 0x100;
constexpr uint32_t kWordEquipment = 0x200;
// The item type's relation word: which characters.
constexpr uint32_t kRelationPlayer = 0x2;
constexpr uint32_t kRelationMercenary = 0x8;
constexpr uint32_t kRelationPet = 0x20;
constexpr uint32_t kRelationNpc = 0x40;

// Returns a pointer into the static table, or null when no row has the function; checkFunc takes
// the null as the sign to go on to the next table or the switch.
template <class Row, size_t N>
const Row* rowOf(const Row (&rows)[N], uint16_t function) {
  const auto found = std::find_if(std::begin(rows), std::end(rows),
                                  [function](const Row& row) { return row.function == function; });
  return found != std::end(rows) ? found : nullptr;
}

bool checkRoomExpansion(const RoomExpansion& room) {
  if (Neighbours().vipValue(room.vipKind) < room.limit) return true;
  hint(room.hintKey);
  return false;
}

bool checkTimedBuff(const TimedBuff& buff, uint32_t serverSeconds) {
  // Read as unsigned like the server clock, so an end time with the top bit set counts as late and
  // not as negative. An end time of 1000 allows the use from second 1000 on and refuses it at 999;
  // zero never refuses.
  const auto endTime = static_cast<uint32_t>(Neighbours().vipValue(buff.vipKind));
  if (endTime <= serverSeconds) return true;
  hint("STRING_ERROR_USE_ALREADY");
  return false;
}

bool checkNotMoving() {
  client::characters::CClientCharUser* user = inventory_steps::user();
  if (user == nullptr || !user->isMoving()) return true;
  hint("CANT_USE_IN_MOVING");
  return false;
}

// A recipe to learn: valueX is the profession type, valueY the recipe id.
bool checkRecipe(uint32_t valueX, uint32_t valueY) {
  const auto type = static_cast<uint16_t>(valueX);
  const cvdata::ManufactureRecipeInfo* recipe =
      cvdata::ItemDBClient::instance().getManufactureRecipe(static_cast<uint16_t>(valueY), type);
  // Missing client data refuses the use and is only logged; no hint is shown for it here.
  if (recipe == nullptr) {
    orvix::kernel::LogError("[CDlgItem::checkFunc]: 没有类型为%d, ID为%d的配方\r\n",
                            static_cast<int32_t>(valueX & 0xFFFF), static_cast<int32_t>(valueY));
    return false;
  }
  const client::characters::ProfessionRecord* profession =
      client::characters::userDialogs().profession(type);
  // A missing profession and one with too little experience end in the same hint below, which
  // names the experience needed: a recipe asking 300 refuses at 299 and passes at 300.
  if (profession != nullptr) {
    if (Neighbours().recipeLearned(type, recipe->id)) {
      hintWith("STRING_RECIPE_LEARNED", recipe->name.c_str());
      return false;
    }
    if (recipe->exp <= profession->exp) return true;
  }
  hintWith("STRING_CONDITION_PROFESSION", Neighbours().professionName(type).c_str(),
           static_cast<int32_t>(recipe->exp));
  return false;
}

bool checkReputation() {
  // Without an equipment dialog there is no reputation to read and the use passes. A reputation of
  // 65535 passes too, 65536 is refused, and no hint is shown here.
  CDlgEquip* equip = CDlgEquip::existing();
  return equip == nullptr || equip->getUserProperty()->nReputation < kReputationLimit;
}

bool checkMobCard(uint32_t card) {
  if (!Neighbours().mobKnown(card)) return true;
  hint("STRING_MOB_BOOK_EXIST");
  return false;
}

// The user's pet of an index; 127 is the battle pet.
client::characters::ClientPetData* userPet(uint8_t index) {
  client::characters::UserDialogs& dialogs = client::characters::userDialogs();
  const int32_t entry = index == CDlgItem::kBattlePetIndex ? dialogs.battlePetIndex() : index;
  // Tests the index handed over and the battle pet's entry alike, before either reaches petEntry.
  if (entry < 0 || entry >= client::characters::kPetEntries) return nullptr;
  return dialogs.petEntry(entry);
}

}  // namespace

bool CDlgItem::checkFunc(uint16_t function, uint32_t valueX, uint32_t valueY) {
  return checkFunc(function, valueX, valueY, zephrin::getServerTime());
}

// The time is a parameter, and the other overload supplies the server clock for it. A function is
// looked for in the timed buffs, then in the room table, then in the switch, and one found nowhere
// passes.
bool CDlgItem::checkFunc(uint16_t function, uint32_t valueX, uint32_t valueY,
                         uint32_t serverSeconds) {
  if (function < kFirstCheckedFunction || function > kLastCheckedFunction) return true;
  if (const TimedBuff* buff = rowOf(kTimedBuffs, function))
    return checkTimedBuff(*buff, serverSeconds);
  if (const RoomExpansion* room = rowOf(kRoomExpansions, function))
    return checkRoomExpansion(*room);
  switch (function) {
    case 15: return checkNotMoving();
    case 50: return Neighbours().canLearnSkill(valueX, valueY, true);
    case 51: return checkRecipe(valueX, valueY);
    case 53: return Neighbours().checkLearnEmote(valueX, true);
    case 65: return checkMobCard(valueX);
    case 83: return checkReputation();
    case 95:
      // The skill room has no limit known to the client: the server
      // decides whether it can grow.
      return true;
    case 100: return luaCheckItemUseFunc(valueX, valueY);
    default: return true;
  }
}

// Expects the kind as resolveUseTarget left it. The target word decides for the user himself,
// items, skills and equipment, the relation word for pets, while characters need a relation bit
// and must also pass userRelationTest.
bool CDlgItem::checkItemTarget(uint8_t kind, client::characters::CClientCharBase* target,
                               const zephrin::ItemInfoBase* type) const {
  if (inventory_steps::user() == nullptr) return false;
  if (type == nullptr) {
    orvix::kernel::LogError("[CDlgItem::checkItemTarget]: no item type\r\n");
    return false;
  }
  const uint32_t targetWord = type->_nTargetSort;
  const uint32_t relationWord = type->_wNeedTarget;
  // A word of 0x20 allows the user himself, 0x60 does not, and neither does a word without 0x20.
  if (kind == kTargetSelf)
    return (targetWord & kWordNotSelf) == 0 && (targetWord & kWordSelfOnly) != 0;
  // The self-only bit shuts out the other kinds whatever else the words hold.
  if (kind > kTargetMercenary || (targetWord & kWordSelfOnly) != 0) return false;
  auto related = [&](uint32_t relationBit) {
    return (relationWord & relationBit) != 0 && target != nullptr &&
           Neighbours().userRelationTest(*target, targetWord, relationWord);
  };
  switch (kind) {
    case kTargetPlayer: return related(kRelationPlayer);
    case kTargetNpc: return related(kRelationNpc);
    case kTargetInventoryItem: return (targetWord & kWordInventoryItem) != 0;
    case kTargetEquipment: return (targetWord & kWordEquipment) != 0;
    case kTargetPet: return (relationWord & kRelationPet) != 0;
    case kTargetSkill: return (targetWord & kWordSkill) != 0;
    case kTargetMercenary: return related(kRelationMercenary);
    default: return false;
  }
}

// The kind goes in and out: it can change on the way, so callers continue with the new value.
// False means that nothing was found and target is empty.
bool CDlgItem::resolveUseTarget(client::characters::CClientCharBase* character, UseTarget& target,
                                uint8_t& kind, uint8_t index) {
  target = std::monostate{};
  // Inventory, equipment, pet and skill indices refer to the user's own things, so they are looked
  // up only when the character is the user.
  const bool onUser =
      character != nullptr && character->GetCharType() == client::characters::CHARTYPE_USER;
  switch (kind) {
    case kTargetSelf:
      if (client::characters::CClientCharBase* user = inventory_steps::user()) target = user;
      break;
    case kTargetPlayer:
    case kTargetNpc:
    case kTargetMercenary:
      if (character != nullptr) target = character;
      break;
    case kTargetInventoryItem:
      if (zephrin::Item* item = onUser ? GetInvItem(index) : nullptr) target = item;
      break;
    case kTargetEquipment: {
      CDlgEquip* equip = onUser ? CDlgEquip::existing() : nullptr;
      if (zephrin::Item* item = equip != nullptr ? equip->getEquipItem(index) : nullptr)
        target = item;
      break;
    }
    case kTargetPet:
      // A pet use aimed at another character becomes a use on that character, and kind is
      // rewritten to say so; index plays no part then.
      if (character != nullptr && !onUser) {
        kind = kTargetOtherCharacter;
        target = character;
      } else if (client::characters::ClientPetData* pet = onUser ? userPet(index) : nullptr) {
        target = pet;
      }
      break;
    case kTargetSkill:
      if (zephrin::SkillData* skill = onUser ? Neighbours().userSkill(index) : nullptr)
        target = skill;
      break;
    default: break;
  }
  return !std::holds_alternative<std::monostate>(target);
}

bool CDlgItem::getPendingPetSkillBook(uint32_t& skill, uint32_t& level) const {
  // The use slot can lie past the room, so it is bounded before items_ is indexed with it.
  if (useSlot_ >= getInvRoomCount() || items_[useSlot_].nID == 0) return false;
  const zephrin::ItemInfoClient* type = typeOf(items_[useSlot_]);
  if (type == nullptr || (type->_wNeedTarget & kRelationPet) == 0) return false;
  for (size_t at = 0; at < std::size(type->functionId); ++at) {
    // The first learning function decides: valueX is the skill, valueY the level, and both outputs
    // stay untouched when there is none.
    if (type->functionId[at] != kLearnSkillFunction) continue;
    skill = type->valueX[at];
    level = type->valueY[at];
    return true;
  }
  return false;
}

}  // namespace client::dialogs
