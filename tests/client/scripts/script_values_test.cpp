// The script configuration values and cached functions copied from Lua
// fixtures: every row with its conversion, wrong types and missing names
// keeping the defaults, the zero checks, the playlist and two reloads.
#include <climits>
#include <luabind/luabind.hpp>
#include <string>
#include <vector>

#include "scripts_fixture.h"

namespace cvscripts::test {
namespace {

using client::scripts::cachedFunction;
using client::scripts::cachedFunctionIndex;
using client::scripts::isCachedFunctionDefined;
using client::scripts::loadLuaConstValue;
using client::scripts::ScriptConfigValues;
using client::scripts::scriptConfigValues;

// Runs a script function for one integer result.
template <class... Args>
int callInt(const luabind::object& function, const Args&... args) {
  // luabind hands back a proxy that makes the call when it is converted, so storing it in an int
  // runs the function here, while the arguments are still alive, and fixes the result type.
  const int result = luabind::call_function<int>(function, args...);
  return result;
}

// Gives a value to each field that describe prints. Some are chosen to show a conversion: 25.9 for
// an integer field, 20 for a speed kept as 0.02, 12.5 for a gap kept in milliseconds, and a number
// among the music file names.
const char* const kEveryValue = R"(
PK = {DUEL_NEED_HONOR = 25.9}
mylib = {GRAVITY = 9.5, waitBattleEndTime = 3.25, g_WorldSpeakCost = 500, g_WorldSpeakLevel = 12}
Global_Config = {
  tBattleConfig = {nLeaveBattleDelay = 7.5, nBattleBGMDelay = 4.5, nBattleBGMSpace = 12.5},
  SoulLevelUpHint = 40,
  DefaultSight = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}},
  SightLengthMin = 2.5, SightLengthMax = 30,
  g_fMoveToNPCDisPercent = 0.75, SightAlphaLen = 3.5,
  SimulateSynchronize = {g_fMinSynchronizeDisSQ = 0.5, g_fMaxSynchronizeDisSQ = 36,
                         g_fAngleForWaitSynchronize = 0.25, g_fModifyHeartThrob = 4},
  formulaForEquipLook = function(a) return a * 2 end,
  CharShiftTimeTotal = 0.25, CharShiftVelocity = 3, CharShiftOn = true, CharShiftPara = -4,
  g_fMouseOnCorpseOfsY = 0.5, g_nPlayerCorpseDisMax = 9,
  sBattleBGMFile = {"a.ogg", 7, "b.ogg"},
  bShowCurrentRegionTask = true,
}
PROFESSION = {formulaForCalcProfessionColor = function() return 2 end}
Actor = {SWIM_STEP_SOUND = "swim.wav"}
BeginnersGuide = {g_fBeginnerBtnSpeed = 20}
Battlefield = {RED_FACTION_ID = 3, BLUE_FACTION_ID = -4,
               BattlefieldFactionEffect = {Red = "red.eff", Blue = "blue.eff", EffectPos = 2}}
Hit_effect = {CrtatkCureMagicEffect = 5}
)";

TEST_F(ScriptsTest, EveryValueIsCopiedWithItsConversion) {
  ASSERT_TRUE(run(kEveryValue));
  loadLuaConstValue();
  const ScriptConfigValues& v = scriptConfigValues();
  ScriptConfigValues expected;
  // The fraction is dropped, not rounded: 25.9 gives 25.
  expected.duelNeedHonor = 25;
  expected.gravity = 9.5f;
  expected.waitBattleEndTime = 3.25f;
  expected.leaveBattleDelay = 7.5f;
  expected.soulLevelUpHint = 40;
  // The four rows lie one after another, so row r, column c of the Lua table lands at (r - 1) * 4
  // + (c - 1). Row 2, column 3 holds 7 and goes to index 6; a copy with rows and columns swapped
  // would not match.
  for (int i = 0; i < 16; ++i) expected.defaultSight[i] = static_cast<float>(i + 1);
  expected.sightLengthMin = 2.5f;
  expected.sightLengthMax = 30.0f;
  expected.moveToNpcDistancePercent = 0.75f;
  expected.sightAlphaLength = 3.5f;
  expected.minSynchronizeDistanceSq = 0.5f;
  expected.maxSynchronizeDistanceSq = 36.0f;
  expected.angleForWaitSynchronize = 0.25f;
  expected.modifyHeartThrob = 4.0f;
  // describe prints only whether a function is present, so the copied objects are taken over here
  // to make the texts agree. That they are present and are the right functions is checked below by
  // calling them.
  expected.formulaForEquipLook = v.formulaForEquipLook;
  expected.formulaForProfessionColor = v.formulaForProfessionColor;
  expected.charShiftTimeTotal = 0.25f;
  expected.charShiftVelocity = 3.0f;
  expected.charShiftOn = true;
  expected.charShiftPara = -4.0f;
  expected.swimStepSound = "swim.wav";
  // The script's 20 is divided by 1000.
  expected.beginnerButtonSpeed = 0.02f;
  expected.mouseOnCorpseOffsetY = 0.5f;
  expected.redFactionId = 3;
  expected.blueFactionId = -4;
  expected.redFactionEffect = "red.eff";
  expected.blueFactionEffect = "blue.eff";
  expected.factionEffectPosition = 2;
  expected.worldSpeakCost = 500;
  expected.worldSpeakLevel = 12;
  expected.critCureMagicEffect = 5;
  expected.playerCorpseCountMax = 9;
  expected.battleMusicDelay = 4.5f;
  // The gap is multiplied by 1000: 12.5 becomes 12500.
  expected.battleMusicGapMs = 12500;
  expected.showCurrentRegionTask = true;
  EXPECT_EQ(describe(v), describe(expected));
  ASSERT_TRUE(v.formulaForEquipLook.is_valid());
  EXPECT_EQ(callInt(v.formulaForEquipLook, 21), 42);
  EXPECT_EQ(callInt(v.formulaForProfessionColor), 2);
  // The number among the files is skipped; the character readers come last.
  EXPECT_EQ(hookCalls(),
            (std::vector<std::string>{"bgm a.ogg", "bgm b.ogg", "swim values", "magic values"}));
}

