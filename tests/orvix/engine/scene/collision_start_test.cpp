// The collision library starts before the first collision object a node
// makes, whichever comes first: a block allocated without the engine's
// handlers would later be released through them.
#include <gtest/gtest.h>
#include <ode/ode.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "orvix/engine/collision_library.h"
#include "scene_fixture.h"

namespace orvix::test {
namespace {

class CollisionStartTest : public SceneTest {};

// Each first use runs in a fresh process, where nothing started the
// library before it.
TEST_F(CollisionStartTest, TheFirstWorldOrSpaceANodeMakesStartsTheLibrary) {
  struct Case {
    const char* name;
    std::function<void(orvix::engine::Node&)> firstUse;
  };
  const Case cases[] = {
      {"physics world", [](orvix::engine::Node& node) { node.createODEWorld(); }},
      {"collision space", [](orvix::engine::Node& node) { node.createODESpace(); }},
  };
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          NodeRef node = make("Node");
          c.firstUse(*node);
          const bool counted =
              dGetAllocHandler() != nullptr && orvix::engine::g_CollisionMemoryUse.load() > 0;
          node.reset();
          std::exit(counted ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << c.name;
  }
  GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
}  // namespace orvix::test
