// The characters' script members called with arguments the input chooses:
// each step picks a character (a base character, the local player, an NPC,
// a monster, or a local player that was destroyed while a script object of
// it was kept), a member, and up to four arguments of any kind (nil,
// booleans, integers, huge and non-finite numbers, texts, vectors, tables,
// other characters, the departed one, and a character of another class). A
// member whose arguments match none of its registrations raises a script
// error only; a member called on the departed character fails with
// "character has left the world"; no C++ exception leaves a call, the stack
// height never changes, and every log line is one the members name.
#include <lauxlib.h>
#include <lua.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <luabind/luabind.hpp>
#include <memory>
#include <string>

#include "client/characters/client_char_monster.h"
#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "orvix/math/vector3f.h"
#include "orvix/math/vector4i.h"
#include "quiet_log.h"
#include "support/capture_appender.h"
#include "support/character_script_bindings.h"

namespace {

using client::characters::CClientCharBase;

const char* const kMembers[] = {"_nType",
                                "DBID",
                                "Ptr",
                                "MPID",
                                "Name",
                                "Level",
                                "HP",
                                "MaxHP",
                                "Race",
                                "MobType",
                                "_nAttackAbleFlag",
                                "_fMoveAngle",
                                "_vPos",
                                "Dead",
                                "canUseSkillOnTarget",
                                "isMoving",
                                "_vTurnDestDir",
                                "isTeamSame",
                                "GetTeamIndex",
                                "GetTransform",
                                "addEffect",
                                "getLuaBuffer",
                                "GetEquip",
                                "SetModelRenderAlpha",
                                "RegulatePos",
                                "setHeadIcon",
                                "resetHeadIcon",
                                "setHeadText",
                                "resetHeadText",
                                "removeHeadIcon",
                                "getHeadIconCount",
                                "GetTypeWhenMob",
                                "CheckJumpEx",
                                "_vScale",
                                "GetDirection",
                                "getSpeed",
                                "setTargetInfo",
                                "getTargetObj",
                                "isSameTarget",
                                "_mpidTeamLocal",
                                "getDistance",
                                "getDistanceSq",
                                "getPathDistance",
                                "isTargetFront",
                                "_eState",
                                "setState",
                                "canDoAction",
                                "moveToPos",
                                "moveToTarget",
                                "moveNearPos",
                                "_nNameColorDef",
                                "SetDesc",
                                "GetAttachEquipID",
                                "getEquipID",
                                "useSkill",
                                "addCosplayDelay",
                                "isCanRideNow",
                                "_MoveTowards",
                                "_cSeatPos",
                                "getMapID",
                                "GetTeam",
                                "isTeamCaptain",
                                "setPosition",
                                "setDirection",
                                "SetDir",
                                "setCharacterBoneRotation",
                                "markBeginnersGuide",
                                "haveBeginnersGuide",
                                "markNewEncourage",
                                "getNewEncourageState",
                                "selectEncourage",
                                "isTeamMemberCountOk",
                                "isTeamMemberSexSame",
                                "checkTeamLV",
                                "getTargetDis",
                                "setDuelTarget",
                                "isDuelTarget",
                                "setAutoShowGuideDlg",
                                "haveActivityTool",
                                "getDiscount",
                                "GetType",
                                "GetMobType",
                                "setStandInBattle",
                                "pauseAutoMove",
                                "continueAutoMove",
                                "__eq",
                                "push_back",
                                "getInvItem",
                                "getEmptyInvCount",
                                "isInvEmptyEnough",
                                "getFirstEmptyInventory",
                                "lockItem",
                                "makeItemIndexList",
                                "makeUseItemIndexList",
                                "traversalLuaBufferFunc",
                                "getDialogNPC",
                                "checkHPNotFull",
                                "setTimeLeftForBattleStateEnd",
                                "getItemIDByIndex",
                                "isLockItem",
                                "checkProfession",
                                "findTaskMonsterNum",
                                "findCompleteTask",
                                "isTaskDefeat",
                                "dlgQuestShow",
                                "getEquipItem",
                                "setDBLvl",
                                "getVipDataValue",
                                "checkFamous",
                                "traversalSkill",
                                "getItemSet",
                                "getGuildName",
                                "isChairman",
                                "getMemberDataByName",
                                "npcDialog",
                                "setHPProgressBar",
                                "getPet",
                                "getPetDataByIndex",
                                "getPetCellIndex",
                                "isLockPet",
                                "lockPet",
                                "isVipPet",
                                "checkPetNum",
                                "checkPetHMPNotFull",
                                "getPetSelectSkillID",
                                "refreshPetSkill",
                                "clearPetSkill",
                                "makePetIndexList",
                                "isShowPetFaithOk",
                                "getItemPrompt",
                                "getPetPrompt",
                                "testCondition_STR",
                                "sellItem",
                                "checkGold",
                                "npcContactClose",
                                "isFlyPointActive",
                                "activeFlyPoint",
                                "useSkillCancel",
                                "synchronizeAbility",
                                "useAbilityJump",
                                "getLook",
                                "setLookInfo",
                                "getHairStyleIcon",
                                "getShoulderLook",
                                "isModelLoaded",
                                "setShowAllHeadIcon",
                                "addBufferInfoToChatlog",
                                "getMapMountQuality",
                                "getMapAllowMercenary",
                                "getEncourageState",
                                "requestLatestRankingChartByType",
                                "getMapBaseID",
                                "GetClientMapFromServer",
                                "getCurRegion",
                                "getCurClientRegionByLevel",
                                "isInSiegeWarRegion",
                                "isInManorPlantRegion",
                                "isInManorBuildRegion",
                                "getAttackable",
                                "changeStateByAction",
                                "changeStateByActionSend",
                                "onChangePKMode",
                                "Mount",
                                "setHorse",
                                "canUseSkill",
                                "playSoundByName",
                                "playSoundFile",
                                "playModelSpeakByType",
                                "checkTeamFavor",
                                "isTeamFavorOk",
                                "playSound",
                                "RefreshEquip",
                                "SetModel",
                                "playHitModelEffect",
                                "setBoneRotateDir",
                                "Cosplay",
                                "pauseCosplay",
                                "continueCosplay",
                                "addCosplay",
                                "removeCosplay",
                                "getCosplayEquipLook",
                                "showEmbedEffect",
                                "detachEmbedEffect",
                                "playEmbedEffectAsSkillEffect",
                                "AddEffectText",
                                "changePeerageIcon",
                                "changeReputationIcon",
                                "getSkillInfoByIndex",
                                "getVehicleSeat",
                                "useSkillAsAbility",
                                "unMount",
                                "resetSynchronizeState",
                                "GetFatigueTime",
                                "GetFatigueType",
                                "getUserLastLogoutTime",
                                "getUserLastLogInTime",
                                "getOnlineTime",
                                "luaExtDataOK"};
constexpr size_t kMemberCount = sizeof kMembers / sizeof kMembers[0];

// Calls obj[name](obj, ...) when it is a function, else sets obj[name] to
// the first argument (a property write), else reads it.
constexpr const char* kDriver =
    "return function(obj, name, write, ...)\n"
    "  local f = obj[name]\n"
    "  if type(f) == 'function' then return f(obj, ...) end\n"
    "  if write then obj[name] = (...) end\n"
    "  return f\n"
    "end";

struct World {
  lua_State* L = nullptr;
  int driver = LUA_NOREF;
};

// Every line a step writes must be one the members name: their own Error
// lines, the actor protocol's, the neutral answers of the points nothing
// fills yet, the item table's lines when a member reads it on first need
// (the fuzz world has no item files), the script manager's line for a
// script table the fuzz world has not got ("Actor", which the local
// player's jump asks), and the call scope's line for a failed script call.
// A C++ exception that the scope could only call unknown, or a class that
// luabind does not know, is a finding.
orvix::test::CaptureAppender& capture() {
  static orvix::test::CaptureAppender appender;
  return appender;
}

constexpr const char* kLinePrefixes[] = {
    "[ActorLua::", "[ActorMove::", "[CClientCharBase::", "[CClientCharPlayer::",
    "[CClientCharUser::", "[CClientCharMercenary::", "[CharacterWorld] no game object answers ",
    "[CharKindPoints] nothing answers ", "[CharEffects] nothing plays ",
    "[ItemScriptPoints]no feature yet: ", "[ItemDBClient::loadItemInfo]",
    "[ItemDBClient::loadItemSet]",
    "[dallow-ActorLua-Attribute-]:", "[EntityFSM::", "[LuaEnum::getEnum]",
    "[LuaManager::checkObjType]", "[DisplayFigure",
    "[SynchronizeManager::", "[action]:", "[Actor]: nObjType(",
    "[getClassExtXValue -- funcGetClassExtValue]: ", "[luaMakeItemIndexList]",
    "[luaMakeUseItemIndexList]", "[luaMakePetIndexList]", "[luaCCheckProfession]", "[GameDialogs] ",
    "[ClientChar] ", "[ClientUser] ", "[luaGetLuaBufferBaseFunc",
    "[CArrayForFlag<Size, MinValue>::checkFlag]", "[TextOutputs]no chat log lines yet", "[LoadXML]",
    "[CMobDB::getBookPoint]", "[LUA]error occurred when call ", "LuaManager created.",
    "[ODE] configuration: ",
    // A hint shown without the string table and the chat log, which this
    // world lacks.
    "stringres.xml Invalid", "[TextOutputs]no chat log yet"};
constexpr const char* kLineTexts[] = {"_pUnit is NULL!", "User has not team!",
                                      "Team has not caption!", "Find team member("};
constexpr const char* kFindings[] = {"nknown exception", "nknown C++ exception",
                                     "unregistered class"};

bool namedLine(const std::string& text) {
  for (const char* finding : kFindings)
    if (text.find(finding) != std::string::npos) return false;
  for (const char* prefix : kLinePrefixes)
    if (text.rfind(prefix, 0) == 0) return true;
  for (const char* named : kLineTexts)
    if (text.find(named) != std::string::npos) return true;
  return false;
}

void checkLines() {
  for (const std::string& text : capture().messages())
    if (!namedLine(text)) __builtin_trap();
  capture().clear();
}

World& world() {
  static World w = [] {
    silenceLogForFuzzing();
    capture();
    World made;
    made.L = orvix::test::RegisterCharacterScriptBindings();
    if (luaL_loadstring(made.L, kDriver) != 0 || lua_pcall(made.L, 0, 1, 0) != 0) __builtin_trap();
    made.driver = luaL_ref(made.L, LUA_REGISTRYINDEX);
    return made;
  }();
  return w;
}

double numberOf(const uint8_t* bytes) {
  double value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// The script objects of the step's characters; the last one's character
// has been destroyed.
constexpr int kCharacters = 5;
constexpr int kDeparted = kCharacters - 1;

// Pushes one argument of the kind the byte names, reading its payload
// from the input; the characters stand for themselves.
void pushArgument(lua_State* L, uint8_t kind, const uint8_t* payload,
                  const luabind::object* chars) {
  switch (kind % 12) {
    case 0: lua_pushnil(L); break;
    case 1: lua_pushboolean(L, payload[0] & 1); break;
    case 2: {
      int32_t value;
      std::memcpy(&value, payload, sizeof value);
      lua_pushnumber(L, value);
      break;
    }
    case 3: lua_pushnumber(L, numberOf(payload)); break;
    case 4: {
      const double extremes[] = {std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN(),
                                 1e300,
                                 -1e300,
                                 4294967296.0,
                                 -2147483649.0,
                                 255.5};
      lua_pushnumber(L, extremes[payload[0] % 8]);
      break;
    }
    case 5: lua_pushlstring(L, reinterpret_cast<const char*>(payload), payload[0] % 8); break;
    case 6:
      luabind::object(L, orvix::math::Vector3f(static_cast<float>(numberOf(payload)), 0.0f,
                                               static_cast<float>(payload[1])))
          .push(L);
      break;
    case 7: lua_newtable(L); break;
    case 8:
    case 9: chars[payload[0] % kCharacters].push(L); break;
    case 10: luabind::object(L, orvix::kernel::bxMPID{payload[0], payload[1]}).push(L); break;
    default:
      luabind::object(L, orvix::math::Vector4i(payload[0], payload[1], payload[2], payload[3]))
          .push(L);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = world();
  lua_State* L = w.L;
  CClientCharBase base(client::characters::kCreateWorld);
  client::characters::CClientCharUser user(client::characters::kCreateWorld);
  client::characters::CClientCharNPC npc;
  client::characters::CClientCharMonster monster;
  auto departing =
      std::make_unique<client::characters::CClientCharUser>(client::characters::kCreateWorld);
  const luabind::object chars[kCharacters] = {
      luabind::object(L, &base), luabind::object(L, &user), luabind::object(L, &npc),
      luabind::object(L, &monster), luabind::object(L, departing.get())};
  departing.reset();
  // A step: character, member, write flag and argument count, then four
  // arguments of a kind byte and eight payload bytes.
  constexpr size_t kStep = 3 + 4 * 9;
  for (size_t at = 0; at + kStep <= size && at < kStep * 48; at += kStep) {
    const int top = lua_gettop(L);
    try {
      lua_rawgeti(L, LUA_REGISTRYINDEX, w.driver);
      const int target = data[at] % kCharacters;
      chars[target].push(L);
      lua_pushstring(L, kMembers[data[at + 1] % kMemberCount]);
      lua_pushboolean(L, data[at + 2] & 0x80);
      const int count = data[at + 2] % 5;
      for (int i = 0; i < count; ++i) {
        const uint8_t* argument = data + at + 3 + 9 * i;
        pushArgument(L, argument[0], argument + 1, chars);
      }
      // A failed call leaves its message alone; a finished one nothing.
      const int failed = lua_pcall(L, 3 + count, 0, 0) != 0 ? 1 : 0;
      if (lua_gettop(L) != top + failed) __builtin_trap();
      // The departed character's members run nothing of it: a call that
      // matches a registration by its argument count meets the departure,
      // any other is unmatched.
      if (failed != 0 && target == kDeparted) {
        const char* message = lua_tostring(L, -1);
        const std::string text = message != nullptr ? message : "";
        if (text != "character has left the world" &&
            text.rfind("No matching overload found", 0) != 0)
          __builtin_trap();
      }
    } catch (...) {
      __builtin_trap();
    }
    lua_settop(L, top);
    checkLines();
  }
  lua_gc(L, LUA_GCCOLLECT, 0);
  return 0;
}
