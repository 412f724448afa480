// The dot map: the camera clamp and the picture window, the dot mapping
// and the in-view edges, visibility by camera and by wish, ids reused,
// refused map areas and cameras, a widget without area, and the dot
// clicks with their 400 ms double click.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "cell_fixture.h"
#include "orvix/engine/gui/gui_dotmap.h"

namespace dotmap_tests {

using orvix::engine::GUI_dot;
using orvix::engine::GUI_dotmap;
using orvix::test::CellTest;

class DotMap : public CellTest {
 public:
  orvix::utils::AutoRef<GUI_dotmap> makeMap(std::vector<int32_t> rect = {0, 0, 128, 128}) {
    return make<GUI_dotmap>("dotmap", std::move(rect), nullptr, 3, "map");
  }

  static std::vector<int32_t> rectOf(const orvix::engine::Widget* widget) {
    return {widget->getX(), widget->getY(), widget->getWidth(), widget->getHeight()};
  }
};

TEST_F(DotMap, CameraAreaGiveCentreAndPictureWindow) {
  struct Case {
    float area[4];
    float camera[4];
    float centre[2];
    float uv[4];
  };
  const std::vector<Case> cases = {
      {{0, 0, 256, 256}, {10, 10, 64, 64}, {32, 32}, {0, 0, 0.25f, 0.25f}},
      {{0, 0, 256, 256}, {250, 128, 64, 64}, {224, 128}, {0.75f, 0.375f, 1.0f, 0.625f}},
      // A view wider than the area sticks to its left edge.
      {{0, 0, 256, 256}, {128, 128, 300, 64}, {150, 128}, {0, 0.375f, 300.0f / 256, 0.625f}},
      {{64, 0, 512, 256}, {0, 300, 128, 128}, {128, 192}, {0.125f, 0.5f, 0.375f, 1.0f}},
  };
  auto map = makeMap();
  for (const Case& c : cases) {
    ASSERT_TRUE(map->setMap("gui/map.png", c.area[0], c.area[1], c.area[2], c.area[3]));
    ASSERT_TRUE(map->setCamera(c.camera[0], c.camera[1], c.camera[2], c.camera[3]));
    EXPECT_EQ(map->getEffectiveX(), c.centre[0]);
    EXPECT_EQ(map->getEffectiveY(), c.centre[1]);
    EXPECT_TRUE(map->getUVMode());
    for (int slot = 0; slot < orvix::engine::kColourSlotCount; ++slot)
      for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(map->getImageRect(slot)[i], c.uv[i]) << i;
  }
  EXPECT_EQ(map->getImageName(), "gui/map.png");
}

TEST_F(DotMap, DotsAreCentredOnTheirWorldPositionsWhileInView) {
  auto map = makeMap();
  ASSERT_TRUE(map->setCamera(32, 32, 64, 64));
  struct Case {
    float x, y;
    bool shown;
    std::vector<int32_t> rect;
  };
  const std::vector<Case> cases = {
      {32, 32, true, {56, 56, 16, 16}},
      {0, 0, true, {-8, -8, 16, 16}},        // left and top edges are in view
      {63.5f, 10, true, {119, 12, 16, 16}},  // 127 - 8, truncated
      {64, 10, false, {}},                   // the right edge is not
      {10, 64, false, {}},
      {-0.5f, 10, false, {}},
  };
  int32_t id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    GUI_dot* dot = map->addDot(id, c.x, c.y, 16, 16, "", "tip");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->getId(), id);
    EXPECT_EQ(dot->isShown(), c.shown);
    if (c.shown) EXPECT_EQ(rectOf(dot), c.rect);
    EXPECT_EQ(dot->getPromptW(), u"tip");
    EXPECT_TRUE(map->containsDot(dot));
    ++id;
  }
  // Panning moves every dot and shows those that come into view.
  ASSERT_TRUE(map->setCamera(64, 32, 64, 64));
  EXPECT_FALSE(map->getDot(1)->isShown());
  EXPECT_TRUE(map->getDot(3)->isShown());
  EXPECT_EQ(rectOf(map->getDot(3)), (std::vector<int32_t>{56, 12, 16, 16}));
  map->setDotPosition(3, 40, 40);
  EXPECT_EQ(rectOf(map->getDot(3)), (std::vector<int32_t>{8, 72, 16, 16}));
  map->setDotPosition(3, 10, 40);
  EXPECT_FALSE(map->getDot(3)->isShown());
  map->setDotPosition(99, 10, 40);  // no such dot
  float x = 64, y = 0;
  map->widgetToWorld(&x, &y);
  EXPECT_EQ(x, 64.0f);
  EXPECT_EQ(y, 0.0f);
  x = 74;
  y = 20;
  map->screenToWorld(&x, &y);
  EXPECT_EQ(x, 69.0f);
  EXPECT_EQ(y, 10.0f);
}

