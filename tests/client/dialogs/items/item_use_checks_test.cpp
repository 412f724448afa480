// The inventory's early checks of an item use: each checked function's
// rule and its one hint, the item's target kinds against the type's target
// and relation words, the objects a use aims at, and the pet skill book
// waiting in the use slot.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "client/characters/client_char_user.h"
#include "client/characters/client_pet_data.h"
#include "client/characters/user_dialogs.h"
#include "client/data/recipe.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/equip_fixture.h"
#include "inventory_fixture.h"
#include "zephrin/game_records.h"
#include "zephrin/item_info.h"
#include "zephrin/skill_info.h"

namespace client::dialogs::test {
namespace {

using client::characters::CClientCharBase;

inline constexpr uint32_t kPetSkillBook = 1101;     // function 50 on pets
inline constexpr uint32_t kPlayerSkillBook = 1102;  // function 50 on players
inline constexpr uint32_t kPetScroll = 1103;        // pets, but another function
inline constexpr uint16_t kCookery = 3;
inline constexpr uint16_t kStewRecipe = 9;
// Passed to the checks as the current time, which makes the buff cases independent of any clock.
inline constexpr uint32_t kServerNow = 5000;

// The user, whose moving state the test sets.
class UseCheckUser : public cvgame::world::test::NotedUser {
 public:
  UseCheckUser(cvgame::world::test::Recorder& recorder, const cvgame::world::bxMPID& id)
      : cvgame::world::test::NotedUser(recorder, "user", id) {}
  // Replaces the user's own moving state with a flag, so a test can switch it between two checks.
  bool isMoving() override { return moving; }
  bool moving = false;
};

// The pet dialog's entries, the battle pet and the profession records.
class UseCheckRows : public client::characters::UserDialogs {
 public:
  const client::characters::ProfessionRecord* profession(int32_t type) override {
    // Null stands for a profession the user does not have; the experience in the record counts
    // only once hasCookery is set.
    return hasCookery && type == kCookery ? &cookery : nullptr;
  }
  client::characters::ClientPetData* petEntry(int32_t entry) override {
    // Entries 2 and 4 exist and the rest are null, so a test can reach a present pet and an absent
    // one.
    return entry == 2 || entry == 4 ? &pets[entry] : nullptr;
  }
  int32_t battlePetIndex() override { return battle; }

  bool hasCookery = false;
  client::characters::ProfessionRecord cookery;
  client::characters::ClientPetData pets[5];
  // 127 means that no battle pet is out. The same number, given as a pet index, asks for the
  // battle pet.
  int32_t battle = 127;
};

class ItemUseChecksTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    std::vector<cvdata::test::TestItem> types = InventoryItemTable();
    // Three types differ in one point each: relation word 0x20 or 0x2, and function 50 or 51. A
    // check that looked at just one of the two would accept a wrong item.
    types.push_back(book(kPetSkillBook, 0x20, 50));
    types.push_back(book(kPlayerSkillBook, 0x2, 50));
    types.push_back(book(kPetScroll, 0x20, 51));
    writeData("item.bin", cvdata::test::itemBin(types));
    cvdata::ManufactureRecipeInfo stew;
    stew.id = kStewRecipe;
    stew.professionType = kCookery;
    stew.exp = 50;
    stew.name = "Stew";
    std::string recipes;
    ASSERT_TRUE(cvdata::EncodeRecipeRecord(stew, recipes));
    writeData("ManufactureRecipe.bin", recipes);
    // Starts with a fresh database once both data files are written, so records loaded for an
    // earlier test are not kept.
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    Neighbours().vip.value = [this](uint8_t kind) {
      // Kind 9 is answered from extraRoom and not from the map, so an entry for 9 in vip has no
      // effect by itself. Kinds not in the map read as 0.
      if (kind == 9) return extraRoom;
      const auto found = vip.find(kind);
      return found != vip.end() ? found->second : 0;
    };
    // The dialogs keep a plain pointer to this member, so TearDown takes it back before the
    // fixture is destroyed.
    client::characters::setUserDialogs(&rows);
  }
  void TearDown() override {
    client::characters::setUserDialogs(nullptr);
    CDlgEquip::destroy();
    runScript("Func = nil");
    InventoryTest::TearDown();
  }

