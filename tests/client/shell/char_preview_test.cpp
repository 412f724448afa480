// The character preview on a widget's node with its own 3D view: the
// framing by height or by width with the control's aspect, the fit that
// runs only while the figure's look settles, attaching twice, the cosplay
// rules of copying, and both turn flags.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/char_preview.h"
#include "orvix/engine/camera.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/group.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "orvix/engine/gui/widget.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "preview_control.h"

namespace char_preview_tests {

using client::shell::CCharPreview;
using client::shell::PreviewCharacter;
using orvix::math::Vector3f;

// A character that answers what the test sets and records what it is told.
class FakeCharacter : public PreviewCharacter {
 public:
  FakeCharacter() : node_(q5Kernel_CreateObject("Ntransform")) {
    for (int i = 0; i < client::shell::kPreviewEquipCount; ++i) equip_[i].nID = 0;
  }
  uint32_t charId() const override { return id; }
  void setCharId(uint32_t value) override { id = value; }
  int32_t ownLook() const override { return own; }
  int32_t cosplayLook() const override { return cosplayWorn; }
  void setLook(int32_t look, int32_t reload) override {
    note("look " + std::to_string(look) + "/" + std::to_string(reload));
  }
  const uint8_t* lookInfo() const override { return info; }
  void setLookInfo(const uint8_t* value) override { note("lookinfo " + std::to_string(value[0])); }
  zephrin::Item* equipRecords() override { return equip_; }
  uint8_t shownSet() const override { return set; }
  void setEquipShowSet(uint8_t value, int32_t refresh, int32_t flag, uint32_t who) override {
    note("set " + std::to_string(value) + "/" + std::to_string(refresh) + "/" +
         std::to_string(flag) + "/" + std::to_string(who));
  }
  void refreshEquip(int32_t position, int32_t refresh, uint32_t who) override {
    note("refresh " + std::to_string(position) + "/" + std::to_string(refresh) + "/" +
         std::to_string(who));
  }
  int32_t displayForm() const override { return form; }
  void setDisplayForm(int32_t value) override {
    form = value;
    note("form " + std::to_string(value));
  }
  int32_t charType() const override { return type; }
  void resetLookState() override { note("reset"); }
  void cosplay(int32_t look, int32_t flag) override {
    note("cosplay " + std::to_string(look) + "/" + std::to_string(flag));
  }
  orvix::engine::Node* modelNode() override {
    return dynamic_cast<orvix::engine::Node*>(node_.get());
  }
  Vector3f direction() const override { return dir; }
  void setDirection(const Vector3f& value) override { dir = value; }
  void SetDir(const Vector3f& value) override {
    dir = value;
    note("turned");
  }
  void setAction(int32_t action, int32_t flag) override {
    note("action " + std::to_string(action) + "/" + std::to_string(flag));
  }
  bool lookChanging() const override { return changing; }
  float widthValue() const override { return width; }
  float heightValue() const override { return height; }
  void update(float, int32_t) override { ++updates; }
  void setAnimationTime(double seconds) override { animationTime = seconds; }

  bool did(const std::string& call) const {
    for (const std::string& c : calls)
      if (c == call) return true;
    return false;
  }

  uint32_t id = 0;
  int32_t own = 0, cosplayWorn = 0, form = 0, type = 1;
  uint8_t info[7] = {};
  uint8_t set = 0;
  Vector3f dir{0, 0, 1};
  bool changing = true;
  float width = 0.5f, height = 2.0f;
  int updates = 0;
  double animationTime = 0;
  std::vector<std::string> calls;

 private:
  void note(const std::string& call) { calls.push_back(call); }
  orvix::kernel::AutorefObject node_;
  zephrin::Item equip_[client::shell::kPreviewEquipCount];
};

class CharPreviewTest : public ::testing::Test {
 public:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    orvix::engine::RegisterGUIClasses();
    orvix::engine::RegisterGUINodeClasses();
    orvix::engine::registerEngineObjectTypes();
    source_.id = 42;
    source_.own = 7;
    source_.info[0] = 3;
    source_.set = 1;
    source_.form = 2;
    source_.equipRecords()[5].nID = 555;
  }

