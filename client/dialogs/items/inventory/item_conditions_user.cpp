// The use conditions on the user of an item: the player's record and
// attributes or the battle pet's, the items held, skills, professions,
// recipes, tasks, the pet grid, the free slots, the state and the titles.
#include <cstdint>
#include <iterator>
#include <string>
#include <variant>

#include "client/characters/client_char_user.h"
#include "client/characters/client_pet_data.h"
#include "client/characters/user_dialogs.h"
#include "client/data/item_db.h"
#include "client/data/mob_db.h"
#include "client/data/string_res.h"
#include "client/dialogs/dialog_neighbours.h"
#include "inventory_message_steps.h"
#include "item_conditions.h"
#include "orvix/kernel/logger.h"
#include "zephrin/game_records.h"
#include "zephrin/item_info.h"

namespace client::dialogs::item_conditions {
namespace {

using client::characters::ClientPetData;
using inventory_steps::hintWith;

// The item function that names the recipe an item teaches.
constexpr uint16_t kRecipeFunction = 0x33;

bool isPlayer(const Question& q) { return q.userKind == CDlgItem::kUserPlayer; }
bool isPet(const Question& q) { return q.userKind == CDlgItem::kUserPet; }

// The battle pet, or its log line under the tag.
const ClientPetData* battlePetOf(const char* tag) {
  // Callers get null after the log line and must stop there.
  const ClientPetData* pet = battlePet();
  if (pet == nullptr) logMissing(tag, "Battle pet not find!");
  return pet;
}

// The player (user kind 1) or the battle pet (2); a missing one is
// logged under the tag.
Subject userSide(const Question& q, const char* tag) {
  if (isPlayer(q)) return {userOf(tag), nullptr};
  if (isPet(q)) return {nullptr, battlePetOf(tag)};
  return {};
}

}  // namespace

bool testLevel(const Question& q) {
  constexpr const char* kTag = "testCondition_LV";
  // A signed 64-bit value holds both a negative Level and the full unsigned range of the
  // requirement, so the comparison needs no clamp. A level of -1 fails even a requirement of 0,
  // whereas testTargetLevel clamps it to 0 and passes.
  int64_t level = 0;
  if (isPlayer(q)) {
    const zephrin::PlayerData* record = userRecordOf(kTag);
    if (record == nullptr) return false;
    level = record->Level;
  } else if (isPet(q)) {
    const ClientPetData* pet = battlePetOf(kTag);
    if (pet == nullptr) return false;
    level = pet->petData._cLevel;
  } else {
    // A user that is neither the player nor the battle pet fails without a hint.
    return false;
  }
  return met(q, int64_t{q.value} <= level, "STRING_NEED_LVL");
}

bool testJob(const Question& q) {
  constexpr const char* kTag = "testCondition_Job";
  uint32_t bits = 0;
  if (isPlayer(q)) {
    const zephrin::PlayerData* record = userRecordOf(kTag);
    if (record == nullptr) return false;
    bits = record->cJob;
  } else if (isPet(q)) {
    const ClientPetData* pet = battlePetOf(kTag);
    if (pet == nullptr) return false;
    // The record holds the player's job, but a pet's job bits come from its monster database
    // entry.
    bits = cvdata::CMobDB::instance().getMobInfo(static_cast<uint32_t>(pet->petData._nMobID)).Job;
  } else {
    return false;
  }
  // One common bit meets the condition; a value of 0 never does.
  return met(q, (q.value & bits) != 0, "STRING_NEED_JOB");
}

bool testSex(const Question& q) {
  if (!isPlayer(q)) return false;
  const zephrin::PlayerData* record = userRecordOf("testCondition_Sex");
  if (record == nullptr) return false;
  // Only the low byte of the common bits counts: 0x102 against a sex of 2 leaves 2 and is met,
  // while a value of 0x100 never is.
  return met(q, ((q.value & record->cSex) & 0xFF) != 0, "STRING_NEED_SEX");
}

bool testRace(const Question& q) {
  uint32_t race = 0;
  // An unread race ends the test with no hint; this also covers a user whose Subject is empty.
  if (!readAttribute(userSide(q, "testCondition_Race"), "_nRace", "_nRace", race)) return false;
  return met(q, (q.value & race) != 0, "STRING_NEED_RACE");
}

bool testItem(const Question& q) {
  // The high part is the item id and the low part how many of it must be held.
  const uint32_t itemId = q.high();
  const auto count = static_cast<int32_t>(q.low());
  if (q.items.hasItemCount(itemId, count)) return true;
  if (q.show) {
    // The type is looked up only to name the item in the hint. An id without a type shows an empty
    // name instead of reading through null.
    const zephrin::ItemInfoClient* type = cvdata::ItemDBClient::instance().getItemInfo(itemId);
    hintWith("STRING_NEED_ITEM", count, type != nullptr ? type->sName.c_str() : "");
  }
  return false;
}

bool testSkill(const Question& q) {
  constexpr const char* kTag = "testCondition_Skill";
  // Packed as in testTargetSkill: skill id high, level low.
  const auto skill = static_cast<uint16_t>(q.high());
  const auto level = static_cast<uint16_t>(q.low());
  bool learned = false;
  if (isPlayer(q)) {
    learned = Neighbours().hasSkillLevel(skill, level);
  } else if (isPet(q)) {
    const ClientPetData* pet = battlePetOf(kTag);
    if (pet == nullptr) return false;
    learned = Neighbours().petSkillLearned(*pet, skill, level);
  } else {
    return false;
  }
  // Past this line the skill is known to be missing and a hint is wanted, so the rest only chooses
  // its wording and the result stays false.
  if (learned || !q.show) return learned;
  std::string name;
  // The name is filled by the call, and a false answer means the skill has none to show. A
  // required level of 0 takes the text without a level.
  if (!Neighbours().skillName(skill, name))
    inventory_steps::hint("SKILL_INFO_ERROR");
  else if (level != 0)
    hintWith("STRING_NEED_SKILL", name.c_str(), int32_t{level});
  else
    hintWith("STRING_NEED_SKILL_NOLV", name.c_str());
  return false;
}

bool testProfession(const Question& q) {
  if (!isPlayer(q)) return false;
  const int32_t level = Neighbours().professionLevel(static_cast<uint16_t>(q.high()));
  // Compared as signed numbers, so a negative level stays below a requirement of 0; unsigned, it
  // would count as very high.
  return met(q, level >= static_cast<int32_t>(q.low()), "STRING_NEED_PROFESSION");
}

bool testRecipe(const Question& q) {
  if (!isPlayer(q)) return false;
  if (q.type != nullptr) {
    for (size_t at = 0; at < std::size(q.type->functionId); ++at) {
      // The first recipe function found decides the result, and later ones are not looked at.
      if (q.type->functionId[at] != kRecipeFunction) continue;
      // The arguments are in the order Y, then X, both from the same index as the function. q.show
      // is passed on instead of using hintIf here.
      return cvdata::ItemDBClient::instance().isCanRecipeLearn(
          static_cast<uint16_t>(q.type->valueY[at]), static_cast<uint16_t>(q.type->valueX[at]),
          q.show, false);
    }
  }
  // Reached when the question carries no item type or the type has no recipe function; both fail.
  hintIf(q, "STRING_NEED_LEARN_RECIPE");
  return false;
}

bool testTask(const Question& q) {
  if (!isPlayer(q)) return false;
  client::characters::UserDialogs& dialogs = client::characters::userDialogs();
  const auto task = static_cast<int32_t>(q.value);
  // Kind 10 asks whether the task is finished. Other kinds that arrive here ask whether the user
  // has it now, an index of -1 meaning no entry.
  if (q.kind == 10) return met(q, dialogs.isTaskFinished(task), "STRING_NEED_QUEST_COMPLETE");
  return met(q, dialogs.findTaskEntry(task) != -1, "STRING_NEED_QUEST_HAVE");
}

bool testTargetItemType(const Question& q) {
  if (!isPlayer(q)) return false;
  if (q.targetKind != CDlgItem::kTargetInventoryItem &&
      q.targetKind != CDlgItem::kTargetEquipment) {
    orvix::kernel::LogError("[CDlgItem::testCondition]: nTargetType(%d) is not item! \r\n",
                            int32_t{q.targetKind});
    return false;
  }
  // Two nulls are possible: get_if gives null when the variant holds no item pointer, and the item
  // pointer it finds may itself be null.
  const zephrin::Item* const* item = std::get_if<zephrin::Item*>(&q.target);
  if (item == nullptr || *item == nullptr) {
    orvix::kernel::LogError("[CDlgItem::testCondition]: pTarget(type: item) is NULL! \r\n");
    return false;
  }
  const zephrin::ItemInfoClient* type = cvdata::ItemDBClient::instance().getItemInfo((*item)->nID);
  // An item without a known type counts as type word 0, which shares no bit with the value, so the
  // condition fails in the normal way with its hint.
  const uint32_t word = type != nullptr ? type->nType : 0;
  return met(q, (word & q.value) != 0, "STRING_NEED_TARGET_TYPE");
}

bool testSubSkill(const Question& q) {
  // Leaves at once when no hint is wanted, as the rest only writes a message and the answer is
  // false either way.
  if (!isPlayer(q) || !q.show) return false;
  // The profession dialog keeps no sub-skills: this condition is never met.
  const auto profession = static_cast<uint16_t>(q.high());
  // An empty name stands for an unknown profession and gives an Error line in place of the hint.
  const std::string name = Neighbours().professionName(profession);
  if (name.empty())
    orvix::kernel::LogError("[CDlgItem::testCondition]: Profession(ID:%d, sub:%d) not find! \r\n",
                            static_cast<int32_t>(q.high()), static_cast<int32_t>(q.low()));
  else
    hintWith("STRING_NEED_MASUBSKILL", name.c_str());
  return false;
}

bool testAttribute(const Question& q) {
  const AttributeNames& names = attributeNames(q.kind);
  uint32_t attribute = 0;
  // The user's test passes a separate userName beside the common name; the hint and the tag also
  // come from the user's half of the row.
  if (!readAttribute(userSide(q, names.userTag), names.userName, names.name, attribute))
    return false;
  return met(q, attribute >= q.value, names.userHint);
}

bool testPetRoom(const Question& q) {
  // Neither the user kind nor the value matters; one free row is enough.
  return met(q, Neighbours().freePetRows() >= 1, "STRING_NEED_PET_NOTFULL");
}

bool testUserKind(const Question& q) {
  // Shown whether the question asks for hints or not.
  if (isPlayer(q) && (q.value & 0x1) == 0) {
    inventory_steps::hint("STRING_NEED_USER_PLAYER");
    return false;
  }
  if (isPet(q) && (q.value & 0x2) == 0) {
    inventory_steps::hint("STRING_NEED_USER_PET");
    return false;
  }
  return true;
}

bool testTaskScript(const Question& q) {
  // A target that is no character, such as an item, goes to the check as null; targetKind still
  // tells the check what was aimed at.
  client::characters::CClientCharBase* const* character =
      std::get_if<client::characters::CClientCharBase*>(&q.target);
  return Neighbours().questDoCheck(q.value, q.show ? 1 : 0, q.phase, q.userKind, q.targetKind,
                                   character != nullptr ? *character : nullptr, q.type);
}

bool testFreeSlots(const Question& q) {
  // An exact fit passes: 3 free slots meet a value of 3. A value of 0 is always met.
  if (q.items.getEmptyCount() >= q.value) return true;
  if (q.show) hintWith("STRING_NEED_INV_EMPTY", q.value);
  return false;
}

bool testState(const Question& q) {
  client::characters::CClientCharUser* player = userOf("testCondition_State");
  if (player == nullptr) return false;
  // The state must be equal, not share a bit, and it is the player's own state whatever the user
  // kind.
  return met(q, static_cast<uint32_t>(player->_eState) == q.value, "STRING_NEED_STATE");
}

bool testGather(const Question& q) {
  // The value serves twice: as the id the quests are asked about and as the item whose held count
  // is passed with it.
  const bool gathers = Neighbours().questGathers(q.value, q.items.getItemCount(q.value));
  return met(q, gathers, "STRING_NEED_GATHER_ITEM");
}

bool testTitle(const Question& q) {
  if (!isPlayer(q)) return false;
  // The low byte is the title's number, and a high part other than 0 becomes the flag.
  const bool holds = client::characters::userDialogs().checkTitle(
      static_cast<int32_t>(q.value & 0xFF), q.high() != 0);
  if (!holds && q.show) {
    const char* title =
        cvdata::StringRes::instance().getTitleString(static_cast<uint16_t>(q.value));
    hintWith("USE_ITEM_NO_TITLE", title != nullptr ? title : "");
  }
  return holds;
}

}  // namespace client::dialogs::item_conditions
