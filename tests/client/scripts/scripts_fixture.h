// The manager's main state for the script loading tests: the script
// configuration values and cached functions put back to their built-in
// state around each test, the globals the fixtures define removed, and the
// hooks recording into one list.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "client/scripts/cached_functions.h"
#include "client/scripts/load_const_values.h"
#include "client/scripts/script_values.h"
#include "script/runtime/runtime_fixture.h"

namespace cvscripts::test {

inline std::vector<std::string>& hookCalls() {
  static std::vector<std::string> calls;
  return calls;
}

inline void recordBattleMusic(const char* file) {
  hookCalls().push_back(std::string("bgm ") + file);
}
inline void recordSwimReader() { hookCalls().push_back("swim values"); }
inline void recordMagicReader() { hookCalls().push_back("magic values"); }

// The first segments of every name the copy reads, and the tables the
// fixtures add.
inline std::set<std::string> fixtureGlobals() {
  std::set<std::string> names = {"PK",    "mylib",          "Global_Config",      "PROFESSION",
                                 "Actor", "BeginnersGuide", "Battlefield",        "Hit_effect",
                                 "order", "RenderQuality",  "SetViewFrustumPlane"};
  for (const char* name : client::scripts::kCachedFunctionNames)
    names.insert(std::string(name, std::strcspn(name, ".")));
  return names;
}

inline void resetScriptValues() {
  client::scripts::scriptConfigValues() = client::scripts::ScriptConfigValues{};
  for (int i = 0; i < client::scripts::kCachedFunctionCount; ++i)
    client::scripts::cachedFunction(i) = luabind::object();
}

// Every plain value of the copy as one text, for comparisons of the whole.
inline std::string describe(const client::scripts::ScriptConfigValues& v) {
  std::ostringstream out;
  out << v.duelNeedHonor << ' ' << v.gravity << ' ' << v.waitBattleEndTime << ' '
      << v.leaveBattleDelay << ' ' << v.soulLevelUpHint << " [";
  for (float f : v.defaultSight) out << f << ' ';
  out << "] " << v.sightLengthMin << ' ' << v.sightLengthMax << ' ' << v.moveToNpcDistancePercent
      << ' ' << v.sightAlphaLength << ' ' << v.minSynchronizeDistanceSq << ' '
      << v.maxSynchronizeDistanceSq << ' ' << v.angleForWaitSynchronize << ' ' << v.modifyHeartThrob
      << ' ' << v.formulaForEquipLook.is_valid() << ' ' << v.formulaForProfessionColor.is_valid()
      << ' ' << v.charShiftTimeTotal << ' ' << v.charShiftVelocity << ' ' << v.charShiftOn << ' '
      << v.charShiftPara << " '" << v.swimStepSound << "' " << v.beginnerButtonSpeed << ' '
      << v.mouseOnCorpseOffsetY << ' ' << v.redFactionId << ' ' << v.blueFactionId << " '"
      << v.redFactionEffect << "' '" << v.blueFactionEffect << "' " << v.factionEffectPosition
      << ' ' << v.worldSpeakCost << ' ' << v.worldSpeakLevel << ' ' << v.critCureMagicEffect << ' '
      << v.playerCorpseCountMax << ' ' << v.battleMusicDelay << ' ' << v.battleMusicGapMs << ' '
      << v.showCurrentRegionTask;
  return out.str();
}

class ScriptsTest : public orvix::test::ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    resetScriptValues();
    client::scripts::ScriptValueHooks hooks;
    hooks.addBattleMusicFile = recordBattleMusic;
    hooks.readSwimEffectValues = recordSwimReader;
    hooks.readMagicEffectValues = recordMagicReader;
    client::scripts::setScriptValueHooks(hooks);
    hookCalls().clear();
  }
  void TearDown() override {
    std::string clear;
    for (const std::string& name : fixtureGlobals()) clear += name + " = nil\n";
    EXPECT_TRUE(manager_->DoString(clear.c_str()));
    resetScriptValues();
    client::scripts::setScriptValueHooks({});
    ManagerTest::TearDown();
  }

  bool run(const std::string& chunk) { return manager_->DoString(chunk.c_str()); }
  // The log lines that contain the text.
  int linesWith(const std::string& text) const {
    int n = 0;
    for (const std::string& line : log_.lines()) n += line.find(text) != std::string::npos;
    return n;
  }
  // The position of the first log line that contains the text; -1 when none.
  int firstLineWith(const std::string& text) const {
    const std::vector<std::string> lines = log_.lines();
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
  }
};

}  // namespace cvscripts::test