  static cvdata::test::TestItem book(uint32_t id, uint32_t relation, uint16_t function) {
    // The function and its values sit at index 1 of the effect arrays. 3001 and 4 are the skill
    // and the level that the pending book test expects back.
    cvdata::test::TestItem item = cvdata::test::ItemOfKind(id, 0, 1);
    item.needTarget = relation;
    item.func[1] = function;
    item.x[1] = 3001;
    item.y[1] = 4;
    return item;
  }
  UseCheckUser& addUser() {
    auto* user = new UseCheckUser(recorder_, cvgame::world::bxMPID{1, 1});
    game_->setUser(user);
    return *user;
  }
  CDlgEquip& equipment() {
    // The layout has to be on disk before the dialog is fetched. TearDown destroys the dialog, so
    // the next test starts with a new one.
    writeLayout("equip.xml", EquipLayout());
    return *CDlgEquip::Instance();
  }

  std::map<uint8_t, int32_t> vip;
  UseCheckRows rows;
};

// One call of checkFunc with the values it finds for each kind. A null hint means that the call
// must show none at all.
struct FuncCase {
  const char* label;
  uint16_t function;
  uint32_t x, y;
  std::map<uint8_t, int32_t> vip;
  bool allowed;
  const char* hint;  // null: none
};

TEST_F(ItemUseChecksTest, EachCheckedFunctionAllowsOrRefusesWithItsOneHint) {
  // Room limits refuse at the limit itself: 119 passes and 120 does not. Buffs refuse only while
  // the end lies after now, so an end equal to now passes. The first two cases carry a room of 500
  // and pass all the same, because their functions are not checked.
  const FuncCase cases[] = {
      {"below the checked range", 14, 0, 0, {{9, 500}}, true, nullptr},
      {"above the checked range", 214, 0, 0, {{9, 500}}, true, nullptr},
      {"an unchecked id inside the range", 200, 0, 0, {}, true, nullptr},
      {"inventory room below 120", 79, 0, 0, {{9, 119}}, true, nullptr},
      {"inventory room at 120", 79, 0, 0, {{9, 120}}, false, "STRING_PACKAGE_EXPAND_OVER"},
      {"bank room below 120", 87, 0, 0, {{10, 119}}, true, nullptr},
      {"bank room at 120", 87, 0, 0, {{10, 120}}, false, "STRING_BANK_EXPAND_OVER"},
      {"pet room below 15", 88, 0, 0, {{11, 14}}, true, nullptr},
      {"pet room at 15", 88, 0, 0, {{11, 15}}, false, "STRING_PET_ROOM_EXPAND_OVER"},
      {"skill room: no limit, the server decides", 95, 0, 0, {{12, 100000}}, true, nullptr},
      {"a buff ending after now",
       208,
       0,
       0,
       {{2, kServerNow + 1}},
       false,
       "STRING_ERROR_USE_ALREADY"},
      {"a buff ending now", 208, 0, 0, {{2, kServerNow}}, true, nullptr},
      {"a buff ended", 99, 0, 0, {{18, kServerNow - 1}}, true, nullptr},
      {"15 without a user", 15, 0, 0, {}, true, nullptr},
  };
  for (const FuncCase& c : cases) {
    SCOPED_TRACE(c.label);
    vip = c.vip;
    // Copies the case's room over, since the lookup in SetUp answers kind 9 from extraRoom.
    extraRoom = c.vip.count(9) != 0 ? c.vip.at(9) : 0;
    hints.clear();
    EXPECT_EQ(inventory(extraRoom).checkFunc(c.function, c.x, c.y, kServerNow), c.allowed);
    // Counts the hints as well as naming one, so a second hint or an unexpected one fails too.
    ASSERT_EQ(hints.size(), c.hint != nullptr ? 1u : 0u);
    if (c.hint != nullptr) {
      EXPECT_TRUE(hinted(c.hint)) << hints[0];
    }
  }
}

