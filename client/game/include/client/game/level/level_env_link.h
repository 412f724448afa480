#pragma once
// The game object's link to the environment nodes of the current level:
// the level's configuration node (class "Nlevelconfig") and the portal
// world below it (class "NPortalWorld"). It gives each new level the
// client's default environment settings, lets scripts read the level
// configuration and change its ambient colour, and puts characters into
// the scene group of the portal sector in which they stand.
#include <array>
#include <functional>

#include "orvix/engine/node.h"
#include "orvix/kernel/autoref.h"

namespace cvgame::level {

using orvix::engine::Node;

// What the link needs of the two node classes beyond the scene graph; the
// environment's own code provides it.
class LevelEnvironment {
 public:
  virtual ~LevelEnvironment() = default;
  // Makes the level configuration's parameter record a copy of the
  // default configuration's (every field, texts included).
  virtual void copyParameters(Node& levelConfig, const Node& defaults) = 0;
  // The scene node of the portal world's sector that contains the
  // position, or null.
  virtual Node* sectorNode(Node& portalWorld, const std::array<float, 3>& position) = 0;
};

// A character as the link places it.
struct PlacedCharacter {
  bool passenger = false;            // rides as a passenger: left alone
  std::array<float, 3> position{};   // where it stands
  std::function<void(Node*)> place;  // puts its model under the group
};

class CLevelEnvLink {
 public:
  // defaults: the client's default level configuration object;
  // charactersNode: the main view's node for characters.
  CLevelEnvLink(Node* defaults, LevelEnvironment* environment,
                std::function<Node*()> charactersNode);

  void attach(Node* levelRoot);
  void attachIfNone(Node* levelRoot);
  Node* getLevelConfig() const;
  void changeAmbient(float r, float g, float b);
  void placeCharacter(const PlacedCharacter& character);

  Node* levelConfig() const { return pLevelConfig.get(); }
  Node* portalWorld() const { return pPortalWorld.get(); }

 private:
  orvix::utils::AutoRef<Node> pLevelConfig;
  orvix::utils::AutoRef<Node> pPortalWorld;
  orvix::utils::AutoRef<Node> defaults_;
  LevelEnvironment* environment_;
  std::function<Node*()> charactersNode_;
};

// The first node of the class at or below the node, depth-first in child
// order; null when there is none.
Node* findFirstOfClass(Node* node, const char* className);

}  // namespace cvgame::level
