#pragma once
// The scene node that owns an ordered list of children: it passes the node
// operations down, keeps its box as the union of its children's, and holds
// the script edits ("Append", "Remove") until its next collection or bounds
// computation. A group refuses to become its own ancestor and to grow a
// tree deeper than kMaxTreeDepth.
#include <vector>

#include "orvix/engine/node.h"

namespace orvix::engine {

class Group : public Node {
 public:
  class Group_ScriptInterface;
  using NodeRef = orvix::utils::AutoRef<Node>;

  Group() = default;
  ~Group() override;

  void writeToPGSFile() override;
  void setMatrices(const Matrix44& world, const Matrix44& inverseWorld, bool notify) override;
  void addRenderCallback(RenderCallback* callback) override;
  void removeRenderCallback(RenderCallback* callback) override;
  void clearRenderCallbacks() override;
  void removeRenderCallbackByName(const char* name) override;
  void updateColor() override;
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          RenderCollector* collector) override;
  // Shown and loaded groups collect their children; the group's own box is
  // tested only when it has more than one child. No layer mask, no fade.
  void cullAndCollect(orvix::glrender::IRenderDevice* device, RenderCollector* collector) override;
  void pickRay(PickQuery& query) override;
  NodeRef& clone(NodeRef& out, orvix::glrender::IRenderDevice* device) override;
  bool updateBounds() override;
  void setLodDistance(float distance) override;
  void setUpdateEnabled(bool enabled) override;
  Node* findByExInfo(const std::string& text) override;

  // The group's own operations, after the node's.
  // False, with an Error line, when the child is this group or one of its
  // ancestors, or when the tree would grow deeper than kMaxTreeDepth.
  virtual bool append(const NodeRef& child);
  virtual bool remove(const NodeRef& child);
  virtual void clear();
  virtual void expandBounds(Node* child);
  virtual bool shouldSaveChild(Node*) { return true; }
  virtual bool isUpdateEnabled() { return isUpdateEnabledFlag(); }

  void queueAppend(Node* node);
  void queueRemove(Node* node);
  void applyPendingChildChanges();
  void propagateUpdateEnabled();
  void transferChildrenTo(Group* destination);
  static void loadSubtree(orvix::glrender::IRenderDevice* device, Node* node);

  const std::vector<NodeRef>& children() const { return children_; }
  const std::vector<NodeRef>& pendingAppends() const { return pendingAppends_; }
  const std::vector<NodeRef>& pendingRemoves() const { return pendingRemoves_; }

 private:
  void adopt(const NodeRef& child, Group* parent);

  std::vector<NodeRef> children_;
  std::vector<NodeRef> pendingAppends_;
  std::vector<NodeRef> pendingRemoves_;
};

// Levels below the node: 0 for a leaf, 1 for a group of leaves.
int subtreeHeight(Node* node);
// Levels above the node: 0 for a root.
int depthOf(const Node* node);

// A group has no attributes of its own: its table answers with Node's.
class Group::Group_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static Group_ScriptInterface& instance();

 private:
  Group_ScriptInterface();
};

}  // namespace orvix::engine
