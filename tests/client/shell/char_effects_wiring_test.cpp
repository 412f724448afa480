// The characters' effects in the client, on a generated texiao.xml and a
// recording effects manager: the effect table's effects on a character
// stand at its model's anchors under its transform and stop with their
// fade; the effects and sounds the characters play at a place go through
// the effect table; a footstep plays its kind's effect of the look's
// effect case on the steps that show it, and on soft ground a footprint
// decal sized by the model's box; the model variant reaches a player
// model; the held keys are the keyboard's, and without a game object the
// area selection does nothing; the display options are the bits of the
// user record's option word and a missing string is no text.
#include "client/shell/char_effects_wiring.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "client/characters/actor_fixture.h"
#include "client/characters/char_effects.h"
#include "client/characters/char_kind_points.h"
#include "client/characters/char_model_config.h"
#include "client/characters/client_char_player.h"
#include "client/characters/footprint_rule.h"
#include "client/characters/user_dialogs.h"
#include "client/data/effect_res.h"
#include "client/game/world/keyboard.h"
#include "orvix/engine/character/character_player.h"
#include "orvix/engine/effects/black_background.h"
#include "orvix/engine/effects/npolygon.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/ntransform.h"
#include "support/data_config_mount.h"
#include "support/recording_effects.h"
#include "support/temp_dir.h"
#include "zephrin/game_records.h"

namespace client::shell::test {
namespace {

using client::characters::CClientCharPlayer;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;

// The model node's local box: centre (0, 0.9, 0.1), half-extents
// (0.25, 0.9, 0.2).
orvix::utils::AutoRef<orvix::engine::Ntransform> boxedNode() {
  orvix::utils::AutoRef<orvix::engine::Ntransform> node(q5Kernel_CreateObject("Ntransform"));
  orvix::engine::Box& box = node->box();
  const float centre[3] = {0.0f, 0.9f, 0.1f}, half[3] = {0.25f, 0.9f, 0.2f};
  for (int axis = 0; axis < 3; ++axis) {
    box.center[axis] = centre[axis];
    box.extent[axis] = half[axis];
  }
  node->setBoundsDirty(false);
  return node;
}

std::string translation(const Matrix44f& m) {
  char text[64];
  std::snprintf(text, sizeof text, "(%g %g %g)", m.get(0, 3), m.get(1, 3), m.get(2, 3));
  return text;
}

class CharEffectsWiringTest : public cvchars::test::ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    // The scene's classes (the model nodes' transforms), whatever ran
    // before in this process.
    orvix::engine::registerEngineObjectTypes();
    ASSERT_TRUE(mount_.mounted());
    std::ofstream(disk_.path() / "texiao.xml")
        << "<root><effect effectname=\"dust01\" duration=\"1.5\"/>"
           "<effect effectname=\"aura\"/><effect effectname=\"step_grass\" duration=\"1\"/>"
           "<effect effectname=\"water_tread\" duration=\"1\"/></root>";
    cvdata::SetEffectManager(&effects_);
    WireCharacterEffects();
  }
  void TearDown() override {
    client::characters::setCharEffects(nullptr);
    client::characters::setCharKindPoints(nullptr);
    cvdata::SetEffectManager(nullptr);
    client::characters::ResetCharModelConfigForTest();
    ActorTest::TearDown();
  }
  orvix::test::TempDir disk_;
  orvix::test::DataConfigMount mount_{disk_.root()};
  cvdata::test::RecordingEffects effects_;
};

