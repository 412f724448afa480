#pragma once
// The sample's character figure, written by the character library's own
// saver: "skeleton", a root bone at the feet and its child "top" at the
// head (the character's box spans its bones), and "mesh", a box body
// standing on the ground (the library's z is up) of the given height, 0.5
// wide and 0.3 deep, every vertex bound to the root bone, one submesh of
// material thread 0 whose texture coordinates span the texture; and its two
// actions, "idle" (a second standing still) and "run" (a step of 0.6 s
// that lifts the body by an eighteenth of its height half-way), each one
// track of the root bone. The cart's parts: "cartskeleton", a root at
// the middle of its floor with "seat0" 0.75 to the front (the library's
// +y) and "seat1" 0.75 to the back, both 0.2 above the deck of the given
// height; and "cartmesh", a box 2 wide and 3 long of that height, bound
// to the root.
#include <cstdint>
#include <string>
#include <vector>

namespace orvix::sample {

// False for an unknown part, a height that is not a positive number, or a
// file the saver refuses.
bool MakeSampleFigurePart(const std::string& part, const std::string& height,
                          std::vector<uint8_t>& bytes);

}  // namespace orvix::sample
