// Game records from outside: the first byte picks the record kind, the next
// two are the index every indexed method is called with, the rest fill the
// record. Every property, method and the text form run through the script
// classes; AddressSanitizer catches any read past a field, and the name
// getters give at most what their field holds.
#include <lua.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <luabind/luabind.hpp>
#include <string>

#include "quiet_log.h"
#include "script/lua_manager.h"
#include "script/math_script.h"
#include "zephrin/game_records.h"

namespace {

using namespace zephrin;

// Traps in place, so a false condition ends the process and the fuzzer keeps the input; unlike
// assert, it still acts when NDEBUG is defined.
void check(bool condition) {
  if (!condition) __builtin_trap();
}

// Reads every member of the record in "rec" with the index "i" and checks
// the text lengths.
constexpr const char* kChunks[] = {
    R"lua(local r, i = rec, index
      local _ = r.ID + r.SubID + r:getSkill(i) + r:getSkillLevel(i) + r:getSkillCondition(i)
        + r:getSkillConditionParaX(i) + r:getSkillConditionParaY(i))lua",
    R"lua(local r = rec
      assert(#r.Name <= 31)
      local _ = r.ID + r.Type + r.Race + r.Job + r.AtkType + r.DefType + r.StrBase + r.VitBase
        + r.AgiBase + r.IntBase + r.StaBase + r.StrRateMob + r.VitRateMob + r.AgiRateMob
        + r.IntRateMob + r.StaRateMob + r._wStrRatePetMin + r._wVitRatePetMin
        + r._wAgiRatePetMin + r._wIntRatePetMin + r._wStaRatePetMin + r._wStrRatePetMax
        + r._wVitRatePetMax + r._wAgiRatePetMax + r._wIntRatePetMax + r._wStaRatePetMax
        + r.Rare + r._wBookID + r._cTitle)lua",
    R"lua(local r, i = rec, index
      assert(#r:getName() <= 31)
      local _ = r._nUID + r._cPos + r._nMobID + r._cLevel + r._nExp + r._wFaith + r._nHP + r._nMP
        + r._wStr + r._wVit + r._wAgi + r._wInt + r._wSta + r._wStrRate + r._wVitRate
        + r._wAgiRate + r._wIntRate + r._wStaRate + r._wAddPoint + r:getLearnedSkillID(i)
        + r:getLearnedSkillLevel(i) + r._nRebirth
      local _ = r._bFromLv1)lua",
    R"lua(local r = rec
      assert(#r.sName <= 30)
      local _ = r.nDBID + r.cSex + r.cJob + r.Level + r.wAddPoint + r.dwExp + r.dwGold
        + r.dwDeposit + r.nGuildDBID + r.nReputation + r.wStr + r.wVit + r.wAgi + r.wInt + r.nHP
        + r.nMP + r.wSta + r.cEqp + r.MapID + r.Point.x + r.nAccountLV + r.cTitle + r.nTheme_ID
        + r.nTheme_Hard + r.nRebirthTime + r.nMapImplID + r._nUpperLimitHonor
      local _ = r.bFatigue
      local text = tostring(r)
      assert(text:sub(1, 8) == "nDBID = ")
      local lines = 0
      for _ in text:gmatch("\n") do lines = lines + 1 end
      assert(lines >= 11))lua",
    R"lua(local r, i = rec, index
      local _ = r._nID + r._cType + r._cLevel + r._cStackMax + r:getFunc(i) + r:getValueX(i)
        + r:getValueY(i))lua",
    R"lua(local r, i = rec, index
      local _ = r:GetTitleInfoFunc(i) + r:GetTitleInfoValueX(i) + r:GetTitleInfoValueY(i)
        + r._nTime)lua",
    R"lua(local r = rec
      assert(#r.sName <= 30)
      local _ = r.nDBID + r.nContribute + r.cRank + r.cJob + r.wLvl + r.wMapID + r.cOnline)lua",
    R"lua(local r, i = rec, index
      assert(#r.sName <= 30 and #r.sAnnouce <= 512 and #r:getTenet() <= 257)
      local rank = r:getRankName(i)
      assert(rank == nil or #rank <= 21)
      local _ = r.nDBID + r.nChairmanDBID + r.nRP
      r:setTenet(r.sAnnouce)
      assert(#r:getTenet() <= 257))lua",
};

// Lays the input over a Record on the stack, shows it to Lua as the global "rec" and runs the
// chunk on it. The bytes overwrite the object directly, so Record has to be plain data with no
// owning members. The chunk must be the one written for this Record type.
template <class Record>
bool runOn(const uint8_t* bytes, size_t size, int index, const char* chunk) {
  Record record;
  // Zeroing comes before the copy: a short input then leaves a known tail instead of stack
  // leftovers, and the same input gives the same run.
  std::memset(&record, 0, sizeof record);
  // The smaller size wins: bytes beyond the record are ignored, and an input of just three bytes
  // copies nothing, leaving the record all zero.
  std::memcpy(&record, bytes, size < sizeof record ? size : sizeof record);
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  // Lua gets a raw pointer and doesn't own the record, which must therefore outlive the chunk.
  luabind::globals(L)["rec"] = &record;
  luabind::globals(L)["index"] = index;
  const bool ran = LuaManager::getInstance()->DoString(chunk);
  // The Lua state lives on into the next input while the record dies on return, so the global is
  // cleared whether or not the chunk succeeded. "index" is a plain number and can stay.
  lua_pushnil(L);
  lua_setglobal(L, "rec");
  return ran;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Runs once per process: the record classes are registered in the one shared Lua state that
  // runOn uses later, and must be there before a record pointer is assigned to a global.
  static const bool ready = [] {
    silenceLogForFuzzing();
    lua_State* L = LuaManager::getInstance()->getCurrentState();
    orvix::script::regMathTypes(L);
    registerGuildRecords(L);
    registerTitleRecords(L);
    registerBuffRecords(L);
    registerPlayerRecords(L);
    registerPetRecords(L);
    registerMobRecords(L);
    return true;
  }();
  // The lower bound also keeps size - 3 below from wrapping around.
  if (!ready || size < 3 || size > 4096) return 0;
  // The modulus equals the number of entries in kChunks; a first byte of 10 gives 2, the PetData
  // chunk.
  const int kind = data[0] % 8;
  // Low byte first, then read as signed, so the getters also meet negative indexes: bytes FF FF
  // give 65535, which becomes -1.
  const int index = static_cast<int16_t>(data[1] | data[2] << 8);
  const uint8_t* bytes = data + 3;
  const size_t length = size - 3;
  const char* chunk = kChunks[kind];
  bool ran = false;
  // The cases follow the order of kChunks, and both must change together; the default takes kind
  // 7.
  switch (kind) {
    case 0: ran = runOn<MobExtInfo>(bytes, length, index, chunk); break;
    case 1: ran = runOn<MobBaseInfo>(bytes, length, index, chunk); break;
    case 2: ran = runOn<PetData>(bytes, length, index, chunk); break;
    case 3: ran = runOn<PlayerData>(bytes, length, index, chunk); break;
    case 4: ran = runOn<BuffInfo>(bytes, length, index, chunk); break;
    case 5: ran = runOn<TitleInfo>(bytes, length, index, chunk); break;
    case 6: ran = runOn<GuildMemberData>(bytes, length, index, chunk); break;
    default: ran = runOn<GuildData>(bytes, length, index, chunk); break;
  }
  // Checked after runOn has cleared its global; a false result from DoString traps here.
  check(ran);
  return 0;
}
