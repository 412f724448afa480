#pragma once
// What the characters give the effect and sound tables and their script
// functions: attachment points, placement, look scales and model extent of
// a character for the effect table; entity, position, forgotten sound tags
// and script object for the sound table; and the reading of a "ClientChar"
// script value. The world's part of the sound table (listener, game stage,
// the lookup of a followed character) comes from the hooks, which the
// client's start-up fills; unset, the listener is the origin and no
// character is followed. Main thread only.
#include <functional>

#include "client/data/sound_db.h"

namespace client::characters {

struct SoundWorldHooks {
  std::function<orvix::math::Vector3f()> listener;
  std::function<bool()> inGame;
  std::function<CClientCharBase*(const cvdata::SoundEntity& entity)> lookup;
};

// The characters' sound world, with these hooks.
void setSoundWorldHooks(SoundWorldHooks hooks);

// Fills the effect table's characters point, the sound table's world point
// and the script functions' character reader; a second call changes nothing.
void installCharacterTablePoints();

}  // namespace client::characters
