// The members of "ClientChar" that play sounds at the character: a sound
// of the sound table by id, a sound by name, the file form that falls back
// to the look's first speech, and the look's speeches by kind. A speech kept as the character's
// first speech tag holds off the exclusive sounds and the other speeches until the sound table
// reports it ended.
#include <lua.h>

#include <string>

#include <luabind/luabind.hpp>

#include "base/client_char_scope.h"
#include "client/characters/char_model_config.h"
#include "client/characters/client_char_base.h"
#include "client/data/sound_db.h"

namespace client::characters {
namespace {

using cvdata::SoundDB;

bool speaking(const CClientCharBase& c) { return c._anLinkedId[0] != 0; }

// The named sound at the character's position, once.
uint32_t playAtCharacter(const CClientCharBase& c, const char* name) {
  return SoundDB::instance().playSoundByName(name, true, c._vPosition, false);
}

// The named sound following the character; 0 without audio or a file.
uint32_t playOnCharacter(CClientCharBase& c, const std::string& name) {
  cvdata::AudioOutput* audio = cvdata::GetAudioOutput();
  if (audio == nullptr || name.empty()) return 0;
  const cvdata::SoundBufferRef buffer = audio->loadBuffer(name);
  return buffer ? SoundDB::instance().playBufferOnChar(buffer, &c, false) : 0;
}

// A sound of the sound table: once at the character's place, or, as its
// speech, following it. The second value is not used.
uint32_t playSound(CClientCharBase& c, int id, bool, bool asSpeech) {
  if (!asSpeech) return SoundDB::instance().playSoundByID(id, true, c._vPosition, false);
  if (speaking(c)) return 0;
  const uint32_t tag = SoundDB::instance().playSoundByIDOnChar(id, &c, false);
  c._anLinkedId[0] = tag;
  return tag;
}

// The second value is not used.
uint32_t playSoundByName(CClientCharBase& c, const char* name, bool, bool exclusive) {
  if (name == nullptr || (exclusive && speaking(c))) return 0;
  const uint32_t tag = playAtCharacter(c, name);
  if (exclusive) c._anLinkedId[0] = tag;
  return tag;
}

// Without a name (nil or empty) the look's first speech follows the
// character.
uint32_t playSoundFile(CClientCharBase& c, const luabind::object& name, bool, bool exclusive) {
  if (exclusive && speaking(c)) return 0;
  const std::string file =
      luabind::type(name) == LUA_TSTRING ? luabind::object_cast<std::string>(name) : "";
  uint32_t tag = 0;
  if (!file.empty())
    tag = playAtCharacter(c, file.c_str());
  else if (c._pModelConfig != nullptr)
    tag = playOnCharacter(c, c._pModelConfig->_strSpeakHi);
  if (exclusive) c._anLinkedId[0] = tag;
  return tag;
}

// Kinds 1 to 10: greeting, attack, spell, hurt, critical attack, critical
// hurt, run, walk, death and idle.
int playModelSpeakByType(CClientCharBase& c, int kind) {
  const CharModelConfig* look = c._pModelConfig;
  if (look == nullptr || kind < 1 || kind > 10 || speaking(c)) return 0;
  const std::string* const speeches[] = {&look->_strSpeakHi,     &look->_strAtkSpeak,
                                         &look->_strSpellSpeak,  &look->_strHurtSpeak,
                                         &look->_strCrtAtkSpeak, &look->_strCrtAtkHurtSpeak,
                                         &look->_strRunSpeak,    &look->_strWalkSpeak,
                                         &look->_strDieSpeak,    &look->_strIdleSpeak};
  const uint32_t tag = playOnCharacter(c, *speeches[kind - 1]);
  c._anLinkedId[0] = tag;
  return static_cast<int>(tag);
}

}  // namespace

void addClientCharSoundMembers(luabind::class_<CClientCharBase, ActorLua>& character) {
  character.def("playSound", &playSound)
      .def("playSoundByName", &playSoundByName)
      .def("playSoundFile", &playSoundFile)
      .def("playModelSpeakByType", &playModelSpeakByType);
}

}  // namespace client::characters