TEST_F(DotMap, WishedVisibilityOutlivesCameraChanges) {
  auto map = makeMap();
  ASSERT_TRUE(map->setCamera(32, 32, 64, 64));
  map->addDot(7, 32, 32, 8, 8, "", "");
  EXPECT_TRUE(map->setDotVisible(7, false));
  EXPECT_FALSE(map->getDot(7)->isShown());
  ASSERT_TRUE(map->setCamera(30, 30, 64, 64));
  EXPECT_FALSE(map->getDot(7)->isShown());
  EXPECT_TRUE(map->setDotVisible(7, true));
  EXPECT_TRUE(map->getDot(7)->isShown());
  EXPECT_FALSE(map->setDotVisible(8, true));
  EXPECT_FALSE(map->removeDot(8));
  EXPECT_TRUE(map->removeDot(7));
  EXPECT_EQ(map->dotCount(), 0u);
}

TEST_F(DotMap, ReusedIdDestroysTheOlderDot) {
  auto map = makeMap();
  ASSERT_TRUE(map->setCamera(32, 32, 64, 64));
  const size_t before = factory_->GetLiveObjectCount();
  GUI_dot* first = map->addDot(1, 32, 32, 8, 8, "", "");
  const size_t withOne = factory_->GetLiveObjectCount();
  EXPECT_GT(withOne, before);
  orvix::utils::AutoRef<GUI_dot> older(first);
  GUI_dot* second = map->addDot(1, 10, 10, 8, 8, "", "");
  EXPECT_NE(second, first);
  EXPECT_EQ(first->getParent(), nullptr) << "the older dot is no child left drawn";
  EXPECT_EQ(map->children().size(), 1u);
  older.reset();
  EXPECT_EQ(factory_->GetLiveObjectCount(), withOne);
  // A click where the older dot was reaches no dot.
  click(64, 64);
  for (const orvix::test::SeenEvent& event : drain())
    EXPECT_FALSE(event.type == 11u && event.data1 == 1u) << "the older dot took the press";
}

TEST_F(DotMap, RefusedAreasCamerasAndWidgetsWithoutArea) {
  auto map = makeMap();
  const float nan = std::nanf("");
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<std::vector<float>> badMaps = {
      {0, 0, 0, 256}, {0, 0, 256, -1}, {nan, 0, 256, 256}, {0, 0, inf, 256}};
  for (const auto& area : badMaps)
    EXPECT_FALSE(map->setMap("gui/map.png", area[0], area[1], area[2], area[3]));
  EXPECT_EQ(map->getMapArea()[2], 256.0f);
  const std::vector<std::vector<float>> badCameras = {
      {0, 0, 0, 64}, {0, 0, 64, -3}, {nan, 0, 64, 64}, {0, inf, 64, 64}, {0, 0, 64, inf}};
  for (const auto& camera : badCameras)
    EXPECT_FALSE(map->setCamera(camera[0], camera[1], camera[2], camera[3]));
  EXPECT_EQ(map->getViewWidth(), 64.0f);
  // Far outside a tiny view: no pixel value, the dot is only hidden.
  ASSERT_TRUE(map->setCamera(32, 32, 1e-3f, 1e-3f));
  GUI_dot* far = map->addDot(1, 3e38f, -3e38f, 8, 8, "", "");
  ASSERT_NE(far, nullptr);
  EXPECT_FALSE(far->isShown());
  auto flat = make<GUI_dotmap>("dotmap", {0, 200, 0, 0}, nullptr, 3, "flat");
  GUI_dot* dot = flat->addDot(1, 32, 32, 8, 8, "", "");
  ASSERT_NE(dot, nullptr);
  EXPECT_FALSE(dot->isShown()) << "a map without area places no dot";
  float x = 5, y = 5;
  flat->widgetToWorld(&x, &y);
  EXPECT_TRUE(std::isfinite(x));
}

TEST_F(DotMap, DotClicksCarryTheIdWithA400msDoubleClick) {
  auto map = makeMap({100, 50, 128, 128});
  ASSERT_TRUE(map->setCamera(32, 32, 64, 64));
  map->addDot(9, 32, 32, 16, 16, "", "");
  const int32_t x = 100 + 64, y = 50 + 64;
  auto clicks = [&](uint32_t gap) {
    drain();
    click(x, y);
    clock_.advance(gap);
    click(x, y);
    std::vector<std::string> seen;
    for (const orvix::test::SeenEvent& event : drain())
      if (event.type != 1 && event.type != 2)
        seen.push_back(std::to_string(event.type) + "/" + std::to_string(event.data1) + "@" +
                       event.widget);
    return seen;
  };
  const std::string dot = map->getDot(9)->GetObjectName();
  EXPECT_EQ(clicks(400), (std::vector<std::string>{"0/1@" + dot, "11/9@map", "3/9@map",
                                                   "0/1@" + dot, "11/9@map", "5/9@map"}));
  clock_.advance(10000);
  EXPECT_EQ(clicks(401), (std::vector<std::string>{"0/1@" + dot, "11/9@map", "3/9@map",
                                                   "0/1@" + dot, "11/9@map", "3/9@map"}));
  clock_.advance(10000);
  manager_->inputButtonDown(orvix::engine::kButtonRight, x, y);
  manager_->inputButtonUp(orvix::engine::kButtonRight, x, y);
  std::vector<uint32_t> types = protocolTypes();
  EXPECT_EQ(types, (std::vector<uint32_t>{0, 10, 4}));
}

}  // namespace dotmap_tests
