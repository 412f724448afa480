// The engine class table: names, type ids, creation and destruction by name.
#include <cstring>

#include "orvix/engine/engine_classes.h"
#include "orvix/engine/material/skin2.h"
#include "scene_fixture.h"

namespace orvix::test {
namespace {

using namespace orvix::engine;

// The cases pin names at both ends and in the middle of the table, so a name inserted or dropped
// along the way shifts a later index and fails here. Index 122 still has a name, while 123 and -1
// answer null instead of reading outside the table.
TEST(EngineClassTable, HoldsTheNamesInTheirOrder) {
  struct Case {
    int index;
    const char* name;
  };
  const Case cases[] = {{0, "Skin"},
                        {4, "Group"},
                        {64, "landscape::Terrain"},
                        {69, "landscape::PatchLg"},
                        {107, "Nsceneloadhelperex"},
                        {122, "AudioDevice_al"}};
  for (const Case& c : cases) EXPECT_STREQ(engineClassName(c.index), c.name);
  EXPECT_EQ(engineClassName(123), nullptr);
  EXPECT_EQ(engineClassName(-1), nullptr);
  // Lookup by name needs the full qualified name: the bare "PatchLg" gives -1, the same class with
  // its prefix gives 69.
  EXPECT_EQ(engineClassIndex("PatchLg"), -1);
  EXPECT_EQ(engineClassIndex("landscape::PatchLg"), 69);
  // Starting j at i + 1 compares every pair once. Two equal names would leave one of the entries
  // out of reach of a lookup by name.
  for (int i = 0; i < kEngineClassCount; ++i)
    for (int j = i + 1; j < kEngineClassCount; ++j)
      ASSERT_STRNE(engineClassName(i), engineClassName(j));
}

// A registration is refused for a name the table does not take, and for "Nwater" when either
// function is null. The last check shows that the refused calls stored nothing: the one that did
// pass a create function left none behind.
TEST(EngineClassTable, RegistrationPointsTakeOnlyTableNamesWithFunctions) {
  auto* table = &Node::Node_ScriptInterface::instance();
  EXPECT_FALSE(setEngineClass<Node>("Node", table));
  EXPECT_FALSE(setEngineClassEntry("Nwater", nullptr, &destroyEngineObject<Node>, table));
  EXPECT_FALSE(setEngineClassEntry("Nwater", &createEngineObject<Node>, nullptr, table));
  EXPECT_FALSE(engineClassEntry(engineClassIndex("Nwater")).create);
}

class EngineClassObjectsTest : public SceneTest {};

TEST_F(EngineClassObjectsTest, Skin2IsInTheTableWithItsTypeId) {
  const EngineClassEntry entry = engineClassEntry(engineClassIndex("Skin2"));
  EXPECT_EQ(entry.typeId, &orvix::engine::Skin2::Skin2_ScriptInterface::instance());
  ASSERT_NE(entry.create, nullptr);
  // The object is made and released through the same entry, so its destroy function must accept
  // what its create function returns.
  orvix::kernel::q5Object* object = entry.create();
  EXPECT_NE(dynamic_cast<orvix::engine::Skin2*>(object), nullptr);
  entry.destroy(object);
}

TEST_F(EngineClassObjectsTest, GroupIsCreatedByNameWithItsTypeId) {
  const EngineClassEntry entry = engineClassEntry(engineClassIndex("Group"));
  EXPECT_EQ(entry.typeId, &Group::Group_ScriptInterface::instance());
  GroupRef group = makeGroup();
  ASSERT_TRUE(group);
  EXPECT_STREQ(group->GetClassName(), "Group");
  // Group adds no attributes of its own, so its count equals Node's, and "Show" is still found
  // under the name "Group".
  EXPECT_EQ(q5Kernel_GetAttribCount("Group"), q5Kernel_GetAttribCount("Node"));
  EXPECT_NE(q5Kernel_GetAttribAccessor("Group", "Show"), nullptr);
  NodeRef stand(q5Kernel_CreateObject("Ncluster"));
  EXPECT_TRUE(dynamic_cast<Group*>(stand.get()));
  EXPECT_FALSE(q5Kernel_CreateObject("Nwater"));
}

TEST_F(EngineClassObjectsTest, DestroyDeletesOnlyObjectsOfItsClass) {
  const EngineClassEntry tape = engineClassEntry(engineClassIndex("Ndynatape"));
  const EngineClassEntry group = engineClassEntry(engineClassIndex("Group"));
  // Both functions must be registered, or the calls below would go through a null pointer.
  ASSERT_TRUE(tape.destroy && group.destroy);
  auto* object = static_cast<orvix::kernel::q5Object*>(new Group);
  tape.destroy(object);   // not a tape: left alone
  group.destroy(object);  // deleted; the sanitizer sees a double delete or a leak otherwise
}

}  // namespace
}  // namespace orvix::test