  // A control of the size with its node.
  orvix::engine::NodeContainerV* control(int32_t width, int32_t height) {
    return control_.make(width, height);
  }
  CCharPreview::Maker maker() {
    return [this]() -> std::unique_ptr<PreviewCharacter> {
      ++made_;
      auto figure = std::make_unique<FakeCharacter>();
      figure_ = figure.get();
      return figure;
    };
  }

  FakeCharacter source_;
  FakeCharacter* figure_ = nullptr;
  int made_ = 0;
  client::shell::test::PreviewControl control_;
};

// The camera is fitted by height or by width while the look settles, then
// left alone.
TEST_F(CharPreviewTest, TheFigureIsFramedWithTheControlsAspect) {
  struct Case {
    int32_t width, height;
    float figureWidth, figureHeight;
    float aspect, left, right, bottom, top;
  };
  const Case cases[] = {
      {300, 400, 0.5f, 2.0f, 0.75f, -0.9f, 0.9f, -0.1f, 2.3f},                  // by height
      {300, 400, 2.0f, 2.0f, 0.75f, -2.4f, 2.4f, -0.2f / 0.75f, 4.6f / 0.75f},  // by width
      {200, 100, 1.0f, 1.0f, 2.0f, -1.2f, 1.2f, -0.05f, 1.15f},                 // 2:1, by height
      {200, 0, 1.0f, 4.0f, 1.0f, -2.4f, 2.4f, -0.2f, 4.6f},                     // no height: square
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    CCharPreview preview(maker(), [] { return 12.5; });
    orvix::engine::NodeContainerV* container = control(c.width, c.height);
    preview.attach(container, &source_);
    ASSERT_NE(figure_, nullptr);
    ASSERT_NE(preview.view(), nullptr);
    EXPECT_FLOAT_EQ(preview.aspect(), c.aspect);
    orvix::engine::Group* root = preview.view()->root();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->children().size(), 1u);
    EXPECT_EQ(root->children()[0].get(), figure_->modelNode());
    figure_->width = c.figureWidth;
    figure_->height = c.figureHeight;
    preview.update(0.016f);
    const orvix::engine::Camera& camera = preview.view()->camera();
    EXPECT_FALSE(camera.perspective);
    EXPECT_NEAR(camera.left, c.left, 1e-5f);
    EXPECT_NEAR(camera.right, c.right, 1e-5f);
    EXPECT_NEAR(camera.bottom, c.bottom, 1e-5f);
    EXPECT_NEAR(camera.top, c.top, 1e-5f);
    EXPECT_FLOAT_EQ(camera.nearPlane, 0.01f);
    EXPECT_FLOAT_EQ(camera.farPlane, 1000.0f);
    // The control's own view takes its camera from the control each
    // frame: the control holds the same window.
    const orvix::engine::Widget* widget = container->getWidget();
    ASSERT_NE(widget, nullptr);
    EXPECT_FALSE(widget->isPerspective());
    const float* window = widget->projectionValues();
    EXPECT_NEAR(window[0], c.left, 1e-5f);
    EXPECT_NEAR(window[1], c.right, 1e-5f);
    EXPECT_NEAR(window[2], c.bottom, 1e-5f);
    EXPECT_NEAR(window[3], c.top, 1e-5f);
    EXPECT_DOUBLE_EQ(figure_->animationTime, 12.5);
    // Settled: the fit ends and a later change of size is not framed.
    figure_->changing = false;
    preview.update(0.016f);
    EXPECT_FALSE(preview.fitPending());
    figure_->width = 50.0f;
    figure_->changing = true;
    preview.update(0.016f);
    EXPECT_NEAR(preview.view()->camera().right, c.right, 1e-5f);
    figure_ = nullptr;
  }
}