TEST_F(CharEffectsWiringTest, AnchorsAreTheBoxCentreItsTopAndItsFront) {
  auto node = boxedNode();
  const struct {
    int32_t code;
    Vector3f anchor;
  } rows[] = {{0, {0.0f, 0.9f, 0.1f}}, {1, {0.0f, 1.8f, 0.1f}}, {3, {0.0f, 0.9f, 0.3f}},
              {2, {0, 0, 0}},          {5, {0, 0, 0}},          {-1, {0, 0, 0}}};
  for (const auto& row : rows) {
    const Vector3f got = EffectAnchor(node.get(), row.code);
    EXPECT_NEAR(got.x, row.anchor.x, 1e-6f) << row.code;
    EXPECT_NEAR(got.y, row.anchor.y, 1e-6f) << row.code;
    EXPECT_NEAR(got.z, row.anchor.z, 1e-6f) << row.code;
  }
  const Vector3f none = EffectAnchor(nullptr, 1);
  EXPECT_EQ(none, Vector3f(0, 0, 0));
}

// A model still loading has no box: with its look, the anchors stand on
// the box the look gives (2 high here, 1.8 without a height, 0.6 wide),
// not at its feet; without one they stay at the node's empty box.
TEST_F(CharEffectsWiringTest, AModelWithoutABoxYetIsAnchoredOnItsLooksBox) {
  ASSERT_TRUE(client::characters::LoadCharModelConfigText(
      "<root><look id=\"1\" height=\"2\"/><look id=\"2\"/></root>"));
  orvix::utils::AutoRef<orvix::engine::Ntransform> loading(q5Kernel_CreateObject("Ntransform"));
  const struct {
    uint32_t look;
    int32_t code;
    Vector3f anchor;
  } rows[] = {{1, 0, {0.0f, 1.0f, 0.0f}},
              {1, 1, {0.0f, 2.0f, 0.0f}},
              {1, 3, {0.0f, 1.0f, 0.3f}},
              {2, 1, {0.0f, 1.8f, 0.0f}},
              {1, 2, {0, 0, 0}}};
  for (const auto& row : rows) {
    const Vector3f got =
        EffectAnchor(loading.get(), row.code, client::characters::GetModelConfig(row.look));
    EXPECT_NEAR(got.x, row.anchor.x, 1e-6f) << row.look << " " << row.code;
    EXPECT_NEAR(got.y, row.anchor.y, 1e-6f) << row.look << " " << row.code;
    EXPECT_NEAR(got.z, row.anchor.z, 1e-6f) << row.look << " " << row.code;
  }
  EXPECT_EQ(EffectAnchor(loading.get(), 1), Vector3f(0, 0, 0));
}

// The revival dust at anchor 0 under the transform with the look's model
// scale; an effect that does not end by itself is stopped with its fade.
TEST_F(CharEffectsWiringTest, EffectsOnACharacterStandAtItsAnchorsUnderItsTransform) {
  ASSERT_TRUE(
      client::characters::LoadCharModelConfigText("<root><look id=\"1\" scale=\"2\"/></root>"));
  CClientCharPlayer c(0);
  c._pModelConfig = client::characters::GetModelConfig(1);
  ASSERT_NE(c._pModelConfig, nullptr);
  const float scale = c._pModelConfig->_vScale3[0];
  c._modelNode = boxedNode();
  c._transform =
      orvix::utils::AutoRef<orvix::engine::Ntransform>(q5Kernel_CreateObject("Ntransform"));
  client::characters::CharKindPoints& points = client::characters::charKindPoints();
  const uint32_t dust = points.addEffect(c, "dust01", 0);
  EXPECT_EQ(dust, 1u);
  ASSERT_EQ(effects_.calls.size(), 1u);
  EXPECT_EQ(effects_.calls[0], "insertEffect effect:dust01 1.5 parent null 0 -> 1");
  EXPECT_EQ(translation(effects_.matrices[0]), "(0 0.9 0.1)");
  EXPECT_FLOAT_EQ(effects_.matrices[0].get(0, 0), scale);
  EXPECT_TRUE(points.isEffectAutoStop("dust01"));
  EXPECT_FALSE(points.isEffectAutoStop("aura"));
  const uint32_t aura = points.addEffect(c, "aura", 1);
  EXPECT_EQ(translation(effects_.matrices[1]), "(0 1.8 0.1)");
  points.stopEffect(aura, 0.5f);
  EXPECT_EQ(effects_.calls.back(), "Remove 2 0.5");
  // A pet's glow stands at the transform's origin with the scale given.
  const uint32_t glow = points.addEffectAtOrigin(c, "aura", 1.5f);
  EXPECT_EQ(glow, 3u);
  EXPECT_EQ(translation(effects_.matrices.back()), "(0 0 0)");
  EXPECT_FLOAT_EQ(effects_.matrices.back().get(0, 0), 1.5f);
  EXPECT_EQ(points.addEffectAtOrigin(c, "", 1.0f), 0u);
  // An effect the table lacks is none, and none is not stopped.
  effects_.calls.clear();
  EXPECT_EQ(points.addEffect(c, "missing", 0), 0u);
  points.stopEffect(0, 0.5f);
  EXPECT_EQ(effects_.calls, std::vector<std::string>{});
}

