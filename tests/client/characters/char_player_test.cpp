// Other players: property updates, the level event, the clamped setters
// with their team writes, faction and its effect, reputation, PK buffs and
// mode, the option bits, the string properties, stall and gathering, and
// the script checks, each script call good, missing, of the wrong type and
// raising.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "char_embed_fixture.h"
#include "client/characters/char_model_config.h"
#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/scripts/script_values.h"
#include "fresh_data_tables.h"
#include "kind_points_fixture.h"
#include "orvix/engine/ntransform.h"
#include "script/event_dispatcher.h"
#include "support/data_config_mount.h"
#include "support/temp_dir.h"
#include "zephrin/game_records.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharBase;
using client::characters::CClientCharPlayer;
using client::characters::CClientCharUser;
using client::characters::HeadIconInfo;
using orvix::kernel::bxMPID;
using Lines = std::vector<std::string>;

// Players are built on the stack by the tests, while the script state L, the recording points_ and
// world_ and the log come from KindTest. Two pieces of state live outside the fixture object and
// are put back in TearDown.
class CharPlayerTest : public KindTest {
 protected:
  // The red reputation threshold is cached after its first read and the script config values are
  // shared by the process, so a value left by one test would decide the outcome of a later one.
  void TearDown() override {
    CClientCharPlayer::resetRedReputationThreshold();
    client::scripts::scriptConfigValues() = client::scripts::ScriptConfigValues{};
    KindTest::TearDown();
  }
  // A message of string properties: id, MPID, then the count and entries.
  static std::vector<uint8_t> stringMessage(const std::vector<std::vector<uint8_t>>& entries) {
    // The ten zero bytes fill the id and MPID, which puts the entry count at index 10. Tests that
    // need a wrong count overwrite that byte.
    std::vector<uint8_t> bytes(10, 0);
    bytes.push_back(static_cast<uint8_t>(entries.size()));
    for (const auto& entry : entries) bytes.insert(bytes.end(), entry.begin(), entry.end());
    return bytes;
  }
  // One entry is a type byte, a length byte and the text without a terminator. extraLength raises
  // the claimed length without adding bytes: entry(56, "abc", 37) claims 40 and carries 3. A
  // negative type is stored as its unsigned byte, so -3 goes in as 253.
  static std::vector<uint8_t> entry(int8_t type, const std::string& text, int extraLength = 0) {
    std::vector<uint8_t> bytes{static_cast<uint8_t>(type),
                               static_cast<uint8_t>(text.size() + extraLength)};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
  }
};

// The return value says whether the player took the property id, not whether a field changed: 45
// returns true and leaves the checked fields alone, while 44, 70 and 20 return false.
TEST_F(CharPlayerTest, PropertyUpdatesThePlayerAdds) {
  struct Case {
    int32_t id, value;
    bool handled;
  } cases[] = {{21, 12, true},  {43, 2, true},  {45, 9, true},  {53, 7, true},
               {58, -30, true}, {44, 1, false}, {70, 1, false}, {20, 1, false}};
  CClientCharPlayer p(0);
  // An untouched player supplies the starting values, so the checks for id 45 do not depend on
  // what the constructor sets.
  const CClientCharPlayer before(0);
  for (const Case& k : cases) EXPECT_EQ(p.updatePro(k.id, k.value), k.handled) << k.id;
  EXPECT_EQ(p.getLevel(), 12);
  EXPECT_EQ(p.getExtValue(), 2u);
  EXPECT_EQ(p._cPlayerFlag, 7);
  EXPECT_EQ(p._nReputation, -30);
  // 45 is taken without changing anything the player holds.
  EXPECT_EQ(p.getHP(), before.HP);
  EXPECT_EQ(p._nFaction, before._nFaction);
}

TEST_F(CharPlayerTest, LevelRaisesTheLevelUpEventWithTypeAndDatabaseId) {
  // The vector is static because the handler captures nothing and can still reach it. It keeps its
  // contents between runs of the test in one process, hence the clear.
  static std::vector<std::pair<int32_t, int32_t>> raised;
  raised.clear();
  orvix::kernel::EventDispatcher& dispatcher = orvix::kernel::getScriptListenerRegistry();
  dispatcher.dispatchCustomEvents();  // what earlier tests left queued
  dispatcher.regCustomEventHandler(
      client::characters::CUSTOMEVENT_LEVELUP, "charPlayerTest",
      [](const orvix::kernel::CustomEvent* e, uint32_t) {
        raised.emplace_back(e->data1, e->data2);
      },
      0);
  CClientCharPlayer p(0);
  p.setDBID(4321);
  // The level is set at once, but the handler runs when the queue is dispatched. The event's first
  // value is the character type, 1 for a player, and its second the database id.
  p.updatePro(21, 30);
  dispatcher.dispatchCustomEvents();
  EXPECT_EQ(p.getLevel(), 30);
  EXPECT_EQ(raised, (std::vector<std::pair<int32_t, int32_t>>{{1, 4321}}));
}

