// Scene XML: snippets to trees and log lines, reuse by name, object paths,
// the nesting limit, and trees saved and loaded again.
#include <tinyxml.h>

#include <map>

#include "orvix/engine/nsceneloadhelper.h"
#include "orvix/engine/scene_io.h"
#include "orvix/engine/tree_limits.h"
#include "orvix/kernel/attrib_accessor.h"
#include "scene_fixture.h"
#include "support/recording_device.h"
#include "support/scene_xml_writer.h"

namespace orvix::test {
namespace {

using orvix::engine::SceneIO;
using orvix::kernel::AttribValue;

// "Group[Node TestDrawable]": classes, children in brackets.
std::string describeSceneTree(Node* node) {
  std::string out = node->GetClassName();
  auto* group = dynamic_cast<Group*>(node);
  // A group without children prints as its bare class name, so the expected texts say "Group" and
  // not "Group[]".
  if (group == nullptr || group->children().empty()) return out;
  out += "[";
  for (size_t i = 0; i < group->children().size(); ++i)
    out += (i ? " " : "") + describeSceneTree(group->children()[i].get());
  return out + "]";
}

// The root itself is left out and its children are separated by spaces. A load that made nothing
// gives an empty string.
std::string describeSceneRoots(const GroupRef& root) {
  std::string out;
  for (const auto& child : root->children())
    out += (out.empty() ? "" : " ") + describeSceneTree(child.get());
  return out;
}

// Every persistent attribute of the node and, depth first, of its subtree.
void collectSceneAttributes(Node* node, const std::string& path,
                            std::map<std::string, AttribValue>& out) {
  const char* className = node->GetClassName();
  for (int32_t i = 0; i < q5Kernel_GetAttribCount(className); ++i) {
    const char* name = q5Kernel_GetAttribName(className, i);
    auto* accessor = q5Kernel_GetAttribAccessor(className, name);
    // ObjectName is passed over because the round trip saves without names, so it would differ
    // between the two trees.
    if (accessor == nullptr || !accessor->isPersistent() || std::string(name) == "ObjectName")
      continue;
    AttribValue value;
    accessor->getValue(node, value);
    // The key is the trail of child indices and the attribute's name. The first child's Show
    // becomes "/0/Show", and the matrix of the second child's first child "/1/0/matrix".
    out[path + "/" + name] = value;
  }
  if (auto* group = dynamic_cast<Group*>(node))
    for (size_t i = 0; i < group->children().size(); ++i)
      collectSceneAttributes(group->children()[i].get(), path + "/" + std::to_string(i), out);
}

class SceneIOTest : public SceneTest {
 protected:
  void SetUp() override {
    // The base goes first, so the test classes are registered and the update lists emptied before
    // the root is made.
    SceneTest::SetUp();
    root_ = makeGroup();
  }
  GroupRef root_;
  RecordingDevice device_;
  // One object shared by all tests. A progress callback or attach hook set on it outlasts the
  // test, so a test that changes one must put it back.
  SceneIO& io_ = SceneIO::instance();
};

// The tree is written as describeSceneRoots gives it. An empty logLine means that nothing at all
// may be logged.
struct SnippetCase {
  const char* label;
  std::string text;
  std::string tree;
  std::string logLine;
};

TEST_F(SceneIOTest, SnippetsGiveTreesAndLogLines) {
  // One level more than is allowed. The expected lines below spell the limit as 256, so they have
  // to be looked at when kMaxTreeDepth changes.
  const std::string deep = nestedSceneXml(orvix::engine::kMaxTreeDepth + 1, "Group");
  // In the reuse case io_g1 is first made below the root with a Node in it. The second mention
  // finds it by name and moves it, child included, into the new group, which leaves one root:
  // Group[Group[Node]]. When io_c1 is named inside itself the move is refused, and the plain Group
  // stays.
  const SnippetCase cases[] = {
      {"one node", R"(<node class="Node"/>)", "Node", ""},
      {"no class", R"(<node name="x"/>)", "",
       "[SceneIO::load]: Some node has not class attribute .\r\n"},
      {"unknown class", R"(<node class="Nope"/>)", "",
       "[SceneIO::load]: the node type <Nope> is not supported.\r\n"},
      {"children in any case, other tags skipped",
       R"(<node class="Group"><NODE class="Node"/><leaf class="Node"/><Node class="TestDrawable"/></node>)",
       "Group[Node TestDrawable]", ""},
      {"several roots", R"(<node class="Node"/><node class="TestDrawable"/>)", "Node TestDrawable",
       ""},
      {"a failed node skips its subtree only",
       R"(<node class="Nope"><node class="Node"/></node><node class="Node"/>)", "Node",
       "[SceneIO::load]: the node type <Nope> is not supported.\r\n"},
      {"reuse by name moves the node",
       R"(<node class="Group" name="io_g1"><node class="Node"/></node><node class="Group"><node class="Group" name="io_g1"/></node>)",
       "Group[Group[Node]]", ""},
      {"reuse below itself is refused",
       R"(<node class="Group" name="io_c1"><node class="Group" name="io_c1"/></node>)", "Group",
       "[Group::append]node <io_c1> would contain itself; refused.\r\n"},
      {"object path", "/models/tree.tst", "Ntst", ""},
      {"object path without a dot", "/models/tree", "", ""},
      {"nesting beyond the limit", deep, "",
       "[XML]/scene.xml nests deeper than 256 levels; not read.\r\n"},
      {"nesting of 100,000 levels", nestedSceneXml(100000, "Group"), "",
       "[XML]/scene.xml nests deeper than 256 levels; not read.\r\n"},
  };
  for (const SnippetCase& c : cases) {
    SCOPED_TRACE(c.label);
    GroupRef root = makeGroup();
    // Emptied after the group is made, so that only lines of the load itself count.
    log_.clear();
    io_.loadSceneText(&device_, c.text, "/scene.xml", root.get());
    EXPECT_EQ(describeSceneRoots(root), c.tree);
    const auto messages = log_.messages();
    // A quiet case must log nothing. Otherwise the expected line has to be among the messages,
    // equal to the last character with its "\r\n", but other lines may stand beside it.
    if (c.logLine.empty())
      EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages[0]);
    else
      EXPECT_NE(std::find(messages.begin(), messages.end(), c.logLine), messages.end());
    root->clear();
  }
}

TEST_F(SceneIOTest, NodesGetTheFileNameAsResourceAndAreLoaded) {
  io_.loadSceneText(&device_, R"(<node class="TestDrawable"/>)", "/scenes/a.xml", root_.get());
  ASSERT_EQ(root_->children().size(), 1u);
  auto* node = dynamic_cast<TestDrawable*>(root_->children()[0].get());
  ASSERT_NE(node, nullptr);
  EXPECT_STREQ(node->getResourceName(), "/scenes/a.xml");
  // Comparing the whole list also shows that the node was loaded once only.
  EXPECT_EQ(node->calls, std::vector<std::string>{"load /scenes/a.xml"});
}

TEST_F(SceneIOTest, ObjectPathSetsTheFileAttribute) {
  // The path has two dots and still gives the class for "tst", so the text after the last dot
  // decides. The file attribute receives the full path.
  NodeRef node = io_.loadObject(&device_, "/models/x.y.tst", nullptr, root_.get());
  auto* file = dynamic_cast<TestFileNode*>(node.get());
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->file, "/models/x.y.tst");
  EXPECT_EQ(node->getParent(), root_.get());
  EXPECT_FALSE(io_.loadObject(&device_, "", nullptr, nullptr));
}

