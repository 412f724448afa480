// The world boxes of the characters' bodies, which the free building
// tests a building's box against, and the box test itself.
#include "client/characters/client_char_user.h"
#include "client/game/world/box_overlap.h"
#include "client/game/world/game.h"
#include "orvix/engine/node.h"
#include "orvix/engine/ntransform.h"

namespace cvgame::world {

namespace {

using Boxes = std::vector<std::array<float, 6>>;

// The box of the character's transform, when it has one that is not
// empty.
bool bodyBox(const CClientCharBase* character, std::array<float, 6>& box) {
  orvix::engine::Node* node = character != nullptr ? character->_transform.get() : nullptr;
  if (node == nullptr) return false;
  orvix::engine::Box world;
  node->getWorldBox(world, true);
  if (world.extent[0] == 0.0f && world.extent[1] == 0.0f && world.extent[2] == 0.0f) return false;
  box = {world.center[0], world.center[1], world.center[2],
         world.extent[0], world.extent[1], world.extent[2]};
  return true;
}

template <class Map>
void collectBoxes(const Map& characters, Boxes& boxes) {
  for (const auto& [id, character] : characters) {
    std::array<float, 6> box;
    if (bodyBox(character, box)) boxes.push_back(box);
  }
}

}  // namespace

int32_t testBoxOverlap(const float centreA[3], const float halfA[3], const float centreB[3],
                       const float halfB[3]) {
  for (int axis = 0; axis < 3; ++axis) {
    const float lowA = centreA[axis] - halfA[axis];
    const float highA = centreA[axis] + halfA[axis];
    const float lowB = centreB[axis] - halfB[axis];
    const float highB = centreB[axis] + halfB[axis];
    if (lowB >= highA || highB <= lowA) return 1;
  }
  return 2;
}

void CGame::collectPlayerBounds(Boxes& boxes) const { collectBoxes(m_mapPlayer, boxes); }

void CGame::collectNPCBounds(Boxes& boxes) const { collectBoxes(m_mapNPC, boxes); }

void CGame::collectVehicleBounds(Boxes& boxes) const { collectBoxes(m_mapVehicle, boxes); }

}  // namespace cvgame::world