// The upper limit is the matching Max field and there is no lower one: HP 150 becomes 100, while
// -5 stays -5. The team record receives the stored value, not the argument, so the first write
// reads 6=100.
TEST_F(CharPlayerTest, SettersClampAboveOnlyAndWriteTheTeamRecord) {
  // The last column is the property number in the team record. It is a numbering of its own: 21 is
  // EP here, whereas updatePro takes 21 as the level.
  struct Case {
    void (CClientCharBase::*set)(int32_t);
    int32_t CClientCharBase::*field;
    int32_t value, stored, property;
  } cases[] = {{&CClientCharBase::setHP, &CClientCharBase::HP, 150, 100, 6},
               {&CClientCharBase::setHP, &CClientCharBase::HP, -5, -5, 6},
               {&CClientCharBase::setMP, &CClientCharBase::MP, 61, 60, 7},
               {&CClientCharBase::setEP, &CClientCharBase::EP, 12, 12, 21}};
  // The same setters run with the flag off and on. The stored values must agree in both passes,
  // and the team line may appear just in the second.
  for (bool inTeam : {false, true}) {
    CClientCharPlayer p(0);
    p.MaxHP = 100;
    p.MaxMP = 60;
    p.MaxEP = 40;
    p._bSameTeamAsUser = inTeam;
    // The team handle and the index address the record that is written; they are the 9 and the 3
    // in the expected "team 9/3".
    p._mpidTeamLocal = bxMPID(9, 0);
    p._cTeamIndex = 3;
    CClientCharBase& base = p;
    for (const Case& k : cases) {
      (base.*k.set)(k.value);
      EXPECT_EQ(base.*k.field, k.stored);
      const Lines expected =
          inTeam ? Lines{"team 9/3 " + std::to_string(k.property) + "=" + std::to_string(k.stored)}
                 : Lines{};
      EXPECT_EQ(points_.take(), expected) << k.property;
    }
  }
}

TEST_F(CharPlayerTest, TeamHandleSetsTheSameTeamFlagAgainstTheLocalPlayer) {
  CClientCharPlayer me(0);
  CClientCharPlayer other(0);
  // The flag is worked out against the world's local player, so that player has to be known before
  // the first team is set. Its own team then matches itself and its flag becomes 1.
  world_.user = &me;
  me.setTeamMPID(bxMPID(5, 1));
  EXPECT_EQ(me._bSameTeamAsUser, 1);
  struct Case {
    bxMPID team;
    uint8_t same;
  } cases[] = {{bxMPID(5, 1), 1}, {bxMPID(6, 1), 0}, {bxMPID{}, 0}};
  for (const Case& c : cases) {
    other.setTeamMPID(c.team);
    EXPECT_EQ(other._mpidTeamLocal, c.team);
    EXPECT_EQ(other._bSameTeamAsUser, c.same) << c.team.key;
  }
  // Without a team the local player is in no one's team.
  me.setTeamMPID(bxMPID{});
  EXPECT_EQ(me._bSameTeamAsUser, 0);
  // Both handles are now empty and therefore equal, yet the flag stays 0. Equal handles count as
  // one team when they name a team.
  other.setTeamMPID(bxMPID{});
  EXPECT_EQ(other._bSameTeamAsUser, 0);
  // The world outlives the two players on this stack, so its pointer is cleared before they go.
  world_.user = nullptr;
}

TEST_F(CharPlayerTest, SettersTellTheTargetPortraits) {
  ASSERT_TRUE(
      run("TARGET_OF_TARGET = { updateTOTInfo = function(u, f) rec('tot', f) end }\n"
          "TARGETINFO_LUA_C = { updateUserTargetInfo = function(t, id, f) rec('info', t, "
          "tostring(id), f) end }"));
  // The portrait script is told the character type 1 and the handle's id 5. HP and EP changes each
  // produce the same pair of calls, the target of target first; the order in the expected list is
  // part of the check.
  CClientCharPlayer p(0);
  p.MPID = bxMPID(5, 0);
  p.MaxHP = 10;
  p.setHP(3);
  p.setEP(3);
  EXPECT_EQ(calls(), (Lines{"tot true", "info 1 5 false", "tot true", "info 1 5 false"}));
}

TEST_F(CharPlayerTest, FactionFromTheFieldOrTheScript) {
  // With no faction in the field the script's number is cut to an integer: 4.9 gives 4, and -2
  // gives 4294967294 as unsigned. A text, infinity, NaN or 2^40, which does not fit, gives 0
  // without a log line. A missing table, a member that is no function and a raised error give 0
  // with one line.
  struct Case {
    const char* script;
    uint32_t faction;
    int errors;
  } cases[] = {
      {"FACTION = { getPlayerFaction = function(a) return 4.9 end }", 4, 0},
      {"FACTION = { getPlayerFaction = function(a) return -2 end }", static_cast<uint32_t>(-2), 0},
      {"FACTION = nil", 0, 1},
      {"FACTION = { getPlayerFaction = 3 }", 0, 1},
      {"FACTION = { getPlayerFaction = function(a) return 'x' end }", 0, 0},
      {"FACTION = { getPlayerFaction = function(a) return 1/0 end }", 0, 0},
      {"FACTION = { getPlayerFaction = function(a) return 0/0 end }", 0, 0},
      {"FACTION = { getPlayerFaction = function(a) return 2^40 end }", 0, 0},
      {"FACTION = { getPlayerFaction = function(a) error('boom') end }", 0, 1},
  };
  for (const Case& k : cases) {
    CClientCharPlayer p(0);
    ASSERT_TRUE(run(k.script));
    log_.clear();
    EXPECT_EQ(p.getFaction(), k.faction) << k.script;
    EXPECT_EQ(lineCount(), k.errors) << k.script;
    // A faction in the field wins over the script. The case's script is still installed here, so
    // its result or its error must no longer show.
    p._nFaction = 6;
    EXPECT_EQ(p.getFaction(), 6u);
  }
  CClientCharPlayer p(0);
  ASSERT_TRUE(run("FACTION = { getPlayerFaction = function(a) error('boom') end }"));
  log_.clear();
  p.getFaction();
  EXPECT_EQ(linesWith(failureLine("CClientCharPlayer::getFaction", "")), 1);
}