TEST_F(SceneIOTest, TreesJustInsideTheLimitLoad) {
  // 200 nested groups and the root above them make the 201 levels expected below.
  io_.loadSceneText(&device_, nestedSceneXml(200, "Group"), "/deep.xml", root_.get());
  int levels = 0;
  // Walks down the first children. A group without children sets node to null, the cast of null
  // gives null, and the loop ends after that innermost group has been counted.
  for (Node* node = root_.get(); auto* group = dynamic_cast<Group*>(node); ++levels)
    node = group->children().empty() ? nullptr : group->children()[0].get();
  EXPECT_EQ(levels, 201);
}

TEST_F(SceneIOTest, MissingFileAndMissingArgumentsAreReported) {
  EXPECT_FALSE(io_.loadScene(&device_, "/no/such/scene.xml", root_.get()));
  EXPECT_TRUE(log_.contains("[SceneIO::loadScene]can't open file: \"/no/such/scene.xml\"\r\n"));
  EXPECT_FALSE(io_.loadScene(nullptr, "/scene.xml", root_.get()));
  EXPECT_TRUE(log_.contains("[SceneIO::loadScene]: Invalid params.\r\n"));
}

// Without a scene-load node the background path used to go on with none.
TEST_F(SceneIOTest, BackgroundLoadWithoutSceneLoadNodeFails) {
  // The hook is what supplies the scene-load node. Loading must also be set to background, since
  // only that path needs the node.
  SceneIO::setAttachSceneResource(nullptr);
  orvix::kernel::ResLoader::instance().setAsyncLoad(true);
  EXPECT_FALSE(io_.loadScene(&device_, "/scene.xml", root_.get()));
  EXPECT_TRUE(root_->children().empty());
  EXPECT_TRUE(log_.contains("no scene-load node"));
  orvix::kernel::ResLoader::instance().setAsyncLoad(false);
  // The hook is static and would stay empty for later tests. The checks above are EXPECTs, which
  // do not return early, so this line is reached even when one fails.
  orvix::engine::Nsceneloadhelper::installSceneIOAttach();
}