// Water ripples at their place and direction; a footstep's effect of the
// look's effect case on even steps only, at the feet with the look's
// effect scale.
TEST_F(CharEffectsWiringTest, PlacesAndFootstepsGoThroughTheEffectTable) {
  client::characters::CharEffects& played = client::characters::charEffects();
  played.playEffect("water_tread", Vector3f(1, 2, 3), Vector3f(0, 0, 1), 1.0f);
  ASSERT_EQ(effects_.calls.size(), 1u);
  EXPECT_EQ(effects_.calls[0], "insertEffect effect:water_tread 1 root null 0 -> 1");
  EXPECT_EQ(translation(effects_.matrices[0]), "(1 2 3)");

  ASSERT_TRUE(client::characters::LoadCharModelConfigText(
      "<root><effectcase id=\"4\" effect_2=\"step_grass\"/>"
      "<look id=\"1\" effectcase=\"4\" effectscale=\"0.5\"/></root>"));
  CClientCharPlayer c(0);
  c._pModelConfig = client::characters::GetModelConfig(1);
  ASSERT_NE(c._pModelConfig, nullptr);
  effects_.calls.clear();
  played.footstep(c, 2, Vector3f(4, 0, 5), false);
  EXPECT_EQ(effects_.calls, std::vector<std::string>{});
  played.footstep(c, 3, Vector3f(4, 0, 5), true);  // the case names no effect of kind 3
  EXPECT_EQ(effects_.calls, std::vector<std::string>{});
  played.footstep(c, 2, Vector3f(4, 0, 5), true);
  ASSERT_EQ(effects_.calls.size(), 1u);
  EXPECT_EQ(effects_.calls[0], "insertEffect effect:step_grass 1 root null 0 -> 2");
  EXPECT_EQ(translation(effects_.matrices.back()), "(4 0 5)");
  EXPECT_FLOAT_EQ(effects_.matrices.back().get(0, 0), c._pModelConfig->_fEffectScale);
}

// The recording manager, keeping the nodes it is handed.
class KeepingEffects : public cvdata::test::RecordingEffects {
 public:
  std::vector<cvdata::NodeRef> placed;
  int32_t insertEffect(Node* node, const Matrix44f& world, float life, orvix::engine::Group* parent,
                       Node* follow, float speed) override {
    placed.emplace_back(node);
    return RecordingEffects::insertEffect(node, world, life, parent, follow, speed);
  }
};

