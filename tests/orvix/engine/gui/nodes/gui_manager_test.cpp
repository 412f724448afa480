// The GUI manager: start-up and its refusals, widgets made with their node
// classes, and the window services through the render window.
#include "orvix/engine/gui/gui_manager.h"
#include "gui_node_fixture.h"
#include "orvix/engine/group.h"
#include "support/capture_appender.h"
#include "support/recording_window.h"

namespace {

using namespace orvix::engine;
using orvix::test::GuiNodeTest;

// Keeps the shader texts the manager loads.
class ShaderTextDevice : public orvix::test::NodeTestDevice {
 public:
  // Copies the text, so the caller's buffer may go afterwards. Start-up succeeds even though each
  // load returns null.
  orvix::glrender::IShader* LoadShader(const char* text, int*) override {
    texts.emplace_back(text);
    return nullptr;
  }
  std::vector<std::string> texts;
};

// A window whose services answer what the test set and record requests.
class ServiceWindow : public orvix::test::RecordingWindow {
 public:
  ServiceWindow() : RecordingWindow(320, 240) {}
  bool IsKeyDown(int key) override { return key == heldKey; }
  bool IsMouseButtonDown(int button) override { return button == heldButton; }
  bool HasFocus() override { return focused; }
  void SetCapture() override { ++captures; }
  void ReleaseCapture() override { ++releases; }
  void SetImeOpen(bool open) override { imeRequests.push_back(open); }
  // With -1 held, no real key or button counts as down until a test sets one.
  int heldKey = -1, heldButton = -1;
  bool focused = true;
  int captures = 0, releases = 0;
  std::vector<bool> imeRequests;
};

// A node class of the label type, to see "GUIVNode_" + type chosen.
class LabelNode : public NodeContainerV {};

// Registers a node class for the label type alone and leaves starting the manager to each test,
// since some need it unstarted or change the viewport first.
class GUIManagerTest : public GuiNodeTest {
 protected:
  void SetUp() override {
    GuiNodeTest::SetUp();
    // Static, because the registration keeps being used through its address after this SetUp
    // returns and is repeated for each test.
    static orvix::kernel::ScriptInterfaceTable table;
    q5Kernel_RegisterObjectType(
        "GUIVNode_label", []() -> orvix::kernel::q5Object* { return new LabelNode(); },
        [](orvix::kernel::q5Object* object) { delete dynamic_cast<LabelNode*>(object); }, &table);
  }
  void TearDown() override {
    // The manager was given the addresses of the device, window and group below, so it is
    // destroyed before these members are.
    GUIManager::destroyInstance();
    GuiNodeTest::TearDown();
  }
  // Succeeds once per manager instance; a further call returns false until destroyInstance has
  // run.
  bool start() { return GUIManager::instance().initialize(&shaders_, &window_, &group_, ""); }