TEST_F(ItemUseChecksTest, EveryTimedBuffReadsTheEndTimeOfItsOwnKind) {
  // Pairs of function and kind. The kinds do not follow from the functions by one offset: 104
  // reads 15, 110 reads 20, 126 reads 35 and 208 reads 2, so every pair is listed.
  const std::pair<uint16_t, uint8_t> buffs[] = {
      {99, 18},  {104, 15}, {105, 16}, {106, 17}, {109, 19}, {110, 20}, {111, 21},
      {112, 22}, {113, 23}, {114, 24}, {116, 26}, {118, 28}, {119, 29}, {120, 30},
      {121, 31}, {122, 32}, {123, 33}, {124, 34}, {126, 35}, {208, 2},  {209, 3},
      {210, 4},  {211, 5},  {212, 6},  {213, 7}};
  CDlgItem& items = inventory();
  for (const auto& [function, kind] : buffs) {
    SCOPED_TRACE(function);
    // With just the buff's own kind still running, the use is refused.
    vip = {{kind, kServerNow + 1}};
    hints.clear();
    EXPECT_FALSE(items.checkFunc(function, 0, 0, kServerNow));
    EXPECT_TRUE(hinted("STRING_ERROR_USE_ALREADY"));
    vip.clear();
    // Now the reverse: other kinds up to 39 are running and the buff's own is absent, so reading a
    // wrong kind would refuse. Kind 9 is left out because the lookup does not take it from this
    // map.
    for (int32_t other = 0; other < 40; ++other)
      if (other != kind && other != 9) vip[static_cast<uint8_t>(other)] = kServerNow + 1;
    hints.clear();
    EXPECT_TRUE(items.checkFunc(function, 0, 0, kServerNow));
    EXPECT_TRUE(hints.empty());
  }
}

TEST_F(ItemUseChecksTest, TheFirstFormReadsTheServerClock) {
  // The refusal shows that the value is compared as unsigned: -1 becomes the largest 32-bit time.
  // As a signed number it would lie before any clock and be allowed.
  vip = {{2, -1}};
  EXPECT_FALSE(inventory().checkFunc(208, 0, 0)) << "an end time far after any clock";
  vip = {{2, 0}};
  EXPECT_TRUE(inventory().checkFunc(208, 0, 0));
}

TEST_F(ItemUseChecksTest, MovingRefusesFunction15) {
  UseCheckUser& user = addUser();
  CDlgItem& items = inventory();
  // Function 15 is refused only for a user who moves. A standing user passes here, and having no
  // user at all passes in the table of cases above.
  EXPECT_TRUE(items.checkFunc(15, 0, 0, kServerNow));
  user.moving = true;
  EXPECT_FALSE(items.checkFunc(15, 0, 0, kServerNow));
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_TRUE(hinted("CANT_USE_IN_MOVING"));
}