TEST_F(CharPlayerTest, FactionEffectFollowsTheBattlefieldSide) {
  // This is a reference to the shared values, so the player reads what is set here; TearDown
  // replaces them with defaults.
  client::scripts::ScriptConfigValues& values = client::scripts::scriptConfigValues();
  values.redFactionId = 11;
  values.blueFactionId = 12;
  values.redFactionEffect = "red_fx";
  values.blueFactionEffect = "blue_fx";
  values.factionEffectPosition = 3;
  CClientCharPlayer p(0);
  // A change refreshes the head text.
  struct Step {
    uint32_t faction;
    bool changed;
    Lines seen;
  } steps[] = {
      {11, true, {"addEffect red_fx 3 -> 100"}},
      {11, false, {}},
      {12, true, {"stopEffect 100 0.5", "addEffect blue_fx 3 -> 101"}},
      {5, true, {"stopEffect 101 0.5"}},
      {6, true, {}},
  };
  // The steps build on one player. Leaving a side stops its effect before the new side's effect
  // starts, so 11 to 12 stops 100 and then adds 101. Moving to 5, which is neither side, just
  // stops 101, and 5 to 6 counts as a change with no effect involved.
  for (const Step& s : steps) {
    markHeadText(p);
    EXPECT_EQ(p.setFaction(s.faction), s.changed) << s.faction;
    EXPECT_EQ(points_.take(), s.seen) << s.faction;
    EXPECT_EQ(headTextRefreshed(p), s.changed) << s.faction;
  }
  // The kept effect id returns to 0 once the player belongs to neither side, so a later change has
  // nothing to stop.
  EXPECT_EQ(p._nFactionEffectID, 0u);
}

TEST_F(CharPlayerTest, ReputationTellsTheScriptWithTheOldValue) {
  ASSERT_TRUE(run("Player = { onReputationChanged = function(a, o, n) rec(a, o, n) end }"));
  CClientCharPlayer p(0);
  luabind::globals(L)["A"] = p._objActor;
  // The first value set on a new player is reported as its own old value, giving -20 -20. From the
  // second one on the script gets the real step, -20 to 40.
  for (int32_t reputation : {-20, 40}) {
    markHeadText(p);
    p.setReputation(reputation);
    EXPECT_TRUE(headTextRefreshed(p)) << reputation;
  }
  EXPECT_EQ(calls(), (Lines{"A -20 -20", "A -20 40"}));
  EXPECT_EQ(points_.take(), Lines{});
  // Missing, of the wrong type and raising: the value is kept.
  struct Case {
    const char* script;
    int failures;
  } cases[] = {{"Player = nil", 0},
               {"Player = { onReputationChanged = 1 }", 0},
               {"Player = { onReputationChanged = function() error('bad') end }", 1}};
  // The new value is stored whatever the script does. A missing table or a member that is no
  // function passes without a failure line, and a raised error leaves exactly one.
  for (const Case& k : cases) {
    ASSERT_TRUE(run(k.script));
    log_.clear();
    p.setReputation(7);
    EXPECT_EQ(p._nReputation, 7);
    EXPECT_EQ(linesWith(failureLine("[CClientCharPlayer::setReputation]", "")), k.failures);
  }
}

TEST_F(CharPlayerTest, RedReputationThresholdFromTheStringTableOnce) {
  // Red means strictly below the threshold, so each case tests the threshold and the value one
  // under it. A "0", a missing entry and a text that is no number all fall back to -250; "-100" is
  // taken as it is.
  struct Case {
    const char* text;  // null: no entry
    int32_t below, at;
  } cases[] = {{"0", -251, -250}, {nullptr, -251, -250}, {"-100", -101, -100}, {"abc", -251, -250}};
  for (const Case& k : cases) {
    // Without this reset the threshold of the first case would serve the later ones too, and their
    // table entries would not be read.
    CClientCharPlayer::resetRedReputationThreshold();
    points_.strings.clear();
    if (k.text != nullptr) points_.strings["REPUTATION_RED_VALUE"] = k.text;
    CClientCharPlayer p(0);
    p._nReputation = k.below;
    EXPECT_TRUE(p.isReputationRed()) << (k.text ? k.text : "none");
    p._nReputation = k.at;
    EXPECT_FALSE(p.isReputationRed()) << (k.text ? k.text : "none");
  }
  // Read once: a later change of the table is not seen.
  points_.strings["REPUTATION_RED_VALUE"] = "-1000";
  CClientCharPlayer p(0);
  // The cached threshold is -250 from the last case, so -500 is red. Had the new -1000 been read,
  // -500 would lie above it and the answer would be false.
  p._nReputation = -500;
  EXPECT_TRUE(p.isReputationRed());
}

