#pragma once
// The footprints of the characters' steps on soft ground (footprint_rule.h
// decides which steps leave one and its size): a ground decal of class
// "Npolygon", projected on the ground, drawn with the footprint's skin, in
// the first key's colour and with the keys' alphas on its clock, handed to
// the effects manager at the transform that shows the character for the
// footprint's lifetime. The first footprint of a run writes one Info line.
// Main thread only.
#include <cstdint>

#include "orvix/kernel/autoref.h"
#include "orvix/math/matrix44f.h"

namespace client::characters {
class CClientCharBase;
struct CharModelConfig;
struct FootprintDecal;
}  // namespace client::characters

namespace orvix::engine {
class Npolygon;
}

namespace client::shell {

// The decal node of a footprint; null (with an Error line) when the class
// cannot be made.
orvix::utils::AutoRef<orvix::engine::Npolygon> MakeFootprintNode(
    const client::characters::FootprintDecal& decal);

// The footprint of the character's step of the kind at the world matrix,
// when its look's effect case leaves one there: the effects manager's id,
// else 0 (also while no effects manager is set, noted once).
int32_t LayFootprint(client::characters::CClientCharBase& character, int32_t kind,
                     const orvix::math::Matrix44f& world);

// The look whose effect case the feet use: the mount's while the mount
// node is in use, else the character's own.
const client::characters::CharModelConfig* FootLook(
    const client::characters::CClientCharBase& character);

}  // namespace client::shell
