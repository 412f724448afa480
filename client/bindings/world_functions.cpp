// The script functions of the effect, sound and level tables.
#include "client/bindings/world_functions.h"

#include <lua.h>

#include <luabind/luabind.hpp>
#include <vector>

#include "client/bindings/binding_steps.h"
#include "client/bindings/client_function_groups.h"
#include "client/data/effect_res.h"
#include "client/data/maps/level_res.h"
#include "client/data/sound_db.h"
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/logger.h"
#include "orvix/math/vector3f.h"
#include "orvix/math/vector4f.h"
#include "script/lua_manager.h"
#include "script/registration_once.h"

namespace cvbind {
namespace {

using cvdata::CEffectRes;
using cvdata::CLevelRes;
using cvdata::MapInfo;
using cvdata::SoundDB;
using orvix::kernel::CRegion;
using orvix::kernel::LogError;
using orvix::math::Vector3f;
using zephrin::CClientRegion;

constexpr int kEffectStep = 28;
// This life in seconds goes to effects that do not stop by themselves when the script names no
// usable time; see addEffectEx and lifeOf.
constexpr float kDefaultLife = 5.0f;

// Turns a script value into a character through the reader installed in worldScriptPoints().
// Without a reader the result is null, and the effect wrappers below pass that null on to the
// effect table unchecked.
CClientCharBase* characterOf(const luabind::object& value) {
  const auto& read = worldScriptPoints().character;
  return read ? read(value) : nullptr;
}

CEffectRes& effects() { return CEffectRes::instance(); }

// ---- effects ----

void addGetSoulEffectEx(int32_t count, const char* name, int32_t min, int32_t max,
                        const luabind::object& caster, int32_t point, const luabind::object& target,
                        int32_t targetPoint) {
  effects().AddGetSoulEffectEx(count, name, min, max, characterOf(caster), point,
                               characterOf(target), targetPoint);
}
void setEffectTransform(int32_t id, const Vector3f& pos, const Vector3f& dir) {
  effects().SetEffectTransform(id, pos, dir);
}
int32_t addEffectPosDir(const char* name, const Vector3f& pos, const Vector3f& dir) {
  return effects().AddEffectPosDir(name, pos, dir);
}
bool isNeedRemoveEffect(const char* name) { return effects().IsNeedRemove(name); }
// This is the inverse of the test that addEffectEx, playEffect and setEffectDuration make: where
// it gives true, those functions may set a life on the effect.
bool isEnduringEffect(const char* name) { return !effects().IsEffectAutoStop(name); }
int32_t addEffectOffsetOnDirectionOfPlayer(const char* name, const luabind::object& character,
                                           int32_t mode, float distance) {
  return effects().AddEffectOffsetOnDirection(name, characterOf(character), mode, distance);
}
int32_t addEffectChannelToPos(const char* name, const luabind::object& caster, uint32_t point,
                              const Vector3f& pos, float speed, float value) {
  return effects().AddEffectChannelToPos(name, characterOf(caster), point, pos, speed, value);
}
int32_t addEffectChannelToDir(const char* name, const luabind::object& caster, uint32_t point,
                              const Vector3f& dir, float speed, float value, bool flag) {
  return effects().AddEffectChannelToDir(name, characterOf(caster), point, dir, speed, value, flag);
}
int32_t addEffectChannel(const char* name, const luabind::object& caster, int32_t point,
                         const luabind::object& target, int32_t targetPoint) {
  return effects().AddEffectChannel(name, characterOf(caster), point, characterOf(target),
                                    targetPoint);
}
int32_t addEffectEmissionToPos(const char* name, const luabind::object& caster, int32_t point,
                               const Vector3f& pos, float value) {
  return effects().AddEffectEmissionToPos(name, characterOf(caster), point, pos, value);
}
int32_t addEffectEmissionToDir(const char* name, const luabind::object& caster, int32_t point,
                               const Vector3f& dir, float value, bool flag) {
  return effects().AddEffectEmissionToDir(name, characterOf(caster), point, dir, value, flag);
}
int32_t addEffectEmission(const char* name, const luabind::object& caster, int32_t point,
                          const luabind::object& target, int32_t targetPoint) {
  return effects().AddEffectEmission(name, characterOf(caster), point, characterOf(target),
                                     targetPoint);
}
int32_t addWeaponEffectOnTarget(const char* name, const luabind::object& caster, int32_t point,
                                const luabind::object& target, int32_t targetPoint) {
  return effects().AddWeaponEffectOnTarget(name, characterOf(caster), point, characterOf(target),
                                           targetPoint);
}
// This differs from addEffectAttachment only in the last flag, so a change to one usually concerns
// the other as well.
int32_t addEffectOn(const char* name, const luabind::object& character, int32_t point) {
  return effects().AddEffectOnBone(name, characterOf(character), point, false);
}
int32_t addEffectAttachment(const char* name, const luabind::object& character, int32_t point) {
  return effects().AddEffectOnBone(name, characterOf(character), point, true);
}
void delEffect(int32_t id) { effects().DelEffect(id, 0.5f); }

// The effect follows the transform node of the character in the second value. If that value gives
// no character, or the character service is not there, the follow node is null and the effect is
// placed by position alone.
int32_t addEffectEx(const char* name, const Vector3f& pos, float scale, const luabind::object&,
                    const luabind::object& second) {
  CClientCharBase* followed = characterOf(second);
  cvdata::EffectCharacters* characters = cvdata::GetEffectCharacters();
  orvix::engine::Node* follow =
      followed != nullptr && characters != nullptr ? characters->transformNode(followed) : nullptr;
  const int32_t id = effects().AddEffect(name, &pos, scale, nullptr, follow, nullptr);
  // Ids from 1 up count as created effects. One that would not stop by itself gets 5 seconds, so a
  // script that forgets the id leaves nothing running; an effect that stops by itself keeps its
  // own length.
  if (id >= 1 && !effects().IsEffectAutoStop(name)) effects().SetEffectLife(id, kDefaultLife);
  return id;
}
// Here the character itself is passed on instead of its node, and no life is set, so ending an
// enduring effect is left to the script.
int32_t addEffect(const char* name, const Vector3f& pos, float scale,
                  const luabind::object& character) {
  return effects().AddEffect(name, &pos, scale, nullptr, nullptr, characterOf(character));
}

// ---- levels and regions ----

lua_State* state() { return LuaManager::getInstance()->getCurrentState(); }

// The level record of the map, or null when the table has none.
MapInfo* levelOf(int32_t mapId) {
  CLevelRes& levels = CLevelRes::instance();
  // The wait comes before the look-up so that a map is not reported as absent while the table is
  // still loading. The table keeps ownership of the record; callers only borrow the pointer.
  levels.waitLoaded();
  const auto found = levels.levels().find(mapId);
  return found != levels.levels().end() ? found->second.get() : nullptr;
}

const char* getMapNameByID(int32_t mapId) {
  return CLevelRes::instance().GetLevelName(mapId).c_str();
}

orvix::math::Vector4f getLevelRange(int32_t mapId) {
  const MapInfo* level = levelOf(mapId);
  // An unknown map gives four zeros instead of an error, so a script can't tell it from a level
  // whose stored range is all zero.
  if (level == nullptr) return {0.0f, 0.0f, 0.0f, 0.0f};
  return {level->range[0], level->range[1], level->range[2], level->range[3]};
}

// Builds a Lua array of {id, name} pairs from the levels whose purpose is 1. With level 3 "A" of
// purpose 1, level 4 of purpose 2 and level 7 "B" of purpose 1, walked in that order, the result
// is {{3, "A"}, {7, "B"}}.
luabind::object getLevelsIDAndNameList() {
  luabind::object list = luabind::newtable(state());
  CLevelRes::instance().waitLoaded();
  // Ids and names are copied out first, so no Lua table is built while the level table is being
  // walked.
  std::vector<std::pair<int32_t, std::string>> shown;
  for (const auto& [id, level] : CLevelRes::instance().levels())
    if (level->purpose == 1) shown.emplace_back(id, level->name);
  int n = 0;
  for (const auto& [id, name] : shown) {
    luabind::object entry = luabind::newtable(state());
    entry[1] = id;
    entry[2] = name;
    // The counter is raised before use, so the list starts at 1 as Lua's length operator and
    // ipairs expect.
    list[++n] = entry;
  }
  return list;
}

// The region still belongs to its level and the script only borrows it. An unknown map gives null,
// which luabind hands to the script as nil.
CRegion* getRegionInLevelByIndex(int32_t mapId, int32_t index) {
  MapInfo* level = levelOf(mapId);
  return level != nullptr ? level->regions.getRegion(index) : nullptr;
}

// The name exists only on CClientRegion, hence the cast. A null level, an index without a region
// and a region of another class all end in the same null and give an empty object.
luabind::object regionNameIn(MapInfo* level, int32_t index) {
  const auto* region = level != nullptr
                           ? dynamic_cast<const CClientRegion*>(level->regions.getRegion(index))
                           : nullptr;
  if (region == nullptr) return luabind::object();
  return luabind::object(state(), std::string(region->getRegionName()));
}

// Null until the point is installed, and also whenever the point itself reports no level, so
// callers must test the result.
MapInfo* currentLevel() {
  const auto& current = worldScriptPoints().currentLevel;
  return current ? current() : nullptr;
}

luabind::object getRegionNameByIndex(int32_t index) { return regionNameIn(currentLevel(), index); }
luabind::object getRegionNameInLevelByIndex(int32_t mapId, int32_t index) {
  return regionNameIn(levelOf(mapId), index);
}

// The region holding the point at depth at most level (-1: the deepest).
CRegion* regionAtDepth(MapInfo& level, const Vector3f& position, int32_t depth) {
  const float point[3] = {position.x, position.y, position.z};
  // The search starts from the deepest region and then climbs through the parents until the depth
  // fits. With depths 4, 3 and 1 on the way up and a limit of 2, the region at depth 1 is
  // returned; a negative limit skips the climb.
  CRegion* region = level.regions.findRegion(point, -1);
  while (region != nullptr && depth >= 0 && region->depth() > depth) region = region->parent();
  // The root counts as no region, so a point that lies in none of the regions below it gives null.
  if (region == &level.regions.root()) return nullptr;
  return region;
}

// Gives the index of the deepest region at the point, or -1 when the map is unknown or only the
// root holds the point.
int32_t getRegionInLevelByPos(int32_t mapId, const Vector3f& position) {
  MapInfo* level = levelOf(mapId);
  CRegion* region = level != nullptr ? regionAtDepth(*level, position, -1) : nullptr;
  return region != nullptr ? region->index() : -1;
}

// Works like getRegionInLevelByPos but with a depth limit chosen by the script; a depth of -1
// makes the two give the same answer.
int32_t checkPosInRegion(int32_t mapId, int32_t depth, const Vector3f& position) {
  MapInfo* level = levelOf(mapId);
  CRegion* region = level != nullptr ? regionAtDepth(*level, position, depth) : nullptr;
  return region != nullptr ? region->index() : -1;
}

// A script's nil arrives as a null region and gives false. Only the yes or no of getDistance is
// used; the distance it writes is dropped.
bool testPosInRegion(const CClientRegion* region, const Vector3f& position) {
  if (region == nullptr) return false;
  const float point[3] = {position.x, position.y, position.z};
  float distance = 0.0f;
  return region->getDistance(point, &distance);
}

CClientRegion* getClientRegionByRegionLevel(int32_t mapId, int32_t depth,
                                            const Vector3f* position) {
  // The position is a pointer, so nil can reach it and is turned away here. The levelOf call also
  // waits for the level table and rejects unknown maps before FindRegion is asked.
  if (position == nullptr || levelOf(mapId) == nullptr) return nullptr;
  return CLevelRes::instance().FindRegion(mapId, depth, position);
}

// Despite its name this function stores nothing itself: it finds the region of the current level
// at the position and returns it, or null.
CClientRegion* setRegionByVector3f(const Vector3f& position) {
  const WorldScriptPoints& points = worldScriptPoints();
  // The game test comes before the current level is asked for, so without a running game none of
  // the other points is called.
  if (!points.hasGame || !points.hasGame()) return nullptr;
  MapInfo* level = currentLevel();
  if (level == nullptr) return nullptr;
  // Without the depth point the limit is -1, which selects the deepest region.
  const int32_t depth = points.userRegionDepth ? points.userRegionDepth() : -1;
  return dynamic_cast<CClientRegion*>(regionAtDepth(*level, position, depth));
}

// Writes the region first and then each child's whole subtree. The counter is shared by reference,
// so the numbering runs on without gaps: region 4 with children 5 and 9, where 5 has child 6,
// gives {4, 5, 6, 9}.
void appendDescendants(const CRegion& region, luabind::object& list, int& n) {
  list[++n] = region.index();
  for (const CRegion* child : region.children()) appendDescendants(*child, list, n);
}

// The list includes the asked region itself as its first entry. An unknown map or index gives an
// empty table, not nil, so scripts can loop over the result without a test.
luabind::object getAllChildRegionID(int32_t mapId, int32_t index) {
  luabind::object list = luabind::newtable(state());
  if (const CRegion* region = getRegionInLevelByIndex(mapId, index)) {
    int n = 0;
    appendDescendants(*region, list, n);
  }
  return list;
}

// ---- effects of 14.116 ----

float lifeOf(float seconds) { return seconds <= 0.001f ? kDefaultLife : seconds; }

// With timed false the seconds are ignored and no life is set. With timed true, only a created
// effect that does not stop by itself gets one.
int32_t playEffect(const char* name, const Vector3f& position, bool timed, float seconds) {
  const int32_t id = effects().AddEffect(name, &position, 1.0f, nullptr, nullptr, nullptr);
  if (timed && id >= 1 && !effects().IsEffectAutoStop(name))
    effects().SetEffectLife(id, lifeOf(seconds));
  return id;
}

// The name decides whether a life may be set, but the id selects the effect that gets it, so the
// caller must pass a name and id that belong together. False means that nothing was changed.
bool setEffectDuration(const char* name, int32_t id, float seconds) {
  if (id < 1 || effects().IsEffectAutoStop(name)) return false;
  effects().SetEffectLife(id, lifeOf(seconds));
  return true;
}

// ---- sound and music ----

Vector3f positionOf(bool positioned, const luabind::object& object) {
  // A sound without a position never reads the object, so scripts may pass nil there without
  // causing the type error line of readScriptPosition.
  if (!positioned) return {0.0f, 0.0f, 0.0f};
  const ScriptPosition at = readScriptPosition(object);
  return {at.x, at.y, at.z};
}

uint32_t playSoundByName(const char* file, bool positioned, const luabind::object& position,
                         bool flag) {
  const Vector3f at = positionOf(positioned, position);
  return SoundDB::instance().playSoundByName(file, positioned, at, flag);
}

uint32_t playSoundByID(int32_t id, bool positioned, const luabind::object& position, bool flag) {
  const Vector3f at = positionOf(positioned, position);
  return SoundDB::instance().playSoundByID(id, positioned, at, flag);
}

bool stopSound(uint32_t tag) { return SoundDB::instance().stopSound(tag); }

void setSoundParam(float reference, float maximum, float rolloff) {
  SoundDB::setSoundParam(reference, maximum, rolloff);
}

bool musicOn() {
  const auto& on = worldScriptPoints().musicOn;
  // Music counts as on until the point is installed.
  return on ? on() : true;
}

bool getGroundMusicOnoff() { return musicOn(); }

void switchUserBgmMusic(bool restore, int32_t soundId) {
  LogError("[switchUserBgmMusic] <qorwen> this function is unused but be called!\r\n");
  cvdata::AudioOutput* audio = cvdata::GetAudioOutput();
  // Music is enabled again before the two cases part, so it happens for restore as well, and even
  // when the music setting turns out to be off.
  if (audio != nullptr) audio->musicSetDisabled(false);
  const WorldScriptPoints& points = worldScriptPoints();
  // On restore the sound id is ignored; the installed point decides what plays next, and without
  // it nothing more happens.
  if (restore) {
    if (points.restoreMusic) points.restoreMusic();
    return;
  }
  if (!musicOn()) return;
  const cvdata::SoundBufferRef buffer = SoundDB::instance().loadSndBuffer(soundId);
  if (!buffer || audio == nullptr) return;
  audio->musicPlayOne(buffer->file(), SoundDB::kMusicIntervalMs);
  // The setting is in tenths: 10, also the value used without the point, gives volume 1.0, and 5
  // gives 0.5.
  const int32_t setting = points.musicVolumeSetting ? points.musicVolumeSetting() : 10;
  audio->musicSetVolume(static_cast<float>(setting) * 0.1f);
}

// The configuration is opened anew on each call, so a changed file is seen by the next call. When
// the entry can't be read as an integer the result is -1.
int32_t getCurServerIndex() {
  orvix::kernel::CoreConfig file(worldScriptPoints().launcherConfig.c_str());
  int32_t index = -1;
  return file.tryGetIntegerVar("SELECTED_SERVER_INDEX", &index) ? index : -1;
}

}  // namespace

// One shared record of the hooks that connect these functions to the game. It starts with its
// default values, so each hook has to be tested before it is called, as the functions above do.
WorldScriptPoints& worldScriptPoints() {
  static WorldScriptPoints points;
  return points;
}

// Accepts a table {x, y, z} or a Vector3f. It has no failure result: whatever can't be read keeps
// the value a new ScriptPosition has, and the caller goes on with that.
ScriptPosition readScriptPosition(const luabind::object& position) {
  ScriptPosition at;
  const int type = luabind::type(position);
  if (type == LUA_TTABLE) {
    static constexpr const char* kLabels[3] = {"luaPlaySoundByName - pos[1]",
                                               "luaPlaySoundByName - pos[2]",
                                               "luaPlaySoundByName - pos[3]"};
    // The pointers let one loop fill three separate members; their order must match that of the
    // labels.
    float* const fields[3] = {&at.x, &at.y, &at.z};
    for (int i = 0; i < 3; ++i) {
      // Lua entries count from 1, so i = 0 reads position[1] into x.
      const luabind::object entry = position[i + 1];
      // Each entry is checked on its own, so {1, "a", 3} still sets x and z, and the line logged
      // for y carries the label of pos[2].
      if (LuaManager::getInstance()->checkObjType(entry, LUA_TNUMBER, true, kLabels[i]))
        *fields[i] = luabind::object_cast<float>(entry);
    }
  } else if (type == LUA_TUSERDATA) {
    // object_cast throws when the userdata holds something other than a Vector3f, so such a value
    // ends the call instead of giving a default position.
    const Vector3f vector = luabind::object_cast<Vector3f>(position);
    at = {vector.x, vector.y, vector.z};
  } else {
    LogError("[luaPlaySoundByName]: objTPos type<%d> invalid!", type);
  }
  return at;
}

// This only describes the functions; nothing reaches a Lua state until regEffectLua applies the
// scope to a module.
luabind::scope effectFunctions() {
  using luabind::def;
  return def("addGetSoulEffectEx", &addGetSoulEffectEx),
         def("setEffectTransform", &setEffectTransform), def("AddEffectPosDir", &addEffectPosDir),
         def("isNeedRemoveEffect", &isNeedRemoveEffect), def("isEnduringEffect", &isEnduringEffect),
         def("AddEffectOffsetOnDirectionOfPlayer", &addEffectOffsetOnDirectionOfPlayer),
         def("AddEffectChannelToPos", &addEffectChannelToPos),
         def("AddEffectChannelToDir", &addEffectChannelToDir),
         def("AddEffectChannel", &addEffectChannel),
         def("AddEffectEmissionToPos", &addEffectEmissionToPos),
         def("AddEffectEmissionToDir", &addEffectEmissionToDir),
         def("AddEffectEmission", &addEffectEmission),
         def("AddWeaponEffectOnTarget", &addWeaponEffectOnTarget), def("AddEffectOn", &addEffectOn),
         def("AddEffectAttachment", &addEffectAttachment), def("DelEffect", &delEffect),
         def("AddEffectEx", &addEffectEx), def("AddEffect", &addEffect);
}

void regEffectLua() {
  lua_State* L = state();
  // The null test must stay first, since the registration check works on the state.
  if (L != nullptr && orvix::script::beginScriptRegistration(L, "regEffectLua"))
    luabind::module(L)[effectFunctions()];
}

// Unlike the effect functions, these have no registration step of their own; installWorldFunctions
// adds them to the second function group.
luabind::scope worldFunctions() {
  using luabind::def;
  return def("GetMapNameByID", &getMapNameByID), def("getLevelRange", &getLevelRange),
         def("getLevelsIDAndNameList", &getLevelsIDAndNameList),
         def("getRegionInLevelByIndex", &getRegionInLevelByIndex),
         def("getRegionNameByIndex", &getRegionNameByIndex),
         def("getRegionNameInLevelByIndex", &getRegionNameInLevelByIndex),
         def("getRegionInLevelByPos", &getRegionInLevelByPos),
         def("checkPosInRegion", &checkPosInRegion), def("testPosInRegion", &testPosInRegion),
         def("getClientRegionByRegionLevel", &getClientRegionByRegionLevel),
         def("setRegionByVector3f", &setRegionByVector3f),
         def("getAllChildRegionID", &getAllChildRegionID), def("playEffect", &playEffect),
         def("setEffectDuration", &setEffectDuration), def("playSoundByName", &playSoundByName),
         def("playSoundByID", &playSoundByID), def("stopSound", &stopSound),
         def("setSoundParam", &setSoundParam), def("getGroundMusicOnoff", &getGroundMusicOnoff),
         def("switchUserBgmMusic", &switchUserBgmMusic),
         def("GetCurServerIndex", &getCurServerIndex);
}

bool installWorldFunctions() {
  // The static runs both installations once and keeps the result for later calls. If the effect
  // step is refused, the world functions are not added either.
  static const bool installed = setBindingStep(kEffectStep, &regEffectLua) &&
                                addClientFunctions(FunctionGroup::Second, &worldFunctions);
  return installed;
}

}  // namespace cvbind
