// The pet table's messages on a headless table with a recording port:
// (message, table before) -> (records, list order, indexes, lines, calls),
// the refusals of short messages, and the index and slot checks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/dialogs/character/pet_message_handlers.h"
#include "client/game/handlers/message_handlers.h"
#include "pet_port_recorder.h"
#include "support/capture_appender.h"

namespace client::dialogs::test {
namespace {

namespace msg = cvgame::msg;
using Calls = std::vector<std::string>;

template <typename Message>
msg::Bytes Wire(const Message& message) {
  msg::Bytes bytes;
  msg::encode(message, bytes);
  return bytes;
}

// Starts from a zeroed record, so fields not set here, such as HP, faith, experience and skills,
// are 0. The level is 5, which the property rows rely on. strncpy adds no terminator to a name
// that fills the field; the names used here are shorter.
zephrin::PetData Record(uint8_t index, int32_t mobId, const char* name = "") {
  zephrin::PetData pet{};
  pet._cPos = index;
  pet._nMobID = mobId;
  pet._cLevel = 5;
  std::strncpy(pet.name, name, sizeof pet.name);
  return pet;
}

class PetMessagesTest : public ::testing::Test {
 protected:
  // Stores and lists the records, then forgets the calls.
  void hold(const std::vector<zephrin::PetData>& records) {
    // Records go straight into the slot their _cPos names, past the handlers, and take rows in the
    // order given. _cPos must be a valid index, as the slot isn't checked for null.
    for (const zephrin::PetData& record : records) {
      table.slot(record._cPos)->petData = record;
      table.appendToOrder(record._cPos);
    }
    port.calls.clear();
  }
  // The id is read back from the first two bytes, low byte first: 0x18, 0x02 gives 24 + 512 = 536.
  // The message must hold at least those two bytes.
  int32_t send(const msg::Bytes& bytes) {
    return handlers.handle(static_cast<uint16_t>(bytes[0] | bytes[1] << 8), bytes.data(),
                           static_cast<uint32_t>(bytes.size()));
  }
  std::vector<int32_t> order(int32_t first, int32_t count) const {
    std::vector<int32_t> indexes;
    for (int32_t p = first; p < first + count; ++p) indexes.push_back(table.atPosition(p));
    return indexes;
  }