// With background loading on, a scene file is requested as a scene
// resource and a scene-load node stands in the target group meanwhile;
// with it off the file's nodes are there at once.
TEST_F(SceneIOTest, BackgroundLoadHangsASceneLoadNode) {
  orvix::kernel::ResLoader::instance().setAsyncLoad(true);
  // The call succeeds although no such file exists, because at this point the scene has only been
  // requested.
  EXPECT_TRUE(io_.loadScene(&device_, "/no/such/background.xml", root_.get()));
  // Switched off before the ASSERTs, which may leave the test early.
  orvix::kernel::ResLoader::instance().setAsyncLoad(false);
  ASSERT_EQ(root_->children().size(), 1u);
  auto* helper = dynamic_cast<orvix::engine::Nsceneloadhelper*>(root_->children()[0].get());
  ASSERT_NE(helper, nullptr);
  ASSERT_NE(helper->pendingScene(), nullptr);
  EXPECT_EQ(helper->pendingScene()->getPriority(), 0x3000);
  orvix::kernel::ResLoader::instance().stop();
}

TEST_F(SceneIOTest, SavedTreeLoadsBackWithTheSameShapeAndAttributes) {
  using orvix::kernel::AttribMat44;
  using orvix::kernel::AttribVec4;
  AttribMat44 matrix;
  // Sixteen different values from -3.25 to 4.25, so a swapped or transposed element shows. Being
  // multiples of a quarter they are exact in binary, which lets the matrix be compared with ==.
  for (int i = 0; i < 16; ++i) matrix.m[i] = 0.5f * i - 3.25f;
  AttribVec4 tint;
  tint.v[0] = 0.25f, tint.v[1] = 0.5f, tint.v[2] = 0.75f, tint.v[3] = 1.0f;
  SceneXmlNode tree("Group", "saved_root");
  // The tree mixes number, text, colour, list and matrix attributes, and the inner group carries
  // the tag "NODE" to take the upper-case spelling through the load as well.
  tree.attr("Priority", AttribValue(int32_t(3)))
      .attr("Desc", AttribValue("a group"))
      .child(SceneXmlNode("TestDrawable")
                 .attr("NodeColor", AttribValue(tint))
                 .attr("DynaNodeColor", AttribValue(std::vector<AttribVec4>{tint, tint}))
                 .attr("DynaNodeColorTime", AttribValue(std::vector<float>{0.0f, 2.0f}))
                 .attr("CullDistance", AttribValue(12.5f))
                 .attr("Reflection", AttribValue(int32_t(1)))
                 .attr("Show", AttribValue(int32_t(0)))
                 .attr("ExInfo", AttribValue("leaf")))
      .child(SceneXmlNode("Group").withTag("NODE").child(SceneXmlNode("Ntst")
                                                             .attr("matrix", AttribValue(matrix))
                                                             .attr("file", AttribValue("/m.tst"))));
  io_.loadSceneText(&device_, writeSceneXml({tree}), "/scene.xml", root_.get());
  // Fatal, because the lines below index into this shape without checking.
  ASSERT_EQ(describeSceneRoots(root_), "Group[TestDrawable Group[Ntst]]");

  TiXmlElement saved("scene");
  // Names must stay out. The first tree is still alive, so loading a saved "saved_root" would find
  // that group and move it instead of building a second one to compare.
  io_.saveNode(root_->children()[0].get(), &saved, false);
  TiXmlPrinter printer;
  saved.Accept(&printer);
  EXPECT_EQ(std::string(printer.CStr()).find("saved_root"), std::string::npos);

  // The saved text holds one "scene" element; its children are the nodes.
  GroupRef again = makeGroup();
  std::string inner;
  for (const TiXmlElement* e = saved.FirstChildElement(); e; e = e->NextSiblingElement()) {
    // A printer adds to its buffer with each use, so every element gets a new one.
    TiXmlPrinter p;
    e->Accept(&p);
    inner += p.CStr();
  }
  io_.loadSceneText(&device_, inner, "/scene.xml", again.get());
  ASSERT_EQ(describeSceneRoots(again), describeSceneRoots(root_));
  std::map<std::string, AttribValue> before, after;
  collectSceneAttributes(root_->children()[0].get(), "", before);
  collectSceneAttributes(again->children()[0].get(), "", after);
  // Sizes are compared before the loop, because after[key] adds an empty entry for a missing key
  // and would hide the difference.
  EXPECT_EQ(before.size(), after.size());
  for (const auto& [key, value] : before) EXPECT_TRUE(after[key] == value) << key;
  auto* savedRoot = dynamic_cast<Group*>(again->children()[0].get());
  auto* innerGroup = dynamic_cast<Group*>(savedRoot->children()[1].get());
  auto* file = dynamic_cast<TestFileNode*>(innerGroup->children()[0].get());
  ASSERT_NE(file, nullptr);
  // Checked against the matrix set at the start. Comparing the two loads alone would not notice a
  // value that both had lost in the same way.
  EXPECT_TRUE(file->matrix == matrix);
}

