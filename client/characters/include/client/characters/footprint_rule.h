#pragma once
// The footprints a character leaves on soft ground: which steps leave one
// and how large and how long it shows, from the look's effect case and the
// model's box. Soft ground is the footstep kinds 5 and 6; an effect case
// lays footprints there when it names one ("footprint", the plain skin the
// ground decal is drawn with) and its "foot_flag" is 0 (no restriction) or
// has the kind's bit (1 << kind). The decal is 1.6 times the model box's x
// and z extents, each times the case's "foot_scale" (1 when not given),
// and fades by its keys. Any thread.
#include <cstdint>
#include <optional>
#include <string>

namespace client::characters {

struct EffectCase;

// One colour key of the footprint: from `seconds` on the decal's clock.
struct FootprintKey {
  float seconds;
  float r, g, b, a;
};

// Shown fully for 3 seconds, faded out by 4, still clear at 14.
inline constexpr FootprintKey kFootprintKeys[4] = {
    {0.0f, 1, 1, 1, 1}, {3.0f, 1, 1, 1, 1}, {4.0f, 1, 1, 1, 0}, {14.0f, 1, 1, 1, 0}};
// The lifetime the effects manager gives a footprint.
inline constexpr float kFootprintLife = 4.0f;

struct FootprintDecal {
  std::string skin;
  float width = 0.0f;   // along the character's x
  float length = 0.0f;  // along its z
};

// The footprint of a step of the kind with the effect case (null: none)
// and the model box (centre x, y, z, then extents x, y, z); none when the
// step leaves no footprint.
std::optional<FootprintDecal> FootprintOf(const EffectCase* effectCase, int32_t kind,
                                          const float modelBox[6]);

}  // namespace client::characters
