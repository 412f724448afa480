#pragma once
// What the characters play of effects and sounds, without depending on the
// effect table and the sound manager: the point they fill later sets it.
// Until then, and whenever it is cleared, the silent point plays nothing
// and writes one Info line per operation and run. Main thread only.
#include <cstdint>

#include "orvix/math/vector3f.h"

namespace client::characters {

class CClientCharBase;

class CharEffects {
 public:
  virtual ~CharEffects() = default;
  // An effect of the effect table at a position, turned to the direction,
  // at the scale.
  virtual void playEffect(const char* name, const orvix::math::Vector3f& position,
                          const orvix::math::Vector3f& direction, float scale) = 0;
  // A sound by name at a position.
  virtual void playSound(const char* name, const orvix::math::Vector3f& position) = 0;
  // A footstep of the character, of the kind (2 to 6) at the position;
  // `even` on the steps that show the effect. The look's effect case
  // decides what plays.
  virtual void footstep(CClientCharBase&, int32_t, const orvix::math::Vector3f&, bool) {}
};

// The point in force; never null.
CharEffects& charEffects();
// Sets the point; null sets the silent one again.
void setCharEffects(CharEffects* effects);

}  // namespace client::characters