  // Members are built in this order: handlers is made from table and port, so it has to come after
  // both.
  PetTable table;
  RecordingPetPort port;
  PetMessageHandlers handlers{table, port};
};

TEST_F(PetMessagesTest, AListOfNoneStillDecodesAndRefreshes) {
  // The held pet and the scroll of 8 are there to tell apart what an empty list leaves and what it
  // resets: pet 2 stays, the scroll returns to 0.
  hold({Record(2, 1001, "Kept")});
  table.scrollTo(8);
  msg::PetList list;
  list.extension = {4, 0, 0, 0, 1, 2, 3, 4};
  ASSERT_EQ(send(Wire(list)), 0);
  EXPECT_EQ(port.calls, (Calls{"accept list 8", "list"}));
  EXPECT_NE(table.pet(2), nullptr) << "nothing cleared";
  EXPECT_EQ(table.scroll(), 0);
}

TEST_F(PetMessagesTest, AListStoresItsRecordsByTheirIndex) {
  msg::PetList list;
  list.count = 3;
  // Sent as 4, 1, 41 but listed as 1, 4: the rows follow the index, not the order of arrival. The
  // bad index drops its own record only; the other two are stored and the result is still 0.
  list.pets = {Record(4, 1001, "Sample Cat"), Record(1, 1002), Record(41, 1003)};
  orvix::test::CaptureAppender log;
  ASSERT_EQ(send(Wire(list)), 0);
  EXPECT_EQ(log.errorMessages().size(), 1u) << "index 41 writes nothing, with one line";
  EXPECT_EQ(table.petName(4), "Sample Cat");
  EXPECT_NE(table.pet(1), nullptr);
  EXPECT_EQ(order(0, 3), (std::vector<int32_t>{1, 4, kPetNone}));
}

TEST_F(PetMessagesTest, AnAddedPetIsListedSelectedAndAnnounced) {
  // The second row, with title 2 and an empty name, gains a rename to 30 letters. The rename comes
  // before the hint, which already uses the new name. The 2 in "init 3 2" matches the two
  // extension bytes; the lansquenet test below sends none and gets 0.
  const struct {
    int32_t title;
    const char* name;
    Calls calls;
  } cases[] = {
      {0,
       "Tom",
       {"task of 1001", "init 3 2", "hint STRING_PET_GET Tom", "check task 12", "select 3 scroll",
        "composite clear", "show 1 1", "quest marks", "event 33 3"}},
      {2,
       "",
       {"task of 1001", "init 3 2", "rename 3 " + std::string(30, 'i'),
        "hint STRING_PET_GET " + std::string(30, 'i'), "check task 12", "select 3 scroll",
        "composite clear", "show 1 1", "quest marks", "event 33 3"}},
  };
  for (const auto& c : cases) {
    table.reset();
    hold({Record(0, 1000, "First")});
    port.title = c.title;
    port.task = 12;
    port.composite = true;
    msg::PetAdd add;
    add.pet = Record(3, 1001, c.name);
    add.extension = {1, 2};
    ASSERT_EQ(send(Wire(add)), 0);
    EXPECT_EQ(port.calls, c.calls);
    EXPECT_EQ(order(0, 3), (std::vector<int32_t>{0, 3, kPetNone}));
    EXPECT_EQ(table.selected(), 3);
  }
}

TEST_F(PetMessagesTest, AnAddedLansquenetSkipsTheQuestLog) {
  port.addResult = 1;
  msg::PetAdd add;
  add.pet = Record(22, 2001, "Guard");
  orvix::test::CaptureAppender log;
  ASSERT_EQ(send(Wire(add)), 0);
  EXPECT_EQ(port.calls.front(), "init 22 0");
  EXPECT_TRUE(log.contains("stream2LuaTable() return false!pet(pos:22)"));
  // Index 22 lands at position 20 rather than on the first row, and the list scrolls to it.
  EXPECT_EQ(table.atPosition(20), 22);
  EXPECT_EQ(table.scroll(), 20);
}

TEST_F(PetMessagesTest, RemovingPetsAndLansquenets) {
  // What follows a removal depends on what is left. The only pet gone clears the detail, a
  // lansquenet gone gives "show 0 1", and of pets 0, 1, 2 the removal of 1 selects 2, which moves
  // up into its row.
  const struct {
    std::vector<zephrin::PetData> before;
    int32_t removed;
    Calls calls;
  } cases[] = {
      {{Record(0, 1000)},
       0,
       {"stall remove 0", "hint STRING_PET_LOSE ", "list", "composite clear", "clear detail",
        "quest marks", "event 34 0"}},
      {{Record(20, 2000, "Guard")},
       20,
       {"stall remove 20", "hint STRING_PET_LOSE Guard", "list", "composite clear", "show 0 1",
        "quest marks", "event 34 20"}},
      {{Record(0, 1000), Record(1, 1000, "Two"), Record(2, 1000)},
       1,
       {"stall remove 1", "hint STRING_PET_LOSE Two", "list", "select 2", "composite clear",
        "quest marks", "event 34 1"}},
  };
  for (const auto& c : cases) {
    table.reset();
    hold(c.before);
    ASSERT_EQ(send(Wire(msg::PetFree{static_cast<uint8_t>(c.removed)})), 0);
    EXPECT_EQ(port.calls, c.calls) << c.removed;
    EXPECT_EQ(table.pet(c.removed), nullptr);
  }
  EXPECT_EQ(order(0, 3), (std::vector<int32_t>{0, 2, kPetNone}));
}

TEST_F(PetMessagesTest, RemovingTheBattlePetHidesItsPortraitPart) {
  hold({Record(5, 1000)});
  table.setBattle(5);
  // Called directly, with no message. The portrait part has to go first, ahead of the stall call
  // that opens the other removals.
  handlers.removePet(5);
  EXPECT_EQ(port.calls.front(), "hide portrait pet");
}

TEST_F(PetMessagesTest, ReleasingKeepsItsExactLengthAndIndex) {
  orvix::test::CaptureAppender log;
  // One extra byte is enough for a refusal. The second message has the right length and fails on
  // its index; both return -1 before any call to the port.
  msg::Bytes longer = Wire(msg::PetFree{1});
  longer.push_back(0);
  EXPECT_EQ(send(longer), -1);
  EXPECT_TRUE(log.contains("sizeof(GMA2C_Pet_Free) != nLength"));
  EXPECT_EQ(send(Wire(msg::PetFree{41})), -1);
  EXPECT_TRUE(log.contains("!checkPetIndex(pMsg->cPetIndex)"));
  EXPECT_TRUE(port.calls.empty());
}

TEST_F(PetMessagesTest, TheLansquenetJoinsBattle) {
  hold({Record(20, 2000), Record(21, 2000)});
  EXPECT_EQ(send(Wire(msg::PetJoinBattle{20, 0})), 0);
  EXPECT_TRUE(port.calls.empty()) << "a pet's battle comes with 207";
  // Lansquenet 21 is in battle first, so 20 replaces it: the callback for 21 comes before the one
  // for 20.
  table.setBattleLansquenet(21);
  ASSERT_EQ(send(Wire(msg::PetJoinBattle{20, 1})), 0);
  EXPECT_EQ(table.battleLansquenet(), 20);
  EXPECT_EQ(port.calls, (Calls{"battle callback 21 1", "battle callback 20 1", "select 127",
                               "skill panel 127", "action bar", "quest marks"}));
}

TEST_F(PetMessagesTest, ALearnedSkillNotesItsOldLevel) {
  zephrin::PetData record = Record(2, 1000, "Cat");
  record.learnedSkillId[1] = 300;
  record.learnedSkillLevel[1] = 2;
  // Slot 1 holds skill 300 at level 2. Learning 300 at level 3 is an upgrade and reports the old
  // and new level, 2 and 3; learning 301 overwrites the slot with another skill, so no bar update
  // is expected.
  const struct {
    uint16_t skill;
    bool barUpdate;
  } cases[] = {{300, true}, {301, false}};
  for (const auto& c : cases) {
    table.reset();
    hold({record});
    port.skillPanelShows = true;
    ASSERT_EQ(send(Wire(msg::PetLearnSkill{2, c.skill, 3, 1})), 0);
    Calls expected{"guide PET_LEARN_SKILL", "skill panel 2"};
    if (c.barUpdate) expected.push_back("bar skill 300 2 3");
    expected.insert(expected.end(),
                    {"select 127", "hint SUCCESS_PET_SKILL Cat skill" + std::to_string(c.skill),
                     "result pet 2"});
    EXPECT_EQ(port.calls, expected);
    EXPECT_EQ(table.pet(2)->petData.learnedSkillId[1], c.skill);
    EXPECT_EQ(table.pet(2)->petData.learnedSkillLevel[1], 3);
  }
}

TEST_F(PetMessagesTest, FaithReachesTheShownCharacters) {
  hold({Record(1, 1000), Record(21, 2000)});
  table.setShown(1);
  table.setSelected(1);
  table.setShownLansquenet(21);
  ASSERT_EQ(send(Wire(msg::PetUpdateFaith{1, 900})), 0);
  EXPECT_EQ(port.calls, (Calls{"guide PET_ADD_FAITH", "pet character faith 900", "faith style",
                               "list", "values 1"}));
  port.calls.clear();
  // Without a shown character the handler logs but still answers 0. Without a user, further down,
  // it also answers 0 but stops before storing: pet 1 keeps 900 and doesn't take 5.
  port.shownCharacter = false;
  orvix::test::CaptureAppender log;
  ASSERT_EQ(send(Wire(msg::PetUpdateFaith{21, 0})), 0);
  EXPECT_TRUE(log.contains("GetLansquenetShow() is NULL!"));
  EXPECT_EQ(int32_t{table.pet(21)->petData._wFaith}, 0);
  port.user = false;
  ASSERT_EQ(send(Wire(msg::PetUpdateFaith{1, 5})), 0);
  EXPECT_TRUE(log.contains("GetUser() is NULL!"));
  EXPECT_EQ(int32_t{table.pet(1)->petData._wFaith}, 900);
}

TEST_F(PetMessagesTest, CompositeResultsPlayTheirEffectForAnyPlayer) {
  hold({Record(3, 1000)});
  // In these rows a success plays effect 203 and a failure 207, and the effect comes first. A
  // failed compound reports both of its pets, 3 and 4, as results.
  const struct {
    msg::Bytes bytes;
    Calls local;
  } cases[] = {
      {Wire(msg::PetExtractFailed{kLocalPlayer}),
       {"effect local 207", "result failed", "hint FAILED_PET_EXTRACT"}},
      {Wire(msg::PetSkillForgetFailed{kLocalPlayer}),
       {"effect local 207", "result failed", "hint FAILED_PET_SKILL_FORGET"}},
      {Wire(msg::PetCompound{kLocalPlayer, 3}),
       {"effect local 203", "hint SUCCESS_PET_COMPOUND", "result pet 3"}},
      {Wire(msg::PetCompoundFailed{kLocalPlayer, 3, 4}),
       {"effect local 207", "hint FAILED_PET_COMPOUND", "result pet 3", "result pet 4"}},
      {Wire(msg::PetSkillCard{kLocalPlayer, 3}),
       {"effect local 203", "composite clear", "result pet 3"}},
      {Wire(msg::PetExtract{kLocalPlayer, 12, 300, 2}),
       {"effect local 203", "skill card 12 300 2", "hint SUCCESS_PET_EXTRACT", "result item 12"}},
      {Wire(msg::PetSkillMaxNum{kLocalPlayer, 3, 4}),
       {"effect local 203", "result pet 3", "hint SUCCESS_PET_SKILL_MAXNUM", "select 3"}},
  };
  for (const auto& c : cases) {
    port.calls.clear();
    ASSERT_EQ(send(c.bytes), 0);
    EXPECT_EQ(port.calls, c.local);
    msg::Bytes other = c.bytes;
    // Byte 2 is the start of the player id, right after the two-byte message id. Changing it makes
    // the message another player's while the rest stays the same.
    other[2] = static_cast<uint8_t>(kOtherPlayer.words[0]);
    port.calls.clear();
    ASSERT_EQ(send(other), 0);
    std::string effect = c.local.front();
    // Skips the 7 characters of "effect " and swaps the 5 of "local": "effect local 207" becomes
    // "effect other 207". Hints and results are for the local player, so this one call is all that
    // remains.
    effect.replace(7, 5, "other");
    EXPECT_EQ(port.calls, Calls{effect});
  }
  EXPECT_EQ(int32_t{table.pet(3)->petData.openSkillSlots}, 4);
}

TEST_F(PetMessagesTest, DomesticationStartsThePetAnew) {
  zephrin::PetData record = Record(6, 1000);
  record._cLevel = 40;
  record._nRebirth = 2;
  record._nExp = 777;
  // The message carries four stats and no Sta, so 9 must survive while the others become 11 to 14.
  record._wSta = 9;
  hold({record});
  ASSERT_EQ(send(Wire(msg::PetDomesticate{kLocalPlayer, 6, {11, 12, 13, 14}})), 0);
  const zephrin::PetData& tamed = table.pet(6)->petData;
  EXPECT_EQ(int32_t{tamed._cLevel}, 1);
  EXPECT_EQ(int32_t{tamed._nRebirth}, 0);
  EXPECT_EQ(int32_t{tamed._nExp}, 0);
  EXPECT_EQ((std::vector<int32_t>{tamed._wStr, tamed._wVit, tamed._wAgi, tamed._wInt, tamed._wSta}),
            (std::vector<int32_t>{11, 12, 13, 14, 9}));
  EXPECT_TRUE(tamed._bFromLv1);
  EXPECT_EQ(int32_t{tamed._wAddPoint}, 5);
  EXPECT_EQ(port.calls, (Calls{"effect local 203", "result pet 6", "hint SUCCESS_PET_DOMESTICATE",
                               "values 6", "select 6"}));
}

TEST_F(PetMessagesTest, ForgettingSlotZeroMovesTheOthersUp) {
  zephrin::PetData record = Record(2, 1000);
  for (uint16_t slot = 0; slot < 4; ++slot) record.learnedSkillId[slot] = 100 + slot;
  // Slot 9 is filled beyond the gap at 4 to 8. Slots 0 to 3 hold 100 to 103, so after forgetting
  // slot 0 the first three hold 101, 102, 103 and the rest 0; 999 isn't carried to slot 8.
  record.learnedSkillId[9] = 999;
  hold({record});
  ASSERT_EQ(send(Wire(msg::PetSkillForget{kLocalPlayer, 2, 0})), 0);
  const zephrin::PetData& after = table.pet(2)->petData;
  EXPECT_EQ((std::vector<uint16_t>(after.learnedSkillId, after.learnedSkillId + 10)),
            (std::vector<uint16_t>{101, 102, 103, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(port.calls, (Calls{"effect local 203", "hint SUCCESS_PET_SKILL_FORGET", "select 2"}));
}

TEST_F(PetMessagesTest, IndexesAndSlotsOutOfRangeWriteNothing) {
  // Each row is well formed but has one number out of range. Learned skills use slots 0 to 9, so
  // 10 is the first one past them.
  const struct {
    const char* name;
    msg::Bytes bytes;
  } cases[] = {
      {"list index 41",
       [] {
         msg::PetList list;
         list.count = 1;
         list.pets = {Record(41, 1000)};
         return Wire(list);
       }()},
      {"learn index 41", Wire(msg::PetLearnSkill{41, 5, 1, 0})},
      {"learn slot 10", Wire(msg::PetLearnSkill{2, 5, 1, 10})},
      {"tame index 41", Wire(msg::PetDomesticate{kLocalPlayer, 41, {1, 2, 3, 4}})},
      {"slots index 41", Wire(msg::PetSkillMaxNum{kLocalPlayer, 41, 4})},
      {"slots 11", Wire(msg::PetSkillMaxNum{kLocalPlayer, 2, 11})},
      {"forget index 41", Wire(msg::PetSkillForget{kLocalPlayer, 41, 0})},
      {"forget slot 10", Wire(msg::PetSkillForget{kLocalPlayer, 2, 10})},
      {"extract slot 150", Wire(msg::PetExtract{kLocalPlayer, 150, 5, 1})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    table.reset();
    zephrin::PetData record = Record(2, 1000);
    record.learnedSkillId[0] = 7;
    hold({record});
    orvix::test::CaptureAppender log(orvix::kernel::LOG_ERROR);
    send(c.bytes);
    EXPECT_EQ(log.errorMessages().size(), 1u);
    EXPECT_EQ(std::memcmp(&table.pet(2)->petData, &record, sizeof record), 0);
    // Only the effect is played (the list still decodes and refreshes).
    for (const std::string& call : port.calls)
      if (c.bytes[0] != msg::kPetList) EXPECT_EQ(call.rfind("effect", 0), 0u) << call;
  }
}

TEST_F(PetMessagesTest, ShortMessagesAreRefusedBeforeAnythingChanges) {
  // least is the length a message must reach, and each row sends one byte less. For 536 that is 9
  // bytes starting 0x18, 0x02, and the single log line must say "bad length 9".
  const struct {
    uint16_t id;
    uint32_t least;
    const char* name;
  } cases[] = {
      {536, 10, "GMA2C_PET_EXTRACT_FAILED"},
      {540, 10, "GMA2C_PET_DOMESTICATE_FAILED"},
      {542, 10, "GMA2C_PET_SKILLCARD_FAILED"},
      {544, 10, "GMA2C_PET_SKILLMAXMUM_FAILED"},
      {546, 10, "GMA2C_PET_SKILLFORGET_FAILED"},
      {537, 11, "GMA2C_PET_COMPOUND"},
      {541, 11, "GMA2C_PET_SKILLCARD"},
      {538, 12, "GMA2C_PET_COMPOUND_FAILED"},
      {543, 12, "GMA2C_PET_SKILLMAXNUM"},
      {545, 12, "GMA2C_PET_SKILLFORGET"},
      {535, 14, "GMA2C_PET_EXTRACT"},
      {539, 19, "GMA2C_PET_DOMESTICATE"},
      {204, 4, "GMA2C_PET_JOINBATTLE"},
      {218, 5, "GMA2C_PET_UPDATE_PET_FAITH"},
      {216, 7, "GMA2C_PET_LEARNSKILL"},
      {195, 112, "GMA2C_PET_ADD"},
      {194, 3, "GMA2C_PET_LIST"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    table.reset();
    hold({Record(2, 1000)});
    // Parentheses matter: this is least - 1 bytes of value 2, not the two elements that braces
    // would give. The filler 2 is also the held pet's index, so a handler that read on would find
    // a pet to change.
    msg::Bytes bytes(c.least - 1, 2);
    bytes[0] = static_cast<uint8_t>(c.id);
    bytes[1] = static_cast<uint8_t>(c.id >> 8);
    orvix::test::CaptureAppender log;
    EXPECT_EQ(send(bytes), -1);
    EXPECT_EQ(log.messages(), std::vector<std::string>{std::string("[") + c.name + "] bad length " +
                                                       std::to_string(c.least - 1) + "\r\n"});
    EXPECT_TRUE(port.calls.empty());
  }
}

TEST_F(PetMessagesTest, PropertiesOfTheLocalPlayersPets) {
  // Each row starts with 3 points and level 5. Points 5 are a rise of two and hint 1, points 4
  // give no hint; 0x10005 has the same low 16 bits as 5 but gives no hint either. Level 6 is
  // hinted, level 5 is no rise. Type 27 makes no port call at all.
  const struct {
    int32_t type;
    int64_t value;
    Calls calls;
  } cases[] = {
      {15, 5, {"hint PET_GET_EXTRA_POINT 1", "shown 2 15"}},
      {15, 4, {"shown 2 15"}},
      {15, 0x10005, {"shown 2 15"}},
      {16, 30, {"clear 2 _nStr", "shown 2 16"}},
      {17, 30, {"shown 2 17"}},
      {21, 6, {"hint PET_LEVEL_UP 6", "shown 2 21", "list"}},
      {21, 5, {"shown 2 21", "list"}},
      {23, 0, {"shown 2 23"}},
      {24, 9, {"action bar", "shown 2 24"}},
      {27, 9, {}},
  };
  for (const auto& c : cases) {
    table.reset();
    zephrin::PetData record = Record(2, 1000);
    record._wAddPoint = 3;
    hold({record});
    handlers.setProperty(kLocalPlayer, 2, c.type, c.value);
    EXPECT_EQ(port.calls, c.calls) << c.type << " " << c.value;
  }
  EXPECT_EQ(int32_t{table.pet(2)->petData._nHP}, 0) << "type 27 is ignored";
  handlers.setProperty(kLocalPlayer, 2, 23, 0);
  EXPECT_EQ(int32_t{table.pet(2)->petData._nHP}, 1) << "HP 0 is stored as 1";
  // Experience above the port's ceiling is cut to it, 80 to 50, and logged.
  port.ceiling = 50;
  orvix::test::CaptureAppender log;
  handlers.setProperty(kLocalPlayer, 2, 22, 80);
  EXPECT_EQ(int32_t{table.pet(2)->petData._nExp}, 50);
  EXPECT_TRUE(log.contains("Exp is bigger than max exp"));
  handlers.setProperty(kLocalPlayer, 9, 23, 5);
  EXPECT_TRUE(log.contains("pet index(9) not find! nType(23), nValue(5)"));
  port.calls.clear();
  handlers.setProperty(kOtherPlayer, 2, 34, 600);
  EXPECT_EQ(port.calls, Calls{"other faith 600"});
}

TEST_F(PetMessagesTest, RenamesAndTheShownIndex) {
  hold({Record(8, 1000, "Old")});
  orvix::test::CaptureAppender log;
  EXPECT_EQ(handlers.onNameChange(41, "x"), -1);
  EXPECT_EQ(handlers.onNameChange(9, "x"), -1);
  EXPECT_EQ(log.errorMessages().size(), 2u);
  // Forty letters are cut to 30. A rename also leaves the pet selected, so the calls are cleared
  // before the shown index is tested.
  ASSERT_EQ(handlers.onNameChange(8, std::string(40, 'n')), 0);
  EXPECT_EQ(table.petName(8), std::string(30, 'n'));
  EXPECT_EQ(table.selected(), 8);
  EXPECT_EQ(table.scroll(), 0);
  port.calls.clear();
  handlers.setShownIndex(8, false);
  EXPECT_EQ(table.shown(), 8);
  EXPECT_EQ(table.battle(), 8);
  EXPECT_EQ(port.calls, (Calls{"buttons", "quest marks"}));
}

TEST_F(PetMessagesTest, TheHomeUnlockKeepsItsExactLength) {
  EXPECT_EQ(send(Wire(msg::HomeUnlockPet{1})), 0);
  EXPECT_EQ(port.calls, Calls{"unlock rows"});
  msg::Bytes longer = Wire(msg::HomeUnlockPet{1});
  longer.push_back(0);
  orvix::test::CaptureAppender log;
  EXPECT_EQ(send(longer), -1);
  EXPECT_TRUE(log.lines().empty()) << "refused silently";
}

class PetMessageLinkTest : public PetMessagesTest {
 protected:
  // The listener returns false for each message, and the linked handlers are still expected to get
  // it.
  void SetUp() override {
    cvgame::handlers::setScriptListeners([](const uint8_t*, uint32_t) { return false; });
  }
  void TearDown() override {
    // The link is a plain pointer to the fixture's handlers, so it is dropped here, before that
    // member is destroyed.
    LinkPetMessages(nullptr);
    cvgame::handlers::setScriptListeners(nullptr);
  }
  static bool process(const msg::Bytes& message) {
    const uint16_t id = static_cast<uint16_t>(message[0] | message[1] << 8);
    const cvgame::handlers::MessageRow* row = cvgame::handlers::findRow(id);
    EXPECT_NE(row, nullptr) << id;
    return row != nullptr && cvgame::handlers::processRow(*row, nullptr, message.data(),
                                                          static_cast<uint32_t>(message.size()));
  }
};

TEST_F(PetMessageLinkTest, EveryPetMessageReachesTheTableOnceLinked) {
  std::vector<uint16_t> ids = {194, 195, 202, 204, 216, 218, 939};
  for (uint16_t id = 535; id <= 546; ++id) ids.push_back(id);
  for (const uint16_t id : ids) {
    const cvgame::handlers::MessageRow* row = cvgame::handlers::findRow(id);
    ASSERT_NE(row, nullptr) << id;
    EXPECT_EQ(row->target, cvgame::handlers::Target::CDlgPet) << id;
  }
  hold({Record(3, 1000)});
  LinkPetMessages(&handlers);
  EXPECT_TRUE(process(Wire(msg::PetUpdateFaith{3, 420})));
  EXPECT_EQ(int32_t{table.pet(3)->petData._wFaith}, 420);
  // The handler's -1 for index 41 comes out as false, the same answer as with no handlers linked;
  // the unchanged 420 shows that the last message wasn't stored.
  EXPECT_FALSE(process(Wire(msg::PetFree{41})));
  LinkPetMessages(nullptr);
  EXPECT_FALSE(process(Wire(msg::PetUpdateFaith{3, 100})));
  EXPECT_EQ(int32_t{table.pet(3)->petData._wFaith}, 420);
}

}  // namespace
}  // namespace client::dialogs::test
