#pragma once
// The heading of a dot on the maps: the angle (radians) that turns the
// player's dot and the route dots along a direction (x, z) on the ground.
// A direction with almost no x points straight up or down the map; a
// standing player (0, 0) faces up. Pi is taken as 3.14159 and the
// arctangent is taken of the single-precision quotient, as the maps have
// always drawn it.

namespace client::hud {

float MapHeading(float x, float z);

}  // namespace client::hud