TEST_F(CharPlayerTest, PkBuffLastsUntilItsEndSecond) {
  CClientCharPlayer p(0);
  points_.now = 1000;
  // The first duration goes to entry 1 and the second to entry 0, both added to the current
  // second: 1000 + 30 and 1000 + 10.
  p.setPkBufDurations(30, 10);
  EXPECT_EQ(p._aPkBufEndTime[1], 1030u);
  EXPECT_EQ(p._aPkBufEndTime[0], 1010u);
  // The end second itself no longer counts: 1029 is inside and 1030 is not. At 1029 the shorter
  // buff, over since 1010, does not end the state.
  struct Case {
    uint64_t now;
    bool has;
  } cases[] = {{1000, true}, {1029, true}, {1030, false}, {1031, false}};
  for (const Case& k : cases) {
    points_.now = k.now;
    EXPECT_EQ(p.isHavePkBuf(), k.has) << k.now;
  }
}

TEST_F(CharPlayerTest, PkBuffEndSaturatesInsteadOfWrapping) {
  CClientCharPlayer p(0);
  points_.now = 1000;
  const uint64_t most = std::numeric_limits<uint64_t>::max();
  // Added plainly, 1000 and the largest value less 10 would wrap to 989, which is already past.
  // The sum is held at the largest value instead.
  p.setPkBufDurations(most - 10, 5);
  EXPECT_EQ(p._aPkBufEndTime[1], most);
  EXPECT_TRUE(p.isHavePkBuf());
  // The second buff ends at 1005, so at 2000 a true answer can come from the saturated end alone.
  points_.now = 2000;
  EXPECT_TRUE(p.isHavePkBuf());  // a wrapped sum would have ended it at once
}

TEST_F(CharPlayerTest, PkStateRebuildsEmbedEffectsOnlyOnAChange) {
  // A rebuild shows "hp" at the gem sum 0 on the transform, and "pk" on
  // the head while the PK state is set.
  EmbedScene scene({{"embed_effect.xml",
                     "<root><effect type=\"pk\" bone=\"Bip01 Head\" level_1=\"fx_pk\""
                     " level_1_start=\"1\" level_1_end=\"1\"/>"
                     "<effect type=\"hp\" level_1=\"fx_hp\" level_1_end=\"9\"/></root>"},
                    {"texiao.xml", EmbedScene::effectsXml({"fx_pk", "fx_hp"})}});
  ASSERT_TRUE(scene.mounted());
  CClientCharPlayer p(0);
  EmbedScene::giveAvatar(p);
  points_.now = 100;
  // No buff is running, so the state stays 0 and nothing is rebuilt; the empty effect list shows
  // it.
  p.refreshPkBufState();
  EXPECT_EQ(EmbedScene::onTransform(p), Lines{});
  p.setPkBufDurations(5, 0);
  p.refreshPkBufState();
  // The second refresh finds the state unchanged. A rebuild here would show up as a further effect
  // or bone request in the checks below.
  p.refreshPkBufState();
  EXPECT_EQ(p._bPKState, 1);
  EXPECT_EQ(EmbedScene::onTransform(p), Lines{"fx_hp"});
  EXPECT_EQ(EmbedScene::boneRequests(p), Lines{"attach Bip01 Head fx_pk"});
  // The buff was set at 100 for 5 seconds, so 105 is the first second without it. This refresh
  // turns the state off and the rebuild takes the head effect away again.
  points_.now = 105;
  p.refreshPkBufState();
  EXPECT_EQ(p._bPKState, 0);
  EXPECT_EQ(EmbedScene::boneRequests(p),
            (Lines{"attach Bip01 Head fx_pk", "detach Bip01 Head fx_pk"}));
  EXPECT_EQ(EmbedScene::inSlot(p, 11), "");
}

TEST_F(CharPlayerTest, OptionBitsAndTheirReaders) {
  // The drive value is the lowest set bit of 37 to 39, read as 1 to 3, and the explore value the
  // lowest of 40 to 42 in the same way. Bits 38 and 39 together thus give 2. Bit 43 alone carries
  // the recruit flag; -1 marks an unused place in the list.
  struct Case {
    int bits[3];
    int32_t drive, explore;
    bool recruit;
  } cases[] = {{{-1, -1, -1}, 0, 0, false}, {{37, 38, 39}, 1, 0, false},
               {{38, 39, -1}, 2, 0, false}, {{39, 40, -1}, 3, 1, false},
               {{41, 42, -1}, 0, 2, false}, {{42, 43, -1}, 0, 3, true}};
  CClientCharPlayer p(0);
  for (const Case& k : cases) {
    uint64_t word = 0;
    // The shifted one has to be 64 bits wide, since these bits lie beyond the width of an int.
    for (int b : k.bits)
      if (b >= 0) word |= uint64_t{1} << b;
    p.setPlayerSwitch(word);
    EXPECT_EQ(p.getDrivePetSwitch(), k.drive) << word;
    EXPECT_EQ(p.getExplorePetSwitch(), k.explore) << word;
    EXPECT_EQ(p.getRecruitChairmanTipSwitch(), k.recruit) << word;
  }
  p.setPlayerSwitch((uint64_t{1} << 1) | (uint64_t{1} << 34));
  EXPECT_TRUE(p.getPlayerSwitchTeam());
  EXPECT_TRUE(p.getPlayerGuildMemPromptSwitch());
  p.setPlayerSwitch(0);
  EXPECT_FALSE(p.getPlayerSwitchTeam());
}

