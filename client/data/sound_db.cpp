// The sound table.
#include "client/data/sound_db.h"

#include <lua.h>
#include <tinyxml.h>

#include <cmath>
#include <cstring>
#include <luabind/error.hpp>

#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"

namespace cvdata {
namespace {

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

// Both pointers are borrowed: they are set from outside and never deleted here, so the objects
// have to outlive their use or be replaced by null first. Without audio no source can be had;
// without a world the listener stands at the origin and characters cannot be followed.
AudioOutput* g_audio = nullptr;
SoundWorld* g_world = nullptr;

struct Attenuation {
  float reference = 10.0f;
  float maximum = 30.0f;
  float rolloff = 1.0f;
};
// One set of values shared by the hearing test and by new sources, so that both judge distance
// alike.
Attenuation& attenuation() {
  static Attenuation values;
  return values;
}

Vector3f listener() { return g_world != nullptr ? g_world->listener() : Vector3f(0, 0, 0); }

float distanceTo(const Vector3f& position) {
  const Vector3f at = listener();
  const float dx = position.x - at.x;
  const float dy = position.y - at.y;
  const float dz = position.z - at.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Linear fall-off between the two distances. With the defaults, distance 20 gives 1 - 10 * 1 / 20
// = 0.5 and is heard, while 30 gives 0 and is not. Nearer than the reference the gain exceeds 1,
// which is heard as well.
bool heard(float distance) {
  const Attenuation& a = attenuation();
  const float gain = 1.0f - (distance - a.reference) * a.rolloff / (a.maximum - a.reference);
  return gain > 0.0f;
}

}  // namespace

void SetAudioOutput(AudioOutput* audio) { g_audio = audio; }
AudioOutput* GetAudioOutput() { return g_audio; }
void SetSoundWorld(SoundWorld* world) { g_world = world; }
SoundWorld* GetSoundWorld() { return g_world; }

SoundDB& SoundDB::instance() {
  static SoundDB table;
  return table;
}

// The hearing test uses new values at once; a source takes them only when newSource hands it out,
// so sounds already playing keep the old ones.
void SoundDB::setSoundParam(float reference, float maximum, float rolloff) {
  attenuation() = {reference, maximum, rolloff};
}

void SoundDB::loadRes() {
  // Set before reading, so that loadWhenNeeded does not read the file again at every call after a
  // failure.
  loaded_ = true;
  TiXmlDocument document;
  LoadDataXml("soundres.xml", document, log_);
  const TiXmlElement* root = RootOf(document);
  if (root == nullptr) {
    LogInfo("[SoundDB::loadRes]no root. \n");
    return;
  }
  static constexpr const char* kMusicNames[3] = {"bgm_login", "bgm_select", "bgm_battle"};
  for (const TiXmlElement* element = root->FirstChildElement(); element != nullptr;
       element = element->NextSiblingElement()) {
    const char* name = element->Value();
    if (std::strcmp(name, "sound") == 0) {
      int32_t id = 0;
      const char* path = element->Attribute("path");
      if (!ReadField(*element, "id", id) || path == nullptr) {
        LogError("[SoundDB::loadRes] some error in xml file");
        // A sound element without a usable id or path ends the whole load; entries read before it
        // stay.
        return;
      }
      // The first entry for an id wins, as try_emplace leaves an existing one alone. The buffer
      // stays null until the sound is first asked for.
      sounds_.try_emplace(id, Entry{path, nullptr});
      continue;
    }
    for (size_t kind = 0; kind < music_.size(); ++kind)
      if (std::strcmp(name, kMusicNames[kind]) == 0)
        if (const char* path = element->Attribute("path")) music_[kind].push_back(path);
  }
}

void SoundDB::loadWhenNeeded() {
  if (!loaded_) loadRes();
}

// Loads a sound's buffer on first use and keeps it in the entry for later calls. A failed load is
// not remembered, so the next call tries again and logs again. Null means unknown id, no audio
// output or a failed load.
SoundBufferRef SoundDB::loadSndBuffer(int32_t id) {
  loadWhenNeeded();
  const auto found = sounds_.find(id);
  if (found == sounds_.end()) {
    LogError("[SoundDB::loadSndBuffer] can't find sound %d.\r\n", id);
    return nullptr;
  }
  Entry& entry = found->second;
  if (!entry.buffer) {
    if (g_audio != nullptr) entry.buffer = g_audio->loadBuffer(entry.path);
    if (!entry.buffer)
      LogError("[SoundDB::loadSndBuffer] load sound %s failed.\r\n", entry.path.c_str());
  }
  return entry.buffer;
}

const std::vector<std::string>& SoundDB::getMusicList(int32_t kind) {
  loadWhenNeeded();
  // A kind outside 0 to 2 gets the first list, so the reference is valid for any number.
  return music_[kind >= 0 && kind < 3 ? static_cast<size_t>(kind) : 0];
}

uint32_t SoundDB::playSoundByID(int32_t id, bool positioned, const Vector3f& position, bool loop) {
  const SoundBufferRef buffer = loadSndBuffer(id);
  return buffer ? playBuffer(buffer, positioned, position, loop) : 0;
}

// Goes straight to the audio output by name: the sound table is neither loaded nor searched, and
// the buffer is not kept in it.
uint32_t SoundDB::playSoundByName(const char* name, bool positioned, const Vector3f& position,
                                  bool loop) {
  if (g_audio == nullptr || name == nullptr) return 0;
  const SoundBufferRef buffer = g_audio->loadBuffer(name);
  return buffer ? playBuffer(buffer, positioned, position, loop) : 0;
}

uint32_t SoundDB::playSoundByIDOnChar(int32_t id, CClientCharBase* character, bool loop) {
  const SoundBufferRef buffer = loadSndBuffer(id);
  return buffer ? playBufferOnChar(buffer, character, loop) : 0;
}

uint32_t SoundDB::nextTag() {
  // 0 means "nothing plays": the counter steps over it when it wraps.
  if (++lastTag_ == 0) ++lastTag_;
  return lastTag_;
}

// Hands out a source with the current attenuation and an empty playing record, or null when there
// is none to be had. The caller has to write its tag into that record and into tags_, or the sound
// cannot be stopped by tag.
SoundSource* SoundDB::newSource() {
  SoundSource* source = g_audio != nullptr ? g_audio->allocSource() : nullptr;
  if (source == nullptr) return nullptr;
  const Attenuation& a = attenuation();
  source->setReferenceDistance(a.reference);
  source->setMaxDistance(a.maximum);
  source->setRolloff(a.rolloff);
  const auto again = playing_.find(source);
  // The output may hand back a source that still has a record here. Its old tag is dropped first,
  // or stopping the old sound by tag would stop the new one.
  if (again != playing_.end() && again->second.tag != 0) forgetTag(again->second.tag);
  playing_[source] = Playing{};
  return source;
}

void SoundDB::forgetTag(uint32_t tag) {
  const auto found = tags_.find(tag);
  if (found == tags_.end()) return;
  // Copied because the erase below destroys the entry, while the request's iterator is still
  // needed after it.
  const Tagged tagged = found->second;
  tags_.erase(found);
  // Only a waiting sound owns a request; for one on a source the iterator is empty and must not be
  // used.
  if (!tagged.isSource) dropRequest(tagged.request);
}

// The index goes first, since the distance that finds the slot is read from the request itself,
// which the last line destroys. An emptied slot is removed too.
void SoundDB::dropRequest(RequestList::iterator request) {
  const auto slot = byDistance_.find(request->distance);
  if (slot != byDistance_.end()) {
    std::erase(slot->second, request);
    if (slot->second.empty()) byDistance_.erase(slot);
  }
  pending_.erase(request);
}

uint32_t SoundDB::playBuffer(const SoundBufferRef& buffer, bool positioned,
                             const Vector3f& position, bool loop) {
  // Positioned sounds wait in the queue for startQueued; the others start at once on a source of
  // their own.
  if (positioned) return queue(buffer, SoundEntity{}, position, loop);
  SoundSource* source = newSource();
  if (source == nullptr) return 0;
  const uint32_t tag = nextTag();
  playing_[source].tag = tag;
  tags_[tag] = Tagged{source, {}, true};
  // A relative position of zero puts the sound at the listener wherever it moves, so distance does
  // not weaken it.
  source->setRelative(true);
  source->setPosition({0.0f, 0.0f, 0.0f});
  source->setBuffer(buffer);
  source->setLoop(loop);
  source->play();
  return tag;
}

// Without a character or a world there is no place to play from, so the sound plays unpositioned
// instead of being lost.
uint32_t SoundDB::playBufferOnChar(const SoundBufferRef& buffer, CClientCharBase* character,
                                   bool loop) {
  if (character == nullptr || g_world == nullptr)
    return playBuffer(buffer, false, {0.0f, 0.0f, 0.0f}, loop);
  return queue(buffer, g_world->entityOf(character), g_world->positionOf(character), loop);
}

// Takes no source yet: the request is listed under its distance and its tag, and startQueued gives
// it a source later. Answers 0 when too many wait or the place is out of hearing.
uint32_t SoundDB::queue(const SoundBufferRef& buffer, const SoundEntity& entity,
                        const Vector3f& position, bool loop) {
  if (pending_.size() > kMaxPending) return 0;
  if (!heard(distanceTo(position))) return 0;
  const uint32_t tag = nextTag();
  // The distance is stored because it is the key into byDistance_; computed again after the
  // listener moved, it might not find the slot.
  pending_.push_back(Request{buffer, entity, position, loop, nullptr, tag, distanceTo(position)});
  const auto request = std::prev(pending_.end());
  byDistance_[request->distance].push_back(request);
  // The same request is now known to pending_, byDistance_ and tags_, so whatever removes it has
  // to clear all three.
  tags_[tag] = Tagged{nullptr, request, false};
  return tag;
}

// Empties the queue in one call: each request either gets a source or is dropped with its tag.
// None waits for another frame, so a late start does not play a sound whose moment has passed.
void SoundDB::startQueued(uint32_t timeMs, float elapsed) {
  std::vector<RequestList::iterator> walk;
  for (const auto& [distance, requests] : byDistance_)
    walk.insert(walk.end(), requests.begin(), requests.end());
  // Cleared before requests are erased, so that no slot is left holding an iterator to a destroyed
  // one; walk has its own copy of them.
  byDistance_.clear();
  int walked = 0;
  for (const RequestList::iterator request : walk) {
    // The limit counts requests walked, not sounds started: one that gets no source still uses up
    // a turn. Past the limit newSource is not called at all.
    SoundSource* source = walked++ < kStartsPerFrame ? newSource() : nullptr;
    if (source == nullptr) {
      tags_.erase(request->tag);
      pending_.erase(request);
      continue;
    }
    Playing& record = playing_[source];
    // The entity moves to the playing record so that update can keep the source on its character
    // after the request is gone.
    record.entity = request->entity;
    source->setRelative(false);
    source->setPosition(request->position);
    source->setBuffer(request->buffer);
    source->setLoop(request->loop);
    source->play();
    source->update(timeMs, elapsed);
    request->source = source;
    record.tag = request->tag;
    // The tag changes from request to source before the request is erased, so the caller's tag
    // stays valid and never leads to a dead iterator.
    tags_[request->tag] = Tagged{source, {}, true};
    pending_.erase(request);
  }
}

// Clears away sources that have finished and moves the rest along with their characters. The
// character is looked up by entity each time, not held as a pointer, so one that has left the
// world simply answers null and its sound stays where it last was.
void SoundDB::update() {
  for (auto record = playing_.begin(); record != playing_.end();) {
    SoundSource* source = record->first;
    // A copy, as the tag is still needed after the record is erased below.
    const Playing playing = record->second;
    CClientCharBase* character = !playing.entity.none() && g_world != nullptr && g_world->inGame()
                                     ? g_world->lookup(playing.entity)
                                     : nullptr;
    if (!source->isPlaying()) {
      // Unlinks the finished tag from the character while the tag is still at hand.
      if (character != nullptr) g_world->clearLinkedId(character, playing.tag);
      record = playing_.erase(record);
      if (playing.tag != 0) forgetTag(playing.tag);
      continue;
    }
    if (character != nullptr) source->setPosition(g_world->positionOf(character));
    ++record;
  }
}

// A playing sound is only told to stop; its record and tag go when update next finds it silent. A
// waiting one has no source and is removed at once. False means the tag is unknown.
bool SoundDB::stopSound(uint32_t tag) {
  const auto found = tags_.find(tag);
  if (found == tags_.end()) {
    LogInfo("[SoundDB::stopSound]: no sound tag found! nIndex<%d> \r\n", static_cast<int>(tag));
    return false;
  }
  if (found->second.isSource) {
    found->second.source->stop();
    return true;
  }
  forgetTag(tag);
  return true;
}

// Changes whom a sound follows, whether it waits or plays: a waiting request carries the new
// entity into its playing record when it starts.
bool SoundDB::resetSoundEntity(uint32_t tag, const SoundEntity& entity) {
  const auto found = tags_.find(tag);
  if (found == tags_.end()) {
    LogInfo("[SoundDB::resetSoundEntity]: no sound tag found! nIndex<%d> \r\n",
            static_cast<int>(tag));
    return false;
  }
  if (found->second.isSource) {
    const auto record = playing_.find(found->second.source);
    if (record != playing_.end()) record->second.entity = entity;
  } else {
    found->second.request->entity = entity;
  }
  return true;
}

// Looks through the playing records only, so a sound still in the queue answers false.
bool SoundDB::isTagPlaying(uint32_t tag) const {
  for (const auto& [source, record] : playing_)
    if (record.tag == tag) return true;
  return false;
}

uint32_t SoundDB::playInterfaceSound(int32_t elementSound) {
  const int32_t id =
      elementSound != 0 ? elementSound : orvix::engine::CDlgMgr::instance().buttonClickSound;
  return playSoundByID(id, false, {0.0f, 0.0f, 0.0f}, false);
}

int32_t SoundDB::playSoundByNameScript(const char* name, bool flag, const Vector3f* position,
                                       bool option, CClientCharBase* character, bool exclusive) {
  const Vector3f at = position != nullptr ? *position : Vector3f(0.0f, 0.0f, 0.0f);
  return orvix::script::ScriptCallResult<int32_t>(
      "[SoundDB::playSound] SoundEx.playSoundByNameXYZ", 0, [&](lua_State* L) -> int32_t {
        lua_getglobal(L, "SoundEx");
        if (!lua_istable(L, -1)) return 0;
        lua_getfield(L, -1, "playSoundByNameXYZ");
        if (!lua_isfunction(L, -1)) return 0;
        lua_pushstring(L, name != nullptr ? name : "");
        lua_pushboolean(L, flag);
        lua_pushnumber(L, at.x);
        lua_pushnumber(L, at.y);
        lua_pushnumber(L, at.z);
        lua_pushboolean(L, option);
        // The script expects an argument in this place either way, so nil stands in for a missing
        // character.
        if (character != nullptr && g_world != nullptr)
          g_world->pushScriptObject(L, character);
        else
          lua_pushnil(L);
        lua_pushboolean(L, exclusive);
        // The 8 counts the name, the flag, three coordinates, the option, the character or nil,
        // and the exclusive flag; it has to change along with the pushes above.
        if (lua_pcall(L, 8, 1, 0) != 0) throw luabind::error(L);
        return static_cast<int32_t>(lua_tointeger(L, -1));
      });
}

void SoundDB::clear() {
  sounds_.clear();
  // Tags go first, while the records that name them still exist.
  for (const auto& [source, record] : playing_) tags_.erase(record.tag);
  playing_.clear();
}

}  // namespace cvdata
