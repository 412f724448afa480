#pragma once
// The scene tests' world: the test node classes registered, resources
// loaded at once (not in the background), the frame tick set by the test,
// log lines captured, and the update lists emptied around each test.
#include <gtest/gtest.h>

#include <string>

#include "orvix/engine/group.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/res_loader.h"
#include "support/capture_appender.h"
#include "support/scene_test_nodes.h"

namespace orvix::test {

using orvix::engine::Group;
using orvix::engine::Node;
using NodeRef = orvix::utils::AutoRef<Node>;
using GroupRef = orvix::utils::AutoRef<Group>;

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerSceneTestClasses();
    wasAsync_ = orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    orvix::glrender::g_FrameTick = 1;
    Node::clearUpdateLists();
  }
  void TearDown() override {
    Node::clearUpdateLists();
    orvix::kernel::ResLoader::instance().setAsyncLoad(wasAsync_);
  }

  template <class T = Node>
  static orvix::utils::AutoRef<T> make(const char* className, const char* name = nullptr) {
    return orvix::utils::AutoRef<T>(q5Kernel_CreateObject(className, name));
  }
  static GroupRef makeGroup() { return make<Group>("Group"); }
  static orvix::utils::AutoRef<TestDrawable> makeDrawable() {
    return make<TestDrawable>("TestDrawable");
  }

  CaptureAppender log_;

 private:
  bool wasAsync_ = true;
};

}  // namespace orvix::test