TEST_F(CharPlayerTest, OptionWordReachesTheDialogOnlyForTheLocalPlayer) {
  CClientCharUser user(0);
  user.setDBID(8);
  // The word is passed on for the character the world names as its local player. The other player
  // stores its word 5 without a call.
  world_.user = &user;
  CClientCharPlayer other(0);
  other.setDBID(9);
  other.setPlayerSwitch(5);
  EXPECT_EQ(points_.take(), Lines{});
  user.setPlayerSwitch(6);
  EXPECT_EQ(points_.take(), Lines{"equipSwitch 6"});
  world_.user = nullptr;
}

// The PK mode's icon takes the first free of the ten head slots, with the
// script's place; a later mode resets that slot.
TEST_F(CharPlayerTest, PkModeIconFromTheScriptOrZero) {
  // The place is filled from the vector as x, y, width and height, and the last 1 marks the slot
  // as used. Where the script gives no usable answer the numbers are zero, but the slot is still
  // taken.
  struct Case {
    const char* script;
    HeadIconInfo place;
  } cases[] = {
      {"PK = { getPKModeIcon = function(m) return m * 10 end, "
       "getPKModePosition = function() return Vector4f(1, 2, 3, 4) end }",
       {1, 2, 3, 4, 1}},
      {"PK = { getPKModeIcon = function(m) end, getPKModePosition = function() end }",
       {0, 0, 0, 0, 1}},
      {"PK = nil", {0, 0, 0, 0, 1}},
      {"PK = { getPKModeIcon = function(m) return 0/0 end, getPKModePosition = 5 }",
       {0, 0, 0, 0, 1}},
      {"PK = { getPKModeIcon = function(m) error('x') end, "
       "getPKModePosition = function() return {1, 2} end }",
       {0, 0, 0, 0, 1}},
  };
  const auto same = [](const HeadIconInfo& a, const HeadIconInfo& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
           a.inUse == b.inUse;
  };
  for (const Case& k : cases) {
    ASSERT_TRUE(run(k.script));
    CClientCharPlayer p(0);
    const HeadIconInfo taken{0, 0, 0, 0, 1};
    // Here 9 is the icon's number, not a slot. It occupies slot 0, which leaves slot 1 as the
    // first free one for the PK mode.
    p.setHeadIcon(9, taken);  // slot 0 is taken already
    p.setPKMode(3);
    EXPECT_EQ(p._nPKMode, 3);
    // The field keeps the slot's index rather than the icon the script returned: the first case's
    // script answers 30 for mode 3, and the field still holds 1.
    EXPECT_EQ(p._nPKModeIconID, 1) << k.script;
    EXPECT_TRUE(same(p._aHeadIconInfo[1], k.place)) << k.script;
    EXPECT_EQ(p.headIconCount(), 2);
    // The second mode reuses slot 1, so the count stays at 2. Taking a new slot on every change
    // would use up the ten places.
    p.setPKMode(2);
    EXPECT_EQ(p._nPKModeIconID, 1);
    EXPECT_EQ(p.headIconCount(), 2);
  }
  // The kind points make no head icons of their own.
  EXPECT_EQ(points_.take(), Lines{});
}

TEST_F(CharPlayerTest, PkModeIsAScriptProperty) {
  ASSERT_TRUE(run("PK = { getPKModeIcon = function(m) return m end }"));
  CClientCharPlayer p(0);
  luabind::globals(L)["B"] = luabind::object(L, &p);
  // The plain assignment in the script also does the setter's work: the icon lands in slot 0, the
  // first free one here, and the count becomes 1.
  ASSERT_TRUE(run("B._nPKMode = 5; probe = B._nPKMode"));
  EXPECT_EQ(luabind::object_cast<int>(luabind::globals(L)["probe"]), 5);
  EXPECT_EQ(p._nPKModeIconID, 0);
  EXPECT_EQ(p.headIconCount(), 1);
}