// The footprints of the steps on each ground kind (the ground flags' bits
// 5 to 7) for effect cases without a foot flag, with the kind's bit,
// without it, and without a footprint: a projected "Npolygon" of the
// case's skin, 1.6 times the model box's x and z extents times the case's
// foot scale, in white fading by its keys, at the character's transform,
// handed on for 4 seconds; on every step, the odd ones too.
TEST_F(CharEffectsWiringTest, StepsOnSoftGroundLeaveFootprintsSizedByTheModelsBox) {
  // The effect classes, as the client's start registers them.
  orvix::engine::registerEffectClasses();
  orvix::engine::registerEngineObjectTypes();
  ASSERT_TRUE(client::characters::LoadCharModelConfigText(
      "<root><effectcase id=\"1\" footprint=\"/data/effect/any.skin\" foot_scale=\"0.5\"/>"
      "<effectcase id=\"2\" foot_flag=\"32\" footprint=\"five.skin\"/>"
      "<effectcase id=\"3\" foot_flag=\"64\" footprint=\"six.skin\" foot_scale=\"2\"/>"
      "<effectcase id=\"4\" foot_flag=\"6\" footprint=\"other.skin\"/>"
      "<effectcase id=\"5\" foot_flag=\"96\" footprint=\"\"/>"
      "<look id=\"1\" effectcase=\"1\"/><look id=\"2\" effectcase=\"2\"/>"
      "<look id=\"3\" effectcase=\"3\"/><look id=\"4\" effectcase=\"4\"/>"
      "<look id=\"5\" effectcase=\"5\"/></root>"));
  KeepingEffects kept;
  cvdata::SetEffectManager(&kept);
  const struct {
    uint32_t look;
    uint32_t groundFlags;  // kind 2 to 6 in bits 5 to 7
    const char* skin;      // null: no footprint
    float width, length;
  } rows[] = {
      {1, 0x20, nullptr, 0, 0},
      {1, 0x41, nullptr, 0, 0},
      {1, 0x60, nullptr, 0, 0},
      {1, 0x81, "/data/effect/any.skin", 0.2f, 0.16f},
      {1, 0xA0, "/data/effect/any.skin", 0.2f, 0.16f},
      {2, 0x80, "five.skin", 0.4f, 0.32f},
      {2, 0xA0, nullptr, 0, 0},
      {3, 0x80, nullptr, 0, 0},
      {3, 0xA0, "six.skin", 0.8f, 0.64f},
      {4, 0x80, nullptr, 0, 0},
      {4, 0xA0, nullptr, 0, 0},
      {4, 0x20, nullptr, 0, 0},
      {5, 0x80, nullptr, 0, 0},
      {5, 0xA0, nullptr, 0, 0},
  };
  Matrix44f world;
  world.set(0, 3, 3.0f);
  world.set(1, 3, 0.5f);
  world.set(2, 3, -2.0f);
  Matrix44f inverse = world;
  inverse.invert();
  int step = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.look) + " on " + std::to_string(row.groundFlags));
    CClientCharPlayer c(0);
    c._pModelConfig = client::characters::GetModelConfig(row.look);
    ASSERT_NE(c._pModelConfig, nullptr);
    const float box[6] = {0.1f, 0.9f, 0.05f, 0.25f, 0.9f, 0.2f};
    std::copy(std::begin(box), std::end(box), c._modelBox);
    c._transform =
        orvix::utils::AutoRef<orvix::engine::Ntransform>(q5Kernel_CreateObject("Ntransform"));
    c._transform->setMatrices(world, inverse, false);
    c._nGroundFlags = row.groundFlags;
    kept.calls.clear();
    kept.matrices.clear();
    kept.placed.clear();
    c.footstep(++step);
    if (row.skin == nullptr) {
      EXPECT_EQ(kept.calls, std::vector<std::string>{});
      continue;
    }
    ASSERT_EQ(kept.calls.size(), 1u);
    EXPECT_EQ(kept.calls[0].rfind("insertEffect unknown 4 root null 0 -> ", 0), 0u)
        << kept.calls[0];
    EXPECT_EQ(translation(kept.matrices[0]), "(3 0.5 -2)");
    auto* decal = dynamic_cast<orvix::engine::Npolygon*>(kept.placed[0].get());
    ASSERT_NE(decal, nullptr);
    EXPECT_EQ(decal->getSkin(), row.skin);
    EXPECT_EQ(decal->getIsProjection(), 1);
    EXPECT_NEAR(decal->getWidth(), row.width, 1e-6f);
    EXPECT_NEAR(decal->getHeight(), row.length, 1e-6f);
    const orvix::kernel::AttribVec4 colour = decal->getColor();
    EXPECT_EQ(std::vector<float>(colour.v, colour.v + 4), std::vector<float>({1, 1, 1, 1}));
    std::vector<std::pair<float, float>> keys;
    for (const orvix::kernel::AttribVec2& key : decal->getAlphaValues())
      keys.emplace_back(key.v[0], key.v[1]);
    EXPECT_EQ(keys, (std::vector<std::pair<float, float>>{{0, 1}, {3, 1}, {4, 0}, {14, 0}}));
  }
  // A model without its box yet, or a footprint scaled to nothing, leaves
  // no footprint: a decal of no area has no projector.
  for (const float half : {0.0f, -0.1f}) {
    CClientCharPlayer c(0);
    c._pModelConfig = client::characters::GetModelConfig(1);
    const float box[6] = {0, 0, 0, half, 0, half};
    std::copy(std::begin(box), std::end(box), c._modelBox);
    c._nGroundFlags = 0x80;
    kept.calls.clear();
    c.footstep(++step);
    EXPECT_EQ(kept.calls, std::vector<std::string>{}) << half;
  }
  cvdata::SetEffectManager(&effects_);
}

