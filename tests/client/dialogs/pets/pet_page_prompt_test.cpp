// The pet page's tooltips: the full pet tooltip line by line (abandoned on
// an unknown skill, the price line's colour by the player's money), the
// tooltip of the experience text, the rows and the skill cell, the small
// tooltip of the pointer, the periodic refresh over a timed pet, the skill
// cell's icons and lock marks, and the skill entries for the action bar.
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include "client/data/item_db.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_tooltip.h"
#include "pet_page_fixture.h"

namespace client::dialogs::test {
namespace {

using orvix::engine::SuPrompt;

// SetUp stores the first two ids in the skill tables. 399 is stored nowhere, so a lookup of it
// fails, and its digits are what the log is searched for afterwards.
constexpr uint16_t kBite = 300;
constexpr uint16_t kHowl = 301;
constexpr uint16_t kUnknownSkill = 399;

// Builds each string element by element from the prompt's text, which is enough for the plain
// ASCII formats these tests load.
std::vector<std::string> texts(const SuPrompt& prompt) {
  std::vector<std::string> out;
  for (const SuPrompt::Line& line : prompt.lines)
    out.emplace_back(line.text.begin(), line.text.end());
  return out;
}

// Gives the tooltips known inputs: short formats in the string table, two stored skills and a Lua
// table "ext" that stands in for the pets' extension values. A test fills the records, sets "ext",
// then compares the prompt's lines as text.
class PetPagePromptTest : public PetPageFixture {
 protected:
  void SetUp() override {
    PetPageFixture::SetUp();
    // The base SetUp must have run, since it mounts the folder the string file is read from. The
    // formats begin with a word for their value, so a wrong or misplaced line shows which text was
    // used.
    useStrings({{"PET_SHOW_NAME", "name %s (%s)"},
                {"PET_SHOW_NO_CHANGENAME", "name %s"},
                {"PET_SHOW_LEVEL", "level %d"},
                {"PET_SHOW_RACE", "race %s"},
                {"PET_SHOW_HP", "hp %d/%d"},
                {"PET_SHOW_MP", "mp %d/%d"},
                {"PET_SHOW_STARLEVEL", "star %d"},
                {"PET_SHOW_STR", "str %d %d"},
                {"PET_SHOW_STA", "sta %d %d"},
                {"PET_SHOW_AGI", "agi %d %d"},
                {"PET_SHOW_INT", "int %d %d"},
                {"PET_SHOW_POINT", "point %d"},
                {"PET_SHOW_REBIRTH", "rebirth %d"},
                {"PET_SHOW_EVOLUTION", "evolution %d"},
                {"PET_SHOW_FUSE", "fuse %d"},
                {"PET_SHOW_CANNOTCOMPOUND", "no compound"},
                {"PET_SHOW_SKILL", "skill %s %d"},
                {"PET_SHOW_SKILL_SPACE_NUM", "slots %d"},
                {"PET_SHOW_LEVLENEED", "needs %d"},
                {"STRING_SALEPET_PRICE", "price %s"},
                {"STRING_ITEM_REMAIN_TIME_DAILY", "daily %s"},
                {"STRING_ITEM_REMAIN_TIME_ONLINE", "online %s"}});
    // petExt looks up the global "ext" at the time of the call, so a test changes a pet's values
    // by replacing the table, without touching the record. A key that is not set answers nil.
    ASSERT_TRUE(RunChunk(lua_, "ext = {} function petExt(self, key) return ext[key] end"));
    storeSkill(kBite, 2, "Bite", 41);
    storeSkill(kHowl, 1, "Howl", 42);
  }
  void TearDown() override {
    // The Lua state comes from a singleton, so these globals would otherwise stay behind for the
    // next test.
    EXPECT_TRUE(RunChunk(lua_, "ext = nil petExt = nil"));
    PetPageFixture::TearDown();
  }
  void storeSkill(uint16_t id, uint8_t skillLevel, const char* name, int32_t icon) {
    SkillInfoClient record;
    record._wID = id;
    record._cLevel = skillLevel;
    record.setName(name);
    record._nIcon = icon;
    CDlgSkill::Instance()->tables().storeSkill(record);
  }
  // The record's script side answers its extension values from "ext".
  void extend(ClientPetData& pet) {
    // A script object the record already has is kept, and a new table is made just for a record
    // without one. Call this after occupy(), which runs init() on the record.
    if (!pet._Actor.is_valid()) pet._Actor = luabind::newtable(lua_);
    pet._Actor["funcGetClassExtValue"] = luabind::globals(lua_)["petExt"];
  }
  // Pet 0 with a different number in each field, so that two swapped values show up in the text.
  // The maximum HP and MP and the base stats are not set here, hence lines such as "hp 40/0" and
  // "str 0 150". The reference points into the dialog's own table, so later edits reach the page.
  ClientPetData& kit() {
    ClientPetData& pet = occupy(0, kCatMob, 5, 950, "Kit");
    pet.petData._nHP = 40;
    pet.petData._nMP = 7;
    pet.petData._wStrRate = 150;
    pet.petData._wStaRate = 3;
    pet.petData._wAgiRate = 4;
    pet.petData._wIntRate = 5;
    pet.petData._wAddPoint = 2;
    pet.petData._nRebirth = 1;
    pet.petData.openSkillSlots = 3;
    // One skill in three open slots, at the level 2 under which SetUp stored Bite.
    pet.petData.learnedSkillId[0] = kBite;
    pet.petData.learnedSkillLevel[0] = 2;
    extend(pet);
    return pet;
  }
};

TEST_F(PetPagePromptTest, ThePetTooltipListsItsLinesInOrder) {
  ASSERT_TRUE(RunChunk(lua_, "ext = {STARLEVEL = 3, EVOLUTION = 4, FUSE = 6}"));
  ClientPetData& pet = kit();
  // mob.xml gives the cat no race, so the expected word is taken from the same tables instead of
  // being written out.
  const std::string race =
      std::string("race ") + cvdata::StringRes::instance().getRaceString(
                                 cvdata::CMobDB::instance().getMobInfo(kCatMob).Race);
  const std::vector<std::string> head = {
      "name Cat (Kit)", "level 5", race,          "hp 40/0",      "mp 7/0",  "star 3",
      "str 0 150",      "sta 0 3", "agi 0 4",     "int 0 5",      "point 2", "rebirth 1",
      "evolution 4",    "fuse 6",  "no compound", "skill Bite 2", "slots 3"};
  SuPrompt prompt;
  ASSERT_TRUE(dialog().getPetPrompt(pet, prompt, 0));
  EXPECT_EQ(texts(prompt), head);
  // Without its own name the tooltip names the initial name alone.
  pet.petData.name[0] = '\0';
  SuPrompt unnamed;
  ASSERT_TRUE(dialog().getPetPrompt(pet, unnamed, 0));
  EXPECT_EQ(texts(unnamed).front(), "name Cat");
}

TEST_F(PetPagePromptTest, APriceLineTakesItsColourFromThePlayersMoney) {
  ClientPetData& pet = kit();
  const uint32_t priceColour = cvdata::ItemDBClient::instance().getItemInfoColor(21);
  // Moves the lowest byte to the top and the other three down, turning RGBA into the prompt's
  // ARGB: 0x112233FF becomes 0xFF112233.
  const uint32_t argb = (priceColour & 0xFFu) << 24 | priceColour >> 8;
  // The 17 lines are those of kit() with an empty "ext"; the star, evolution and fuse lines are
  // there even without values. Price 0 adds no line. A price equal to the money, 1000 of 1000,
  // still has the normal colour, and 1001 turns red.
  const struct {
    uint32_t price, money;
    size_t lines;
    uint32_t colour;
  } cases[] = {{0, 1000, 17, 0}, {1000, 1000, 18, argb}, {1001, 1000, 18, 0xFFFF0000u}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price);
    money = c.money;
    SuPrompt prompt;
    ASSERT_TRUE(dialog().getPetPrompt(pet, prompt, c.price));
    ASSERT_EQ(prompt.lines.size(), c.lines);
    if (c.price == 0) continue;
    std::string coins;
    cvdata::StringRes::instance().getMoneyString(static_cast<int32_t>(c.price), coins, 14);
    EXPECT_EQ(texts(prompt).back(), "price " + coins);
    EXPECT_EQ(prompt.lines.back().colour, c.colour);
  }
}

TEST_F(PetPagePromptTest, AnUnknownSkillAbandonsTheTooltip) {
  ClientPetData& pet = kit();
  // The unknown skill follows a known one, so the tooltip breaks off in the middle of the skill
  // lines.
  pet.petData.learnedSkillId[1] = kUnknownSkill;
  pet.petData.learnedSkillLevel[1] = 1;
  SuPrompt prompt;
  EXPECT_FALSE(dialog().getPetPrompt(pet, prompt, 500));
  EXPECT_EQ(logLines("399"), 1);
  // rfind with position 0 tests for a prefix. Lines added before the failure stay in the prompt,
  // but the slot count and the price of 500 never follow, so a caller has to heed the false
  // result.
  EXPECT_NE(texts(prompt).back().rfind("skill Bite", 0), std::string::npos);
}

TEST_F(PetPagePromptTest, ThePointedControlsTooltips) {
  ClientPetData& pet = kit();
  occupy(1, kWolfMob, 9, 500, "Rex");
  // Fills the rows in index order: Kit in row 0, Rex in row 1, row 2 empty.
  dialog().refreshPetList(0);
  dialog().select(0, false, false);
  level = 11;  // below the wolf's carry level 12
  const uint32_t red = 0xFFFF0000u;
  // The row tooltip is a shorter one: name, needed level if the player is below it, four stats and
  // the compound mark. The colour is checked on the last line, so for Rex at player level 11 red
  // is expected on "no compound", which is white for Kit. Slot 3 is the first closed one, as kit()
  // opens slots 0 to 2.
  const struct {
    const char* name;
    orvix::engine::Widget* widget;
    int32_t slot;
    bool handled;
    std::vector<std::string> lines;
    uint32_t lastColour;
  } cases[] = {
      {"the experience text", dialog().expText(), 0, true, {"0/0"}, 0xFFFFFFFFu},
      {"a row",
       dialog().rowWindow(0),
       0,
       true,
       {"Kit", "str 0 150", "sta 0 3", "agi 0 4", "int 0 5", "no compound"},
       0xFFFFFFFFu},
      {"a row's icon above the player's level",
       dialog().rowIcon(1),
       0,
       true,
       {"Rex", "needs 12", "str 0 0", "sta 0 0", "agi 0 0", "int 0 0", "no compound"},
       red},
      {"an empty row", dialog().rowWindow(2), 0, false, {}, 0},
      {"a skill slot past the open ones", dialog().skillCell(), 3, false, {}, 0},
      {"the show button", dialog().showButton(), 0, false, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // OnPrompt receives no slot number, so the pointed slot has to be set beforehand.
    dialog().setPromptTarget(c.widget, c.slot, 0);
    SuPrompt prompt;
    EXPECT_EQ(dialog().OnPrompt(c.widget, &prompt), c.handled);
    EXPECT_EQ(texts(prompt), c.lines);
    if (!c.lines.empty()) {
      EXPECT_EQ(prompt.lines.back().colour, c.lastColour);
    }
  }
  // The skill cell's open slot is handed to the entry's own tooltip.
  dialog().setPromptTarget(dialog().skillCell(), 0, 0);
  SuPrompt skill;
  EXPECT_TRUE(dialog().OnPrompt(dialog().skillCell(), &skill));
  (void)pet;
}

TEST_F(PetPagePromptTest, ARowOfATimedPetShowsTheTimeLeft) {
  ClientPetData& pet = kit();
  dialog().refreshPetList(0);
  serverTime = 5000;
  // With the server time at 5000, 5600 leaves 600 as a daily limit, and -5600 leaves the same 600
  // as an online one: the sign picks the text, the magnitude gives the end. 0 means no limit and
  // 4000 has already passed, so neither adds a line.
  const struct {
    int32_t time;
    const char* prefix;
  } cases[] = {{5600, "daily "}, {-5600, "online "}, {0, nullptr}, {4000, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    ASSERT_TRUE(RunChunk(lua_, "ext = {TIME = " + std::to_string(c.time) + "}"));
    SuPrompt prompt;
    ASSERT_TRUE(dialog().OnPrompt(dialog().rowWindow(0), &prompt));
    const std::string last = texts(prompt).back();
    const std::string want =
        c.prefix == nullptr
            ? std::string("no compound")
            : c.prefix + std::string(cvdata::StringRes::instance().getTimeString(600));
    EXPECT_EQ(last, want);
  }
  (void)pet;
}

TEST_F(PetPagePromptTest, ThePointerOverARowShowsTheNameAndTheLevelNeeded) {
  kit();
  occupy(1, kWolfMob, 9, 500, "Rex");
  dialog().refreshPetList(0);
  level = 11;
  const struct {
    orvix::engine::Widget* widget;
    bool shown;
    std::vector<std::string> lines;
  } cases[] = {{dialog().rowWindow(0), true, {"Kit"}},
               {dialog().rowIcon(1), true, {"Rex", "needs 12"}},
               {dialog().rowWindow(3), false, {}},
               {dialog().feedButton(), false, {}}};
  for (const auto& c : cases) {
    // The prompt is shared by the whole process, so the previous case's prompt is hidden first.
    orvix::engine::CDlgPrompt::hidePrompt();
    EXPECT_EQ(dialog().pointerPrompt(c.widget, 0, 30, 40), c.shown);
    if (!c.shown) continue;
    orvix::engine::CDlgPrompt::update(1.0f);
    EXPECT_EQ(texts(orvix::engine::CDlgPrompt::instance()->content()), c.lines);
  }
}

TEST_F(PetPagePromptTest, TheTooltipOverATimedPetIsRebuiltEverySecond) {
  kit();
  occupy(1, kWolfMob);
  extend(*dialog().table().slot(1));
  dialog().refreshPetList(0);
  ASSERT_TRUE(RunChunk(lua_, "ext = {TIME = 9000}"));
  dialog().periodic(false);  // the timer starts at tick 1
  // The cases share one timer and must run in this order. Tick 900 is 899 after the start and too
  // early, 1002 is due, and 1003 succeeds just because it is forced. From there the gaps exceed
  // 1000, so it is the missing limit, the empty row or the other control that keeps the prompt
  // clean.
  const struct {
    const char* name;
    orvix::engine::Widget* pointed;
    uint32_t tick;
    bool force;
    const char* time;
    bool dirty;
  } cases[] = {
      {"before a second", dialog().rowWindow(0), 900, false, "9000", false},
      {"after a second", dialog().rowWindow(0), 1002, false, "9000", true},
      {"forced", dialog().rowIcon(1), 1003, true, "9000", true},
      {"no time limit", dialog().rowWindow(0), 2100, false, "0", false},
      {"an empty row", dialog().rowWindow(4), 3200, false, "9000", false},
      {"another control", dialog().feedButton(), 4300, false, "9000", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(RunChunk(lua_, std::string("ext = {TIME = ") + c.time + "}"));
    // Cleared on each pass, so a set flag read below comes from this case.
    dialog().setPromptDirty(false);
    dialog().setPromptTarget(c.pointed, 0, 0);
    tick = c.tick;
    dialog().periodic(c.force);
    EXPECT_EQ(dialog().isPromptDirty(), c.dirty);
  }
}

TEST_F(PetPagePromptTest, TheSkillCellShowsKnownSkillsLockedOffTheBattlePet) {
  ClientPetData& pet = kit();
  pet.petData.learnedSkillId[1] = kHowl;
  pet.petData.learnedSkillLevel[1] = 1;
  pet.petData.learnedSkillId[2] = kUnknownSkill;  // ends the icons
  pet.petData.learnedSkillLevel[2] = 1;
  pet.petData.openSkillSlots = 3;
  // Pet 0 is the selected one. With no battle pet its skills are locked; once it is the battle
  // pet, a slot is locked only if its entry is marked invalid.
  const struct {
    int32_t battle;
    bool locked;
  } cases[] = {{kPetNone, true}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.battle);
    // Set before select(), which redraws the cell and its locks.
    dialog().table().setBattle(c.battle);
    dialog().select(0, false, false);
    orvix::engine::GUI_cell* cell = dialog().skillCell();
    ASSERT_EQ(cell->getItemCount(), 3);
    for (const int32_t slot : {0, 1}) {
      ASSERT_NE(cell->getItemAt(slot), nullptr) << slot;
      const bool usable = dialog().skillEntries()[static_cast<size_t>(slot)]._nInvalid == 0;
      EXPECT_EQ(cell->isLocked(slot), c.locked || !usable) << slot;
    }
    EXPECT_EQ(cell->getItemAt(2), nullptr);
    // This check sets the locks by the entries' validity alone, so it lifts the battle lock even
    // while no pet is in battle.
    dialog().checkSkillCell();
    for (const int32_t slot : {0, 1}) {
      const bool usable = dialog().skillEntries()[static_cast<size_t>(slot)]._nInvalid == 0;
      EXPECT_EQ(cell->isLocked(slot), !usable) << slot;
    }
  }
  // No selection: one line and nothing drawn.
  dialog().table().setSelected(kPetNone);
  log_.clear();
  dialog().refreshSkill();
  EXPECT_EQ(logLines("[CDlgPet::refreshSkill]: !checkPetIndex( _nSelect )"), 1);
}

TEST_F(PetPagePromptTest, TheActionBarCopiesASkillEntryOfTheSelectedPet) {
  kit();
  dialog().select(0, false, false);
  // Slot 1 is open but holds no skill; -1, 10 and 127 lie outside the skill slots.
  const struct {
    int32_t slot;
    bool copied;
  } cases[] = {{0, true}, {1, false}, {-1, false}, {10, false}, {127, false}};
  for (const auto& c : cases) {
    hud::ActionBarInfo entry;
    EXPECT_EQ(dialog().copySkillEntry(c.slot, entry), c.copied) << c.slot;
    if (!c.copied) continue;
    EXPECT_EQ(entry._cType, hud::kBarPetSkill);
    EXPECT_EQ(entry._wSkillId, kBite);
    EXPECT_EQ(entry._cSkillLvl, 2);
    EXPECT_EQ(entry._cPos, 0);
  }
  // Slot 0 was copied a moment ago and must be refused once no pet is selected.
  dialog().table().setSelected(kPetNone);
  hud::ActionBarInfo entry;
  EXPECT_FALSE(dialog().copySkillEntry(0, entry));
}

}  // namespace
}  // namespace client::dialogs::test
