// The action-bar entry: the check's refusal codes in their order, the use
// of every kind, the pending skill and its deferred fire, on a recording
// world.
#include "client/hud/actionbar/action_bar_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "recording_action_bar_world.h"
#include "support/capture_appender.h"
#include "zephrin/item.h"

namespace client::hud::test {
namespace {

using Strings = std::vector<std::string>;

// Builds a bar entry as the check and the use read it, with the fields not set here left as the
// constructor leaves them. The default origin 7 is one the check does not swap for another, so a
// test has to pass 9 or 10 to get the holy-origin behaviour. Pet entries pass 0.
ActionBarInfo skillEntry(uint8_t pos, uint16_t id, uint8_t level, uint8_t from = 7,
                         uint8_t kind = kBarSkill) {
  ActionBarInfo entry;
  entry._cPos = pos;
  entry._cType = kind;
  entry._wSkillId = id;
  entry._cSkillLvl = level;
  entry._cFrom = from;
  return entry;
}

// A uid of 0 means the entry names no particular copy, and the check then looks for the item id
// alone. With a uid set, that copy is looked for first and another copy of the same id can stand
// in for it.
ActionBarInfo itemEntry(uint8_t pos, uint8_t kind, uint32_t itemId, uint32_t uid = 0) {
  ActionBarInfo entry;
  entry._cPos = pos;
  entry._cType = kind;
  entry.setItemId(itemId);
  entry._nItemUID = uid;
  return entry;
}

// A recipe number has no field of its own: its low byte travels in the skill level and its high
// byte in the origin. 0x0105 is stored as level 5 and origin 1, and the recipe use puts them
// together again as 261.
ActionBarInfo plainEntry(uint8_t pos, uint8_t kind, uint16_t id, uint16_t recipe = 0) {
  ActionBarInfo entry;
  entry._cPos = pos;
  entry._cType = kind;
  entry._wSkillId = id;
  entry._cSkillLvl = static_cast<uint8_t>(recipe & 0xFF);
  entry._cFrom = static_cast<uint8_t>(recipe >> 8);
  return entry;
}

class ActionBarEntryTest : public ::testing::Test {
 public:
  void SetUp() override {
    // The world is installed by address, so the fixture keeps ownership and has to take it out
    // again before world_ is destroyed.
    SetActionBarWorld(&world_);
    // The table is a singleton that outlives each test; a pending or due position left by one test
    // would otherwise be seen by the next.
    ActionBarTable::instance().clear();
  }
  void TearDown() override {
    // Without this the global pointer would still refer to the fixture's member after the fixture
    // is gone.
    SetActionBarWorld(nullptr);
    ActionBarTable::instance().clear();
  }

