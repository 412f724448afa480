// Another player's appearance pack applied to the character: each section's
// effect on the character and the scripts it tells, the pack with no
// section, the name cut to 30 bytes, equipment with and without entries,
// vehicles known and unknown, the team record, and a short pack that
// leaves its later sections unapplied.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "client/game/team/team_manager_client.h"
#include "client/game/vehicle/client_char_vehicle.h"
#include "equip_refresh_probe.h"
#include "player_appear_fixture.h"
#include "zephrin/team.h"

namespace cvgame::world::test {
namespace {

using PlayerAppearPackTest = AppearingPlayerTest;

TEST_F(PlayerAppearPackTest, APackWithoutSectionsChangesNothing) {
  player_->_nGuildID = 5;
  decode(detailPack({}));
  EXPECT_EQ(player_->Name, "ann");
  EXPECT_EQ(player_->_nGuildID, 5u);
  EXPECT_TRUE(scriptCalls().empty());
  EXPECT_TRUE(log_.messages().empty()) << log_.messages().front();
}

TEST_F(PlayerAppearPackTest, TheHeadSectionsNameGuildFactionSoulStallAndTitle) {
  Bytes guild, faction;
  put32(guild, 0x01020304);
  put32(faction, 3);
  Bytes title{9, 3};
  putText(title, "Sir");
  decode(detailPack({{0, nameSection("Bertrand")},
                     {1, guild},
                     {2, faction},
                     {3, {4}},
                     {4, nameSection("Fine wares")},
                     {5, title}}));
  EXPECT_EQ(player_->Name, "Bertrand");
  EXPECT_EQ(player_->_nGuildID, 0x01020304u);
  EXPECT_EQ(player_->getFaction(), 3u);
  EXPECT_EQ(player_->_eState, 10);
  EXPECT_EQ(player_->_strStallName, "Fine wares");
  EXPECT_EQ(scriptCalls(), (std::vector<std::string>{"name,ann", "soul,ann,4", "title,ann,9,Sir"}));
}

TEST_F(PlayerAppearPackTest, NamesAreCutAndAStallWithoutNameTakesTheDefault) {
  decode(detailPack({{0, nameSection(std::string(40, 'n'))}}));
  EXPECT_EQ(player_->Name, std::string(30, 'n'));
  // Already in the stall state, a pack without the stall's name gives the
  // string table's default text.
  player_->setStallState("old");
  decode(detailPack({}));
  EXPECT_EQ(player_->_eState, 10);
  EXPECT_NE(player_->_strStallName, "old");
  EXPECT_NE(player_->_strStallName.find("STRING_STALL_NAME"), std::string::npos)
      << player_->_strStallName;
  EXPECT_LE(player_->_strStallName.size(), 45u);
}

TEST_F(PlayerAppearPackTest, AFailingNameScriptIsReportedUnderItsLabel) {
  ASSERT_EQ(luaL_dostring(lua_, "lua_buffer.onPlayerNameSet = function() error('boom') end"), 0);
  client::scripts::cachedFunction("lua_buffer.onPlayerNameSet") =
      luabind::globals(lua_)["lua_buffer"]["onPlayerNameSet"];
  decode(detailPack({{0, nameSection("Cy")}, {1, Bytes{1, 0, 0, 0}}}));
  EXPECT_EQ(player_->Name, "Cy");
  EXPECT_EQ(player_->_nGuildID, 1u);  // the sections after it still apply
  bool reported = false;
  for (const std::string& line : log_.messages())
    reported |= line.starts_with("[LUA]error occurred when call readPlayerName. bug: ") &&
                line.find("boom") != std::string::npos;
  EXPECT_TRUE(reported);
}

TEST_F(PlayerAppearPackTest, EquipmentEntriesFillTheirSlotsAndTheShownSetIsRefreshed) {
  EquipRefreshProbe refreshes(lua_);
  decode(detailPack({{6, Bytes{0, 0}}}));
  EXPECT_EQ(refreshes.take(), std::vector<uint32_t>{}) << "nothing worn to refresh";
  // The item record is packed: its fields are read by value.
  auto id = [this](int slot) { return uint32_t{player_->GetEquip(slot)->nID}; };
  EXPECT_EQ(id(3), 0u);
  EXPECT_TRUE(scriptCalls().empty());

  Bytes equipment{0, 2};
  struct Entry {
    uint32_t item;
    uint8_t slot;
    uint16_t value;
    uint8_t quality;
  };
  for (const Entry& entry : {Entry{1001, 3, 500, 4}, Entry{1002, 27, 7, 1}}) {
    put32(equipment, entry.item);
    equipment.push_back(entry.slot);
    put16(equipment, entry.value);
    equipment.push_back(entry.quality);
    put32(equipment, entry.item + 10);
    put32(equipment, entry.item + 20);
  }
  decode(detailPack({{6, equipment}}));
  const zephrin::Item head = *player_->GetEquip(3);
  EXPECT_EQ(id(3), 1001u);
  EXPECT_EQ(uint8_t{head.cSlot}, 3);
  EXPECT_EQ(uint16_t{head.wCountOrEndure}, 500);
  EXPECT_EQ(uint32_t{head.wFlag}, 1011u);
  EXPECT_EQ(uint32_t{head.nUID}, 1021u);
  EXPECT_EQ(id(27), 1002u);
  EXPECT_EQ(scriptCalls(), (std::vector<std::string>{"quality,4242,3,4", "quality,4242,27,1"}));
  // The shown (normal) set is refreshed: the item at 3 shows; the fashion
  // set's item at 27 stays out of sight.
  EXPECT_EQ(refreshes.take(), std::vector<uint32_t>{4242});
}

TEST_F(PlayerAppearPackTest, MountAndVehicleSeats) {
  Bytes aboard;
  put32(aboard, 90);
  put32(aboard, 2);
  aboard.push_back(255);
  // An unknown vehicle: nothing happens.
  // The mount section rides the held look again: a player whose own look
  // may not ride is refused with its line.
  player_->_nHorseLook = 12;
  decode(detailPack({{7, Bytes(8, 0)}, {8, aboard}}));
  EXPECT_TRUE(
      log_.contains("[CClientCharBase::ShowPetRide] <qorwen> current model can't allow ride!"));
  EXPECT_EQ(player_->_cSeatPos, client::characters::kNoSeat);
  // A known vehicle takes the player aboard or on the seat itself; a
  // character that is no vehicle takes nobody.
  addChar("cart", 90, &CGame::addVehicle);
  decode(detailPack({{8, aboard}}));
  EXPECT_EQ(player_->_cSeatPos, client::characters::kNoSeat);
  auto* wagon = new cvgame::vehicle::CClientCharVehicle();
  wagon->MPID = bxMPID{91, 2};
  game_->addVehicle(wagon);
  Bytes seated = aboard;
  seated[0] = 91;
  seated[8] = 2;
  decode(detailPack({{8, seated}}));
  decode(detailPack({{8, aboard}}));
}

Bytes teamSection(uint32_t team, uint8_t member, uint8_t captain, const std::string& name,
                  const std::string& second) {
  Bytes out;
  put32(out, team);
  put32(out, 1);
  out.insert(out.end(), {member, 0, 0, captain, static_cast<uint8_t>(name.size()),
                         static_cast<uint8_t>(second.size())});
  putText(out, name);
  putText(out, second);
  return out;
}

TEST_F(PlayerAppearPackTest, TheTeamRecordIsFoundOrMadeAndTheCharacterJoinsIt) {
  cvgame::team::TeamManager_Client teams;
  // Without a team manager the section is read and nothing else happens.
  decode(detailPack({{9, teamSection(55, 2, 2, "Owls", "pw")}}));
  EXPECT_FALSE(player_->isInTeam());
  game_ = nullptr;
  GameServices withTeams = services();
  withTeams.teams = &teams;
  game_ = std::make_unique<CGame>(withTeams);
  characterLabelSink() = [this](const std::string& name, const std::string& operation, int32_t) {
    recorder_.note("label " + operation + " " + name);
  };
  player_ = addPlayer("ann", 7);
  decode(detailPack({{9, teamSection(55, 2, 2, "Owls", "pw")}}));
  ASSERT_TRUE(player_->isInTeam());
  zephrin::Team* team = teams.getTeam(player_->_mpidTeamLocal);
  ASSERT_NE(team, nullptr);
  EXPECT_STREQ(team->getName(), "Owls");
  EXPECT_STREQ(team->getPassword(), "pw");
  EXPECT_EQ(team->_cCaptain, 2);
  EXPECT_EQ(player_->_cTeamIndex, 2);
  EXPECT_EQ(recorder_.count("label teamLabel ann"), 1u);
  // The same team again: the record is the one made before; a captain
  // index of 5 or more is not taken, and a member is no captain.
  const bxMPID first = player_->_mpidTeamLocal;
  decode(detailPack({{9, teamSection(55, 1, 7, "Owls2", "")}}));
  EXPECT_EQ(player_->_mpidTeamLocal, first);
  EXPECT_STREQ(team->getName(), "Owls2");
  EXPECT_EQ(team->_cCaptain, 2);
  EXPECT_EQ(player_->_cTeamIndex, 1);
  EXPECT_EQ(recorder_.count("label teamLabel ann"), 1u);
}

TEST_F(PlayerAppearPackTest, TargetAutoAttackAndACastInProgress) {
  NotedPlayer* target = addPlayer("bob", 8);
  Bytes attack;
  put16(attack, 301);
  attack.push_back(6);
  Bytes aim;
  put32(aim, 8);
  put32(aim, 1);
  aim.insert(aim.end(), {1, 0});
  Bytes cast;
  put32(cast, 11);
  put32(cast, 22);
  cast.push_back(33);
  put32(cast, 44);
  Bytes normal(79, 0);
  const uint32_t castMs = 1500;
  std::memcpy(normal.data() + 75, &castMs, 4);
  game_ = nullptr;
  GameServices clocked = services();
  clocked.tickMs = [] { return uint32_t{100000}; };
  game_ = std::make_unique<CGame>(clocked);
  player_ = addPlayer("ann", 7);
  target = addPlayer("bob", 8);
  luabind::globals(lua_)["ANN"] = player_->_objUnit;
  player_->_objActor = luabind::globals(lua_)["spellActor"];
  decode(detailPack({{10, attack}, {11, aim}, {12, cast}}), &normal);
  // The automatic attack starts before the target is set from section 11.
  EXPECT_EQ(player_->getTargetObj(), target);
  EXPECT_EQ(scriptCalls(), (std::vector<std::string>{"attack,nil,301,1,13,0,ann,6",
                                                     "spell,11,33,22,98500,44,1500,false"}));
}

TEST_F(PlayerAppearPackTest, AShortPackLeavesItsLaterSectionsUnapplied) {
  Bytes guild;
  put32(guild, 77);
  Bytes team = teamSection(55, 2, 2, "Owls", "pw");
  team[12] = 60;  // the name would run past the pack
  Bytes aim;
  put32(aim, 8);
  put32(aim, 1);
  aim.insert(aim.end(), {1, 0});
  decode(detailPack({{1, guild}, {9, team}, {11, aim}}));
  EXPECT_EQ(player_->_nGuildID, 77u);
  EXPECT_FALSE(player_->hasTarget());
  // One line for the short section; the later ones are not asked for.
  EXPECT_EQ(log_.messages(),
            (std::vector<std::string>{
                "[PlayerAppearPackRead::getData] <qorwen> buff size if too short!\r\n"}));
}

}  // namespace
}  // namespace cvgame::world::test
