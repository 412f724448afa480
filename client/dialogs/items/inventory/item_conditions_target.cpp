// The use conditions on the target of an item: the level, class, race,
// skills and attributes of the user, another player or a pet aimed at, the
// monster and its book entry, the NPC's type and activities, the opposite
// sex and the title.
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/characters/client_pet_data.h"
#include "client/data/mob_db.h"
#include "client/data/string_res.h"
#include "client/dialogs/dialog_neighbours.h"
#include "inventory_message_steps.h"
#include "item_conditions.h"
#include "orvix/kernel/logger.h"
#include "zephrin/game_records.h"

namespace client::dialogs::item_conditions {
namespace {

using client::characters::CClientCharBase;
using client::characters::ClientPetData;
using inventory_steps::hintWith;

// The monster book keeps cards 0..1023.
constexpr uint32_t kLastBookCard = 1023;
// The target kind of a monster.
constexpr uint8_t kTargetMonster = 6;

// The target's object of the type; null for none or another alternative.
template <class T>
T* targetAs(const Question& q) {
  // The variant may hold another pointer type, and get_if then gives null instead of throwing.
  // Callers therefore cannot tell a wrong alternative from a held null pointer; both come back as
  // null.
  T* const* held = std::get_if<T*>(&q.target);
  return held != nullptr ? *held : nullptr;
}

// Asks only whether some object is there, not whether it fits targetKind; the typed lookup in
// targetOf does that later.
bool hasTarget(const Question& q) {
  return std::visit(
      [](auto held) {
        // The branch must be chosen at compile time, since monostate cannot be compared with
        // nullptr and a plain if would not compile.
        if constexpr (std::is_same_v<decltype(held), std::monostate>)
          return false;
        else
          return held != nullptr;
      },
      q.target);
}

// The frame of the target-side tests: how the test goes on.
enum class Frame { kGoOn, kFails, kPasses };

// A null target fails with its Error line; another player's pet passes
// with an Info line, the server testing it.
Frame frameOf(const Question& q, const char* tag) {
  // The null test comes before the test for another player's pet, so a question of that kind with
  // no object fails instead of passing.
  if (!hasTarget(q)) {
    logMissing(tag, "pTarget is NULL!");
    return Frame::kFails;
  }
  if (q.targetKind == CDlgItem::kTargetOtherCharacter) {
    orvix::kernel::LogInfo("[CDlgItem::%s]: pTarget is others pet! test in SA \r\n", tag);
    return Frame::kPasses;
  }
  return Frame::kGoOn;
}

// The object of the kind, or its Error line under the tag.
template <class T>
T* targetOf(const Question& q, const char* tag) {
  // A non-null target of the wrong type passes frameOf but is caught and logged here, for example
  // a pet pointer under the player kind.
  T* object = targetAs<T>(q);
  if (object == nullptr) logMissing(tag, "pTarget is NULL!");
  return object;
}

// A 32-bit word read from the target by its kind: the user (0), another
// player (1) or the user's pet (5); false when the kind has none or the
// object is missing.
struct TargetReads {
  // A null reader means the condition cannot be read for that kind. The user reader gets only the
  // tag, because it finds the user's record itself and does not need the target object.
  bool (*user)(const char* tag, uint32_t& word);
  bool (*player)(CClientCharBase& character, uint32_t& word);
  bool (*pet)(const ClientPetData& pet, uint32_t& word);
};

// Callers may use word only after a true result. A false result ends their test before met, so no
// hint key is handed on.
bool readTarget(const Question& q, const char* tag, const TargetReads& reads, uint32_t& word) {
  switch (q.targetKind) {
    case CDlgItem::kTargetSelf: return reads.user != nullptr && reads.user(tag, word);
    case CDlgItem::kTargetPlayer: {
      // Checked before the object is looked up, so a condition that has no player reader fails
      // without an Error line.
      if (reads.player == nullptr) return false;
      CClientCharBase* character = targetOf<CClientCharBase>(q, tag);
      return character != nullptr && reads.player(*character, word);
    }
    case CDlgItem::kTargetPet: {
      if (reads.pet == nullptr) return false;
      const ClientPetData* pet = targetOf<ClientPetData>(q, tag);
      return pet != nullptr && reads.pet(*pet, word);
    }
    // Monsters, NPCs and items have no reader here and fail without a log line.
    default: return false;
  }
}

// The user (target kind 0) or the pet aimed at (5); a missing one is
// logged under the tag.
Subject targetSide(const Question& q, const char* tag) {
  // Only one side of the Subject is filled, the user or the pet. Other kinds get an empty Subject,
  // and readAttribute's result then decides the test.
  if (q.targetKind == CDlgItem::kTargetSelf) return {userOf(tag), nullptr};
  if (q.targetKind == CDlgItem::kTargetPet) return {nullptr, targetOf<ClientPetData>(q, tag)};
  return {};
}

// The pet's own data gives only the id. Its job and race bits come from the monster database entry
// that it was made from.
const cvdata::MobInfoClient& mobOf(const ClientPetData& pet) {
  return cvdata::CMobDB::instance().getMobInfo(static_cast<uint32_t>(pet.petData._nMobID));
}

bool userLevel(const char* tag, uint32_t& word) {
  const zephrin::PlayerData* record = userRecordOf(tag);
  if (record == nullptr) return false;
  // Level is signed. Without the clamp a level of -1 would become 4294967295 and meet every
  // requirement; as 0 it meets only a requirement of 0.
  word = static_cast<uint32_t>(record->Level < 0 ? 0 : record->Level);
  return true;
}
bool userJob(const char* tag, uint32_t& word) {
  const zephrin::PlayerData* record = userRecordOf(tag);
  if (record == nullptr) return false;
  // The job is used as a bit mask, which testTargetJob ANDs with the condition's value.
  word = record->cJob;
  return true;
}
bool userRace(const char* tag, uint32_t& word) {
  return readAttribute({userOf(tag), nullptr}, "_nRace", "_nRace", word);
}

}  // namespace

// Works in three steps shared with the job and race tests: frameOf settles missing targets and
// other players' pets, readTarget fetches one word by kind, and met compares and takes the hint
// key.
bool testTargetLevel(const Question& q) {
  constexpr const char* kTag = "testCondition_Target_LV";
  // Anything but kGoOn ends the test here: kPasses becomes true and kFails false.
  if (const Frame frame = frameOf(q, kTag); frame != Frame::kGoOn) return frame == Frame::kPasses;
  // Another player's level is its character's.
  constexpr TargetReads kReads{userLevel,
                               [](CClientCharBase& character, uint32_t& word) {
                                 // Clamped for the same reason as in userLevel, as the word is
                                 // unsigned.
                                 const int32_t level = character.getLevel();
                                 word = static_cast<uint32_t>(level < 0 ? 0 : level);
                                 return true;
                               },
                               [](const ClientPetData& pet, uint32_t& word) {
                                 word = pet.petData._cLevel;
                                 return true;
                               }};
  uint32_t level = 0;
  if (!readTarget(q, kTag, kReads, level)) return false;
  // Reaching the level is enough: a requirement of 30 is met at level 30 and not at 29.
  return met(q, q.value <= level, "STRING_NEED_TARGET_LVL");
}

bool testTargetJob(const Question& q) {
  constexpr const char* kTag = "testCondition_Target_Job";
  if (const Frame frame = frameOf(q, kTag); frame != Frame::kGoOn) return frame == Frame::kPasses;
  // With no player reader, a job condition aimed at another player is never met.
  constexpr TargetReads kReads{userJob, nullptr, [](const ClientPetData& pet, uint32_t& word) {
                                 word = mobOf(pet).Job;
                                 return true;
                               }};
  uint32_t bits = 0;
  if (!readTarget(q, kTag, kReads, bits)) return false;
  // One shared bit is enough. A value of 6 (binary 110) meets job bits 4 (100), but not 8 (1000).
  // A value of 0 shares no bit with anything and is never met.
  return met(q, (q.value & bits) != 0, "STRING_NEED_TARGET_JOB");
}

bool testTargetRace(const Question& q) {
  constexpr const char* kTag = "testCondition_Target_Race";
  if (const Frame frame = frameOf(q, kTag); frame != Frame::kGoOn) return frame == Frame::kPasses;
  // Race follows the job test: user and pet only, and one common bit is enough.
  constexpr TargetReads kReads{userRace, nullptr, [](const ClientPetData& pet, uint32_t& word) {
                                 word = mobOf(pet).Race;
                                 return true;
                               }};
  uint32_t bits = 0;
  if (!readTarget(q, kTag, kReads, bits)) return false;
  return met(q, (q.value & bits) != 0, "STRING_NEED_TARGET_RACE");
}

bool testTargetSkill(const Question& q) {
  constexpr const char* kTag = "testCondition_Target_Skill";
  if (const Frame frame = frameOf(q, kTag); frame != Frame::kGoOn) return frame == Frame::kPasses;
  // The question packs two numbers: the skill id in its high part and the required level in its
  // low part, each cut to 16 bits for the calls below.
  const auto skill = static_cast<uint16_t>(q.high());
  const auto level = static_cast<uint16_t>(q.low());
  bool learned = false;
  if (q.targetKind == CDlgItem::kTargetSelf) {
    // The user's skills are asked of Neighbours, not read from the target object, though frameOf
    // has already required a target that is not null.
    learned = Neighbours().hasSkillLevel(skill, level);
  } else if (q.targetKind == CDlgItem::kTargetPet) {
    const ClientPetData* pet = targetOf<ClientPetData>(q, kTag);
    if (pet == nullptr) return false;
    learned = Neighbours().petSkillLearned(*pet, skill, level);
  } else {
    return false;
  }
  return met(q, learned, "STRING_NEED_TARGET_SKILL");
}

bool testTargetAttribute(const Question& q) {
  // The row chosen by the question's kind supplies the log tag, the attribute name and the hint,
  // so this one function serves several conditions.
  const AttributeNames& names = attributeNames(q.kind);
  if (const Frame frame = frameOf(q, names.targetTag); frame != Frame::kGoOn)
    return frame == Frame::kPasses;
  uint32_t attribute = 0;
  // The same name is passed for both name arguments, while testAttribute passes userName for the
  // first.
  if (!readAttribute(targetSide(q, names.targetTag), names.name, names.name, attribute))
    return false;
  return met(q, attribute >= q.value, names.targetHint);
}

bool testMonster(const Question& q) {
  if (q.targetKind != kTargetMonster) return false;
  CClientCharBase* monster = targetOf<CClientCharBase>(q, "testCondition");
  if (monster == nullptr) return false;
  // Compared with a whole id built from the value and a zero second part, not with the key alone.
  if (monster->getMPID() == orvix::kernel::bxMPID{q.value, 0}) return true;
  // The hint names the monster the item asks for, not the one aimed at.
  if (q.show) hintWith("STRING_NEED_MONSTER", cvdata::CMobDB::instance().getMobInfo(q.value).name);
  return false;
}

bool testMonsterInBook(const Question& q) {
  if (q.targetKind != kTargetMonster) return false;
  CClientCharBase* monster = targetOf<CClientCharBase>(q, "testCondition");
  if (monster == nullptr) return false;
  // The condition's value is not read: the entry comes from the key of the monster aimed at, and
  // any monster already in the book will do.
  const cvdata::MobInfoClient& mob = cvdata::CMobDB::instance().getMobInfo(monster->getMPID().key);
  // The range test must stay first, so that mobKnown is never asked about a card past the last
  // one: 1023 is looked up, 1024 counts as unknown at once.
  const bool known = mob.BookID <= kLastBookCard && Neighbours().mobKnown(mob.BookID);
  if (!known && q.show) hintWith("STRING_NEED_MONSTERINBOOK", mob.name);
  return known;
}

bool testNpcType(const Question& q) {
  if (q.targetKind != CDlgItem::kTargetNpc) return false;
  // A dynamic_cast of null gives null, so the single test below covers a missing target, another
  // alternative and a character that is no NPC. As targetAs is used, none of them is logged.
  const auto* npc = dynamic_cast<client::characters::CClientCharNPC*>(targetAs<CClientCharBase>(q));
  if (npc == nullptr) return false;
  if (npc->getNPCType() == q.value) return true;
  if (q.show) {
    // The type's display name is found by a built key: a value of 3 looks up "NPCTYPE_3".
    const std::string key = "NPCTYPE_" + std::to_string(q.value);
    hintWith("NEED_TARGET_NPC_TYPE", cvdata::StringRes::instance().getString(key.c_str()));
  }
  return false;
}

bool testNpcActivity(const Question& q) {
  if (q.targetKind != CDlgItem::kTargetNpc) return false;
  const auto* npc = dynamic_cast<client::characters::CClientCharNPC*>(targetAs<CClientCharBase>(q));
  if (npc == nullptr) return false;
  // The mask keeps the activity number in 0..31, so 33 asks for activity 1.
  return met(q, npc->haveActivityTool(static_cast<int32_t>(q.value & 31)), "NEED_ACTIVITY");
}

bool testOppositeSex(const Question& q) {
  if (q.targetKind != CDlgItem::kTargetPlayer) return false;
  CClientCharBase* other = targetOf<CClientCharBase>(q, "testCondition");
  client::characters::CClientCharUser* player = user();
  if (other == nullptr || player == nullptr) return false;
  // Any two unequal values count as opposite.
  return met(q, other->getSex() != player->getSex(), "NEED_TARGET_OPPOSITE_SEX");
}

bool testTargetTitle(const Question& q) {
  // Tested before the kind, so a missing target is logged even when the kind would be refused
  // anyway.
  if (!hasTarget(q)) {
    logMissing("testCondition_Target_Title", "pTarget is NULL!");
    return false;
  }
  if (q.targetKind != CDlgItem::kTargetSelf) return false;
  // testTitle refuses a user kind other than the player, so the kind is replaced in a copy. The
  // user's titles are then tested even when the pet is the one using the item.
  Question asUser = q;
  asUser.userKind = CDlgItem::kUserPlayer;
  return testTitle(asUser);
}

}  // namespace client::dialogs::item_conditions
