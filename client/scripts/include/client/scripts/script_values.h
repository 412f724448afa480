#pragma once
// The script configuration values: numbers, texts, flags and tables the
// scripts define under dotted global names, copied into program variables
// by loadLuaConstValue. Each variable keeps its built-in default until a
// script defines the value with the right type; a value a script removes
// later keeps the last copy. Main thread only.
#include <array>
#include <string>

#include <luabind/object.hpp>

namespace client::scripts {

// The sixteen floats of the camera presets before any script sets them:
// rows 1 and 2 {-4.2, -4.2, -4.2, 5.94}, rows 3 and 4 {-5.4, -2.7, -5.4, 7.64}.
// clang-format off
inline constexpr std::array<float, 16> kDefaultSight = {
    -4.2f, -4.2f, -4.2f, 5.94f,
    -4.2f, -4.2f, -4.2f, 5.94f,
    -5.4f, -2.7f, -5.4f, 7.64f,
    -5.4f, -2.7f, -5.4f, 7.64f};
// clang-format on

struct ScriptConfigValues {
  int duelNeedHonor = 10;                              // "PK.DUEL_NEED_HONOR"
  float gravity = 20.0f;                               // "mylib.GRAVITY"
  float waitBattleEndTime = 5.0f;                      // "mylib.waitBattleEndTime"
  float leaveBattleDelay = 5.0f;                       // "...tBattleConfig.nLeaveBattleDelay"
  int soulLevelUpHint = 30;                            // "Global_Config.SoulLevelUpHint"
  std::array<float, 16> defaultSight = kDefaultSight;  // "Global_Config.DefaultSight"
  float sightLengthMin = 1.5f;                         // "Global_Config.SightLengthMin", never ~0
  float sightLengthMax = 10.0f;                        // "Global_Config.SightLengthMax", never ~0
  float moveToNpcDistancePercent = 0.5f;               // "Global_Config.g_fMoveToNPCDisPercent"
  float sightAlphaLength = 1.5f;                       // "Global_Config.SightAlphaLen"
  float minSynchronizeDistanceSq = 0.25f;              // "...g_fMinSynchronizeDisSQ"
  float maxSynchronizeDistanceSq = 25.0f;              // "...g_fMaxSynchronizeDisSQ"
  float angleForWaitSynchronize = 0.7f;                // "...g_fAngleForWaitSynchronize"
  float modifyHeartThrob = 2.0f;                       // "...g_fModifyHeartThrob"
  luabind::object formulaForEquipLook;                 // "Global_Config.formulaForEquipLook"
  luabind::object formulaForProfessionColor;           // "PROFESSION.formulaForCalcProfessionColor"
  float charShiftTimeTotal = 0.5f;                     // "Global_Config.CharShiftTimeTotal"
  float charShiftVelocity = 1.0f;                      // "Global_Config.CharShiftVelocity"
  bool charShiftOn = false;                            // "Global_Config.CharShiftOn"
  float charShiftPara = -2.0f;                         // "Global_Config.CharShiftPara"
  std::string swimStepSound;                           // "Actor.SWIM_STEP_SOUND"
  float beginnerButtonSpeed = 0.02f;   // "BeginnersGuide.g_fBeginnerBtnSpeed" / 1000
  float mouseOnCorpseOffsetY = 0.1f;   // "Global_Config.g_fMouseOnCorpseOfsY"
  int redFactionId = -1;               // "Battlefield.RED_FACTION_ID"
  int blueFactionId = -1;              // "Battlefield.BLUE_FACTION_ID"
  std::string redFactionEffect;        // "Battlefield.BattlefieldFactionEffect.Red"
  std::string blueFactionEffect;       // "Battlefield.BattlefieldFactionEffect.Blue"
  int factionEffectPosition = 0;       // "...BattlefieldFactionEffect.EffectPos"
  int worldSpeakCost = 10000;          // "mylib.g_WorldSpeakCost"
  int worldSpeakLevel = 30;            // "mylib.g_WorldSpeakLevel"
  int critCureMagicEffect = 0;         // "Hit_effect.CrtatkCureMagicEffect"
  int playerCorpseCountMax = 6;        // "Global_Config.g_nPlayerCorpseDisMax"
  float battleMusicDelay = 10.0f;      // "...tBattleConfig.nBattleBGMDelay", seconds
  int battleMusicGapMs = 20000;        // "...tBattleConfig.nBattleBGMSpace" s * 1000
  bool showCurrentRegionTask = false;  // "Global_Config.bShowCurrentRegionTask"
};

// The process's values (made on first use, kept until the process ends).
ScriptConfigValues& scriptConfigValues();

// The number of rows of the value table ("Global_Config.sBattleBGMFile"
// and the two formulas included).
inline constexpr int kScriptValueCount = 36;

}  // namespace client::scripts
