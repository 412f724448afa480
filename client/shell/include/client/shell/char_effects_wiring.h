#pragma once
// The characters' effects in the client: the effects and sounds they play
// at a place (water ripples, swimming, footsteps with the look's effect
// case) through the effect and sound tables, the footprints of steps on
// soft ground (footprint_decal.h), the effect table's effects on
// a character (revival dust, duel, faction, loot and NPC state effects)
// placed at the model's anchor points under the transform that shows the
// character (in the world the game's figure of it), their stop,
// the model variant of a player's model, the user's display options and
// the string table's texts. Main thread only.
#include <cstdint>

#include "orvix/math/vector3f.h"

namespace client::characters {
class CClientCharBase;
struct CharModelConfig;
}  // namespace client::characters

namespace orvix::engine {
class Node;
}

namespace client::shell {

// The anchor of an effect position code on a node: its local box's centre
// for 0, the top above it for 1, the front for 3, and (0, 0, 0) for the
// others and without a node. A node without a box yet (its model still
// loading) anchors on the box the look gives its figure, when a look is
// given: as high as the look (1.8 without a height), 0.6 wide.
orvix::math::Vector3f EffectAnchor(orvix::engine::Node* node, int32_t code,
                                   const client::characters::CharModelConfig* look = nullptr);

// Sets the characters' effects and kind points.
void WireCharacterEffects();

}  // namespace client::shell
