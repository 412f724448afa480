// Players' pets through their six messages, and the visibility rule of
// other players and pets: the slot that a position addresses, what the
// user's own pets tell the pet dialog, owners not in view, messages cut
// short or carrying offsets that are no world coordinates, and the rule's
// cases by option, team and state.
#include <gtest/gtest.h>

#include <lauxlib.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <luabind/luabind.hpp>

#include "client/characters/char_kind_points.h"
#include "client/characters/char_teams.h"
#include "client/characters/client_char_pet.h"
#include "client/game/messages/pet_messages.h"
#include "entry_fixture.h"
#include "player_appear_fixture.h"
#include "zephrin/team_manager.h"

namespace cvgame::world::test {
namespace {

using client::characters::CClientCharPet;
namespace wire = cvgame::msg;

// The user's display option bits, as the equipment dialog keeps them, and
// the players' stall look refreshes, noted as "<name>:stallSign".
class OptionBits : public client::characters::CharKindPoints {
 public:
  // The shift counts from bit 0 of a 64-bit word, so bit must lie in 0 to 63. With bits = 32, bit
  // 5 answers true and bit 3 false.
  bool displayOption(int32_t bit) override { return ((bits >> bit) & 1u) != 0; }
  // Keeps the calls that begin with "stallSign " and drops the others. "stallSign ann" becomes
  // "ann:stallSign", the form the label sink of VisibilityRuleTest also writes, so one list serves
  // both.
  void noteCall(const std::string& call) {
    const std::string stall = "stallSign ";
    // rfind from position 0 can match at the very start alone, which makes it a prefix test.
    if (call.rfind(stall, 0) == 0) stalls.push_back(call.substr(stall.size()) + ":stallSign");
  }
  uint64_t bits = 0;
  std::vector<std::string> stalls;
};

// These are masks for OptionBits::bits (8 and 32), whereas displayOption takes the bit's number (3
// and 5).
constexpr uint64_t kOwnNames = 1u << 3;
constexpr uint64_t kOtherNames = 1u << 5;

// The key goes into the first word and the index into the second; swapped words would address
// another character, since ann's key and index differ.
wire::Mpid wireOf(const bxMPID& id) {
  wire::Mpid mpid;
  mpid.words[0] = id.key;
  mpid.words[1] = id.index;
  return mpid;
}

// Puts the user "me" and another player "ann" in the game, then sends encoded pet messages through
// receive. Results are read from the owners' pet slots, the recorder's dialog calls, the log and a
// Lua counter.
class PetMessagesTest : public WorldEntryTest {
 protected:
  void SetUp() override {
    WorldEntryTest::SetUp();
    registerCharacterClasses();
    client::view::SetGameStage(client::view::GAMESTAGE_GAME);
    client::characters::setCharKindPoints(&options_);
    characterCallSink() = [this](const std::string& call) { options_.noteCall(call); };
    // Each dialog call is noted as "name:operation value". The answer is 0 except for CDlgPet's
    // shownPet, which returns dialogShows_, so a test chooses the position the dialog claims to
    // show.
    points_.dialogs.set([this](std::string_view name, std::string_view operation, int64_t value) {
      recorder_.note(std::string(name) + ":" + std::string(operation) + " " +
                     std::to_string(value));
      return name == "CDlgPet" && operation == "shownPet" ? dialogShows_ : int64_t{0};
    });
    user_ = new NotedUser(recorder_, "me", bxMPID{1, 1});
    game_->addPlayer(user_);
    game_->setUser(user_);
    other_ = addPlayer("ann", 7);
    // The pets' _nMasterDBID is compared with this id.
    other_->setDBID(4242);
    // An action played through petActor's relax raises acted by one; watchActions ties a pet to
    // this table.
    ASSERT_EQ(
        luaL_dostring(lua_, "acted = 0; petActor = {relax = function() acted = acted + 1 end}"), 0);
    // Lines logged while the fixture is built must not count in a test.
    log_.clear();
  }
  // The global pointers and the call sink refer to members of this fixture, so they are cleared
  // while it still exists; left set, they would dangle into the next test. The team manager is
  // cleared here too, although the derived tests set it.
  void TearDown() override {
    client::characters::setCharTeamManager(nullptr);
    characterCallSink() = nullptr;
    client::characters::setCharKindPoints(nullptr);
    WorldEntryTest::TearDown();
  }
  template <typename Message>
  static wire::Bytes bytes(const Message& message) {
    wire::Bytes out;
    wire::encode(message, out);
    return out;
  }
  // A valid message with distinct values in its fields. 300 does not fit in one byte nor 70000 in
  // two, so a field read too narrowly changes the value the test compares.
  static wire::PetShow show(CClientCharBase* owner, uint8_t position, const char* name) {
    wire::PetShow message;
    message.position = position;
    message.owner = wireOf(owner->MPID);
    message.monsterId = 3;
    wire::setFieldText(message.name, sizeof message.name, name);
    message.offset[0] = 1.0f;
    message.offset[2] = -2.0f;
    message.valueA = 300;
    message.valueB = 4;
    message.valueC = 70000;
    message.valueD = 9;
    return message;
  }
  // Null means an empty slot. The shown pet comes back as a base pointer and needs the cast, which
  // also gives null for a character that is no CClientCharPet.
  static CClientCharPet* petIn(CClientCharBase* owner, bool second) {
    return second ? owner->getSecondPet() : dynamic_cast<CClientCharPet*>(owner->GetPetShow());
  }
  // The script's count of action 1 played by the pet.
  void watchActions(CClientCharBase* pet) { pet->_objActor = luabind::globals(lua_)["petActor"]; }
  // The count runs on through a test and is not reset between messages, so an unchanged number
  // means that no further action was played.
  int acted() { return luabind::object_cast<int>(luabind::globals(lua_)["acted"]); }

