// Arbitrary text as a scene through SceneIO::loadSceneText, with the scene
// tests' node classes registered. Oracle: the tree below the root has no
// cycle and stays within the depth limit, and the tree saved without names
// loads back to a tree that saves to the same text (same shape and
// attributes).
#include <tinyxml.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "orvix/engine/scene_io.h"
#include "orvix/engine/tree_limits.h"
#include "orvix/kernel/res_loader.h"
#include "quiet_log.h"
#include "support/scene_test_nodes.h"

namespace {

using orvix::engine::Group;
using orvix::engine::Node;
using orvix::engine::SceneIO;

// Depth of the deepest node below node; aborts on a node met twice on one
// path (a cycle) or a tree past the limit.
int checkedDepth(Node* node, int depth) {
  if (depth > orvix::engine::kMaxTreeDepth) std::abort();
  int deepest = depth;
  if (auto* group = dynamic_cast<Group*>(node))
    for (const auto& child : group->children()) {
      if (child->getParent() != group) std::abort();
      deepest = std::max(deepest, checkedDepth(child.get(), depth + 1));
    }
  return deepest;
}

std::string savedText(Group* root) {
  TiXmlElement holder("scene");
  for (const auto& child : root->children())
    SceneIO::instance().saveNode(child.get(), &holder, false);
  std::string out;
  for (const TiXmlElement* e = holder.FirstChildElement(); e; e = e->NextSiblingElement()) {
    TiXmlPrinter printer;
    e->Accept(&printer);
    out += printer.CStr();
  }
  return out;
}

orvix::utils::AutoRef<Group> loadInto(const std::string& text) {
  orvix::utils::AutoRef<Group> root(q5Kernel_CreateObject("Group"));
  SceneIO::instance().loadSceneText(nullptr, text, "/fuzz.xml", root.get());
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    keepKernelLogPrivate();
    orvix::test::registerSceneTestClasses();
    orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    return true;
  }();
  (void)ready;
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto first = loadInto(text);
  checkedDepth(first.get(), 0);
  const std::string saved = savedText(first.get());
  first->clear();
  first.reset();
  auto second = loadInto(saved);
  checkedDepth(second.get(), 0);
  if (savedText(second.get()) != saved) std::abort();
  second->clear();
  Node::clearUpdateLists();
  return 0;
}