TEST_F(CharPlayerTest, StringPropertiesByTypeAndLength) {
  // Thirty bytes is the longest text accepted, so these two lie on either side of the limit.
  const std::string thirty(30, 'a'), thirtyOne(31, 'b');
  CClientCharPlayer p(0);
  const auto message = stringMessage({entry(55, thirty), entry(56, "bride"), entry(56, thirtyOne),
                                      entry(-3, "skipped"), entry(57, "other")});
  log_.clear();
  p.setProperty(message.data(), static_cast<uint32_t>(message.size()));
  EXPECT_STREQ(p._szStrPro55, thirty.c_str());
  // The 31 byte text for the same property is refused whole, not cut, and the earlier "bride"
  // remains. The walk goes on behind it, since the type error comes from a later entry. Types -3
  // and 57 give one such line between them.
  EXPECT_STREQ(p._szStrPro56, "bride");
  EXPECT_EQ(linesWith("[CClientCharPlayer::setProperty](string): 字符串长度错误！"), 1);
  EXPECT_EQ(linesWith("[CClientCharPlayer::setProperty](string): 错误的属性类型 "), 1);
  // A text with its zero byte inside its length ends there.
  const auto zeroed = stringMessage({{55, 6, 'x', 'y', 0, 'z', 'z', 'z'}});
  p.setProperty(zeroed.data(), static_cast<uint32_t>(zeroed.size()));
  EXPECT_STREQ(p._szStrPro55, "xy");
}

TEST_F(CharPlayerTest, StringPropertyWalkStopsAtAnEntryPastTheMessage) {
  CClientCharPlayer p(0);
  // The second entry claims 40 bytes where 3 are left; the third count is
  // never reached. The first entry stays applied.
  auto message = stringMessage({entry(55, "first"), entry(56, "abc", 37)});
  // The count is raised to 3 although two entries were written, so the walk has to stop at the
  // broken second entry and not at the count.
  message[10] = 3;
  log_.clear();
  p.setProperty(message.data(), static_cast<uint32_t>(message.size()));
  EXPECT_STREQ(p._szStrPro55, "first");
  EXPECT_STREQ(p._szStrPro56, "");
  // Entries are numbered from 0 in the log, so entry 1 is the second one.
  EXPECT_EQ(linesWith("[CClientCharPlayer::setProperty] entry 1 runs past the message"), 1);
  // A count beyond the entries stops at the message's end the same way.
  auto counted = stringMessage({entry(56, "ok")});
  counted[10] = 9;
  log_.clear();
  p.setProperty(counted.data(), static_cast<uint32_t>(counted.size()));
  EXPECT_STREQ(p._szStrPro56, "ok");
  EXPECT_EQ(linesWith("entry 1 runs past the message"), 1);
  // Too short for a count: nothing.
  p.setProperty(counted.data(), 10);
  EXPECT_STREQ(p._szStrPro56, "ok");
}

TEST_F(CharPlayerTest, StallOpensAndCloses) {
  CClientCharPlayer p(0);
  // A player in sight, with its stall line over the head.
  p._transform =
      orvix::utils::AutoRef<orvix::engine::Ntransform>(q5Kernel_CreateObject("Ntransform"));
  p._aSceneNodes[2] =
      orvix::utils::AutoRef<orvix::engine::Node>(q5Kernel_CreateObject("Ntransform"));
  // The line starts hidden, so that finding it shown after the stall opens proves the refresh.
  p._aSceneNodes[2]->setShow(0);
  // The stall takes the character off its mount and closing it seats it
  // again: the ride flag follows, and the stall look with the state.
  ASSERT_EQ(p._bUseMountNode, 1);
  p.setStallState("My stall");
  EXPECT_EQ(p._eState, 10);
  EXPECT_EQ(p._strStallName, "My stall");
  EXPECT_EQ(p._bUseMountNode, 0);
  EXPECT_EQ(p._aSceneNodes[2]->getShow(), 1);
  EXPECT_EQ(points_.take(), Lines{});
  // A null name closes the stall: the state goes from 10 to 2, the name is emptied, and the mount
  // flag and the line over the head return to where they were.
  p.setStallState(nullptr);
  EXPECT_EQ(p._eState, 2);
  EXPECT_EQ(p._strStallName, "");
  EXPECT_EQ(p._bUseMountNode, 1);
  EXPECT_EQ(p._aSceneNodes[2]->getShow(), 0);
  EXPECT_EQ(points_.take(), Lines{});
  // The stall's events are not left for a later test.
  orvix::kernel::getScriptListenerRegistry().dispatchCustomEvents();
}

TEST_F(CharPlayerTest, GatherActionsCallTheGatherScript) {
  CClientCharPlayer p(0);
  luabind::globals(L)["A"] = p._objActor;
  struct Case {
    const char* script;
    Lines calls;
    int failures;
  } cases[] = {
      {"gather = { startAction = function(a, v) rec('start', a, v) end, "
       "stopAction = function(a) rec('stop', a) end }",
       {"start A 4", "stop A"},
       0},
      {"gather = nil", {}, 0},
      {"gather = { startAction = 1 }", {}, 0},
      {"gather = { startAction = function() error('s') end, stopAction = function() error('t') "
       "end }",
       {},
       2},
  };
  for (const Case& k : cases) {
    ASSERT_TRUE(run(k.script));
    // The script's record of calls grows across cases, so it is emptied before each one.
    ASSERT_TRUE(run("calls = {}"));
    log_.clear();
    p.startGatherAction(4);
    p.stopGatherAction();
    EXPECT_EQ(calls(), k.calls) << k.script;
    // Each action reports its own failure under its own name. In the last case both raise, which
    // gives the sum of 2; absent functions add nothing.
    EXPECT_EQ(
        linesWith(failureLine("[CClientCharPlayer::startGatherAction]gather.startAction", "")) +
            linesWith(failureLine("[CClientCharPlayer::stopGatherAction]gather.stopAction", "")),
        k.failures)
        << k.script;
  }
}