  OptionBits options_;
  // What the dialog answers to shownPet; -1 matches none of the positions shown here, so a test
  // that needs a match sets it first.
  int64_t dialogShows_ = -1;
  NotedUser* user_ = nullptr;
  NotedPlayer* other_ = nullptr;
};

// Positions 20, 30 and 40 land in the second slot, while 5, 19 and 41 land in the shown pet's
// slot: the second slot's range is closed at both ends, 20 to 40.
TEST_F(PetMessagesTest, AShownPetTakesTheSlotOfItsPositionAndTheVisibilityOfItsOwner) {
  struct Case {
    const char* name;
    bool user;
    uint8_t position;
    bool showOthers;
    uint64_t bits;
    bool ownerShown;
    bool second;
    bool model;
    // The head text decides the name: the local player's pet by bit 3,
    // another's by bit 5, none while the pet is hidden.
    bool nameShown;
  };
  // The model follows the owner's own visibility, not the option: with showOthers false and the
  // owner visible, the pet at position 5 is still shown. A hidden owner hides the name as well,
  // although bit 5 is set.
  const Case cases[] = {
      {"user, 20: second, shown with name", true, 20, true, kOwnNames, true, true, true, true},
      {"user, 19: the shown pet, bit 3 clear", true, 19, false, 0, true, false, true, false},
      {"other, 40: second, named", false, 40, true, kOtherNames, true, true, true, true},
      {"other, 41: shown pet", false, 41, true, kOtherNames, true, false, true, true},
      {"other, option off: named by bit 5", false, 5, false, kOtherNames, true, false, true, true},
      {"other, bit 5 clear: name hidden", false, 5, true, kOwnNames, true, false, true, false},
      {"other, owner hidden: model hidden", false, 30, true, kOtherNames, false, true, false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The two pointers have different types, so one is cast to the base to give the conditional a
    // common type.
    CClientCharBase* owner = c.user ? static_cast<CClientCharBase*>(user_) : other_;
    game_->m_bShowOtherPlayer = c.showOthers ? 1 : 0;
    options_.bits = c.bits;
    // Must precede the message, because the pet takes its owner's visibility when it is shown.
    owner->setVisible(c.ownerShown);
    recorder_.calls.clear();
    ASSERT_EQ(receive(bytes(show(owner, c.position, "Rex"))), 0);
    CClientCharPet* pet = petIn(owner, c.second);
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(petIn(owner, !c.second) != nullptr, false) << "the other slot stays empty";
    EXPECT_EQ(pet->Name, "Rex");
    EXPECT_EQ(pet->_nPetShowValue, 300u);
    EXPECT_EQ(pet->_cPetShowByte, 4);
    EXPECT_EQ(pet->_nPetShowValue2, 70000u);
    EXPECT_EQ(pet->_nMasterDBID, owner->getDBID());
    // At the owner's place plus the offset.
    EXPECT_FLOAT_EQ(pet->_vPosition.x, owner->_vPosition.x + 1.0f);
    EXPECT_FLOAT_EQ(pet->_vPosition.z, owner->_vPosition.z - 2.0f);
    EXPECT_EQ(pet->_bVisible != 0, c.model);
    EXPECT_EQ(pet->_bHeadNameShown != 0, c.nameShown);
    // The dialog gets position and slot in one number, with 256 marking the second slot: position
    // 20 is told as 276, position 19 as 19. A position fits in a byte, so the mark never collides
    // with it.
    const std::string told =
        "CDlgPet:setShownPet " + std::to_string(c.position | (c.second ? 256 : 0));
    EXPECT_EQ(recorder_.count(told), c.user ? 1u : 0u);
    // Empties the slot for the next case. Otherwise the second pet of position 20 would still be
    // there when position 19 expects the other slot empty.
    owner->HidePetShow(0, c.second);
  }
}

TEST_F(PetMessagesTest, AHiddenPetLeavesItsSlotAndTheUsersDialogHearsOfIt) {
  for (CClientCharBase* owner :
       {static_cast<CClientCharBase*>(user_), static_cast<CClientCharBase*>(other_)})
    for (const bool second : {false, true}) {
      SCOPED_TRACE(owner->Name + (second ? " second" : " shown"));
      // 25 lies in the second slot's range and 1 outside it, so the cancel's slot byte below
      // matches where the pet was put.
      ASSERT_EQ(receive(bytes(show(owner, second ? 25 : 1, "Rex"))), 0);
      ASSERT_NE(petIn(owner, second), nullptr);
      recorder_.calls.clear();
      ASSERT_EQ(receive(bytes(wire::PetShowCancel{wireOf(owner->MPID),
                                                  static_cast<uint8_t>(second ? 1 : 0)})),
                0);
      EXPECT_EQ(petIn(owner, second), nullptr);
      // An emptied slot is told as position 127, with the same mark for the second slot: 127 or
      // 383. For another player's pet the dialog hears nothing.
      EXPECT_EQ(recorder_.count("CDlgPet:setShownPet " + std::to_string(127 | (second ? 256 : 0))),
                owner == user_ ? 1u : 0u);
    }
}

TEST_F(PetMessagesTest, AMoveStoresTheOffsetOrPlaysTheActionOfAStandingOwner) {
  ASSERT_EQ(receive(bytes(show(other_, 20, "Rex"))), 0);
  CClientCharPet* pet = other_->getSecondPet();
  ASSERT_NE(pet, nullptr);
  // Has to follow the show message, since the pet does not exist before it.
  watchActions(pet);
  wire::PetMove move;
  move.owner = wireOf(other_->MPID);
  move.offset[0] = 4.0f;
  // Picks the second slot, where position 20 put the pet, and with it index 1 of
  // _vPetFollowOffset.
  move.second = 1;
  // Mode 1: the offset, and no action.
  move.mode = 1;
  EXPECT_EQ(receive(bytes(move)), 0);
  EXPECT_FLOAT_EQ(other_->_vPetFollowOffset[1].x, 4.0f);
  EXPECT_EQ(acted(), 0);
  // Mode 0 while the owner walks: nothing.
  move.mode = 0;
  // A new offset that must not arrive: the stored one stays at 4, which shows that mode 0 does not
  // write it.
  move.offset[0] = 8.0f;
  other_->_bMoving = 1;
  EXPECT_EQ(receive(bytes(move)), 0);
  EXPECT_EQ(acted(), 0);
  EXPECT_FLOAT_EQ(other_->_vPetFollowOffset[1].x, 4.0f);
  // Standing: the pet plays action 1.
  other_->_bMoving = 0;
  EXPECT_EQ(receive(bytes(move)), 0);
  EXPECT_EQ(acted(), 1);
  // The shown pet's slot is empty: nothing.
  move.second = 0;
  EXPECT_EQ(receive(bytes(move)), 0);
  EXPECT_EQ(acted(), 1);
}

// Another player's pet is renamed directly. For the user's pet the name depends on the dialog's
// answer, so the same message is sent twice with a different dialogShows_.
TEST_F(PetMessagesTest, ARenamedPetOfTheUserFollowsWhatThePetDialogShows) {
  ASSERT_EQ(receive(bytes(show(other_, 22, "Rex"))), 0);
  ASSERT_EQ(receive(bytes(show(user_, 22, "Mine"))), 0);
  wire::PetNameChange change;
  change.position = 22;
  change.name = "Fido";
  // Another owner's pet takes the name.
  change.owner = wireOf(other_->MPID);
  EXPECT_EQ(receive(bytes(change)), 0);
  EXPECT_EQ(other_->getSecondPet()->Name, "Fido");
  // The user's: the dialog hears of it; the pet follows only when the
  // dialog shows that position in the slot.
  change.owner = wireOf(user_->MPID);
  // The message names position 22 but the dialog claims 21, so the pet keeps "Mine". Once the
  // dialog answers 22, the same message renames it.
  dialogShows_ = 21;
  recorder_.calls.clear();
  EXPECT_EQ(receive(bytes(change)), 0);
  EXPECT_EQ(recorder_.count("CDlgPet:OnA2CPetNameChange 22"), 1u);
  // The value 1 asks about the second slot, to which position 22 belongs.
  EXPECT_EQ(recorder_.count("CDlgPet:shownPet 1"), 1u);
  EXPECT_EQ(user_->getSecondPet()->Name, "Mine");
  dialogShows_ = 22;
  EXPECT_EQ(receive(bytes(change)), 0);
  EXPECT_EQ(user_->getSecondPet()->Name, "Fido");
  // A position below 20 (signed) addresses the shown pet, which is none.
  change.position = -22;
  // The user has no shown pet, so the rename finds no target; the message is still accepted and
  // the second pet must keep "Fido".
  change.name = "Nobody";
  EXPECT_EQ(receive(bytes(change)), 0);
  EXPECT_EQ(user_->getSecondPet()->Name, "Fido");
}

// Builds the messages by hand, because the name has no fixed length and the encoder would not
// produce a missing end or bytes after it.
TEST_F(PetMessagesTest, ANewNameEndsAtItsFirstZeroByteOrAtTheEndOfTheMessage) {
  ASSERT_EQ(receive(bytes(show(other_, 1, "Rex"))), 0);
  // A ride holds just the header and the owner, 10 bytes. With the type byte replaced and the
  // position added, the head is 11 bytes long and the name follows.
  wire::Bytes head = bytes(wire::PetRide{wireOf(other_->MPID)});
  head[0] = wire::kPetNameChange;
  head.push_back(1);  // the position
  struct Case {
    std::vector<uint8_t> rest;
    const char* name;
    int read;
  };
  // The bytes read include the zero: "ab" takes 11 + 2 + 1 = 14 of 16 bytes and leaves c and d
  // unread. "xyz" has no zero and ends with the message, 11 + 3 = 14. An empty name takes 11 + 1 =
  // 12.
  const Case cases[] = {
      {{'a', 'b', 0, 'c', 'd'}, "ab", 14},
      {{'x', 'y', 'z'}, "xyz", 14},
      {{0}, "", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wire::Bytes message = head;
    message.insert(message.end(), c.rest.begin(), c.rest.end());
    wire::PetNameChange decoded;
    EXPECT_EQ(wire::decode(message.data(), static_cast<uint32_t>(message.size()), decoded), c.read);
    EXPECT_EQ(decoded.name, c.name);
    // The same bytes then go through the game, so the decoded name is also checked on the pet
    // itself.
    EXPECT_EQ(receive(message), 0);
    EXPECT_EQ(other_->GetPetShow()->Name, c.name);
  }
}

TEST_F(PetMessagesTest, AnOwnerNotInViewIsLoggedByEachMessage) {
  // No character with this id is added, so the lookup of the owner fails in each message below.
  const wire::Mpid nobody = wireOf(bxMPID{99, 1});
  wire::PetShow shown = show(other_, 1, "Rex");
  shown.owner = nobody;
  wire::PetMove move;
  move.owner = nobody;
  wire::PetNameChange change;
  change.owner = nobody;
  change.name = "n";
  const std::pair<wire::Bytes, const char*> cases[] = {
      {bytes(shown), "[CGame::OnA2CPlayerPetShow]: 找不到玩家 \r\n"},
      {bytes(wire::PetShowCancel{nobody, 0}), "[CGame::OnA2CPetShowCancel]: 找不到玩家 \r\n"},
      {bytes(move), "[CGame::OnA2CPetMove]: 打不到玩家 \r\n"},
      {bytes(wire::PetRide{nobody}), "[CGame::OnA2CPetRide]: 找不到玩家 \r\n"},
      {bytes(wire::PetRideCancel{nobody}), "[CGame::OnA2CPetRideCancel]: 找不到玩家 \r\n"},
      {bytes(change), "[CGame::OnA2CPetNameChange]: 找不到玩家 \r\n"},
  };
  for (const auto& [message, line] : cases) {
    SCOPED_TRACE(line);
    log_.clear();
    // An unknown owner is logged but still answered with 0, unlike a malformed message, which
    // gives -1.
    EXPECT_EQ(receive(message), 0);
    EXPECT_EQ(logged(line), 1u);
  }
  // The rides of an owner in view say nothing.
  log_.clear();
  EXPECT_EQ(receive(bytes(wire::PetRide{wireOf(other_->MPID)})), 0);
  EXPECT_EQ(receive(bytes(wire::PetRideCancel{wireOf(other_->MPID)})), 0);
  EXPECT_TRUE(log_.messages().empty());
}

TEST_F(PetMessagesTest, ShortMessagesAndOffsetsOffTheWorldAreRefusedBeforeAnythingChanges) {
  wire::PetMove move;
  move.owner = wireOf(other_->MPID);
  // Mode 1 is the one that stores the offset, so an accepted bad value would show up in
  // _vPetFollowOffset.
  move.mode = 1;
  wire::PetNameChange change;
  change.owner = wireOf(other_->MPID);
  change.name = "";  // 12 bytes: the least
  const std::pair<wire::Bytes, const char*> full[] = {
      {bytes(show(other_, 1, "Rex")), "GMA2C_PET_SHOW"},
      {bytes(wire::PetShowCancel{wireOf(other_->MPID), 0}), "GMA2C_PET_SHOWCANCEL"},
      {bytes(move), "GMA2C_PET_MOVE"},
      {bytes(wire::PetRide{wireOf(other_->MPID)}), "GMA2C_PET_RIDE"},
      {bytes(wire::PetRideCancel{wireOf(other_->MPID)}), "GMA2C_PET_RIDECANCEL"},
      {bytes(change), "GMA2C_PET_NAMECHANGE"},
  };
  // In the order of full. A ride's 10 bytes are the base: the cancel adds a slot byte (11), the
  // move three floats and two bytes (24), the name change a position and the ending zero (12).
  const size_t least[] = {66, 11, 24, 10, 10, 12};
  for (size_t i = 0; i < std::size(full); ++i) {
    const auto& [message, name] = full[i];
    SCOPED_TRACE(name);
    ASSERT_EQ(message.size(), least[i]);
    // One byte less than the least must fail: a move cut to 23 bytes logs "[GMA2C_PET_MOVE] bad
    // length 23".
    wire::Bytes cut(message.begin(), message.end() - 1);
    log_.clear();
    EXPECT_EQ(receive(cut), -1);
    EXPECT_EQ(
        logged("[" + std::string(name) + "] bad length " + std::to_string(cut.size()) + "\r\n"),
        1u);
  }
  // 207 is exactly 66 bytes.
  wire::Bytes longer = bytes(show(other_, 1, "Rex"));
  // 67 bytes are refused like 65. The empty slot checked afterwards covers the cut show message
  // too.
  longer.push_back(0);
  EXPECT_EQ(receive(longer), -1);
  EXPECT_EQ(other_->GetPetShow(), nullptr);

  // NaN compares false with any bound, so a check that merely looks for values beyond a limit
  // would let it through.
  const float bad[] = {std::numeric_limits<float>::quiet_NaN(),
                       std::numeric_limits<float>::infinity(), 1.0e7f, -1.0e7f};
  for (const float value : bad) {
    SCOPED_TRACE(value);
    wire::PetShow shown = show(other_, 20, "Rex");
    shown.offset[1] = value;
    log_.clear();
    EXPECT_EQ(receive(bytes(shown)), -1);
    EXPECT_EQ(logged("[CGame::OnA2CPlayerPetShow] bad offset\r\n"), 1u);
    EXPECT_EQ(other_->getSecondPet(), nullptr);
    move.offset[2] = value;
    EXPECT_EQ(receive(bytes(move)), -1);
    EXPECT_EQ(logged("[CGame::OnA2CPetMove] bad offset\r\n"), 1u);
    // The move leaves its slot byte at the default, so index 0 is where a refused offset would
    // have been stored.
    EXPECT_FLOAT_EQ(other_->_vPetFollowOffset[0].z, 0.0f);
  }
}

// Gives ann a pet in both slots and the user a shown pet, then runs the visibility rule directly
// and compares model and name flags.
class VisibilityRuleTest : public PetMessagesTest {
 protected:
  void SetUp() override {
    PetMessagesTest::SetUp();
    ASSERT_EQ(receive(bytes(show(other_, 1, "pet"))), 0);
    ASSERT_EQ(receive(bytes(show(other_, 20, "second"))), 0);
    ASSERT_EQ(receive(bytes(show(user_, 1, "mypet"))), 0);
    // Label refreshes join the stall signs in options_.stalls, so one list holds both
    // "ann:stallSign" and "ann:teamLabel".
    characterLabelSink() = [this](const std::string& name, const std::string& operation, int32_t) {
      options_.stalls.push_back(name + ":" + operation);
    };
    // Showing the pets may already have noted refreshes; the tests count from an empty list.
    options_.stalls.clear();
  }
  // Model and name of a character: "1/0".
  static std::string seen(const CClientCharBase* character) {
    return std::to_string(character->_bVisible) + "/" + std::to_string(character->_bHeadNameShown);
  }
  zephrin::TeamManager_Local teams_;
};

// Another player is shown if the option is on, or both share a team, or the state is 1. The player
// form applies its result to both pets as well, even with showPets 0; the pet form reads showPets
// and leaves the player alone.
TEST_F(VisibilityRuleTest, OthersAreShownByOptionTeamOrStateAndNamedByBitFive) {
  struct Case {
    const char* name;
    bool playerForm;
    uint8_t showPlayers, showPets;
    bool sameTeam;
    uint32_t state;
    uint64_t bits;
    const char* player;  // "-" when the form leaves it alone
    const char* pets;
  };
  const Case cases[] = {
      {"options on, named", true, 1, 1, false, 0, kOtherNames, "1/1", "1/1"},
      {"options on, bit 5 clear", true, 1, 1, false, 0, kOwnNames, "1/0", "1/0"},
      {"options off", true, 0, 0, false, 0, kOtherNames, "0/0", "0/0"},
      {"options off, a team member", true, 0, 0, true, 0, kOtherNames, "1/1", "1/1"},
      {"options off, state 1", true, 0, 0, false, 1, kOtherNames, "1/1", "1/1"},
      {"player form reads the players' option", true, 1, 0, false, 0, kOtherNames, "1/1", "1/1"},
      {"pet form reads the pets' option", false, 1, 0, false, 0, kOtherNames, "-", "0/0"},
      {"pet form, a team member", false, 1, 0, true, 0, 0, "-", "1/0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game_->m_bShowOtherPlayer = c.showPlayers;
    game_->m_bShowOtherPet = c.showPets;
    options_.bits = c.bits;
    // Each case creates the team anew and removes it at the end, so the membership of one case
    // does not reach the next.
    const bxMPID team = teams_.addTeam(bxMPID{50, 1});
    client::characters::setCharTeamManager(&teams_);
    user_->_mpidTeamLocal = team;
    // An empty id stands for no team, so the two ids differ and the team exception does not apply.
    other_->_mpidTeamLocal = c.sameTeam ? team : bxMPID{};
    other_->_nStateFlags = c.state;
    // A known start, the opposite of the case's player.
    other_->setPetShowVisible(std::string(c.player) != "1/1", 1);
    // Taken after the known start is set, so the "-" cases compare with the state just before the
    // call.
    const std::string before = seen(other_);
    // Setting the start state may itself refresh labels, which must not enter the counts below.
    options_.stalls.clear();
    if (c.playerForm)
      game_->updatePlayerVisibility(other_);
    else
      game_->updatePetVisibility(other_);
    EXPECT_EQ(seen(other_), std::string(c.player) == "-" ? before : c.player);
    EXPECT_EQ(seen(other_->GetPetShow()), c.pets);
    EXPECT_EQ(seen(other_->getSecondPet()), c.pets);
    // The player form refreshes the player's stall sign twice: its own
    // show refresh, then the game's.
    EXPECT_EQ(std::count(options_.stalls.begin(), options_.stalls.end(), "ann:stallSign"),
              c.playerForm ? 2 : 0);
    EXPECT_EQ(std::count(options_.stalls.begin(), options_.stalls.end(), "ann:teamLabel"),
              c.playerForm ? 1 : 0);
    teams_.removeTeam(bxMPID{50, 1});
  }
}

// Both options are off, yet the user and its pet become visible, because the options concern
// others. With bit 3 set the result is "1/1"; with bit 5 alone it is "1/0".
TEST_F(VisibilityRuleTest, TheUserAndItsPetsAreShownAndNamedByBitThree) {
  for (const uint64_t bits : {kOwnNames, kOtherNames}) {
    SCOPED_TRACE(bits);
    options_.bits = bits;
    game_->m_bShowOtherPlayer = 0;
    game_->m_bShowOtherPet = 0;
    // Starts hidden, so the expected "1" must come from the rule and not from an earlier round.
    user_->setPetShowVisible(false, 0);
    options_.stalls.clear();
    game_->updatePlayerVisibility(user_);
    const std::string expected = bits == kOwnNames ? "1/1" : "1/0";
    EXPECT_EQ(seen(user_), expected);
    EXPECT_EQ(seen(user_->GetPetShow()), expected);
    // Only the user's own show refresh: the game adds none for the user.
    EXPECT_EQ(std::count(options_.stalls.begin(), options_.stalls.end(), "me:stallSign"), 1);
    EXPECT_EQ(std::count(options_.stalls.begin(), options_.stalls.end(), "me:teamLabel"), 0);
  }
}

TEST_F(VisibilityRuleTest, TurningOtherPetsOffTwiceHintsOnceAndHidesThem) {
  options_.bits = kOtherNames | kOwnNames;
  game_->setShowOtherPet(false);
  // The setting is already off, so the repeated call must not hint again.
  game_->setShowOtherPet(false);
  EXPECT_EQ(recorder_.count("StringRes:TIP_HIDE_OTHERPET 0"), 1u);
  EXPECT_EQ(game_->m_bShowOtherPet, 0);
  EXPECT_EQ(seen(other_->GetPetShow()), "0/0");
  EXPECT_EQ(seen(other_->getSecondPet()), "0/0");
  EXPECT_EQ(seen(user_->GetPetShow()), "1/1");
  // Compares the model flag alone, the first character of "1/0" or "1/1"; the name is left open.
  EXPECT_EQ(seen(other_).substr(0, 1), "1") << "the player form is not run";
  game_->setShowOtherPet(true);
  EXPECT_EQ(recorder_.count("StringRes:TIP_HIDE_OTHERPET 0"), 1u);
  // Turning the option on applies the rule to pets already in view, and does so without another
  // hint.
  EXPECT_EQ(seen(other_->GetPetShow()), "1/1");
}

// Membership must be in place before the options are turned off, because the setters apply the
// rule at once to the players in view. Ann and her pet stay through the shared team, while bob,
// who has none, loses model and name.
TEST_F(VisibilityRuleTest, HidingOtherPlayersKeepsATeamMemberShown) {
  options_.bits = kOtherNames;
  const bxMPID team = teams_.addTeam(bxMPID{50, 1});
  client::characters::setCharTeamManager(&teams_);
  user_->_mpidTeamLocal = team;
  other_->_mpidTeamLocal = team;
  NotedPlayer* stranger = addPlayer("bob", 8);
  game_->setShowOtherPlayer(false);
  game_->setShowOtherPet(false);
  EXPECT_EQ(seen(other_), "1/1");
  EXPECT_EQ(seen(other_->GetPetShow()), "1/1");
  EXPECT_EQ(seen(stranger), "0/0");
}

}  // namespace
}  // namespace cvgame::world::test