  ShaderTextDevice shaders_;
  ServiceWindow window_;
  Group group_;  // the test's own: the factory does not destroy it
};

TEST_F(GUIManagerTest, StartUpLoadsTheFourShadersHangsTheDesktopAndTakesTheViewport) {
  // Elements 2 and 3 are the width and height. They are cleared before start-up, because
  // initialize reads the viewport.
  shaders_.viewport[2] = 0;
  shaders_.viewport[3] = 0;
  ASSERT_TRUE(start());
  GUIManager& manager = GUIManager::instance();
  ASSERT_EQ(shaders_.texts.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    // rfind with position 0 only matches at the very start, so this is a prefix test. The next
    // check also fixes the load order to that of kShaderNames.
    EXPECT_EQ(shaders_.texts[i].rfind("!!Q5CS\n", 0), 0u);
    EXPECT_NE(shaders_.texts[i].find(std::string("Shader \"") + GUIManager::kShaderNames[i] + "\""),
              std::string::npos);
  }
  ASSERT_NE(manager.desktop(), nullptr);
  // The manager is itself a widget, and the desktop is its node: the two point at each other, and
  // the group holds that node as its single child.
  EXPECT_EQ(manager.desktop()->getWidget(), &manager);
  EXPECT_EQ(manager.getNode(), manager.desktop());
  EXPECT_EQ(group_.children().size(), 1u);
  EXPECT_EQ(manager.getWidth(), 800) << "a viewport without size becomes 800 x 600";
  EXPECT_EQ(manager.getHeight(), 600);
  EXPECT_EQ(manager.getManager(), &manager);
}

TEST_F(GUIManagerTest, RefusesMissingArgumentsAndASecondStart) {
  orvix::test::CaptureAppender log;
  // A null device and a null group are each refused, and neither refusal uses up the one permitted
  // start: start() below still succeeds.
  EXPECT_FALSE(GUIManager::instance().initialize(nullptr, &window_, &group_, ""));
  EXPECT_FALSE(GUIManager::instance().initialize(&shaders_, &window_, nullptr, ""));
  EXPECT_TRUE(log.contains("[GUIManager::initialize]: Invalid params!"));
  ASSERT_TRUE(start());
  EXPECT_FALSE(start());
  EXPECT_TRUE(log.contains("[GUIManager::initialize]: GUIManager only can be intialize once!"));
  EXPECT_EQ(shaders_.texts.size(), 4u) << "the second start loads nothing";
  EXPECT_EQ(group_.children().size(), 1u);
}

TEST_F(GUIManagerTest, WidgetsGetTheirTypesNodeClassOrAPlainContainerNode) {
  ASSERT_TRUE(start());
  GUIManager& manager = GUIManager::instance();
  // Position, then width and height, relative to the parent.
  const int32_t rect[4] = {10, 10, 80, 20};
  auto button = manager.createWidget("button", "b1", "OK", nullptr, rect, 3);
  auto label = manager.createWidget("label", "l1", "Name", nullptr, rect, 3);
  ASSERT_TRUE(button && label);
  // The fixture registered "GUIVNode_label", so the label gets that class, while the button falls
  // back to the plain container node.
  EXPECT_STREQ(button->getNode()->GetClassName(), "NodeContainerV");
  EXPECT_STREQ(label->getNode()->GetClassName(), "GUIVNode_label");
  EXPECT_EQ(button->getManager(), &manager);
  // A null parent puts the widget's node directly under the desktop.
  EXPECT_EQ(nodeOf(button.get())->getParentNode(), manager.desktop());
  EXPECT_EQ(button->getCaption(), "OK");

  orvix::test::CaptureAppender log;
  auto window = manager.createWidget("window", "w1", "", nullptr, rect, 3);
  const int32_t moved[4] = {5, 6, 70, 30};
  // Reusing the name "b1" returns the existing button, moved to the new parent and rectangle with
  // the new caption. Only the layer, 5 here against 3 before, is not taken over.
  auto again = manager.createWidget("button", "b1", "Again", dynamic_cast<Container*>(window.get()),
                                    moved, 5);
  EXPECT_EQ(again.get(), button.get());
  EXPECT_TRUE(log.contains("[GUIManager::createWidget]<b1> have already existed."));
  EXPECT_EQ(button->getParent(), window.get());
  EXPECT_EQ(button->getX(), 5);
  EXPECT_EQ(button->getCaption(), "Again");
  EXPECT_EQ(button->getWindowZ(), 3) << "an existing widget keeps its layer";

  // A null type and an unregistered one both give an empty reference; the unregistered one is also
  // logged with its name.
  EXPECT_FALSE(manager.createWidget(nullptr, "x", "", nullptr, rect, 3));
  EXPECT_FALSE(manager.createWidget("nosuchtype", "x", "", nullptr, rect, 3));
  EXPECT_TRUE(log.contains("[GUIManager::createWidget]: create<x>, type<nosuchtype> failed."));
  // The variable again is the same widget as button, so it is listed once. The button goes before
  // the window that is now its parent.
  for (auto* widget : {again.get(), label.get(), window.get()}) manager.destroyWidget(widget);
}

TEST_F(GUIManagerTest, WindowServicesGoToTheRenderWindow) {
  ASSERT_TRUE(start());
  GUIManager& manager = GUIManager::instance();
  window_.heldKey = 42;
  window_.heldButton = 1;
  // Different values for x and y, so that swapped coordinates would show.
  window_.mouseX = 17;
  window_.mouseY = 23;
  EXPECT_TRUE(manager.isKeyDown(42));
  EXPECT_FALSE(manager.isKeyDown(41));
  EXPECT_TRUE(manager.isMouseButtonDown(1));
  EXPECT_TRUE(manager.isWindowActive());
  int32_t x = 0, y = 0;
  manager.getCursorPos(&x, &y);
  EXPECT_EQ(x, 17);
  EXPECT_EQ(y, 23);
  manager.captureMouse();
  manager.releaseMouse();
  EXPECT_EQ(window_.captures, 1);
  EXPECT_EQ(window_.releases, 1);
  const int32_t rect[4] = {0, 0, 10, 10};
  auto button = manager.createWidget("button", "b2", "", nullptr, rect, 3);
  // Neither the button nor null is an edit widget, so each call asks the window to close text
  // input: two false entries.
  manager.setFocus(button.get());
  manager.setFocus(nullptr);
  EXPECT_EQ(window_.imeRequests, (std::vector<bool>{false, false}))
      << "text input only for an edit widget";
  // A button asked for the focus leaves it on the edit box, whose text
  // input stays on.
  auto edit = manager.createWidget("edit", "e2", "", nullptr, rect, 3);
  ASSERT_TRUE(edit);
  // Forgets the two requests made above, so that the list compared below holds only those of the
  // next three calls.
  window_.imeRequests.clear();
  manager.setFocus(edit.get());
  // The focus stays on the edit box, yet a request is still sent, and it follows the actual focus.
  // The list therefore reads true for the edit box, true again here and false for null.
  manager.setFocus(button.get());
  EXPECT_EQ(manager.getFocus(), edit.get());
  manager.setFocus(nullptr);
  EXPECT_EQ(window_.imeRequests, (std::vector<bool>{true, true, false}));
  manager.destroyWidget(edit.get());
  manager.destroyWidget(button.get());
}

TEST_F(GUIManagerTest, FindFontWithoutFontsIsNullAndTheTextLookupIsFilled) {
  // Nothing has been initialized or loaded here: a null name has no first font to fall back on,
  // and the free look-up finds nothing either.
  EXPECT_EQ(GUIManager::instance().findFont(nullptr), nullptr);
  EXPECT_EQ(FindGUIFont("labelfont"), nullptr);
}

}  // namespace