TEST_F(ItemUseChecksTest, TheDialogChecksAnswerForSkillsEmotesAndCards) {
  std::vector<std::string> asked;
  // Records the arguments and answers yes for skill 1 only, so one test shows both what is asked
  // and that the answer is passed on.
  Neighbours().skill.canLearn = [&](uint32_t skill, uint32_t level, bool show) {
    asked.push_back("skill " + std::to_string(skill) + " " + std::to_string(level) + " " +
                    std::to_string(show));
    return skill == 1;
  };
  Neighbours().emote.checkLearn = [&](uint32_t emote, bool show) {
    asked.push_back("emote " + std::to_string(emote) + " " + std::to_string(show));
    return emote == 1;
  };
  Neighbours().mobBook.isKnown = [](uint32_t card) { return card == 7; };
  CDlgItem& items = inventory();
  EXPECT_TRUE(items.checkFunc(50, 1, 6, kServerNow));
  EXPECT_FALSE(items.checkFunc(50, 2, 6, kServerNow));
  EXPECT_TRUE(items.checkFunc(53, 1, 9, kServerNow));
  EXPECT_FALSE(items.checkFunc(53, 2, 9, kServerNow));
  // For skills x is the skill and y the level. For emotes just x is handed on; the 9 does not
  // appear. The trailing 1 asks the dialog to show its own hint, and each dialog is asked once per
  // check.
  EXPECT_EQ(asked,
            (std::vector<std::string>{"skill 1 6 1", "skill 2 6 1", "emote 1 1", "emote 2 1"}));
  EXPECT_TRUE(hints.empty()) << "the dialogs show their own hints";
  EXPECT_TRUE(items.checkFunc(65, 8, 0, kServerNow));
  // Here the book only says whether the card is known, so checkFunc shows the hint itself.
  EXPECT_FALSE(items.checkFunc(65, 7, 0, kServerNow));
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_TRUE(hinted("STRING_MOB_BOOK_EXIST"));
}

TEST_F(ItemUseChecksTest, EmptyDialogPartsRefuseSkillsAndEmotesAndKnowNoCard) {
  CDlgItem& items = inventory();
  // Nothing is assigned to these parts in this test. An absent skill or emote part answers no,
  // which refuses the use; an absent mobBook also answers no, but there it means the card is
  // unknown, so the use is allowed.
  EXPECT_FALSE(items.checkFunc(50, 1, 1, kServerNow));
  EXPECT_FALSE(items.checkFunc(53, 1, 1, kServerNow));
  EXPECT_TRUE(items.checkFunc(65, 7, 0, kServerNow));
  for (const char* part : {"skill", "emote", "mobBook"})
    EXPECT_EQ(logLines(std::string("[DialogNeighbours] ") + part + " is not there yet"), 1) << part;
}

TEST_F(ItemUseChecksTest, ReputationBelow65536AllowsFunction83AndAboveRefusesSilently) {
  CDlgItem& items = inventory();
  // The reputation is read from the equipment dialog, so that dialog has to exist before the
  // checks.
  CDlgEquip& equip = equipment();
  // 0xFFFF is 65535, the highest value that passes; 0x10000 is 65536 and is refused.
  equip.setReputation(0xFFFF);
  EXPECT_TRUE(items.checkFunc(83, 0, 0, kServerNow));
  equip.setReputation(0x10000);
  EXPECT_FALSE(items.checkFunc(83, 0, 0, kServerNow));
  EXPECT_TRUE(hints.empty());
}

TEST_F(ItemUseChecksTest, TheScriptsDecideFunction100) {
  // The script receives y before x, so checkFunc(100, 1, 2) is recorded as "exe 2 1". Its answer,
  // true for x == 1, becomes the result of the check.
  runScript(
      "Func = { checkConditionExe = function(y, x, user) "
      "table.insert(calls, 'exe ' .. y .. ' ' .. x) return x == 1 end }");
  CDlgItem& items = inventory();
  EXPECT_TRUE(items.checkFunc(100, 1, 2, kServerNow));
  EXPECT_FALSE(items.checkFunc(100, 3, 4, kServerNow));
  EXPECT_EQ(takeCalls(), "exe 2 1, exe 4 3");
}

TEST_F(ItemUseChecksTest, AMissingRecipeIsLoggedAndRefused) {
  // The recipe file holds just recipe 9, so 10 is not found. This goes to the log as an error
  // naming type and id, and the player gets no hint.
  EXPECT_FALSE(inventory().checkFunc(51, kCookery, 10, kServerNow));
  EXPECT_EQ(errorLines("[CDlgItem::checkFunc]: 没有类型为3, ID为10的配方"), 1u);
  EXPECT_TRUE(hints.empty());
}

