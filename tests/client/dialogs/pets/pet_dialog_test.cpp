// The pet dialog without its layout: the game's calls through its dialogs
// point, the messages through its table with the game's local player, the
// hints, events, requests and neighbour calls it makes, and the game's
// level-up hint byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/game/messages/pet_messages.h"
#include "pet_dialog_fixture.h"

namespace client::dialogs::test {
namespace {

namespace msg = cvgame::msg;

// Must equal the bxMPID{7, 1} that makeGame() gives the local player; kStranger differs from it in
// the first word alone.
constexpr msg::Mpid kUser{{7u, 1u}};
constexpr msg::Mpid kStranger{{9u, 1u}};

class PetDialogTest : public PetDialogFixture {
 protected:
  // The services and neighbours go in before makeGame(), as that call requires. The lambdas hold
  // this, and the fixture's TearDown replaces the services with an empty set before the test
  // object goes away.
  void SetUp() override {
    PetDialogFixture::SetUp();
    PetDialogServices services;
    services.send = [this](const uint8_t* bytes, uint32_t length) {
      sent.emplace_back(bytes, bytes + length);
    };
    services.showHint = [this](const std::string& key, const std::vector<std::string>& args) {
      std::string line = "hint " + key;
      for (const std::string& arg : args) line += " " + arg;
      calls.push_back(line);
    };
    services.postCustomEvent = [this](uint32_t type, int32_t a, int32_t b) {
      calls.push_back("event " + std::to_string(type) + " " + std::to_string(a) + " " +
                      std::to_string(b));
    };
    services.refreshNpcQuestMarks = [this] { calls.push_back("quest marks"); };
    services.refreshActionBars = [this] { calls.push_back("action bars"); };
    services.hidePortraitPet = [this] { calls.push_back("hide portrait pet"); };
    SetPetDialogServices(services);
    DialogNeighbours& n = Neighbours();
    n.compositeBox.shown = [this] { return compositeShown; };
    n.compositeBox.clearAll = [this] { calls.push_back("composite clear"); };
    n.compositeBox.setResultPet = [this](int32_t i) {
      calls.push_back("result pet " + std::to_string(i));
    };
    n.compositeBox.setResultFailed = [this] { calls.push_back("result failed"); };
    n.stall.removePet = [this](int32_t i) { calls.push_back("stall remove " + std::to_string(i)); };
    n.petSkills.setPet = [this](int32_t i) { calls.push_back("skill panel " + std::to_string(i)); };
    n.petSkills.shownFor = [](int32_t) { return false; };
    makeGame();
  }