TEST_F(ScriptsTest, WrongTypesAndMissingNamesKeepTheDefaults) {
  // Lua itself would turn strings such as "25" or "-4" into numbers in arithmetic, but the copy
  // must not: a field takes only its own type. Likewise 1 is no boolean for CharShiftOn, and the
  // text "0" for SightLengthMin does not count as a zero length. With tBattleConfig a number, the
  // names below it cannot be reached at all.
  ASSERT_TRUE(run(R"(
PK = {DUEL_NEED_HONOR = "25"}
mylib = {GRAVITY = {}, waitBattleEndTime = true}
Global_Config = {
  tBattleConfig = 5,
  SoulLevelUpHint = function() end,
  DefaultSight = 3,
  SightLengthMin = "0", SightLengthMax = false,
  formulaForEquipLook = "not a function",
  CharShiftOn = 1, CharShiftPara = "-4",
  sBattleBGMFile = "a.ogg",
  bShowCurrentRegionTask = "yes",
}
PROFESSION = 7
Actor = {SWIM_STEP_SOUND = 5}
Battlefield = {BattlefieldFactionEffect = {Red = {}, Blue = true}}
)"));
  loadLuaConstValue();
  const ScriptConfigValues defaults;
  EXPECT_EQ(describe(scriptConfigValues()), describe(defaults));
  EXPECT_FALSE(scriptConfigValues().formulaForEquipLook.is_valid());
  // A plain string in place of the file table adds no music, yet the two character readers still
  // run.
  EXPECT_EQ(hookCalls(), (std::vector<std::string>{"swim values", "magic values"}));
  // Each name that did not resolve is logged by the manager.
  EXPECT_GE(linesWith("in PK.DUEL_NEED_HONOR"), 1);
  EXPECT_GE(linesWith("in Global_Config.formulaForEquipLook"), 1);
  // Hit_effect is not defined at all, so a missing first table is logged just like a wrong type at
  // the end of a name.
  EXPECT_GE(linesWith("in Hit_effect.CrtatkCureMagicEffect"), 1);
}

TEST_F(ScriptsTest, NothingDefinedLeavesEveryDefaultAndLogsInTheCopyOrder) {
  loadLuaConstValue();
  EXPECT_EQ(describe(scriptConfigValues()), describe(ScriptConfigValues{}));
  for (int i = 0; i < client::scripts::kCachedFunctionCount; ++i)
    EXPECT_FALSE(isCachedFunctionDefined(i)) << client::scripts::kCachedFunctionNames[i];
  // Values down to the corpse count, the functions, then the last four.
  const int corpses = firstLineWith("Global_Config.g_nPlayerCorpseDisMax");
  // These two names are the first and the last of the cached functions, at indexes 0 and 92, so
  // their lines mark both ends of that block.
  const int firstFunction = firstLineWith("SoulEquipment.playSoulEquipLevelupEffect");
  const int lastFunction = firstLineWith("ClassExt.OnPlayerExtDataColumn");
  const int delay = firstLineWith("Global_Config.tBattleConfig.nBattleBGMDelay");
  const int regionTask = firstLineWith("Global_Config.bShowCurrentRegionTask");
  // Only this position needs a check against -1. The others must each be greater than the one
  // before, so a line that was not found fails the chain by itself.
  ASSERT_GE(corpses, 0);
  EXPECT_LT(corpses, firstFunction);
  EXPECT_LT(firstFunction, lastFunction);
  EXPECT_LT(lastFunction, delay);
  EXPECT_LT(delay, regionTask);
}

TEST_F(ScriptsTest, SightLengthsOfZeroAreReplacedWithAnErrorLine) {
  // Zero means close to zero in either direction: 1e-8 and -1e-8 are replaced by 1.5 and 10, while
  // 2e-7 stays. A plain negative length such as -3 is kept and logs nothing.
  struct {
    const char* script;
    float min;
    float max;
    int minLines;
    int maxLines;
  } cases[] = {
      {"Global_Config = {SightLengthMax = 0}", 1.5f, 10.0f, 0, 1},
      {"Global_Config = {SightLengthMax = -3}", 1.5f, -3.0f, 0, 0},
      {"Global_Config = {SightLengthMin = 1e-8, SightLengthMax = -1e-8}", 1.5f, 10.0f, 1, 1},
      {"Global_Config = {SightLengthMin = 2e-7, SightLengthMax = 0.5}", 2e-7f, 0.5f, 0, 0},
  };
  for (const auto& c : cases) {
    // The copy leaves a field alone when its name is missing, so without this reset a case would
    // start from the values of the case before.
    resetScriptValues();
    // The line counts are exact for each case, so the lines of earlier cases must not be counted
    // again.
    log_.clear();
    ASSERT_TRUE(run(c.script));
    loadLuaConstValue();
    EXPECT_FLOAT_EQ(scriptConfigValues().sightLengthMin, c.min) << c.script;
    EXPECT_FLOAT_EQ(scriptConfigValues().sightLengthMax, c.max) << c.script;
    EXPECT_EQ(orvix::test::CountLines(log_, "[Global_Config.SightLengthMin] is Zero!\r\n"),
              c.minLines)
        << c.script;
    EXPECT_EQ(orvix::test::CountLines(log_, "[Global_Config.SightLengthMax] is Zero!\r\n"),
              c.maxLines)
        << c.script;
  }
}

// Integers from script numbers beyond the int range, infinite or not a
// number had no defined result; they saturate (NaN gives 0).
TEST_F(ScriptsTest, NumbersConvertToIntegersAndMilliseconds) {
  // Fractions are cut toward zero, so -7.9 gives -7. The gap is scaled before it is limited: 1e12
  // times 1000 is beyond the int range and gives INT_MAX, and 0.0004 becomes 0.4 ms and then 0. In
  // Lua -1/0 is minus infinity and 0/0 is not a number. The last case sets no PK and so expects
  // the default honor of 10.
  struct {
    const char* script;
    int honor;
    int gapMs;
  } cases[] = {
      {"PK = {DUEL_NEED_HONOR = -7.9} Global_Config = {tBattleConfig = {nBattleBGMSpace = 12.5}}",
       -7, 12500},
      {"PK = {DUEL_NEED_HONOR = 1e20} Global_Config = {tBattleConfig = {nBattleBGMSpace = 1e12}}",
       INT_MAX, INT_MAX},
      {"PK = {DUEL_NEED_HONOR = -1/0} Global_Config = {tBattleConfig = {nBattleBGMSpace = 0/0}}",
       INT_MIN, 0},
      {"Global_Config = {tBattleConfig = {nBattleBGMSpace = 0.0004}}", 10, 0},
  };
  for (const auto& c : cases) {
    resetScriptValues();
    ASSERT_TRUE(run(c.script));
    loadLuaConstValue();
    EXPECT_EQ(scriptConfigValues().duelNeedHonor, c.honor) << c.script;
    EXPECT_EQ(scriptConfigValues().battleMusicGapMs, c.gapMs) << c.script;
    // The last case defines no PK; without this it would still read the -1/0 of the case before
    // instead of keeping the default.
    ASSERT_TRUE(run("PK = nil Global_Config = nil"));
  }
}

TEST_F(ScriptsTest, MissingSightRowsAndEntriesKeepTheirDefaults) {
  // Covers each kind of gap: a wrong type and a nil inside row 1, a string instead of row 2, no
  // row 3, and a row 4 with only two keys, one of them a boolean. A bad entry costs only itself,
  // so the 8 after the nil is still copied.
  ASSERT_TRUE(run(R"(Global_Config = {DefaultSight = {
    [1] = {9, "x", nil, 8}, [2] = "row", [4] = {[2] = 1.5, [4] = true}}})"));
  loadLuaConstValue();
  std::array<float, 16> expected = client::scripts::kDefaultSight;
  expected[0] = 9.0f;
  expected[3] = 8.0f;
  // Row 4, column 2 is index 3 * 4 + 1 = 13.
  expected[13] = 1.5f;
  EXPECT_EQ(scriptConfigValues().defaultSight, expected);
}

