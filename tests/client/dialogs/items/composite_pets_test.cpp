// The composite box's pet modes: placing pets with the compound checks in
// their order, the evolution items' rates, the checks of modes 6 and 7
// before request 488 and the pet results.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/data_writer.h"
#include "client/data/mob_db.h"
#include "client/data/skill_info_client.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/character/skill_book.h"
#include "composite_box_fixture.h"

namespace client::dialogs::test {
namespace {

using Bytes = std::vector<uint8_t>;

// One row of the table below. A row's index is also the pet's slot in the pet dialog, so inserting
// a row in the middle renumbers the pets that the tests name.
struct TestPet {
  int32_t mob;
  uint8_t level;
  // Not part of the pet's data record: the box gets it by asking the pet's script actor for
  // 'EVOLUTION'.
  int32_t evolution;
  uint8_t rebirth;
};
// The pets by index: 0 and 1 a level-30 compound pair of evolution 0.
const TestPet kPets[] = {
    {5, 30, 0, 0},   // 0
    {8, 30, 0, 0},   // 1
    {8, 29, 0, 0},   // 2
    {5, 29, 0, 0},   // 3
    {6, 30, 0, 0},   // 4: no pair with 5
    {8, 30, 1, 0},   // 5: another evolution
    {8, 30, 0, 1},   // 6: reborn
    {5, 60, 0, 0},   // 7
    {5, 40, 0, 0},   // 8
    {7, 10, 0, 0},   // 9: a VIP kind
    {5, 1, 0, 0},    // 10
    {9, 10, 0, 0},   // 11: carry level 6
    {10, 10, 0, 0},  // 12: carry level 7
};

// Sets up what the checks look up: the mob table, one compound pair, the pet dialog filled from
// kPets, and a script actor for each pet.
class CompositePetsTest : public CompositeBoxTest {
 protected:
  void SetUp() override {
    CompositeBoxTest::SetUp();
    using cvdata::test::dataXml;
    // Rare 255 makes mob 7 the VIP kind, and the carry levels of mobs 9 and 10 are what the cord's
    // grade is held against in mode 7.
    writeData("mob.xml",
              dataXml({{"mobbase", {{"id", "5"}, {"name", "Wolf"}, {"type", "1"}, {"icon", "5"}}},
                       {"mobbase", {{"id", "6"}, {"name", "Cat"}, {"type", "1"}}},
                       {"mobbase", {{"id", "7"}, {"name", "Gem"}, {"type", "1"}, {"rare", "255"}}},
                       {"mobbase", {{"id", "8"}, {"name", "Fox"}, {"type", "1"}, {"icon", "8"}}},
                       {"mobbase", {{"id", "9"}, {"name", "Elk"}, {"carrylevel", "6"}}},
                       {"mobbase", {{"id", "10"}, {"name", "Yak"}, {"carrylevel", "7"}}}}));
    // The pair is written as 8 then 5, while the tests place mob 5 first, so a match must not
    // depend on the order of placing.
    writeData("petCompound.xml", dataXml({{"entry", {{"pet1", "8"}, {"pet2", "5"}}}}));
    // A fresh database replaces whatever an earlier test loaded, so that the ids above answer for
    // this fixture.
    cvdata::CMobDB::instance() = cvdata::CMobDB();
    writeLayout("pet.xml", orvix::test::WriteAttributeLayout(
                               {{"window", "pet", {0, 0, 100, 100}, {}, "", "default"}}));
    CDlgPet* pets = CDlgPet::Instance();
    // A failure here ends the set-up and skips the test body, but TearDown still runs, which is
    // why it asks for existing() and tests for null.
    ASSERT_NE(pets, nullptr);
    runScript("petActors = {}");
    for (size_t i = 0; i < std::size(kPets); ++i) {
      client::characters::ClientPetData* pet = pets->table().slot(static_cast<int32_t>(i));
      pet->petData._nMobID = kPets[i].mob;
      pet->petData._cLevel = kPets[i].level;
      pet->petData._nRebirth = kPets[i].rebirth;
      // The actor is a Lua table with one function. For pet 5 it returns 1 for 'EVOLUTION', and
      // nil for another key.
      runScript("petActors[" + std::to_string(i) +
                "] = {funcGetClassExtValue = function(self, k) if k == 'EVOLUTION' then return " +
                std::to_string(kPets[i].evolution) + " end end}");
      // The key is the number the script stored under, counted from 0 and not from Lua's usual 1.
      pet->_Actor = luabind::globals(lua_)["petActors"][static_cast<int>(i)];
    }
    // Drops the lines logged during set-up, so that a test counts its own errors.
    log_.clear();
  }
  void TearDown() override {
    // The actors are references into the Lua state and must be let go while that state still
    // lives, hence before the base TearDown.
    if (CDlgPet* pets = CDlgPet::existing())
      for (size_t i = 0; i < std::size(kPets); ++i)
        pets->table().slot(static_cast<int32_t>(i))->_Actor = luabind::object();
    CDlgPet::destroy();
    CDlgSkill::destroy();
    // Undoes the string table that the skill book test writes. The file has to be replaced before
    // load() reads it again.
    writeData("stringres.xml", "<root/>");
    cvdata::StringRes::instance().load();
    runScript("petActors = nil");
    cvdata::CMobDB::instance() = cvdata::CMobDB();
    CompositeBoxTest::TearDown();
  }
};

// Mode 6: (first pet, second pet) -> both placed, or the hint and the
// second cell left empty.
TEST_F(CompositePetsTest, CompoundPetsPassTheirChecksInOrder) {
  // Pets 3 and 2 are a right pair of equal level, 29, so the minimum of 30 alone refuses them.
  // Pets 0 and 2 have levels 30 and 29 and get the mismatch hint, although one of them is also
  // below 30. The last three cases each differ from the good pair in one property: kind, evolution
  // or rebirth.
  struct Case {
    uint8_t first, second;
    // Empty when the second pet is accepted; the expectations below branch on its first character.
    const char* hint;
  };
  const Case cases[] = {
      {0, 1, ""},
      {3, 2, "ERROR_COMPOSITE_PETLEVELLESSMISMATCH"},
      {0, 2, "ERROR_COMPOSITE_PETLEVELMISMATCH"},
      {0, 4, "ERROR_COMPOSITE_PETTYPEMISMATCH"},
      {0, 5, "ERROR_COMPOSITE_PETEVOLUTIONMISMATCH"},
      {0, 6, "ERROR_COMPOSITE_PETREBIRTHMISMATCH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.second));
    // The script's price has a fraction to show that the box cuts it off: 321.5 is displayed as
    // 321.
    runScript("answers.formula_pet_compound_price = 321.5 formulaCalls = {}");
    CDlgCompositeBox& box = boxWith(6);
    // Cell 255 leaves the choice to the box, which fills cell 0 and then cell 1. The first pet
    // passes even at level 29, since the compound checks wait for the second.
    ASSERT_TRUE(box.addPet(c.first, 255));
    EXPECT_EQ(box.addPet(c.second, 255), c.hint[0] == '\0');
    EXPECT_EQ(box.cellSlot(0), c.first);
    EXPECT_EQ(box.cellSlot(1), c.hint[0] == '\0' ? c.second : 255);
    EXPECT_EQ(hinted(c.hint), c.hint[0] != '\0');
    // A refused second pet leaves the price at 0, though the formula would have answered.
    EXPECT_EQ(priceText(box), c.hint[0] == '\0' ? "321" : "0");
    box.clearAll();
  }
}

TEST_F(CompositePetsTest, AThirdPetAndRefusedPlacesChangeNothing) {
  CDlgCompositeBox& box = boxWith(6);
  ASSERT_TRUE(box.addPet(0, 255));
  EXPECT_FALSE(box.addPet(0, 255));
  ASSERT_TRUE(box.addPet(1, 255));
  // Both cells are taken, so a further pet is turned away and does not replace one of them.
  EXPECT_FALSE(box.addPet(7, 255));
  EXPECT_EQ(box.cellSlot(0), 0);
  EXPECT_EQ(box.cellSlot(1), 1);
  EXPECT_TRUE(box.okButton()->isEnabled());
  // Cell 200 is neither a pet cell nor the 255 that lets the box choose, so it is refused like
  // cell 2.
  struct Case {
    int32_t mode;
    uint8_t pet;
    uint8_t cell;
  };
  // Item modes, a second cell outside mode 6, no such pet, cells beyond
  // the pets' two.
  const Case cases[] = {{0, 0, 0}, {2, 0, 0}, {4, 0, 0},   {7, 0, 1},  {7, 30, 0},
                        {6, 0, 2}, {6, 0, 3}, {5, 0, 200}, {12, 0, 2}, {12, 0, 7}};
  for (const Case& c : cases) {
    // Changing the mode empties the cells: pets 0 and 1 from above are already gone in the first
    // case.
    box.setMode(c.mode);
    // The unary plus prints the byte as a number; without it the stream would write a character.
    EXPECT_FALSE(box.addPet(c.pet, c.cell)) << c.mode << " " << +c.pet << " " << +c.cell;
    EXPECT_EQ(box.cellSlot(0), 255);
    EXPECT_EQ(box.cellSlot(1), 255);
  }
  // A pet index from the scripts outside 0..40, 256 naming pet 0 as a byte.
  EXPECT_FALSE(box.scriptModeCheck(1, 256, 0, 6));
  EXPECT_FALSE(box.scriptModeCheck(1, 41, 0, 6));
  // The same call with index 0 passes, so the refusal of 256 above comes from the range check and
  // not from the pet.
  EXPECT_TRUE(box.scriptModeCheck(1, 0, 0, 6));
  // The mode that takes anything takes only pets the list holds.
  box.setMode(12);
  // Index 30 lies within 0..40, but the list has no pet there.
  EXPECT_FALSE(box.addPet(30, 0));
  // Cell 1 can be filled while cell 0 is empty, and a kind without a compound pair is accepted.
  EXPECT_TRUE(box.addPet(4, 1));
  EXPECT_EQ(box.cellSlot(1), 4);
  // The pet page's placing: an index beyond a byte is no pet.
  box.setMode(5);
  // Cut to a byte, 300 would become 44, so the range must be checked before the index is narrowed.
  Neighbours().compositeBoxAddPet(300, 255);
  EXPECT_EQ(box.cellSlot(0), 255);
  Neighbours().compositeBoxAddPet(8, 255);
  EXPECT_EQ(box.cellSlot(0), 8);
  EXPECT_EQ(Neighbours().compositeBoxMode(), 5);
}

// (evolution item, pet level) -> the rate shown in mode 6.
TEST_F(CompositePetsTest, EvolutionItemsShowTheirRateWithThePetsLevel) {
  // Item 16290 gives 100% to pet 7 at level 60 and 90% to pet 8 at level 40. Items differ at one
  // level too: for pet 0 at level 30, 16291 gives 100% and 16287 gives 80%.
  struct Case {
    uint32_t item;
    uint8_t pet;
    const char* rate;
  };
  const Case cases[] = {{16290, 7, "100.00%"}, {16290, 8, "90.00%"},  {16286, 8, "90.00%"},
                        {16288, 8, "100.00%"}, {16291, 0, "100.00%"}, {16287, 0, "80.00%"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.item) + " " + std::to_string(c.pet));
    CDlgCompositeBox& box = boxWith(6, {record(c.item, 9, 1)});
    // One pet is enough for the rate to appear; the second cell stays empty here.
    ASSERT_TRUE(box.addPet(c.pet, 255));
    ASSERT_TRUE(box.addItem(9, 255));
    // The evolution item goes to the extra slot and takes neither pet cell. Its inventory slot
    // stays locked until clearAll.
    EXPECT_EQ(box.extraSlot(), 9);
    EXPECT_TRUE(locked(9));
    EXPECT_EQ(rateText(box), c.rate);
    box.clearAll();
    EXPECT_FALSE(locked(9));
  }
  // An item that is no evolution item has rate 0, whatever the level.
  EXPECT_EQ(CDlgCompositeBox::evolutionRate(kBoxArmour, 40), 0);
}

// Mode 6's request: (evolution item) -> 488 with the monster ids, or the
// evolution table's hint.
TEST_F(CompositePetsTest, TheCompoundRequestCarriesTheLargerMonsterFirst) {
  // Request number 488 is 0x01E8, sent low byte first as 0xE8, 1. Pet 0 is mob 5 and pet 1 is mob
  // 8, yet the request has 8 before 5, while the pets' slots keep the order of placing.
  struct Case {
    uint32_t item;  // 0: none
    const char* hint;
    Bytes request;
  };
  const Case cases[] = {
      {16290, "", {0xE8, 1, 6, 2, 0, 1, 9, 8, 0, 0, 0, 5, 0, 0, 0}},
      {16291, "", {0xE8, 1, 6, 2, 0, 1, 9, 8, 0, 0, 0, 5, 0, 0, 0}},
      {16286, "ERROR_COMPOSITE_PETITEM1MISMATCH", {}},
      {0, "ERROR_COMPOSITE_PETITEM1MISMATCH", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    runScript("answers.formula_pet_compound_price = 10");
    std::vector<zephrin::Item> records;
    if (c.item != 0) records.push_back(record(c.item, 9, 1));
    CDlgCompositeBox& box = boxWith(6, records);
    ASSERT_TRUE(box.addPet(0, 255));
    ASSERT_TRUE(box.addPet(1, 255));
    // The box accepts 16286 as well; that it does not suit these pets comes out at the
    // confirmation.
    if (c.item != 0) ASSERT_TRUE(box.addItem(9, 255));
    box.onOk();
    EXPECT_TRUE(requests().empty()) << "mode 6 asks first";
    box.confirmOk();
    // front() on an empty list is undefined, so no request is compared as empty bytes.
    EXPECT_EQ(requests().empty() ? Bytes{} : requests().front(), c.request);
    EXPECT_EQ(hinted(c.hint), c.hint[0] != '\0');
    // The second cell is empty after the confirmation in each case, whether the request was sent
    // or refused.
    EXPECT_EQ(box.cellSlot(1), 255);
    box.clearAll();
  }
}

// Mode 7: (pet, cord grade) -> 488 or the hint.
TEST_F(CompositePetsTest, ACordTakesPetsUpToItsGrade) {
  // Grade 2 carries level 6 but not 7, and grades 3 and 4 carry 7. Grade 5 refuses even level 6,
  // so a higher number is not simply better. Pets 10 and 9 are tried with grade 4, which suits pet
  // 12, so their hints come from level 1 and the VIP kind.
  struct Case {
    uint8_t pet;
    uint32_t grade;
    const char* hint;
  };
  const Case cases[] = {
      {11, 2, ""},
      {12, 2, "ERROR_COMPOSITE_CORDLEVELLOW"},
      {12, 3, ""},
      {12, 4, ""},
      {12, 1, "ERROR_COMPOSITE_CORDLEVELLOW"},
      {11, 5, "ERROR_COMPOSITE_CORDLEVELLOW"},
      {10, 4, "ERROR_LEVEL1_CAN_NOT_DOMESTICATE"},
      {9, 4, "ERROR_VIP_CAN_NOT_DOMESTICATE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pet) + " " + std::to_string(c.grade));
    std::vector<cvdata::test::TestItem> types = CompositeItemTable();
    // The grade is the first x value of the cord's item entry, so each case writes its own item
    // file and then renews the item database to have it read.
    for (cvdata::test::TestItem& type : types)
      if (type.id == kBoxCord) type.x[0] = c.grade;
    writeData("item.bin", cvdata::test::itemBin(types));
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    CDlgCompositeBox& box = boxWith(7, {record(kBoxCord, 4, 1)});
    ASSERT_TRUE(box.addPet(c.pet, 0));
    // The rate shows as soon as the pet is placed, before the cord and before the checks that may
    // refuse the pet.
    EXPECT_EQ(rateText(box), "100.00%");
    ASSERT_TRUE(box.addItem(4, 1));
    box.onOk();
    // Mode 7 sends straight from onOk, without a question. The request is as long as in mode 6,
    // with 255 for the unused extra slot and zeros where mode 6 puts the monster ids.
    const Bytes sent = {0xE8, 1, 7, 2, c.pet, 4, 255, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(requests().empty() ? Bytes{} : requests().front(),
              c.hint[0] == '\0' ? sent : Bytes{});
    EXPECT_EQ(hinted(c.hint), c.hint[0] != '\0');
    box.clearAll();
  }
}

// Mode 8: a book's skill whose type-1 learning limit lies above the pet's
// level hints that level and sends nothing; other limit types count not.
TEST_F(CompositePetsTest, ASkillBookAboveThePetsLevelSendsNothing) {
  // The %d lets the hint show which limit was used: 35 must appear, not 99.
  writeData("stringres.xml",
            "<root><string id=\"FAILED_PET_SKILL_LEARNLEVEL\" str=\"needs level %d\"/></root>");
  cvdata::StringRes::instance().load();
  writeLayout("skill.xml", orvix::test::WriteAttributeLayout(
                               {{"window", "skill", {0, 0, 100, 100}, {}, "", "default"}}));
  CDlgSkill* skills = CDlgSkill::Instance();
  ASSERT_NE(skills, nullptr);
  cvdata::SkillInfoClient skill;
  skill._wID = 40;
  skill._cLevel = 2;
  // The limit of type 2 is 99, above both pets' levels. Pet 7 at level 60 still gets its request
  // sent, which proves that this limit is passed over.
  skill.setLearnLimit(0, 2, 99);
  skill.setLearnLimit(1, 1, 35);
  skills->tables().storeSkill(skill);
  struct Case {
    uint8_t pet;
    bool sent;
  };
  // Level 30 is below the limit of 35 and level 60 is above it.
  const Case cases[] = {{0, false}, {7, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(+c.pet);
    zephrin::Item book = record(kBoxBook, 4, 1);
    // Id and level must both match the skill stored above, for that is where the learning limits
    // are found.
    book.setSkillId(40);
    book.setSkillLevel(2);
    CDlgCompositeBox& box = boxWith(8, {book});
    ASSERT_TRUE(box.addPet(c.pet, 255));
    ASSERT_TRUE(box.addItem(4, 1));
    box.onOk();
    EXPECT_EQ(requests().size(), c.sent ? 1u : 0u);
    EXPECT_EQ(hinted("needs level 35"), !c.sent);
    box.clearAll();
  }
}

// A row of the pet list dropped on the cells places the selected pet; in
// mode 6 a reborn one is refused first.
TEST_F(CompositePetsTest, APetRowDroppedPlacesTheSelectedPet) {
  CDlgCompositeBox& box = boxWith(6);
  orvix::engine::Widget* row = box.okButton();  // stands for a row of the pet list
  Neighbours().tradePets.isListRow = [row](orvix::engine::Widget* widget) { return widget == row; };
  // The dropped widget only marks the drop as coming from the pet list; which pet is meant is read
  // from the list's selection. The cell travels in the upper 16 bits, so cell 1 is 0x10000.
  auto dropSelected = [&](int32_t pet, uint8_t cell) {
    CDlgPet::existing()->table().setSelected(pet);
    orvix::engine::GUIEvent drop =
        event(orvix::engine::kEventDrop, box.itemCell(), 0, uint32_t{cell} << 16);
    drop.data1Widget = row;
    return box.ProcessMsg(&drop);
  };
  // The drop counts as handled with the same answer, 2, whether the pet is refused or placed.
  EXPECT_EQ(dropSelected(6, 0), 2);
  EXPECT_TRUE(hinted("ERROR_COMPOSITE_PETREBIRTHMISMATCH"));
  EXPECT_EQ(box.cellSlot(0), 255);
  EXPECT_EQ(dropSelected(0, 1), 2);
  EXPECT_EQ(box.cellSlot(1), 0);
  EXPECT_EQ(box.cellKind(1), CDlgCompositeBox::kPetKind);
  // The hook captures a widget of this box and lives in the shared neighbours, so it must not
  // outlast the test.
  Neighbours().tradePets.isListRow = nullptr;
}

TEST_F(CompositePetsTest, ThePetResultShowsItsMonsterWhileShown) {
  CDlgCompositeBox& box = boxWith(5);
  Neighbours().compositeBoxResultPet(1);
  EXPECT_EQ(box.resultSlot(), 1);
  EXPECT_EQ(box.resultKind(), CDlgCompositeBox::kPetKind);
  EXPECT_NE(box.resultCell()->getItemAt(0), nullptr);
  // Index 30 has no pet: the result goes back to 255 and the icon of pet 1 is removed.
  Neighbours().compositeBoxResultPet(30);
  EXPECT_EQ(box.resultSlot(), 255);
  EXPECT_EQ(box.resultCell()->getItemAt(0), nullptr);
}

TEST_F(CompositePetsTest, TheFusionWindowIsTheScripts) {
  runScript("pet_fuse = {openFuseWin = function() table.insert(calls, 'fuse') end}");
  CDlgCompositeBox::luaOpenFuseWin();
  EXPECT_EQ(takeCalls(), "fuse");
  // An error raised by the script is caught and logged under the function's name; it does not
  // reach the caller.
  runScript("pet_fuse = {openFuseWin = function() error('broken') end}");
  CDlgCompositeBox::luaOpenFuseWin();
  EXPECT_EQ(errorLines("CDlgCompositeBox::luaOpenFuseWin"), 1u);
  runScript("pet_fuse = nil");
  CDlgCompositeBox::luaOpenFuseWin();
  // The count is still 1: without the pet_fuse table the call does nothing and logs nothing.
  EXPECT_EQ(errorLines("CDlgCompositeBox::luaOpenFuseWin"), 1u);
}

}  // namespace
}  // namespace client::dialogs::test