// The characters read the keys the keyboard reads from the view.
TEST_F(CharEffectsWiringTest, HeldKeysAreTheKeyboardsAndNoGameSelectsNothing) {
  client::characters::CharKindPoints& points = client::characters::charKindPoints();
  cvgame::core::keyboard().setSources({[](uint32_t key) { return key == 105; }, {}, nullptr});
  EXPECT_TRUE(points.isKeyPressed(105));
  EXPECT_FALSE(points.isKeyPressed(104));
  cvgame::core::keyboard().setSources({});
  EXPECT_FALSE(points.isKeyPressed(105));
  points.beginRegionSelect(3, 0x50009, 0x70002, 4, 127, 5);
  EXPECT_EQ(points.mouseOperation(), 0);
}

// The user record the equipment dialog keeps, as the world entry fills it.
class RecordDialogs : public client::characters::UserDialogs {
 public:
  zephrin::PlayerData* playerData() override { return shown ? &record : nullptr; }
  zephrin::PlayerData record{};
  bool shown = true;
};

// The characters' display options are the bits of the user's option word:
// the low half 0..31, the high half 32..63; none before the record exists
// and none outside the word.
TEST_F(CharEffectsWiringTest, DisplayOptionsAreTheBitsOfTheUsersOptionWord) {
  RecordDialogs dialogs;
  dialogs.record.nOptionFlagsLow = (1u << 3) | (1u << 5);
  dialogs.record.nOptionFlagsHigh = 1u << 12;  // bit 44, the team title
  client::characters::setUserDialogs(&dialogs);
  client::characters::CharKindPoints& points = client::characters::charKindPoints();
  const struct {
    int32_t bit;
    bool set;
  } cases[] = {{3, true},  {5, true},   {4, false},  {0, false},
               {44, true}, {43, false}, {-1, false}, {64, false}};
  for (const auto& c : cases) EXPECT_EQ(points.displayOption(c.bit), c.set) << c.bit;
  dialogs.shown = false;
  EXPECT_FALSE(points.displayOption(3));
  client::characters::setUserDialogs(nullptr);
}

TEST_F(CharEffectsWiringTest, AStringTheTableLacksIsNoText) {
  client::characters::CharKindPoints& points = client::characters::charKindPoints();
  EXPECT_EQ(points.findString("NO_SUCH_KEY_IN_THE_TABLE"), nullptr);
  EXPECT_EQ(points.findString(nullptr), nullptr);
}

}  // namespace
}  // namespace client::shell::test