  // Encodes the message and hands the bytes to the dialog's handler table under the message's own
  // id, so decoding is tested along with the effect. Returns the handler's result, 0 where it
  // succeeds in these tests.
  template <class Message>
  int32_t deliver(const Message& message) {
    msg::Bytes bytes;
    msg::encode(message, bytes);
    return dialog().handlers().handle(Message::kId, bytes.data(),
                                      static_cast<uint32_t>(bytes.size()));
  }
  static msg::PetAdd added(uint8_t index, int32_t mob, const char* name) {
    msg::PetAdd add;
    add.pet._cPos = index;
    add.pet._nMobID = mob;
    std::snprintf(add.pet.name, sizeof add.pet.name, "%s", name);
    add.pet._cLevel = 3;
    add.pet._nHP = 40;
    return add;
  }
  // The answer starts at -1, so a test that expects 0 or an index also sees that the operation
  // wrote it. An unknown operation fails here with its name.
  int64_t call(const char* operation, int64_t value = 0) {
    int64_t answer = -1;
    EXPECT_TRUE(PetDialogCall(operation, value, answer)) << operation;
    return answer;
  }
  // Packs the index from bit 48, the type from bit 32 and the value into the low 32 bits:
  // property(0, 15, 4) is 15 * 2^32 + 4 = 64424509444. The value is unsigned, so widening it can't
  // spill sign bits into the type.
  static int64_t property(int32_t index, int32_t type, uint32_t value) {
    return static_cast<int64_t>(index) << 48 | static_cast<int64_t>(type) << 32 | value;
  }
  std::vector<msg::Bytes> sent;
  bool compositeShown = false;
};

TEST_F(PetDialogTest, TheShownPetCallsSetTheShownAndBattleIndexes) {
  struct Case {
    int64_t value;
    int32_t shown, lansquenet, battle, lansquenetBattle;
  };
  // The rows run on one dialog and build on each other. Adding 256 picks the lansquenet: 3 + 256
  // sets shownLansquenet to 3 and leaves shown at 5, and the later 127 changes shown while the
  // lansquenet stays 3. battleLansquenet is 127 throughout.
  const Case cases[] = {
      // The battle index follows whichever shown index changed.
      {5, 5, 127, 5, 127},
      {3 + 256, 5, 3, 3, 127},
      {127, 127, 3, 127, 127},
      {127 + 256, 127, 127, 127, 127},
  };
  for (const Case& c : cases) {
    call("setShownPet", c.value);
    const PetTable& table = dialog().table();
    EXPECT_EQ(table.shown(), c.shown) << c.value;
    EXPECT_EQ(table.shownLansquenet(), c.lansquenet) << c.value;
    EXPECT_EQ(table.battle(), c.battle) << c.value;
    EXPECT_EQ(table.battleLansquenet(), c.lansquenetBattle) << c.value;
    EXPECT_EQ(call("shownPet", 0), c.shown);
    EXPECT_EQ(call("shownPet", 1), c.lansquenet);
  }
  // Without its layout the dialog never shows.
  call("show", 1);
  EXPECT_EQ(call("shown"), 0);
  // These names are accepted and answer 0 rather than the 77 passed in; "fly" below is unknown and
  // makes PetDialogCall return false.
  for (const char* kept : {"values", "update", "refresh"}) EXPECT_EQ(call(kept, 77), 0) << kept;
  int64_t answer = 0;
  EXPECT_FALSE(PetDialogCall("fly", 0, answer));
}

TEST_F(PetDialogTest, AnAddedAndReleasedPetGoesThroughTheListHintsEventsAndNeighbours) {
  compositeShown = false;
  ASSERT_EQ(deliver(added(2, 1001, "Rex")), 0);
  const PetTable& table = dialog().table();
  EXPECT_EQ(table.atPosition(0), 2);
  EXPECT_EQ(table.selected(), 2);
  // The unary plus yields a temporary copy, so EXPECT_EQ doesn't bind a reference to the record's
  // own field.
  EXPECT_EQ(+dialog().table().workingCopy().petData._nMobID, 1001);
  EXPECT_EQ(dialog().skillEntries()[0]._cType, 0);
  // takeCalls() empties the list as it returns it, so the release below is compared from an empty
  // list. The composite box is cleared though it answers that it isn't shown.
  EXPECT_EQ(takeCalls(), (std::vector<std::string>{"hint STRING_PET_GET Rex", "composite clear",
                                                   "quest marks", "event 33 2 0"}));
  msg::PetFree free;
  free.index = 2;
  ASSERT_EQ(deliver(free), 0);
  EXPECT_EQ(table.pet(2), nullptr);
  EXPECT_EQ(table.atPosition(0), kPetNone);
  // The only pet gone: the detail is cleared.
  EXPECT_EQ(table.selected(), kPetNone);
  // The hint still names Rex although the record is gone by now, so the name has to be read before
  // the slot is cleared.
  EXPECT_EQ(takeCalls(),
            (std::vector<std::string>{"stall remove 2", "hint STRING_PET_LOSE Rex",
                                      "composite clear", "quest marks", "event 34 2 0"}));
}

TEST_F(PetDialogTest, PropertiesFromTheGameReachTheLocalPlayersPet) {
  ASSERT_EQ(deliver(added(0, 1001, "Rex")), 0);
  takeCalls();
  ClientPetData* pet = dialog().table().pet(0);
  ASSERT_NE(pet, nullptr);
  // Set directly so the first row is a rise by one point, which gives no hint; the next, 4 to 6,
  // gives a hint of 1. Each row starts from what the rows before it stored.
  pet->petData._wAddPoint = 3;
  struct Case {
    int32_t type;
    uint32_t value;
    std::vector<std::string> hints;
  };
  const Case cases[] = {
      {15, 4, {}},                              // 3 -> 4: no hint
      {15, 6, {"hint PET_GET_EXTRA_POINT 1"}},  // 4 -> 6
      {23, 0, {}},                              // HP 0 is kept as 1
      {21, 4, {"hint PET_LEVEL_UP 4"}},
  };
  for (const Case& c : cases) {
    call("setProperty", property(0, c.type, c.value));
    std::vector<std::string> hints;
    for (const std::string& line : takeCalls())
      if (line.rfind("hint ", 0) == 0) hints.push_back(line);
    EXPECT_EQ(hints, c.hints) << c.type << " " << c.value;
  }
  EXPECT_EQ(+pet->petData._wAddPoint, 6);
  EXPECT_EQ(+pet->petData._nHP, 1);
  EXPECT_EQ(+pet->petData._cLevel, 4);
  // While the game holds the hint back, the level still changes.
  game_->setPetLevelHintSuppressed(true);
  call("setProperty", property(0, 21, 5));
  EXPECT_EQ(+pet->petData._cLevel, 5);
  for (const std::string& line : takeCalls())
    EXPECT_EQ(line.find("PET_LEVEL_UP"), std::string::npos);
}

TEST_F(PetDialogTest, TheGamesLevelHintByteIsClearAtConstructionAndAfterTheReset) {
  EXPECT_FALSE(game_->petLevelHintSuppressed());
  game_->setPetLevelHintSuppressed(true);
  EXPECT_TRUE(game_->petLevelHintSuppressed());
  game_->clearWorld(true);
  EXPECT_FALSE(game_->petLevelHintSuppressed());
}

TEST_F(PetDialogTest, CompositeResultsOfTheLocalPlayerFillTheResultCell) {
  ASSERT_EQ(deliver(added(4, 1001, "Rex")), 0);
  takeCalls();
  struct Case {
    msg::Mpid player;
    std::vector<std::string> calls;
  };
  // Both rows name pet 4, which the table holds, so the player id alone decides whether the hint
  // and the result cell are used.
  const Case cases[] = {
      {kUser, {"hint SUCCESS_PET_COMPOUND", "result pet 4"}},
      {kStranger, {}},
  };
  for (const Case& c : cases) {
    msg::PetCompound compound;
    compound.player = c.player;
    compound.index = 4;
    ASSERT_EQ(deliver(compound), 0);
    EXPECT_EQ(takeCalls(), c.calls);
  }
}

TEST_F(PetDialogTest, ARenameStoresTheNameAndRequest213CarriesIt) {
  ASSERT_EQ(deliver(added(1, 1001, "Rex")), 0);
  EXPECT_EQ(dialog().OnA2CPetNameChange(1, "Brutus"), 0);
  EXPECT_EQ(dialog().table().petName(1), "Brutus");
  // A return of -1 covers both refusals: 41 is no valid index, and slot 3 holds no pet.
  EXPECT_EQ(dialog().OnA2CPetNameChange(41, "None"), -1);
  EXPECT_EQ(dialog().OnA2CPetNameChange(3, "Empty"), -1);
  dialog().sendRename(1, "Brutus");
  // One request in all: storing a name received from the game sent nothing back, and sendRename()
  // sent this one. The assertion also guards sent[0].
  ASSERT_EQ(sent.size(), 1u);
  msg::PetRenameRequest request;
  ASSERT_GE(msg::decode(sent[0].data(), static_cast<uint32_t>(sent[0].size()), request), 0);
  EXPECT_EQ(request.index, 1);
  EXPECT_EQ(request.nameText(), "Brutus");
}

TEST_F(PetDialogTest, TheResetEmptiesTheTableAndBusyFlag) {
  ASSERT_EQ(deliver(added(0, 1001, "Rex")), 0);
  call("onBattleStart");
  EXPECT_TRUE(dialog().table().busy());
  call("reset");
  EXPECT_EQ(dialog().table().pet(0), nullptr);
  EXPECT_EQ(dialog().table().selected(), kPetNone);
  EXPECT_FALSE(dialog().table().busy());
  EXPECT_EQ(dialog().capacity(), 5);
  EXPECT_EQ(dialog().freeRows(), 0);
}

}  // namespace
}  // namespace client::dialogs::test