TEST_F(ItemUseChecksTest, ARecipeNeedsItsProfessionWithEnoughExperienceAndNotLearnedYet) {
  Neighbours().profession.name = [](uint16_t type) { return "cook" + std::to_string(type); };
  bool learned = false;
  Neighbours().profession.isRecipeLearned = [&](uint16_t type, uint16_t recipe) {
    // Answers yes only for the right pair, so swapped or wrong arguments would let the last case
    // through and fail it.
    return learned && type == kCookery && recipe == kStewRecipe;
  };
  CDlgItem& items = inventory();
  // The recipe asks for 50 experience: 49 is refused and 50 passes. The last case has 500, so
  // neither profession nor experience can be what refuses it.
  const struct {
    const char* label;
    bool hasCookery;
    uint32_t exp;
    bool learned;
    bool allowed;
    const char* hint;
  } cases[] = {
      {"without the profession", false, 0, false, false, "STRING_CONDITION_PROFESSION"},
      {"too little experience", true, 49, false, false, "STRING_CONDITION_PROFESSION"},
      {"enough experience", true, 50, false, true, nullptr},
      {"learned already", true, 500, true, false, "STRING_RECIPE_LEARNED"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    rows.hasCookery = c.hasCookery;
    rows.cookery.exp = c.exp;
    learned = c.learned;
    hints.clear();
    EXPECT_EQ(items.checkFunc(51, kCookery, kStewRecipe, kServerNow), c.allowed);
    ASSERT_EQ(hints.size(), c.hint != nullptr ? 1u : 0u);
    if (c.hint != nullptr) {
      EXPECT_TRUE(hinted(c.hint)) << hints[0];
    }
  }
  // The refusals above come from the conditions; a recipe that was not found would have logged an
  // error.
  EXPECT_EQ(errorLines("[CDlgItem::checkFunc]"), 0u);
}

struct TargetCase {
  uint8_t kind;
  uint32_t targetWord, relationWord;
  bool related;
  bool allowed;
};

TEST_F(ItemUseChecksTest, TheTargetKindsReadTheTypesTargetAndRelationWords) {
  addUser();
  cvgame::world::test::NotedPlayer other(recorder_, "other", cvgame::world::bxMPID{2, 2});
  std::vector<uint32_t> tested;
  bool related = false;
  // Stands in for the relation test: it checks that the character is handed through, notes both
  // words and returns the flag set by the current case.
  Neighbours().userRelation.test = [&](CClientCharBase& target, uint32_t targetWord,
                                       uint32_t relationWord) {
    EXPECT_EQ(&target, &other);
    tested.push_back(targetWord);
    tested.push_back(relationWord);
    return related;
  };
  // Kinds 1, 2 and 10 need relation bit 0x2, 0x40 or 0x8 and a yes from the relation test. Kinds
  // 0, 3, 4 and 8 go by the target word: 0x20, 0x80, 0x200 and 0x100. A second target bit can
  // spoil it, as 0x60 does for kind 0 and 0xA0 for kind 3. Kind 5 needs relation bit 0x20 without
  // a test. The kinds at the end stay refused with many accepted bits set and a yes from the test.
  const TargetCase cases[] = {
      {0, 0x60, 0, false, false},      {0, 0x20, 0, false, true},
      {0, 0, 0, false, false},         {0, 0x40, 0, false, false},
      {1, 0x20, 0x2, true, false},     {1, 0, 0x2, true, true},
      {1, 0, 0x2, false, false},       {1, 0, 0x40, true, false},
      {2, 0, 0x40, true, true},        {2, 0, 0x2, true, false},
      {10, 0, 0x8, true, true},        {10, 0, 0x2, true, false},
      {3, 0x80, 0, false, true},       {3, 0, 0, false, false},
      {3, 0xA0, 0, false, false},      {4, 0x200, 0, false, true},
      {4, 0x80, 0, false, false},      {5, 0, 0x20, false, true},
      {5, 0, 0x2, false, false},       {8, 0x100, 0, false, true},
      {8, 0x200, 0, false, false},     {6, 0x3C0, 0x16A, true, false},
      {7, 0x3C0, 0x16A, true, false},  {9, 0x3C0, 0x16A, true, false},
      {11, 0x3C0, 0x16A, true, false}, {255, 0x3C0, 0x16A, true, false},
  };
  CDlgItem& items = inventory();
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << int{c.kind} << " target 0x" << std::hex
                                    << c.targetWord << " relation 0x" << c.relationWord);
    zephrin::ItemInfoBase type;
    type._nTargetSort = c.targetWord;
    type._wNeedTarget = c.relationWord;
    related = c.related;
    EXPECT_EQ(items.checkItemTarget(c.kind, &other, &type), c.allowed);
  }
  zephrin::ItemInfoBase player;
  player._nTargetSort = 0x4;
  player._wNeedTarget = 0x2;
  // The loop above filled the list too, so it is emptied before the exact comparison.
  tested.clear();
  related = true;
  EXPECT_TRUE(items.checkItemTarget(1, &other, &player));
  EXPECT_EQ(tested, (std::vector<uint32_t>{0x4, 0x2})) << "the test gets both words";
  EXPECT_FALSE(items.checkItemTarget(1, nullptr, &player)) << "no character";
}