// Attaching twice keeps the first figure and copies the look again.
TEST_F(CharPreviewTest, AttachingTwiceKeepsTheFirstFigure) {
  CCharPreview preview(maker());
  orvix::engine::NodeContainerV* node = control(300, 400);
  preview.attach(node, &source_);
  FakeCharacter* first = figure_;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->id, 42u);
  EXPECT_TRUE(first->did("look 7/1"));
  EXPECT_TRUE(first->did("lookinfo 3"));
  EXPECT_TRUE(first->did("set 1/1/0/42"));
  EXPECT_TRUE(first->did("action 1/1"));
  const uint32_t copied = first->equipRecords()[5].nID;  // a packed field: read by value
  EXPECT_EQ(copied, 555u);
  source_.own = 8;
  first->calls.clear();
  preview.attach(node, &source_);
  EXPECT_EQ(made_, 1);
  EXPECT_EQ(preview.getPreview(), first);
  EXPECT_TRUE(first->did("look 8/1"));
  EXPECT_EQ(preview.view()->root()->children().size(), 1u);
  preview.attach(nullptr, &source_);
  preview.attach(node, nullptr);
  EXPECT_EQ(made_, 1);
}

// A source in a cosplay look: its look goes on the figure, one position is
// never copied, and refresh applies the look record instead of the
// equipment. Without one, both copy the equipment.
TEST_F(CharPreviewTest, TheCosplayRules) {
  struct Case {
    int32_t cosplay;
    const char* look;
    const char* cosplayCall;
    bool copiesPosition;
    bool copiesSet;
  };
  const Case cases[] = {{0, "look 7/1", "cosplay 0/1", true, true},
                        {77, "look 77/1", "cosplay 77/1", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cosplay);
    source_.cosplayWorn = c.cosplay;
    CCharPreview preview(maker());
    preview.attach(control(300, 400), &source_);
    ASSERT_NE(figure_, nullptr);
    EXPECT_TRUE(figure_->did(c.look));
    EXPECT_TRUE(figure_->did(c.cosplayCall));
    figure_->calls.clear();
    figure_->equipRecords()[9].nID = 0;
    source_.equipRecords()[9].nID = 999;
    preview.copyEquipPosition(9);
    EXPECT_EQ(figure_->equipRecords()[9].nID == 999u, c.copiesPosition);
    EXPECT_EQ(figure_->did("refresh 9/1/42"), c.copiesPosition);
    figure_->calls.clear();
    preview.refresh();
    EXPECT_EQ(figure_->did("set 1/1/0/42"), c.copiesSet);
    EXPECT_EQ(figure_->did("lookinfo 3"), !c.copiesSet);
    EXPECT_TRUE(preview.fitPending());
    // The set is copied in both cases when asked for.
    figure_->calls.clear();
    preview.copyEquipSet(2);
    EXPECT_TRUE(figure_->did("set 2/1/0/42"));
    source_.equipRecords()[9].nID = 0;
  }
  source_.cosplayWorn = 0;
}

// Turning by 3 radians a second: left negative, right positive, both as
// left; none leaves the facing alone.
TEST_F(CharPreviewTest, BothTurnFlags) {
  struct Case {
    bool left, right;
    float angle;  // radians after one second
  };
  const Case cases[] = {
      {true, false, -3.0f}, {false, true, 3.0f}, {true, true, -3.0f}, {false, false, 0.0f}};
  for (const Case& c : cases) {
    CCharPreview preview(maker());
    preview.attach(control(300, 400), &source_);
    ASSERT_NE(figure_, nullptr);
    figure_->calls.clear();
    preview.setTurn(c.left, c.right);
    for (int i = 0; i < 10; ++i) preview.update(0.1f);
    const Vector3f d = figure_->direction();
    // From (0, 0, 1), turning by a about +y gives (sin a, 0, cos a).
    EXPECT_NEAR(d.x, std::sin(c.angle), 1e-4f) << c.left << c.right;
    EXPECT_NEAR(d.z, std::cos(c.angle), 1e-4f) << c.left << c.right;
    EXPECT_EQ(figure_->did("turned"), c.left || c.right);
    EXPECT_EQ(figure_->updates, 10);
  }
}

}  // namespace char_preview_tests