// Titles the test's item database knows.
class TitlePoints : public RecordingKindPoints {
 public:
  std::map<uint32_t, zephrin::TitleInfo> titles;
  // The result points into the map, so it is good as long as the entry stays there. An unknown id
  // gives null.
  const zephrin::TitleInfo* findTitle(uint32_t id) override {
    auto found = titles.find(id);
    return found != titles.end() ? &found->second : nullptr;
  }
};

TEST_F(CharPlayerTest, TitlePropertiesReachTheTitleScript) {
  TitlePoints points;
  zephrin::TitleInfo first{}, second{};
  // The upper and lower 16 bits of valueX reach the script as two numbers: 0x00020003 becomes 2
  // and 3. valueY follows as the value.
  first.func[0] = 1, first.valueX[0] = 0x00020003, first.valueY[0] = 40;
  first.func[1] = 2, first.valueX[1] = 0x00050006, first.valueY[1] = 50;  // not kind 1
  first.func[2] = 1, first.valueX[2] = 0x00070008, first.valueY[2] = 60;
  second.func[1] = 1, second.valueX[1] = 0x00090001, second.valueY[1] = 70;
  points.titles[4] = first;
  points.titles[9] = second;
  // The player asks these points for its titles from here on. They are local to the test, so the
  // fixture's own are put back at the end.
  client::characters::setCharKindPoints(&points);
  ASSERT_TRUE(
      run("Title = { onAddProTitle = function(a, add, id, hi, lo, v) "
          "rec(a, add, id, hi, lo, v) end }"));
  CClientCharPlayer p(0);
  luabind::globals(L)["A"] = p._objActor;
  // The arguments are the title laid down and the title taken up. The script hears the new title's
  // values first, with true, and then the old one's, with false.
  p.modifyAttributeByTitle(9, 4);
  p.modifyAttributeByTitle(255, 77);  // none laid down, an unknown one taken up
  EXPECT_EQ(calls(), (Lines{"A true 4 2 3 40", "A true 4 7 8 60", "A false 9 9 1 70"}));
  // Titles 9 and 4 hold three values of kind 1 between them, yet one line is expected per case: a
  // failure is logged once, not once for each value. Type 0 in the texts is Lua's nil.
  struct Case {
    const char* script;
    const char* line;
  } cases[] = {{"Title = nil", "[Title]: nObjType(0) is not table!"},
               {"Title = {}", "[Title.onAddProTitle]: nObjType(0) is not function!"},
               {"Title = { onAddProTitle = function() error('t') end }",
                "[LUA]error occurred when call [Player::modifyAttributeByTitle]: "
                "Title.onAddProTitle"}};
  for (const Case& k : cases) {
    ASSERT_TRUE(run(k.script));
    log_.clear();
    p.modifyAttributeByTitle(9, 4);
    EXPECT_EQ(linesWith(k.line), 1) << k.script;
  }
  client::characters::setCharKindPoints(&points_);
}

// Item looks the test's item database knows.
class ItemLookPoints : public RecordingKindPoints {
 public:
  std::map<uint32_t, int32_t> looks;
  // An item the map lacks has look 0, which the player still equips as a look.
  int32_t itemLook(uint32_t id) override {
    auto found = looks.find(id);
    return found != looks.end() ? found->second : 0;
  }
};