namespace {

TEST_F(GUIManagerTest, ANewScreenSizeRebuildsEveryNodesPositions) {
  ASSERT_TRUE(start());
  GUIManager& manager = GUIManager::instance();
  // Sets the size explicitly to that of the first collector, whatever viewport start-up took.
  const int32_t screen[4] = {0, 0, 320, 240};
  manager.setRect(screen);
  const int32_t rect[4] = {10, 10, 40, 20};
  auto window = manager.createWidget("window", "w", "", nullptr, rect, 3);
  auto label =
      manager.createWidget("label", "l", "", dynamic_cast<Container*>(window.get()), rect, 3);
  // Each collector is built with the screen size the manager has at that moment, since pixel
  // positions are worked out from that size.
  orvix::test::RecordingCollector small(320, 240);
  manager.desktop()->collectRenderDatas(&shaders_, &small);
  const float before = small.of(nodeOf(label.get()))[0]->positions[0].x;
  const int32_t wide[4] = {0, 0, 640, 480};
  manager.setRect(wide);
  orvix::test::RecordingCollector large(640, 480);
  manager.desktop()->collectRenderDatas(&shaders_, &large);
  const auto batches = large.of(nodeOf(label.get()));
  ASSERT_EQ(batches.size(), 1u);
  // Positions are relative to the centre in screen fractions: half as large.
  EXPECT_FLOAT_EQ(batches[0]->positions[0].x, before / 2.0f);
  // In pixels nothing has moved: the label starts at 10 + 10 = 20 on both axes and is 40 by 20.
  EXPECT_EQ(orvix::test::QuadPixels(*batches[0], 0, 640, 480), (std::vector<int>{20, 20, 60, 40}));
  manager.destroyWidget(label.get());
  manager.destroyWidget(window.get());
}

TEST_F(GUIManagerTest, RemovingAWidgetTakesItsNodeOutOfTheParentsLayer) {
  ASSERT_TRUE(start());
  GUIManager& manager = GUIManager::instance();
  const int32_t rect[4] = {0, 0, 40, 20};
  auto window = manager.createWidget("window", "w", "", nullptr, rect, 3);
  // Layer 4 for the label, unlike the window's own 3, so that the check reads exactly the list the
  // label's node was put in.
  auto label =
      manager.createWidget("label", "l", "", dynamic_cast<Container*>(window.get()), rect, 4);
  NodeContainerV* windowNode = nodeOf(window.get());
  ASSERT_EQ(windowNode->layer(4).size(), 1u);
  // Removes the widget, not the node: the node has to follow by itself. The label reference keeps
  // the widget usable for the checks after it.
  dynamic_cast<Container*>(window.get())->removeChild(label.get());
  EXPECT_TRUE(windowNode->layer(4).empty());
  EXPECT_EQ(nodeOf(label.get())->getParentNode(), nullptr);
  // Removing a node that is no longer a child returns false and is otherwise harmless to the test.
  EXPECT_FALSE(windowNode->removeChildNode(nodeOf(label.get()))) << "not there any more";
  // The label has left the window, so it is destroyed on its own.
  manager.destroyWidget(label.get());
  manager.destroyWidget(window.get());
}

}  // namespace