TEST_F(ScriptsTest, CachedFunctionsAreFilledWhenDefinedAndKeptWhenRemoved) {
  // The three tables show names of different depth: one table, two nested tables, and a plain
  // global function. The 5 under refresh is a name that exists but is no function.
  ASSERT_TRUE(run(R"(
SoulEquipment = {playSoulEquipLevelupEffect = function() return 7 end}
Vehicle = {VehicleDlg = {ShowHide = function(x) return x + 1 end, refresh = 5}}
NMSG_Accept = function() return 3 end
)"));
  loadLuaConstValue();
  const int soul = cachedFunctionIndex("SoulEquipment.playSoulEquipLevelupEffect");
  const int show = cachedFunctionIndex("Vehicle.VehicleDlg.ShowHide");
  const int refresh = cachedFunctionIndex("Vehicle.VehicleDlg.refresh");
  const int accept = cachedFunctionIndex("NMSG_Accept");
  // The indexes are positions in kCachedFunctionNames. Adding, removing or moving a name there
  // shifts the ones behind it and makes these checks fail.
  ASSERT_EQ(soul, 0);
  ASSERT_EQ(accept, 88);
  EXPECT_EQ(cachedFunctionIndex("ClassExt.OnPlayerExtDataColumn"), 92);
  EXPECT_EQ(cachedFunctionIndex("Nobody.knows"), -1);
  int defined = 0;
  for (int i = 0; i < client::scripts::kCachedFunctionCount; ++i)
    defined += isCachedFunctionDefined(i);
  // The three are playSoulEquipLevelupEffect, ShowHide and NMSG_Accept; refresh holds a number and
  // does not count.
  EXPECT_EQ(defined, 3);
  EXPECT_FALSE(isCachedFunctionDefined(refresh));
  EXPECT_EQ(callInt(cachedFunction(soul)), 7);
  EXPECT_EQ(callInt(cachedFunction("Vehicle.VehicleDlg.ShowHide"), 4), 5);
  // An unknown name has index -1, and the lookup by name answers it with an invalid object.
  EXPECT_FALSE(cachedFunction("Nobody.knows").is_valid());

  // Removed from the scripts: the last reference stays.
  ASSERT_TRUE(run("SoulEquipment = nil NMSG_Accept = 12"));
  // One name is now gone and the other holds the number 12. Neither replaces the stored function,
  // so the old ones still answer 7 and 3.
  loadLuaConstValue();
  EXPECT_EQ(callInt(cachedFunction(soul)), 7);
  EXPECT_EQ(callInt(cachedFunction(accept)), 3);
  (void)show;
}

TEST_F(ScriptsTest, ReloadLuaConstValueTwiceAppendsThePlaylistTwice) {
  // Registered twice (a second registration of one name would otherwise
  // be an overload the call cannot choose from).
  client::scripts::regReloadLuaConstValue();
  client::scripts::regReloadLuaConstValue();
  // The 5 is no file name and n is no list entry with a text, so only the two strings may reach
  // the music hook.
  ASSERT_TRUE(run(R"(Global_Config = {sBattleBGMFile = {"a.ogg", 5, "b.ogg", n = 4},
                                      tBattleConfig = {nBattleBGMDelay = 2}}
                     mylib = {GRAVITY = 9.5})"));
  // Each call is a complete copy with all its hooks. Nothing empties the playlist in between, so
  // the same four hook calls come twice.
  ASSERT_TRUE(run("ReloadLuaConstValue() ReloadLuaConstValue()"));
  EXPECT_EQ(hookCalls(),
            (std::vector<std::string>{"bgm a.ogg", "bgm b.ogg", "swim values", "magic values",
                                      "bgm a.ogg", "bgm b.ogg", "swim values", "magic values"}));
  EXPECT_FLOAT_EQ(scriptConfigValues().battleMusicDelay, 2.0f);
  // A value the scripts removed keeps the last copy.
  ASSERT_TRUE(run("mylib = nil Global_Config.tBattleConfig = nil ReloadLuaConstValue()"));
  // The copy writes a field only when its name resolves, so 9.5 from the earlier reload remains
  // and does not fall back to the default.
  EXPECT_FLOAT_EQ(scriptConfigValues().gravity, 9.5f);
  EXPECT_FLOAT_EQ(scriptConfigValues().battleMusicDelay, 2.0f);
  // This global comes from the registration and not from a fixture script, so the test removes it
  // itself.
  ASSERT_TRUE(run("ReloadLuaConstValue = nil"));
}

}  // namespace
}  // namespace cvscripts::test
