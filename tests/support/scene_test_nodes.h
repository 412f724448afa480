#pragma once
// Node classes of the scene tests: a drawable test node that records its
// load, update, updateTime and updateBounds calls and carries a box that the
// test sets, and stand-ins registered under names of later subsystems.
#include <memory>
#include <string>
#include <vector>

#include "orvix/engine/engine_classes.h"
#include "orvix/engine/group.h"
#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"

namespace orvix::test {

class TestDrawable : public orvix::engine::Node {
 public:
  std::vector<std::string> calls;
  orvix::engine::Box testBox;
  bool boundsFinal = true;

  bool load(orvix::glrender::IRenderDevice* device, const char* file) override {
    calls.push_back(std::string("load ") + (file ? file : "-"));
    return Node::load(device, file);
  }
  void update(uint32_t tick, float dt) override {
    calls.push_back("update");
    Node::update(tick, dt);
  }
  void updateTime(uint32_t tick, float) override {
    calls.push_back("updateTime " + std::to_string(tick));
  }
  bool updateBounds() override {
    calls.push_back("updateBounds");
    box() = testBox;
    return boundsFinal;
  }
  bool isDebugVisible() override { return true; }
  int count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : calls) n += c == call ? 1 : 0;
    return n;
  }
};

// A node with a resource file and a matrix, registered as "Ntst" so that
// object paths ending in ".tst" make one.
class TestFileNode : public orvix::engine::Node {
 public:
  class Table : public orvix::kernel::ScriptInterfaceTable {
   public:
    static Table& instance() {
      static Table table;
      return table;
    }

   private:
    Table() : ScriptInterfaceTable(&Node::Node_ScriptInterface::instance()) {
      using orvix::kernel::AttribMat44;
      add(std::make_unique<orvix::kernel::PersistentAttribAccessor<TestFileNode, std::string>>(
          "file", nullptr, &TestFileNode::setFile, &TestFileNode::getFile, std::string()));
      add(std::make_unique<orvix::kernel::PersistentAttribAccessor<TestFileNode, AttribMat44>>(
          "matrix", nullptr, &TestFileNode::setMatrix, &TestFileNode::getMatrix, AttribMat44()));
    }
  };
  std::string file;
  orvix::kernel::AttribMat44 matrix;
  void setFile(const std::string& value) { file = value; }
  std::string getFile() const { return file; }
  void setMatrix(const orvix::kernel::AttribMat44& value) { matrix = value; }
  orvix::kernel::AttribMat44 getMatrix() const { return matrix; }
};

// A group that leaves children with the exInfo "unsaved" out of scene files.
class TestPickyGroup : public orvix::engine::Group {
 public:
  bool shouldSaveChild(Node* child) override { return child->attribExInfo() != "unsaved"; }
};

// Stand-ins for classes of later subsystems, created by their names. The
// tape carries the two attributes that "ShowNdynatape" reads and writes; the
// cluster its show-tapes switch.
class StandInCharSimple : public orvix::engine::Node {};
class StandInTape : public orvix::engine::Node {
 public:
  class Table : public orvix::kernel::ScriptInterfaceTable {
   public:
    static Table& instance() {
      static Table table;
      return table;
    }

   private:
    Table() : ScriptInterfaceTable(&Node::Node_ScriptInterface::instance()) {
      add(std::make_unique<orvix::kernel::PersistentAttribAccessor<StandInTape, int32_t>>(
          "ShowInBattle", nullptr, &StandInTape::setShowInBattle, &StandInTape::getShowInBattle,
          0));
      add(std::make_unique<orvix::kernel::PersistentAttribAccessor<StandInTape, int32_t>>(
          "Pause", nullptr, &StandInTape::setPause, &StandInTape::getPause, 0));
    }
  };
  int32_t showInBattle = 0;
  int32_t pause = 0;
  void setShowInBattle(const int32_t& value) { showInBattle = value; }
  int32_t getShowInBattle() const { return showInBattle; }
  void setPause(const int32_t& value) { pause = value; }
  int32_t getPause() const { return pause; }
};
class StandInCluster : public orvix::engine::Group {
 public:
  bool showTapes = true;
};

// Starts the kernel and registers the test classes and the engine's own ("Group"); plain nodes
// as "Node". Safe to call many times.
inline void registerSceneTestClasses() {
  using orvix::engine::createEngineObject;
  using orvix::engine::destroyEngineObject;
  using orvix::engine::Node;
  static bool done = [] {
    q5Kernel_GetKernelServer()->Initialize();  // false when already done
    auto* nodeTable = &Node::Node_ScriptInterface::instance();
    q5Kernel_RegisterObjectType("Node", &createEngineObject<Node>, &destroyEngineObject<Node>,
                                nodeTable);
    q5Kernel_RegisterObjectType("TestDrawable", &createEngineObject<TestDrawable>,
                                &destroyEngineObject<TestDrawable>, nodeTable);
    q5Kernel_RegisterObjectType("Ntst", &createEngineObject<TestFileNode>,
                                &destroyEngineObject<TestFileNode>,
                                &TestFileNode::Table::instance());
    q5Kernel_RegisterObjectType("TestPickyGroup", &createEngineObject<TestPickyGroup>,
                                &destroyEngineObject<TestPickyGroup>,
                                &orvix::engine::Group::Group_ScriptInterface::instance());
    orvix::engine::setEngineClass<StandInCharSimple>("Ncharsimple", nodeTable);
    orvix::engine::setEngineClass<StandInTape>("Ndynatape", &StandInTape::Table::instance());
    orvix::engine::setEngineClass<StandInCluster>(
        "Ncluster", &orvix::engine::Group::Group_ScriptInterface::instance());
    orvix::engine::registerEngineObjectTypes();
    return true;
  }();
  (void)done;
}

}  // namespace orvix::test
