#pragma once
// Walks over a scene subtree that start, stop and switch the effects in it:
// the restart that effect clusters and the effects manager use, the older
// reset, the pause of every effect node, and the battle mode of ribbons
// and clusters. Each walk visits a node and, below every group, its
// children in order.
//
// Threads: the main thread.
namespace orvix::engine {

class Node;

// Node clock 0; a dynamic transform node runs its own restart (which also
// restarts its children) and the walk stops there; an effect node is reset
// with 1; then every child of a group is restarted in turn.
void restartSubtree(Node* node);

// Fills the scene's point through which the restart reaches effect nodes,
// also below dynamic transform nodes (effect nodes are reset with 1);
// registerEffectClasses and restartSubtree call it.
void installEffectRestart();

// Node clock 0; a dynamic transform node is reset through its "Reset"
// attribute and an effect node is reset, and the walk stops at either;
// other groups pass it to their children.
void resetSubtree(Node* node);

// "Pause" of every effect node of the subtree set to the flag.
void setSubtreePause(Node* node, bool paused);

// An "Ndynatape" (by class name) is paused when it is listed for battle
// ("ShowInBattle" not 0) and the flag is clear, and unpaused otherwise; a
// cluster keeps the flag for the children it loads later; every child of
// any other group is visited. A null node changes nothing.
void setBattleMode(Node* node, bool inBattle);

}  // namespace orvix::engine
