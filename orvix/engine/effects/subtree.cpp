// The subtree walks over effects: restart, reset, pause and battle mode.
#include "orvix/engine/effects/subtree.h"

#include <vector>

#include "orvix/engine/effects/nsebase.h"
#include "orvix/engine/node_script.h"
#include "orvix/engine/ntransdyna.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/flat_objects.h"

namespace orvix::engine {

namespace {

// A copy of the child list: a reset may queue changes of the tree.
std::vector<Group::NodeRef> childrenOf(const Group& group) { return group.children(); }

bool restartEffectNode(Node* node) {
  auto* effect = dynamic_cast<Nsebase*>(node);
  if (effect == nullptr) return false;
  effect->reset(1);
  return true;
}

}  // namespace

void installEffectRestart() {
  NtransdynaHooks hooks = GetNtransdynaHooks();
  if (hooks.restartEffect == &restartEffectNode) return;
  hooks.restartEffect = &restartEffectNode;
  SetNtransdynaHooks(hooks);
}

// The restart is the scene's walk, which dynamic transform nodes also run
// below themselves; it reaches effect nodes through its hook.
void restartSubtree(Node* node) {
  installEffectRestart();
  Ntransdyna::restartSubtree(node);
}

void resetSubtree(Node* node) {
  if (node == nullptr) return;
  node->setNodeTime(0.0f);
  if (dynamic_cast<Ntransdyna*>(node) != nullptr) {
    q5Kernel_SetObjectAttrib(node, "Reset", orvix::kernel::AttribValue(int32_t{1}));
    return;
  }
  if (auto* effect = dynamic_cast<Nsebase*>(node)) {
    effect->reset(1);
    return;
  }
  if (auto* group = dynamic_cast<Group*>(node))
    for (const Group::NodeRef& child : childrenOf(*group)) resetSubtree(child.get());
}

void setSubtreePause(Node* node, bool paused) {
  if (node == nullptr) return;
  if (dynamic_cast<Nsebase*>(node) != nullptr)
    q5Kernel_SetObjectAttrib(node, "Pause", orvix::kernel::AttribValue(int32_t{paused ? 1 : 0}));
  if (auto* group = dynamic_cast<Group*>(node))
    for (const Group::NodeRef& child : childrenOf(*group)) setSubtreePause(child.get(), paused);
}

// The ribbons' rule is the scene's "ShowNdynatape" walk; the effects fill
// its cluster step (see registerEffectClasses).
void setBattleMode(Node* node, bool inBattle) { showDynatapes(node, inBattle); }

}  // namespace orvix::engine
