// Linking a level's configuration node and portal world.
#include "client/game/level/level_env_link.h"

#include <cstring>

#include "orvix/engine/group.h"

namespace cvgame::level {
namespace {

// The match is on the exact name, so a node of a derived class that reports its own name does not
// count.
bool isClass(const Node* node, const char* className) {
  return std::strcmp(node->GetClassName(), className) == 0;
}

// A null node and one that is no Group both count as childless, since dynamic_cast gives null for
// them.
bool hasChildren(Node* node) {
  auto* group = dynamic_cast<orvix::engine::Group*>(node);
  return group != nullptr && !group->children().empty();
}

}  // namespace

// Depth first, a node before its children and the children in order; null when nothing matches.
Node* findFirstOfClass(Node* node, const char* className) {
  if (node == nullptr) return nullptr;
  if (isClass(node, className)) return node;
  if (auto* group = dynamic_cast<orvix::engine::Group*>(node))
    for (const auto& child : group->children())
      if (Node* found = findFirstOfClass(child.get(), className)) return found;
  return nullptr;
}

CLevelEnvLink::CLevelEnvLink(Node* defaults, LevelEnvironment* environment,
                             std::function<Node*()> charactersNode)
    : defaults_(defaults), environment_(environment), charactersNode_(std::move(charactersNode)) {}

void CLevelEnvLink::attach(Node* levelRoot) {
  // An empty level drops both links, so getLevelConfig falls back to the defaults.
  if (levelRoot == nullptr || !hasChildren(levelRoot)) {
    pLevelConfig = nullptr;
    pPortalWorld = nullptr;
    return;
  }
  Node* config = nullptr;
  // The nearest ancestor wins; the level's own subtree is searched only when no ancestor fits.
  for (Node* up = levelRoot->getParent(); up != nullptr && config == nullptr; up = up->getParent())
    if (isClass(up, "Nlevelconfig")) config = up;
  if (config == nullptr) config = findFirstOfClass(levelRoot, "Nlevelconfig");
  pLevelConfig = config;
  if (config == nullptr) return;
  // The defaults' colour replaces the node's own here, so a colour set through changeAmbient
  // before an attach is lost.
  if (defaults_.get() != nullptr) {
    config->setColor(defaults_->getColor());
    if (environment_ != nullptr) environment_->copyParameters(*config, *defaults_);
  }
  pPortalWorld = nullptr;
  if (auto* group = dynamic_cast<orvix::engine::Group*>(config))
    for (const auto& child : group->children())
      if (Node* world = findFirstOfClass(child.get(), "NPortalWorld")) {
        pPortalWorld = world;
        break;
      }
}

// While no configuration is found the link stays null, so the next call searches again.
void CLevelEnvLink::attachIfNone(Node* levelRoot) {
  if (pLevelConfig.get() == nullptr) attach(levelRoot);
}

Node* CLevelEnvLink::getLevelConfig() const {
  return pLevelConfig.get() != nullptr ? pLevelConfig.get() : defaults_.get();
}

void CLevelEnvLink::changeAmbient(float r, float g, float b) {
  if (pLevelConfig.get() != nullptr) pLevelConfig->setColor(orvix::engine::Color4(r, g, b, 1.0f));
}

// A sector found in the portal world takes precedence over the characters node; with neither,
// place receives null.
void CLevelEnvLink::placeCharacter(const PlacedCharacter& character) {
  if (character.passenger || !character.place) return;
  Node* group = charactersNode_ ? charactersNode_() : nullptr;
  if (pPortalWorld.get() != nullptr && environment_ != nullptr)
    if (Node* sector = environment_->sectorNode(*pPortalWorld, character.position)) group = sector;
  character.place(group);
}

}  // namespace cvgame::level
