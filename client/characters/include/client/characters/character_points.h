#pragma once
// The characters' entries of the census of registration points: the
// interfaces the characters reach the world through (the game, the
// local player's dialogs, the effects, the kind points, the sound world,
// the local player's state report) and the script members not built yet.
#include <vector>

namespace client::characters {

// Declares every point below (again: no change).
void declareCharacterPoints();

// The census entry of a script member of "ClientChar" or "ClientUser"
// whose operation is not built yet: "CLASS.NAME" and the feature whose
// code gives it its operation.
struct NeutralMemberPoint {
  const char* name;
  const char* feature;
};
// The census entries of those members, "ClientChar"'s first; each comes
// from the row that also defines the member (static texts).
std::vector<NeutralMemberPoint> neutralMemberPoints();

}  // namespace client::characters