TEST_F(SceneIOTest, SaveLeavesOutNamesWhenAskedAndChildrenTheGroupKeeps) {
  auto group = make<Group>("TestPickyGroup", "picky_group");
  NodeRef kept = make("Node", "picky_kept"), skipped = make("Node");
  // This text is the sign by which the picky group leaves a child out of the saved file.
  skipped->setAttribExInfo("unsaved");
  group->append(kept);
  group->append(skipped);
  // Both passes must write one child: the names setting affects the name attribute, not which
  // children are saved.
  for (bool keepNames : {false, true}) {
    TiXmlElement out("scene");
    io_.saveNode(group.get(), &out, keepNames);
    const TiXmlElement* saved = out.FirstChildElement("node");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->Attribute("name") != nullptr, keepNames);
    int children = 0;
    for (const TiXmlElement* c = saved->FirstChildElement("node"); c; c = c->NextSiblingElement())
      ++children;
    EXPECT_EQ(children, 1);
  }
}

TEST_F(SceneIOTest, ProgressCallbackHearsEveryCreatedNode) {
  // The lambda captures nothing, so the list it fills has to be static. It is cleared because it
  // keeps its content when the test is repeated in one process.
  static std::vector<std::string> heard;
  heard.clear();
  // A node without a name is reported as null, which must not be turned into a std::string; "-"
  // stands for it.
  io_.setProgressCallback([](const char* name, uint32_t) { heard.push_back(name ? name : "-"); });
  io_.loadSceneText(&device_,
                    R"(<node class="Group" name="progress_a"><node class="Node"/></node>)",
                    "/s.xml", root_.get());
  // Taken off at once, since later tests load through the same SceneIO.
  io_.setProgressCallback(nullptr);
  // The parent is reported before its child.
  EXPECT_EQ(heard, (std::vector<std::string>{"progress_a", "-"}));
}

}  // namespace
}  // namespace orvix::test