  RecordingActionBarWorld world_;
  orvix::test::CaptureAppender log_;
};

constexpr uint32_t kSword = 0x1000;           // a weapon type bit
constexpr uint32_t kPotion = 0x00800000;      // usable, not equipment
constexpr uint32_t kArmour = 0x4;             // usable and equipment
constexpr uint32_t kQuestThing = 0x10000000;  // meets neither mask

// (entry, world) -> (code, _nNeed, _nRefPos)
struct CheckCase {
  // Goes into SCOPED_TRACE, so a failing row can be told from its neighbours in the shared loop.
  const char* name;
  std::function<ActionBarInfo()> entry;
  std::function<void(RecordingActionBarWorld&)> setUp;
  uint32_t code;
  // Expected _nNeed: the amount or id that the refusal is about, such as 60 for an MP cost of 60,
  // 7 for a missing item 7 or the weapon mask. It is 0 where the code needs no detail.
  uint32_t need;
  // Expected _nRefPos: the index at which the skill or item was found. It is 0 when the check ends
  // before the lookup and -1 when a lookup in a skill list finds nothing.
  int32_t refPos;
};

// Lets a case name just the fields it cares about; the rest stay at the defaults of
// ActionBarSkill.
ActionBarSkill skillWith(std::function<void(ActionBarSkill&)> change) {
  ActionBarSkill skill;
  change(skill);
  return skill;
}

TEST_F(ActionBarEntryTest, CheckRefusesInItsOrder) {
  const auto skill = [] { return skillEntry(3, 100, 2); };
  const auto pet = [] { return skillEntry(4, 200, 1, 0, kBarPetSkill); };
  // A record alone is not enough for a usable skill: the skill must also be in the owner's list.
  // Index 5 is chosen to differ from the 0 of an early exit, so the expected refPos shows whether
  // the check got as far as the lookup.
  const auto known = [](RecordingActionBarWorld& w) {
    w.addSkill(100, 2);
    w.skillIndex[100] = 5;
  };
  // The wanted skill sits second in the pet's list, so a successful lookup gives refPos 1, not to
  // be confused with the untouched 0 or with pet index 2.
  const auto petKnown = [](RecordingActionBarWorld& w) {
    w.addSkill(200, 1);
    w.petIndex = 2;
    w.petSkills = {{300, 9}, {200, 1}};
  };
  // Most rows break one condition on top of a usable setup, and the refPos column shows how far
  // the check went. Refusals up to the weapon test leave it at 0, while the MP, rage and bag
  // refusals come after the lookup and carry index 5. The first row has no skill record either and
  // still gives 0, so the owner is tested before the record.
  const CheckCase cases[] = {
      {"no owner: usable", skill, [](auto& w) { w.owner = false; }, 0, 0, 0},
      {"usable skill", skill, known, 0, 0, 5},
      {"no record", skill, [](auto&) {}, 1, 0, 0},
      {"passive and cooling: passive first", skill,
       [&](auto& w) {
         // Both conditions would refuse on their own, with 2 and with 20. Getting 2 pins the
         // passive test ahead of the cool-down test.
         known(w);
         w.skills.begin()->second.passive = true;
         w.cooldownAnswer = ScriptAnswer::kFalse;
       },
       2, 0, 0},
      {"cooling down", skill, [&](auto& w) { known(w), w.cooldownAnswer = ScriptAnswer::kFalse; },
       20, 0, 0},
      {"cool-down table without its function", skill,
       [&](auto& w) { known(w), w.cooldownAnswer = ScriptAnswer::kMissing; }, 20, 0, 0},
      {"cool-down script failing passes", skill,
       [&](auto& w) { known(w), w.cooldownAnswer = ScriptAnswer::kFailed; }, 0, 0, 5},
      {"soul equipment refuses", skill, [&](auto& w) { known(w), w.soulEquipOk = false; }, 22, 0,
       0},
      {"soul skill inactive", skill, [&](auto& w) { known(w), w.activeFroms.emplace(); }, 8, 0, 0},
      {"not in battle", skill,
       [&](auto& w) {
         known(w);
         w.skills.begin()->second.usableInBattle = false;
         w.inBattle = true;
       },
       4, 0, 0},
      {"only in battle", skill,
       [&](auto& w) { known(w), w.skills.begin()->second.usableOutOfBattle = false; }, 5, 0, 0},
      {"dead-only on the living", skill,
       [&](auto& w) { known(w), w.skills.begin()->second.onlyWhileDead = true; }, 23, 0, 0},
      {"dead-only on the dead skips the rest", skill,
       [&](auto& w) {
         // The new record replaces the one from known() and would fail on MP, weapon and item 7
         // alike. The result is still 0 with refPos 0, not 5, so a dead owner with a dead-only
         // skill leaves the check before those tests and before the list lookup.
         known(w);
         w.skills[{100, 2}] = skillWith([](ActionBarSkill& s) {
           s.id = 100, s.level = 2, s.onlyWhileDead = true, s.mpCost = 50, s.weaponMask = kSword;
           s.useItem = 7;
         });
         w.dead = true;
         w.mp = 0;
       },
       0, 0, 0},
      {"busy", skill, [&](auto& w) { known(w), w.busy = true; }, 17, 0, 0},
      {"needed item missing", skill,
       [&](auto& w) {
         // The one copy of item 7 lies in a locked slot, which does not count as having it. The
         // refusal names the item through _nNeed.
         known(w);
         w.skills.begin()->second.useItem = 7;
         w.inventory = {{7, 1, true}};
       },
       14, 7, 0},
      {"no weapon", skill, [&](auto& w) { known(w), w.skills.begin()->second.weaponMask = kSword; },
       13, kSword, 0},
      {"broken weapon", skill,
       [&](auto& w) {
         // The weapon's type matches the mask here, so it is the 0 beside it that refuses. The
         // code and the need are the same as with no weapon at all.
         known(w);
         w.skills.begin()->second.weaponMask = kSword;
         w.weaponItem = {{kSword, 0}};
       },
       13, kSword, 0},
      {"not in the skill list, soul skill held", skill,
       [&](auto& w) {
         // No skillIndex entry is set, so the list lookup fails and the soul-skill script decides.
         // A true answer makes the skill usable with refPos 0; the next row's false answer refuses
         // with 8 and leaves -1.
         w.addSkill(100, 2);
         w.soulSkillAnswer = ScriptAnswer::kTrue;
       },
       0, 0, 0},
      {"not in the skill list, not a soul skill", skill,
       [&](auto& w) {
         w.addSkill(100, 2);
         w.soulSkillAnswer = ScriptAnswer::kFalse;
       },
       8, 0, -1},
      {"not enough MP", skill,
       [&](auto& w) {
         // One point short: 59 against a cost of 60 refuses, and _nNeed carries the full cost, not
         // the missing point.
         known(w);
         w.skills.begin()->second.mpCost = 60;
         w.mp = 59;
       },
       11, 60, 5},
      {"not enough rage", skill,
       [&](auto& w) {
         // Rage is fractional and is not rounded up before the comparison, so 29.9 does not pay
         // for 30.
         known(w);
         w.skills.begin()->second.rageCost = 30;
         w.rage = 29.9;
       },
       12, 30, 5},
      {"bag full for a filling skill", skill,
       [&](auto& w) {
         known(w);
         w.skills.begin()->second.effect[2] = 35;
         w.freeSlot = false;
       },
       18, 0, 5},
      {"no battle pet", pet, [](auto& w) { w.addSkill(200, 1); }, 6, 0, 0},
      {"pet lacks the skill", pet,
       [&](auto& w) {
         // The id is present but at level 0 while the entry holds level 1, and that counts as not
         // having the skill.
         petKnown(w);
         w.petSkills = {{200, 0}};
       },
       7, 0, -1},
      {"pet without data is usable", pet,
       [&](auto& w) {
         petKnown(w);
         w.petData = false;
       },
       0, 0, 0},
      {"pet skill usable", pet, petKnown, 0, 0, 1},
      {"pet MP short", pet,
       [&](auto& w) {
         petKnown(w);
         w.skills.begin()->second.mpCost = 5;
       },
       11, 5, 1},
      {"item record missing", [] { return itemEntry(5, kBarItem, 900); }, [](auto&) {}, 1, 0, 0},
      {"item usable", [] { return itemEntry(5, kBarItem, 900); },
       [](auto& w) {
         // The first slot holds a different item so that the match is at index 1 and a refPos left
         // at 0 would fail the row.
         w.addItem(900, kPotion);
         w.inventory = {{1, 0}, {900, 0}};
       },
       0, 0, 1},
      {"item none in the bag", [] { return itemEntry(5, kBarItem, 900); },
       [](auto& w) { w.addItem(900, kPotion); }, 14, 900, 0},
      {"item only in a locked slot", [] { return itemEntry(5, kBarItem, 900); },
       [](auto& w) {
         w.addItem(900, kPotion);
         w.inventory = {{900, 0, true}};
       },
       14, 900, 0},
      {"unique copy gone, another copy used", [] { return itemEntry(5, kBarItem, 900, 77); },
       [](auto& w) {
         // Uid 77 is nowhere in the bag, so the check falls back to the id and accepts the copy
         // with uid 78 at slot 0.
         w.addItem(900, kPotion);
         w.inventory = {{900, 78}};
       },
       0, 0, 0},
      {"unique copy gone, unusable type", [] { return itemEntry(5, kBarItem, 900, 77); },
       [](auto& w) {
         // With the named copy gone, an item whose type meets neither mask is refused with 1. The
         // same type without a uid, in the next row, gives 3 instead.
         w.addItem(900, kQuestThing);
         w.inventory = {{900, 78}};
       },
       1, 0, 0},
      {"item of an unusable type", [] { return itemEntry(5, kBarItem, 900); },
       [](auto& w) {
         w.addItem(900, kQuestThing);
         w.inventory = {{900, 0}};
       },
       3, 0, 0},
      {"equipment in the bag is usable", [] { return itemEntry(5, kBarItem, 900); },
       [](auto& w) {
         // The armour is in slot 1, yet refPos stays 0: equipment is accepted without its slot
         // being reported, unlike the potion above.
         w.addItem(900, kArmour);
         w.inventory = {{0, 0}, {900, 0}};
       },
       0, 0, 0},
      {"dead-only item on the living", [] { return itemEntry(5, kBarItem, 900); },
       [](auto& w) {
         w.addItem(900, kPotion);
         w.items[900].onlyWhileDead = true;
         w.inventory = {{900, 0}};
       },
       23, 0, 0},
      {"equipped item while busy", [] { return itemEntry(6, kBarEquipped, 901, 5); },
       [](auto& w) { w.state = 4; }, 17, 0, 0},
      {"equipped item taken off", [] { return itemEntry(6, kBarEquipped, 901, 5); },
       [](auto& w) { w.addItem(901, kArmour); }, 3, 0, 0},
      {"equipped item without record", [] { return itemEntry(6, kBarEquipped, 901, 5); },
       [](auto& w) { w.equipped[5] = 2; }, 16, 0, 0},
      {"action while busy", [] { return plainEntry(7, kBarAction, 3); },
       [](auto& w) { w.state = 3; }, 17, 0, 0},
      {"emote idle", [] { return plainEntry(7, kBarEmote, 3); }, [](auto&) {}, 0, 0, 0},
      {"recipe not learnt", [] { return plainEntry(8, kBarRecipe, 202, 0x0105); }, [](auto&) {}, 19,
       0, 0},
      {"recipe learnt", [] { return plainEntry(8, kBarRecipe, 202, 0x0105); },
       [](auto& w) {
         // The key is the pair of profession and joined recipe number, so the two bytes split by
         // plainEntry must be joined in the same order to match.
         w.recipes.insert({202, 0x0105});
       },
       0, 0, 0},
      {"profession missing", [] { return plainEntry(9, kBarProfession, 205); }, [](auto&) {}, 24, 0,
       0},
      {"profession outside 201-213", [] { return plainEntry(9, kBarProfession, 214); },
       [](auto& w) { w.professions.insert(214); }, 24, 0, 0},
      {"unknown kind", [] { return plainEntry(9, 77, 1); }, [](auto&) {}, 0, 0, 0},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigning a fresh world resets the recorded state but keeps the object's address, so the
    // pointer installed in SetUp stays valid for each row.
    world_ = RecordingActionBarWorld();
    c.setUp(world_);
    ActionBarInfo entry = c.entry();
    // Stale values are planted in _nNeed and _cPress so that a row expecting 0 proves the check
    // resets them itself.
    entry._nNeed = 999;
    entry._cPress = 3;
    entry.Validate(nullptr, nullptr);
    EXPECT_EQ(entry._nInvalid, c.code);
    EXPECT_EQ(entry._nNeed, c.need);
    EXPECT_EQ(entry._nRefPos, c.refPos);
    EXPECT_EQ(entry._cPress, 0);
    // The check may ask whether an origin is active, which the recorder also lists, so the first
    // entry may be such a question but not a cast or an item use.
    EXPECT_TRUE(world_.acts.empty() || world_.acts[0].rfind("active?", 0) == 0);
  }
}

TEST_F(ActionBarEntryTest, CheckWritesBothCooldownIds) {
  world_.addSkill(100, 2);
  world_.cooldownId = 41;
  world_.sharedCooldownId = 42;
  ActionBarInfo skill = skillEntry(0, 100, 2);
  int32_t main = 0, shared = 0;
  skill.Validate(&main, &shared);
  EXPECT_EQ(main, 41);
  EXPECT_EQ(shared, 42);
  world_.addItem(955, kPotion);
  ActionBarInfo item = itemEntry(1, kBarItem, 955);
  // A leftover value is planted because an item has no shared cool-down here: the check must write
  // 0 over it, not leave the caller's 5 in place.
  shared = 5;
  item.Validate(&main, &shared);
  EXPECT_EQ(main, 55);
  EXPECT_EQ(shared, 0);
}

TEST_F(ActionBarEntryTest, HolyOriginSwitchStaysInTheEntry) {
  world_.addSkill(100, 2);
  world_.skillIndex[100] = 0;
  // Giving activeFroms a value, even an empty set, limits which origins are active. Left without
  // one, as in the usable rows above, the origin does not refuse the skill.
  world_.activeFroms = std::set<uint8_t>{10};
  ActionBarInfo entry = skillEntry(0, 100, 2, 9);
  entry.Validate(nullptr, nullptr);
  EXPECT_EQ(entry._nInvalid, 0u);
  EXPECT_EQ(entry._cFrom, 10);
  // The stored origin is asked first and its partner second. As 10 answers, the entry keeps 10 and
  // later casts would carry it.
  EXPECT_EQ(world_.acts, (Strings{"active? 9", "active? 10"}));
  // Active under neither: refused, the switched origin kept all the same.
  world_.activeFroms = std::set<uint8_t>{};
  entry.Validate(nullptr, nullptr);
  EXPECT_EQ(entry._nInvalid, 8u);
  // The entry came into this second check with 10. Neither origin is active, so the switch goes
  // back to 9 and stays there although the result is a refusal.
  EXPECT_EQ(entry._cFrom, 9);
  // Other origins are not switched.
  ActionBarInfo page = skillEntry(0, 100, 2, 7);
  page.Validate(nullptr, nullptr);
  EXPECT_EQ(page._nInvalid, 8u);
  EXPECT_EQ(page._cFrom, 7);
}

TEST_F(ActionBarEntryTest, VehicleEntryNeedsALevelAndNamesTheMissingSkill) {
  ActionBarVehicleInfo entry;
  entry._cType = kBarSkill;
  entry._wSkillId = 100;
  entry.Validate(nullptr, nullptr);
  EXPECT_EQ(entry.getOwnerType(), 8);
  // World_ holds no record for skill 100, which would give 1. Getting 8 shows that the missing
  // level is tested first.
  EXPECT_EQ(entry._nInvalid, 8u);
  EXPECT_FALSE(entry.Use());
  EXPECT_EQ(world_.hints, (Strings{"VEHICLE_ERROR_NO_SKILL"}));
  ActionBarInfo user = skillEntry(0, 100, 0);
  user._nInvalid = 8;
  EXPECT_FALSE(user.Use());
  // An ordinary entry refused with the same code adds no hint, so the count stays at the one from
  // the vehicle entry.
  EXPECT_EQ(world_.hints.size(), 1u);
}

TEST_F(ActionBarEntryTest, RefusalKeysFollowTheCodes) {
  // A null key means the refusal is silent. Codes beyond the last known one, up to the largest
  // uint32_t, must also give null and not read past the keys.
  const std::pair<uint32_t, const char*> keys[] = {
      {1, nullptr},
      {2, "SKILL_PASSIVE"},
      {3, "INVALID_USABLEITEM"},
      {6, "INVALID_NOBATTLEPET"},
      {7, "INVALID_NOBATTLEPET"},
      {9, "SKILL_USE_NOTUSECMD"},
      {10, "SKILL_USE_NOTPETCMD"},
      {15, "INVALID_NOT_NOW_IN_BATTLE"},
      {16, "INVALID_NOT_EQUIPED"},
      {18, "STRING_ITEM_FULL"},
      {19, nullptr},
      {21, "SITUATION_SKILL_HP_OVERTOP"},
      {22, nullptr},
      {23, "SITUATION_DEATH_ONLY"},
      {24, "INVALID_PROFESSION"},
      {25, nullptr},
      {0xFFFFFFFFu, nullptr},
  };
  for (const auto& [code, key] : keys) {
    SCOPED_TRACE(code);
    const char* got = RefusalKey(code, 1);
    // Null is turned into "-" first, since a std::string must not be built from a null pointer and
    // comparing raw char pointers would compare addresses, not text.
    EXPECT_EQ(got == nullptr ? std::string("-") : std::string(got),
              key == nullptr ? std::string("-") : std::string(key));
  }
}

// (entry with its last check, world) -> (result, hints, acts, requests)
struct UseCase {
  const char* name;
  std::function<ActionBarInfo()> entry;
  uint32_t code;  // the last check's result
  std::function<void(RecordingActionBarWorld&)> setUp;
  bool result;
  Strings hints;
  Strings acts;
  std::vector<std::vector<uint8_t>> sent;
};

TEST_F(ActionBarEntryTest, UseActsByKind) {
  const auto skill = [] {
    ActionBarInfo e = skillEntry(13, 100, 2);
    // Use takes the list position from the last check and does not look it up again, so the cases
    // set it by hand. It shows up as the last number of the cast: "cast 1 100 2 6 7 4" holds id
    // 100, level 2, target word 6, origin 7 and position 4.
    e._nRefPos = 4;
    return e;
  };
  const auto known = [](RecordingActionBarWorld& w) {
    // The record is for level 2. The holy-origin case relies on that: its entry holds level 9, but
    // the talent level 2 is used for both the record and the cast.
    w.addSkill(100, 2, skillWith([](ActionBarSkill& s) { s.targetWord = 6; }));
  };
  // A refusal normally ends the use with false, but codes 11 and 12 only show their hint and cast
  // all the same. A true result does not mean that something happened: an empty entry, an unknown
  // kind or an item without a slot also return true. Actions and emotes use the low byte of the
  // id, so 0x0107 plays action 7 and 0x0209 emote 9.
  const UseCase cases[] = {
      {"empty", [] { return plainEntry(0, kBarEmpty, 0); }, 0, [](auto&) {}, true, {}, {}, {}},
      {"refused without key", skill, 1, known, false, {}, {}, {}},
      {"refused with key", skill, 4, known, false, {"SITUATION_NO_BATTLE"}, {}, {}},
      {"missing item named", skill, 14, known, false, {"SKILL_NO_ITEM 7"}, {}, {}},
      {"cast", skill, 0, known, true, {}, {"condition user", "cast 1 100 2 6 7 4"}, {}},
      {"not enough MP still casts",
       skill,
       11,
       known,
       true,
       {"SKILL_NOT_ENOUGH_MP"},
       {"condition user", "cast 1 100 2 6 7 4"},
       {}},
      {"not enough rage still casts",
       skill,
       12,
       known,
       true,
       {"SKILL_NOT_ENOUGH_RAGE"},
       {"condition user", "cast 1 100 2 6 7 4"},
       {}},
      {"stance skill selects its cell",
       skill,
       0,
       [&](auto& w) { known(w), w.changeState = true; },
       true,
       {},
       {"condition user", "cast 1 100 2 6 7 4", "select 2 5"},
       {}},
      {"refused cast ends the use",
       skill,
       0,
       [&](auto& w) {
         // changeState is set as well, so the missing "select" line shows that the cell is
         // selected only after an accepted cast. The use still returns true.
         known(w);
         w.castAccepted = false;
         w.changeState = true;
       },
       true,
       {},
       {"condition user", "cast 1 100 2 6 7 4"},
       {}},
      {"condition fails",
       skill,
       0,
       [&](auto& w) { known(w), w.conditionOk = false; },
       false,
       {},
       {"condition user"},
       {}},
      {"record missing", skill, 0, [](auto&) {}, false, {}, {}, {}},
      {"no owner",
       skill,
       0,
       [&](auto& w) { known(w), w.owner = false; },
       true,
       {},
       {"condition user"},
       {}},
      {"talent level of a holy origin",
       [] { return skillEntry(0, 100, 9, 9); },
       0,
       [&](auto& w) { known(w), w.talent = 2; },
       true,
       {},
       {"condition user", "cast 1 100 2 6 9 0"},
       {}},
      {"function effect true",
       skill,
       0,
       [](auto& w) {
         // The effect is placed in slot 1 to show that its own parameters are taken from the same
         // slot. They are passed Y before X, hence 22 before 11.
         w.addSkill(100, 2, skillWith([](ActionBarSkill& s) {
                      s.effect[1] = 139, s.effectX[1] = 11, s.effectY[1] = 22;
                    }));
         w.functionAnswer = ScriptAnswer::kTrue;
       },
       true,
       {},
       {"condition user", "function 1 22 11 4"},
       {}},
      {"function effect other result",
       skill,
       0,
       [](auto& w) {
         // An answer other than true ends the use with false and no cast follows.
         w.addSkill(100, 2, skillWith([](ActionBarSkill& s) { s.effect[0] = 139; }));
         w.functionAnswer = ScriptAnswer::kFalse;
       },
       false,
       {},
       {"condition user", "function 1 0 0 4"},
       {}},
      {"function missing",
       skill,
       0,
       [](auto& w) { w.addSkill(100, 2, skillWith([](ActionBarSkill& s) { s.effect[0] = 139; })); },
       false,
       {},
       {"condition user", "function 1 0 0 4"},
       {}},
      {"function raising goes on to the cast",
       skill,
       0,
       [](auto& w) {
         // A script that raises is treated differently from one that answers false: the use
         // carries on to the normal cast. The target word is 0 because this record does not set
         // one.
         w.addSkill(100, 2, skillWith([](ActionBarSkill& s) { s.effect[0] = 139; }));
         w.functionAnswer = ScriptAnswer::kFailed;
       },
       true,
       {},
       {"condition user", "function 1 0 0 4", "cast 1 100 2 0 7 4"},
       {}},
      {"pet skill area selection",
       [] {
         ActionBarInfo e = skillEntry(0, 200, 3, 0, kBarPetSkill);
         e._nRefPos = 1;
         return e;
       },
       0,
       [](auto& w) {
         // A skill with an area radius opens the region selection, which gets the radius 12,
         // instead of casting at once.
         w.addSkill(200, 3, skillWith([](ActionBarSkill& s) { s.areaRadius = 12; }));
         w.petIndex = 2;
       },
       true,
       {},
       {"condition pet", "region 3 1 3 12 2 6"},
       {}},
      {"pet skill of level 0",
       [] { return skillEntry(0, 200, 0, 0, kBarPetSkill); },
       0,
       [](auto& w) {
         // The level is tested before the condition, so the hint appears and no "condition pet" is
         // recorded.
         w.addSkill(200, 0);
         w.petIndex = 2;
       },
       false,
       {"PETSKILL_NEED_BREAKTHROUGH flags 2"},
       {},
       {}},
      {"pet skill without pet",
       [] { return skillEntry(0, 200, 3, 0, kBarPetSkill); },
       0,
       [](auto& w) { w.addSkill(200, 3); },
       true,
       {},
       {},
       {}},
      {"item used",
       [] { return itemEntry(0, kBarItem, 900); },
       0,
       [](auto& w) {
         w.addItem(900, kPotion);
         w.inventory = {{1, 0}, {900, 0}};
       },
       true,
       {},
       {"use item 1"},
       {}},
      {"unique copy used through its own slot",
       [] { return itemEntry(0, kBarItem, 900, 55); },
       0,
       [](auto& w) {
         // Both slots hold item 900. A search by id would stop at slot 0, so "use item 1" proves
         // that the uid decides.
         w.addItem(900, kPotion);
         w.inventory = {{900, 54}, {900, 55}};
       },
       true,
       {},
       {"use item 1"},
       {}},
      {"unique copy gone, another used",
       [] { return itemEntry(0, kBarItem, 900, 56); },
       0,
       [](auto& w) {
         w.addItem(900, kPotion);
         w.inventory = {{2, 0}, {900, 54}};
       },
       true,
       {},
       {"use item 1"},
       {}},
      {"no slot",
       [] { return itemEntry(0, kBarItem, 900); },
       0,
       [](auto& w) { w.addItem(900, kPotion); },
       true,
       {},
       {},
       {}},
      {"locked slot with function 422 asks the server",
       [] { return itemEntry(0, kBarItem, 900); },
       0,
       [](auto& w) {
         // The third argument gives the item function 422. Its slot is locked, so the item is not
         // used locally; a request goes out whose last byte is the slot, 2.
         w.addItem(900, kPotion, true);
         w.inventory = {{1, 0}, {1, 0}, {900, 0, true}};
       },
       true,
       {},
       {},
       {{0x44, 0x05, 2}}},
      {"locked frozen item sends nothing",
       [] { return itemEntry(0, kBarItem, 900, 8); },
       0,
       [](auto& w) {
         w.addItem(900, kPotion, true);
         w.items[900].frozen = true;
         w.inventory = {{900, 8, true}};
       },
       true,
       {},
       {},
       {}},
      {"locked slot without function 422",
       [] { return itemEntry(0, kBarItem, 900, 8); },
       0,
       [](auto& w) {
         w.addItem(900, kPotion);
         w.inventory = {{900, 8, true}};
       },
       true,
       {},
       {},
       {}},
      {"unequip to the first free slot",
       [] { return itemEntry(0, kBarEquipped, 901, 5); },
       0,
       [](auto& w) { w.addItem(901, 0x1); },
       true,
       {},
       {"unequip " + std::to_string(zephrin::getEquipSlot(0x1)) + " 255 abs"},
       {}},
      {"action",
       [] { return plainEntry(0, kBarAction, 0x0107); },
       0,
       [](auto&) {},
       true,
       {},
       {"action 7"},
       {}},
      {"emote",
       [] { return plainEntry(0, kBarEmote, 0x0209); },
       0,
       [](auto&) {},
       true,
       {},
       {"emote 9"},
       {}},
      {"recipe",
       [] { return plainEntry(0, kBarRecipe, 202, 0x0105); },
       0,
       [](auto&) {},
       true,
       {},
       {"recipe 261 202"},
       {}},
      {"profession",
       [] { return plainEntry(0, kBarProfession, 205); },
       0,
       [](auto& w) { w.professions.insert(205); },
       true,
       {},
       {"manufacture 205"},
       {}},
      {"profession refused",
       [] { return plainEntry(0, kBarProfession, 205); },
       24,
       [](auto&) {},
       false,
       {"INVALID_PROFESSION"},
       {},
       {}},
      {"unknown kind", [] { return plainEntry(0, 40, 1); }, 0, [](auto&) {}, true, {}, {}, {}},
  };
  for (const UseCase& c : cases) {
    SCOPED_TRACE(c.name);
    world_ = RecordingActionBarWorld();
    c.setUp(world_);
    ActionBarInfo entry = c.entry();
    // The code is set directly instead of running Validate, because Use acts on the stored result
    // of the last check. This also allows combinations that the world of the row would not
    // produce.
    entry._nInvalid = c.code;
    // Code 14 names the missing item in its hint, and the id comes from _nNeed, which the check
    // would have filled.
    if (c.code == 14) entry._nNeed = 7;
    entry._cPress = 2;
    EXPECT_EQ(entry.Use(), c.result);
    EXPECT_EQ(entry._cPress, 0);
    EXPECT_EQ(world_.hints, c.hints);
    EXPECT_EQ(world_.acts, c.acts);
    EXPECT_EQ(world_.sent, c.sent);
  }
}

TEST_F(ActionBarEntryTest, RefusedSkillBecomesPendingAndASecondRefusalReplacesIt) {
  ActionBarTable& table = ActionBarTable::instance();
  ActionBarInfo first = skillEntry(3, 100, 1);
  first._nInvalid = 20;
  first.Use();
  EXPECT_EQ(table.pending(), 3);
  ActionBarInfo second = skillEntry(9, 101, 1);
  second._nInvalid = 17;
  second.Use();
  // There is one pending place, so the later refusal pushes position 3 out; nothing is queued.
  EXPECT_EQ(table.pending(), 9);
  // Only skill entries, and only for busy and cooling down.
  ActionBarInfo item = itemEntry(4, kBarItem, 900);
  item._nInvalid = 17;
  item.Use();
  ActionBarInfo passive = skillEntry(5, 102, 1);
  passive._nInvalid = 2;
  passive.Use();
  EXPECT_EQ(table.pending(), 9);
  // A position outside the table never becomes the pending one.
  ActionBarInfo outside = skillEntry(40, 103, 1);
  outside._nInvalid = 20;
  outside.Use();
  EXPECT_EQ(table.pending(), 9);
}

TEST_F(ActionBarEntryTest, UsablePendingSkillIsOnlyMarkedByTheCheckAndFiresOnce) {
  world_.addSkill(100, 1);
  world_.skillIndex[100] = 2;
  ActionBarTable& table = ActionBarTable::instance();
  // The entry has to be in the table itself, since the fire finds it there by position and the
  // check compares its position with the pending one.
  table.at(3) = skillEntry(3, 100, 1);
  table.setPending(3);
  // The cast's own refresh runs the checks and the fire again.
  int nested = 0;
  // The position must be cleared from due before the cast starts. If it were cleared afterwards,
  // the inner fireDue would cast again from within the cast, and nested would go beyond 1.
  world_.onCast = [&] {
    ++nested;
    table.at(3).Validate(nullptr, nullptr);
    EXPECT_FALSE(table.fireDue());
  };
  // The check moves the position from pending to due and leaves the cast to fireDue, so refreshing
  // the bar has no side effect in the world.
  table.at(3).Validate(nullptr, nullptr);
  EXPECT_EQ(table.pending(), ActionBarTable::kNone);
  EXPECT_EQ(table.due(), 3);
  EXPECT_TRUE(world_.acts.empty());  // the check itself never casts
  EXPECT_TRUE(table.fireDue());
  EXPECT_EQ(world_.acts, (Strings{"condition user", "cast 1 100 1 0 7 2"}));
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(table.due(), ActionBarTable::kNone);
  EXPECT_FALSE(table.fireDue());
}

TEST_F(ActionBarEntryTest, DueEntryRefusedMeanwhileDoesNotFire) {
  world_.addSkill(100, 1);
  world_.skillIndex[100] = 2;
  ActionBarTable& table = ActionBarTable::instance();
  table.at(6) = skillEntry(6, 100, 1);
  table.setPending(6);
  table.at(6).Validate(nullptr, nullptr);
  // ASSERT stops the test here, because without a due entry fireDue would return false anyway and
  // the rest would prove nothing.
  ASSERT_EQ(table.due(), 6);
  // The skill starts cooling down between the check and the fire. FireDue has to check again and
  // not trust the earlier result, or it would cast a refused skill.
  world_.cooldownAnswer = ScriptAnswer::kFalse;
  EXPECT_FALSE(table.fireDue());
  EXPECT_TRUE(world_.acts.empty());
}

TEST_F(ActionBarEntryTest, BaseWorldActsOnNothingAndSaysSoOncePerOperation) {
  // Null puts the base world in place of the recorder, so calls stay valid but do nothing.
  SetActionBarWorld(nullptr);
  ActionBarInfo emote = plainEntry(0, kBarEmote, 4);
  EXPECT_TRUE(emote.Use());
  EXPECT_TRUE(emote.Use());
  const Strings lines = log_.lines();
  // Emote is used twice, yet the line may appear once: repeated presses must not fill the log.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) {
                            return line.find("[ActionBarWorld]playEmote: nothing to act on") !=
                                   std::string::npos;
                          }),
            1);
  ActionBarInfo skill = skillEntry(0, 100, 1);
  skill.Validate(nullptr, nullptr);
  EXPECT_EQ(skill._nInvalid, 0u);  // no owner: counts as usable
}

}  // namespace
}  // namespace client::hud::test