TEST_F(CharPlayerTest, OptionBitElevenShowsTheHeadItemOrTheHairStyle) {
  ItemLookPoints points;
  points.looks[3001] = 777;
  client::characters::setCharKindPoints(&points);
  // The player keeps a pointer to this look, so it is declared before the player and outlives it.
  client::characters::CharModelConfig look;
  look._detail.hairStyles.resize(2);
  look._detail.hairStyles[0].show = 501;
  look._detail.hairStyles[1].show = 502;
  CClientCharPlayer p(0);
  // The script's equip records its arguments and returns true, which lets the test read what
  // reaches the model.
  define(p, "function A.equip(self, p, c) rec('equip', p, c) return true end");
  p._pModelConfig = &look;
  constexpr uint64_t kHead = uint64_t{1} << 11;
  // Each step on from the one before: the worn head item (0: none), the
  // look record's hair style, the option word, and what reaches the model.
  struct Step {
    const char* what;
    uint32_t headItem;
    uint8_t hair;
    uint64_t word;
    Lines equipped;
  } steps[] = {
      {"cleared: the hair style", 3001, 1, 0, {"equip 0 502"}},
      {"other bits: no change", 3001, 1, uint64_t{1} << 5 | 1, {}},
      {"set: the head item's look", 3001, 1, kHead, {"equip 0 777"}},
      {"set again with another bit: no change", 0, 0, kHead | 2, {}},
      {"cleared: the hair style", 0, 0, 0, {"equip 0 501"}},
      {"set with no head item: the hair style", 0, 1, kHead, {"equip 0 502"}},
      {"cleared, a hair style beyond the look's", 3001, 2, 0, {}},
      {"set, an item the table lacks: its default look", 9, 0, kHead, {"equip 0 0"}},
  };
  // Changing the worn item or the hair style does nothing by itself; the model is touched when bit
  // 11 changes. The hair style is an index into the look's list, so 1 picks 502, and 2 lies beyond
  // the two entries and equips nothing.
  for (const Step& step : steps) {
    p._aEquip[0].nID = step.headItem;
    p._lookInfo[0] = step.hair;
    ASSERT_TRUE(run("calls = {}"));
    p.setPlayerSwitch(step.word);
    EXPECT_EQ(calls(), step.equipped) << step.what;
    EXPECT_EQ(p._bShowHeadEquip, (step.word & kHead) != 0 ? 1 : 0) << step.what;
  }
  // Without a look only a worn head item reaches the model.
  p._pModelConfig = nullptr;
  p._aEquip[0].nID = 3001;
  ASSERT_TRUE(run("calls = {}"));
  // Clearing first makes the next word a real change of the bit. With no look there is no hair
  // style to show, so this call equips nothing.
  p.setPlayerSwitch(0);
  p.setPlayerSwitch(kHead);
  EXPECT_EQ(calls(), Lines{"equip 0 777"});
  EXPECT_EQ(p._anAvataComponent[0], 777);
  client::characters::setCharKindPoints(&points_);
}

TEST_F(CharPlayerTest, TheHeadItemsLookIsItsShowValueInTheItemTable) {
  const FreshDataTables freshTables;
  orvix::test::TempDir folder;
  std::ofstream(folder.path() / "item.xml")
      << "<root><item id=\"3001\" name=\"helm\" show=\"777\"/>"
         "<item id=\"3002\" name=\"hood\" show=\"778\"/></root>";
  orvix::test::DataConfigMount mount(folder.path().string());
  ASSERT_TRUE(mount.mounted());
  // These are the plain kind points instead of the recording ones, so the look is read from the
  // mounted item.xml. Of the two items there the second is worn, which shows that the row is found
  // by its id.
  client::characters::CharKindPoints tables;
  client::characters::setCharKindPoints(&tables);
  CClientCharPlayer p(0);
  define(p, "function A.equip(self, p, c) rec('equip', p, c) return true end");
  p._aEquip[0].nID = 3002;
  p.setPlayerSwitch(0);
  p.setPlayerSwitch(uint64_t{1} << 11);
  EXPECT_EQ(calls(), Lines{"equip 0 778"});
  client::characters::setCharKindPoints(&points_);
}

TEST_F(CharPlayerTest, ItemTradeAsksTheCallBackScript) {
  // Trade is refused when the script answers false. A missing table, a member that is no function,
  // the number 0 and a raised error all leave it allowed.
  struct Case {
    const char* script;
    bool answer;
  } cases[] = {
      {"CallBack = { canItemTrade = function(a, i) return i ~= 3 end }", false},
      {"CallBack = { canItemTrade = function(a, i) return true end }", true},
      {"CallBack = nil", true},
      {"CallBack = { canItemTrade = 'x' }", true},
      {"CallBack = { canItemTrade = function(a, i) return 0 end }", true},
      {"CallBack = { canItemTrade = function(a, i) error('e') end }", true},
  };
  CClientCharPlayer p(0);
  for (const Case& k : cases) {
    ASSERT_TRUE(run(k.script));
    EXPECT_EQ(p.canItemTrade(3), k.answer) << k.script;
  }
}

TEST_F(CharPlayerTest, MercenaryFromTheWorldsMercenaries) {
  CClientCharPlayer p(0), mercenary(0);
  mercenary.MPID = bxMPID(40, 2);
  EXPECT_EQ(p.getMercenary(), nullptr);
  p.setMercenary(&mercenary);
  // The player's mercenary is looked up in the world by its handle at the time of asking. Setting
  // it is not enough, and adding it to the map afterwards is, without setting it again.
  EXPECT_EQ(p.getMercenary(), nullptr);  // not in the world's map
  world_.mercenaries[mercenary.MPID.value()] = &mercenary;
  EXPECT_EQ(p.getMercenary(), &mercenary);
}

TEST_F(CharPlayerTest, ScriptMembersReachThePlayer) {
  CClientCharPlayer p(0);
  // The expected text follows from these two values: -300 lies below the default threshold of
  // -250, and bit 38 gives the drive value 2. No PK buff was set, hence the final false.
  p._nReputation = -300;
  p.setPlayerSwitch(uint64_t{1} << 38);
  luabind::globals(L)["A"] = p._objActor;
  ASSERT_TRUE(
      run("local u = A._pUnit\n"
          "probe = tostring(u:isReputationRed()) .. ' ' .. u:getDrivePetSwitch() .. ' ' "
          ".. tostring(u:isHavePkBuf())"));
  EXPECT_EQ(luabind::object_cast<std::string>(luabind::globals(L)["probe"]), "true 2 false");
}

}  // namespace
}  // namespace cvchars::test