TEST_F(ItemUseChecksTest, TargetsNeedAUserATypeAndARelationTest) {
  cvgame::world::test::NotedPlayer other(recorder_, "other", cvgame::world::bxMPID{2, 2});
  zephrin::ItemInfoBase self;
  self._nTargetSort = 0x20;
  CDlgItem& items = inventory();
  // The item type fits and kind 0 needs no character, so the absent user is what refuses. The same
  // call passes once the user is there.
  EXPECT_FALSE(items.checkItemTarget(0, nullptr, &self)) << "no user";
  addUser();
  EXPECT_TRUE(items.checkItemTarget(0, nullptr, &self));
  EXPECT_FALSE(items.checkItemTarget(0, nullptr, nullptr));
  EXPECT_EQ(errorLines("[CDlgItem::checkItemTarget]: no item type"), 1u);
  zephrin::ItemInfoBase player;
  player._wNeedTarget = 0x2;
  // The relation bit fits, but no test is assigned. The answer is no, and the log names the absent
  // part once.
  EXPECT_FALSE(items.checkItemTarget(1, &other, &player)) << "no relation test yet";
  EXPECT_EQ(logLines("[DialogNeighbours] userRelation is not there yet"), 1);
}

TEST_F(ItemUseChecksTest, AUseAimsAtTheObjectOfItsKind) {
  UseCheckUser& user = addUser();
  cvgame::world::test::NotedPlayer other(recorder_, "other", cvgame::world::bxMPID{2, 2});
  zephrin::SkillData skills[3] = {};
  // Three skills exist, at 0 to 2; index 3 gives null and stands for a skill that is not there.
  Neighbours().skill.entry = [&](uint8_t index) { return index < 3 ? &skills[index] : nullptr; };
  CDlgItem& items = inventory();
  *items.GetInvItem(6) = record(kPotion, 6, 3);
  CDlgEquip& equip = equipment();
  rows.battle = 4;
  using Target = CDlgItem::UseTarget;
  // kindAfter differs from kind in one case: a pet of another player becomes kind 7 and aims at
  // the character itself. Index 127 is resolved through the battle pet index, 4 here, to that
  // pet's entry. Records, skills and pet entries are found for the user alone.
  const struct {
    const char* label;
    CClientCharBase* character;
    uint8_t kind, index;
    bool found;
    Target target;
    uint8_t kindAfter;
  } cases[] = {
      {"the user", &other, 0, 0, true, Target{static_cast<CClientCharBase*>(&user)}, 0},
      {"a player", &other, 1, 0, true, Target{static_cast<CClientCharBase*>(&other)}, 1},
      {"an NPC", &other, 2, 0, true, Target{static_cast<CClientCharBase*>(&other)}, 2},
      {"a mercenary", &other, 10, 0, true, Target{static_cast<CClientCharBase*>(&other)}, 10},
      {"no character", nullptr, 1, 0, false, Target{}, 1},
      {"an inventory record", &user, 3, 6, true, Target{items.GetInvItem(6)}, 3},
      {"a slot past the room", &user, 3, 30, false, Target{}, 3},
      {"another's inventory", &other, 3, 6, false, Target{}, 3},
      {"an equipment record", &user, 4, 27, true, Target{equip.getEquipItem(27)}, 4},
      {"an equipment index past 27", &user, 4, 28, false, Target{}, 4},
      {"another's equipment", &other, 4, 1, false, Target{}, 4},
      {"a pet of another", &other, 5, 2, true, Target{static_cast<CClientCharBase*>(&other)}, 7},
      {"the user's pet", &user, 5, 2, true, Target{&rows.pets[2]}, 5},
      {"the battle pet", &user, 5, 127, true, Target{&rows.pets[4]}, 5},
      {"no such pet", &user, 5, 3, false, Target{}, 5},
      {"a skill", &user, 8, 1, true, Target{&skills[1]}, 8},
      {"no such skill", &user, 8, 3, false, Target{}, 8},
      {"another's skill", &other, 8, 1, false, Target{}, 8},
      {"kind 6", &user, 6, 0, false, Target{}, 6},
      {"kind 9", &other, 9, 0, false, Target{}, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Starts with a character in it, so a case that finds nothing also has to empty the target and
    // cannot pass by leaving it alone.
    Target target = static_cast<CClientCharBase*>(&other);
    // A copy, because the call may change the kind through the reference.
    uint8_t kind = c.kind;
    EXPECT_EQ(items.resolveUseTarget(c.character, target, kind, c.index), c.found);
    EXPECT_TRUE(target == c.target);
    EXPECT_EQ(kind, c.kindAfter);
  }
  // With no battle pet out, index 127 leads to no entry and nothing is found.
  rows.battle = 127;
  Target target;
  uint8_t kind = 5;
  EXPECT_FALSE(items.resolveUseTarget(&user, target, kind, 127)) << "no battle pet";
}

TEST_F(ItemUseChecksTest, ThePendingPetSkillBookIsTheUseSlotsBookForPets) {
  CDlgItem& items = inventory(10);
  *items.GetInvItem(1) = record(kPetSkillBook, 1, 1);
  *items.GetInvItem(2) = record(kPlayerSkillBook, 2, 1);
  *items.GetInvItem(3) = record(kPetScroll, 3, 1);
  *items.GetInvItem(39) = record(kPetSkillBook, 39, 1);
  // An extra room of 10 makes slot 39 the last usable one; with 9 the same slot is out of reach
  // although the book still lies there. Slot 255 means that no slot is in use.
  const struct {
    const char* label;
    uint8_t slot;
    int32_t room;
    bool found;
  } cases[] = {
      {"no use slot", 255, 10, false},         {"a pet skill book", 1, 10, true},
      {"a player's skill book", 2, 10, false}, {"a pet item of another function", 3, 10, false},
      {"an empty slot", 4, 10, false},         {"the last usable slot", 39, 10, true},
      {"a slot past the room", 39, 9, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Changed after the dialog was fetched, so the room has to be asked for at the call and not
    // remembered from before.
    extraRoom = c.room;
    items.setUseSlot(c.slot);
    // Both start at zero and must still be zero after a refusal.
    uint32_t skill = 0;
    uint32_t level = 0;
    EXPECT_EQ(items.getPendingPetSkillBook(skill, level), c.found);
    EXPECT_EQ(skill, c.found ? 3001u : 0u);
    EXPECT_EQ(level, c.found ? 4u : 0u);
  }
}

}  // namespace
}  // namespace client::dialogs::test
