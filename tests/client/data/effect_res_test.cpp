// The effect table over generated texiao.xml files, a recording effects
// manager and test characters.
#include <gtest/gtest.h>

#include "client/data/effect_res.h"
#include "data_folder.h"
#include "orvix/kernel/random.h"
#include "support/recording_effects.h"

namespace cvdata::test {
namespace {

// Checks CEffectRes from its file to the effects manager: attributes become entries, queries read
// the entries, and placing calls turn an entry plus character points into manager calls. The
// fixture installs a recording manager and test characters through process-wide setters, and each
// test writes texiao.xml before the first request that loads it. Results are compared as recorded
// call strings, matrices and log lines. Effect ids count up with each successful placement, so the
// expected numbers depend on the order of calls within a test.
std::string texiao() {
  // Bolt carries both a duration and a target speed, arrow only a speed, and duel a duration that
  // is no number. The nameless element, the empty name and the "sound" element must leave no
  // entry, and the second fire must win over the first.
  return dataXml(
      {{"effect", {{"effectname", "fire"}, {"duration", "2"}, {"file", "a.scn"}}},
       {"effect",
        {{"effectname", "bolt"},
         {"duration", "3"},
         {"move_target_speed", "12"},
         {"move_target_acceleration", "4"},
         {"move_target_muzzle_velocity", "1.5,2"},
         {"move_target_accelerate_delay", "0.5"},
         {"effect_arrive_target", "hit"},
         {"effect_on_collided", "boom"},
         {"effect_on_collided_duration", "0.7"}}},
       {"effect",
        {{"effectname", "hit"}, {"duration", "1.5"}, {"effect_arrive_target_stick", "2"}}},
       {"effect",
        {{"effectname", "arrow"},
         {"move_target_speed", "9"},
         {"effect_arrive_target", "hit"},
         {"effect_arrive_target_stick", "0"}}},
       {"effect", {{"effectname", "aura"}, {"need_remove", "1"}}},
       {"effect", {{"effectname", "duel"}, {"duration", "abc"}, {"need_remove", "2"}}},
       {"effect", {{"duration", "5"}}},
       {"effect", {{"effectname", ""}, {"duration", "5"}}},
       {"sound", {{"effectname", "noise"}}},
       {"effect", {{"effectname", "fire"}, {"duration", "4"}, {"file", "b.scn"}}}});
}

// Each test gets its own unloaded table, so the first loading request reads the file that very
// test has written.
class EffectResTest : public DataFolderTest {
 protected:
  void SetUp() override {
    // The base goes first: it mounts the folder the table reads from and empties the log that
    // tests compare as a whole.
    DataFolderTest::SetUp();
    SetEffectManager(&effects_);
    SetEffectCharacters(&characters_);
    // A clock that stands still makes the time spent in a load 0, so no "time out" line gets into
    // the exact log comparisons.
    table_.setTickSource([this] { return tick_; });
  }
  // The setters were given addresses of fixture members, so both are cleared before those members
  // are destroyed.
  void TearDown() override {
    SetEffectManager(nullptr);
    SetEffectCharacters(nullptr);
    DataFolderTest::TearDown();
  }
  // A character with point 2 on a link node whose first row has the given
  // length, and point 5 resolving to no link node.
  NodeRef link(const std::string& name, float rowLength = 1.0f) {
    Matrix44f world;
    // Scaling only x makes the first row (rowLength, 0, 0), whose length is rowLength; 0 gives a
    // node with no usable scale.
    world.MakeScale(rowLength, 1.0f, 1.0f);
    NodeRef node = MakeTestNode(world);
    // The recorder prints nodes by this name, which is how "wide" or "hand" gets into the expected
    // call strings.
    effects_.name(node.get(), name);
    // Character points hold bare pointers from get(), so the fixture keeps a reference to the node
    // until the test is over.
    links_.push_back(node);
    return node;
  }
  // Hands over the recorded calls and empties the list. The matrices go too, so that index 0
  // belongs to the next placement. The list of built effects and the id counter stay: tests that
  // check the former clear it themselves, and ids go on counting.
  std::vector<std::string> takeCalls() {
    effects_.matrices.clear();
    return std::exchange(effects_.calls, {});
  }

  RecordingEffects effects_;
  TestCharacters characters_;
  CEffectRes table_;
  uint32_t tick_ = 1000;
  std::vector<NodeRef> links_;
};

TEST_F(EffectResTest, EntriesReadTheirAttributes) {
  write("texiao.xml", texiao());
  // This query is what loads the file; FindEffect below would find nothing without it.
  EXPECT_TRUE(table_.IsEffectAutoStop("fire"));
  struct Row {
    const char* name;
    float duration, acceleration;
    Vector3f muzzle;
    float delay;
    int32_t needRemove;
    bool stick;
    const char* arrive;
    const char* collided;
    float collidedDuration;
  };
  // Bolt has duration 3 and speed 12 in the file and ends with 12; arrow has speed 9 alone and
  // ends with 9. The muzzle velocity "1.5,2" has two parts, so z stays 0.
  const Row rows[] = {
      {"fire", 4, 0, {0, 0, 0}, 0, 0, true, "", "", 0},  // the later element replaces
      {"bolt", 12, 4, {1.5f, 2, 0}, 0.5f, 0, true, "hit", "boom", 0.7f},  // speed wins
      {"hit", 1.5f, 0, {0, 0, 0}, 0, 0, true, "", "", 0},                 // stick 2 keeps 1
      {"arrow", 9, 0, {0, 0, 0}, 0, 0, false, "hit", "", 0},
      {"aura", 0, 0, {0, 0, 0}, 0, 1, true, "", "", 0},
      {"duel", 0, 0, {0, 0, 0}, 0, 2, true, "", "", 0},  // not a number: 0
  };
  // Ten elements give six entries: the two without a usable name and the sound are dropped, and
  // the two fires share one. The lookups below would not notice a surplus entry.
  ASSERT_EQ(table_.entries().size(), std::size(rows));
  for (const Row& row : rows) {
    const EffectEntry* entry = table_.FindEffect(row.name);
    ASSERT_NE(entry, nullptr) << row.name;
    EXPECT_EQ(entry->name, row.name);
    EXPECT_FLOAT_EQ(entry->duration, row.duration) << row.name;
    EXPECT_FLOAT_EQ(entry->acceleration, row.acceleration) << row.name;
    EXPECT_EQ(VectorText(entry->muzzleVelocity), VectorText(row.muzzle)) << row.name;
    EXPECT_FLOAT_EQ(entry->accelerateDelay, row.delay) << row.name;
    EXPECT_EQ(entry->needRemove, row.needRemove) << row.name;
    EXPECT_EQ(entry->arriveStick, row.stick) << row.name;
    EXPECT_EQ(entry->arriveEffect, row.arrive) << row.name;
    EXPECT_EQ(entry->collidedEffect, row.collided) << row.name;
    EXPECT_FLOAT_EQ(entry->collidedDuration, row.collidedDuration) << row.name;
  }
  // The element is a copy of the file's.
  EXPECT_STREQ(table_.GetEffectNode("fire")->Attribute("file"), "b.scn");
  EXPECT_STREQ(table_.GetEffectNode("fire")->Value(), "effect");
  // The noise element has an effectname, but its tag is "sound", so the name alone does not make
  // an entry.
  EXPECT_EQ(table_.GetEffectNode("noise"), nullptr);
  EXPECT_FLOAT_EQ(table_.GetMoveTargetSpeed("bolt"), 12.0f);
  // The speed is not read back from the duration: fire has duration 4 and no speed, and answers 0.
  // A null name also answers 0.
  EXPECT_FLOAT_EQ(table_.GetMoveTargetSpeed("fire"), 0.0f);
  EXPECT_FLOAT_EQ(table_.GetMoveTargetSpeed(nullptr), 0.0f);
}

TEST_F(EffectResTest, QueriesOfUnknownNamesAndLookupsThatDoNotLoad) {
  write("texiao.xml", texiao());
  EXPECT_EQ(table_.FindEffect("fire"), nullptr);  // no load
  EXPECT_EQ(table_.GetEffectNode("fire"), nullptr);
  // The first call here that loads. Aura has need_remove 1, so it does not stop by itself, and
  // IsNeedRemove answers the opposite for it.
  EXPECT_FALSE(table_.IsEffectAutoStop("aura"));
  EXPECT_TRUE(table_.IsNeedRemove("aura"));
  EXPECT_FALSE(table_.IsNeedRemove("duel"));  // only 1 means remove
  // An unknown name answers true to both questions, although they exclude each other for aura, and
  // each answer leaves its own log line.
  EXPECT_TRUE(table_.IsEffectAutoStop("nope"));
  EXPECT_TRUE(table_.IsNeedRemove("nope"));
  NodeRef node = MakeTestNode();
  // The bare pointer is kept to show that a failed load leaves the caller's node as it was instead
  // of clearing it.
  Node* before = node.get();
  EXPECT_EQ(table_.LoadEffect("nope", node), nullptr);
  EXPECT_EQ(node.get(), before);
  // The whole log is compared, so the silent lookups above and the successful load must not have
  // written a line either.
  EXPECT_EQ(log_.messages(),
            (std::vector<std::string>{"[CEffectRes::IsEffectAutoStop]can not find nope\r\n",
                                      "[CEffectRes::IsNeedRemove]can not find nope\r\n",
                                      "[CEffectRes::LoadEffect]can not find nope\r\n"}));
  EXPECT_EQ(table_.AddEffectPosDir("nope", {0, 0, 0}, {0, 0, 1}), -1);
  EXPECT_TRUE(effects_.calls.empty());
  // With a known name the same reference is replaced by the node built for the effect.
  ASSERT_NE(table_.LoadEffect("fire", node), nullptr);
  EXPECT_EQ(effects_.nameOf(node.get()), "effect:fire");
}

TEST_F(EffectResTest, AMissingRootStaysInsideTheTableAndTheNextRequestReadsAgain) {
  // The file is well-formed, but its outermost element is "effects" and not "root", so reading
  // gets as far as the root check and fails there.
  write("texiao.xml", "<?xml version=\"1.0\"?><effects><effect effectname=\"fire\"/></effects>");
  EXPECT_EQ(table_.AddEffectPosDir("fire", {0, 0, 0}, {0, 0, 1}), -1);
  EXPECT_TRUE(table_.IsEffectAutoStop("fire"));
  // Two requests give two lines: a failed load does not mark the table as loaded, which is what
  // lets the mended file below be read without a reset.
  EXPECT_EQ(count("[CEffectRes::LoadTeXiaoConfig]no root item.\r\n"), 2u);
  EXPECT_TRUE(table_.entries().empty());
  write("texiao.xml", texiao());
  EXPECT_EQ(table_.AddEffectPosDir("fire", {0, 0, 0}, {0, 0, 1}), 1);
  remove("texiao.xml");
  // A fresh table is needed because table_ has its entries by now and would answer without the
  // file.
  CEffectRes missing;
  EXPECT_TRUE(missing.IsEffectAutoStop("fire"));
  EXPECT_TRUE(missing.IsEffectAutoStop("fire"));
  // Unlike the missing root, an unreadable file is reported once for the two requests.
  EXPECT_EQ(count("[CEffectRes::LoadTeXiaoConfig]cannot read /data/config/texiao.xml\r\n"), 1u);
}

TEST_F(EffectResTest, ALoadOfMoreThan33MillisecondsIsReported) {
  write("texiao.xml", texiao());
  // 33 must stay silent and 34 must be reported, which pins the limit as "more than 33".
  for (uint32_t spent : {33u, 34u}) {
    int turn = 0;
    // The first reading is the start and later ones are start + spent. The start lies just below
    // the 32-bit limit, so 0xFFFFFFF0 + 34 wraps to 18; only an unsigned difference still gives
    // 34.
    table_.setTickSource([&] { return turn++ == 0 ? 0xFFFFFFF0u : 0xFFFFFFF0u + spent; });
    NodeRef node;
    table_.LoadEffect("fire", node);
  }
  EXPECT_EQ(log_.messages(),
            (std::vector<std::string>{"[CEffectRes::LoadEffect] time out = 34, Name = fire\r\n"}));
}

TEST_F(EffectResTest, TheOrientationMatrixOfADirection) {
  const float s = 0.70710678f;
  struct Row {
    Vector3f dir;
    float upper[9];  // the upper 3 x 3 block, row after row
  };
  // For (1, 0, 0) the forward axis is (1, 0, 0) and right is up x forward = (0, 0, -1). Inverting
  // the rows right, up, forward turns them into columns, which gives the second row of the table.
  // In the third, (1, 5, 1) loses its y and is normalised to (s, 0, s).
  const Row rows[] = {
      {{0, 0, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
      {{1, 0, 0}, {0, 0, 1, 0, 1, 0, -1, 0, 0}},
      {{1, 5, 1}, {s, 0, s, 0, 1, 0, -s, 0, s}},  // only the horizontal part counts
      // Shorter than 1e-5: the direction is kept as it is, and the block,
      // too small to invert, stays the rows right, up, forward.
      {{1e-9f, 0, 0}, {0, 0, -1e-9f, 0, 1, 0, 1e-9f, 0, 0}},
  };
  for (const Row& row : rows) {
    Matrix44f expected;
    // Index i runs along the rows: i = 5 is row 1, column 2. The position goes into column 3
    // below, not into the last row.
    for (int i = 0; i < 9; ++i) expected.set(i / 3, i % 3, row.upper[i]);
    expected.set(0, 3, 4);
    expected.set(1, 3, 5);
    expected.set(2, 3, 6);
    EXPECT_TRUE(NearMatrix(EffectOrientation({4, 5, 6}, row.dir), expected)) << VectorText(row.dir);
  }
}

TEST_F(EffectResTest, PlacedEffectsAtAPositionOrACharacter) {
  write("texiao.xml", texiao());
  TestCharacter hero;
  hero.world.MakeTranslation(1, 2, 3);
  const Vector3f pos(4, 5, 6);
  EXPECT_EQ(table_.AddEffect("fire", &pos, 2.0f, nullptr, nullptr, nullptr), 1);
  // The same position and scale as above, but with a character: its world matrix is taken whole,
  // and neither pos nor the 2.0 shows in the result.
  EXPECT_EQ(table_.AddEffect("fire", &pos, 2.0f, nullptr, nullptr, hero.handle()), 2);
  EXPECT_EQ(table_.AddEffectPosDir("bolt", pos, {1, 0, 0}), 3);
  table_.SetEffectTransform(3, pos, {1, 0, 0});
  table_.SetEffectLife(3, 2.5f);
  table_.DelEffect(3, 0.5f);
  // The number after the effect is the entry's duration: 4 for fire, and 12 for bolt, whose speed
  // took the place of its 3.
  EXPECT_EQ(effects_.calls, (std::vector<std::string>{
                                "insertEffect effect:fire 4 root null 0 -> 1",
                                "insertEffect effect:fire 4 root null 0 -> 2",
                                "insertEffect effect:bolt 12 root null 0 -> 3",
                                "SetEffectMatrix 3",
                                "SetEffectLife 3 2.5",
                                "Remove 3 0.5",
                            }));
  // Scale 2 on the diagonal and the position 4, 5, 6 in the last column; the scale does not
  // multiply the position.
  const float scaled[16] = {2, 0, 0, 4, 0, 2, 0, 5, 0, 0, 2, 6, 0, 0, 0, 1};
  EXPECT_TRUE(NearMatrix(effects_.matrices[0], Matrix44f(scaled)));
  EXPECT_TRUE(NearMatrix(effects_.matrices[1], hero.world));
  EXPECT_TRUE(NearMatrix(effects_.matrices[2], EffectOrientation(pos, {1, 0, 0})));
  EXPECT_TRUE(NearMatrix(effects_.matrices[3], EffectOrientation(pos, {1, 0, 0})));
}

TEST_F(EffectResTest, OffsetPlacementByMode) {
  write("texiao.xml", texiao());
  TestCharacter hero;
  hero.position = {10, 0, 10};
  // Length 2 on purpose: the direction has to be normalised, or a distance of 3 in front would end
  // at z = 16 instead of 13.
  hero.direction = {0, 0, 2};
  hero.extent = 1.5f;
  // The turn must survive into the result, while the translation 9, 9, 9 must be replaced in all
  // three components.
  const float turned[16] = {0, 0, 1, 9, 0, 1, 0, 9, -1, 0, 0, 9, 0, 0, 0, 1};
  hero.world = Matrix44f(turned);
  struct Row {
    int32_t mode;
    Vector3f at;
  };
  // Mode 2 rises by 3 + 1.5 = 4.5. For mode 3, (0, 0, 1) x (0, 1, 0) = (-1, 0, 0), so x goes from
  // 10 to 7; mode 4 mirrors it to 13. An unlisted mode gives the fixed point (1, 0, 0), with no
  // regard to the character's position.
  const Row rows[] = {
      {0, {10, 0, 13}},     // in front
      {1, {10, 0, 7}},      // behind
      {2, {10, 4.5f, 10}},  // above the model: distance + extent
      {3, {7, 0, 10}},      // D x (0, 1, 0)
      {4, {13, 0, 10}},     // D x (0, -1, 0)
      {7, {1, 0, 0}},       // any other mode
      {-1, {1, 0, 0}},
  };
  for (const Row& row : rows) {
    takeCalls();
    // Read before the call, so each row expects the id its own placement is about to receive.
    const int32_t id = effects_.nextId;
    EXPECT_EQ(table_.AddEffectOffsetOnDirection("fire", hero.handle(), row.mode, 3.0f), id)
        << row.mode;
    ASSERT_EQ(effects_.matrices.size(), 1u);
    Matrix44f expected = hero.world;
    expected.set(0, 3, row.at.x);
    expected.set(1, 3, row.at.y);
    expected.set(2, 3, row.at.z);
    EXPECT_TRUE(NearMatrix(effects_.matrices[0], expected)) << row.mode;
  }
  EXPECT_EQ(table_.AddEffectOffsetOnDirection("fire", nullptr, 0, 3.0f), -1);
}

TEST_F(EffectResTest, AttachmentScaleOfBoneEffects) {
  write("texiao.xml", texiao());
  TestCharacter hero;
  // In the formulas beside the rows A is scales[0] = 2, B is scales[1] = 3 and L is the link's row
  // length. For "wide", attached gives 2 * 3 / 4 = 1.5 and not attached gives 4 * 3 / 2 = 6.
  hero.scales[0] = 2.0f;
  hero.scales[1] = 3.0f;
  NodeRef wide = link("wide", 4.0f);
  // Length 0 cannot be divided by, so L drops out of both formulas. The null link of point 4 is
  // treated the same way and still gets its effect.
  NodeRef flat = link("flat", 0.0f);
  hero.points[2] = {wide.get(), "hand"};
  hero.points[3] = {flat.get(), "head"};
  hero.points[4] = {nullptr, "foot"};
  struct Row {
    int32_t point;
    bool attach;
    const char* call;
  };
  const Row rows[] = {
      {2, true, "AddAttach effect:fire wide hand 1.5 4 none 1 0"},   // A * B / L
      {2, false, "AddAttach effect:fire wide hand 6 4 none 0 0"},    // L * B / A
      {3, true, "AddAttach effect:fire flat head 6 4 none 1 0"},     // no length: A * B
      {3, false, "AddAttach effect:fire flat head 1.5 4 none 0 0"},  // B / A
      {4, true, "AddAttach effect:fire null foot 6 4 none 1 0"},
  };
  for (const Row& row : rows) {
    takeCalls();
    const int32_t id = table_.AddEffectOnBone("fire", hero.handle(), row.point, row.attach);
    // The returned id is built into the expected text, so the rows can be reordered or extended
    // without renumbering.
    EXPECT_EQ(effects_.calls, (std::vector<std::string>{row.call + (" -> " + std::to_string(id))}))
        << row.point << row.attach;
  }
  EXPECT_EQ(count("[CEffectRes::AddEffectOnBone]the link node has no usable scale; the look's "
                  "scale is used alone\r\n"),
            1u);
  takeCalls();
  EXPECT_EQ(table_.AddEffectOnBone("fire", hero.handle(), 9, true), -1);  // does not resolve
  EXPECT_EQ(table_.AddEffectOnBone("fire", nullptr, 2, true), -1);
  EXPECT_TRUE(effects_.calls.empty());
}

TEST_F(EffectResTest, WeaponEffectsTakeTheTargetBoneRotation) {
  write("texiao.xml", texiao());
  TestCharacter caster;
  TestCharacter target;
  NodeRef sword = link("sword");
  NodeRef chest = link("chest");
  caster.points[9] = {sword.get(), "blade"};
  // The point resolves, but to no link node. A bone effect accepts that, while a weapon effect is
  // refused with -1.
  caster.points[5] = {nullptr, "none"};
  target.points[1] = {chest.get(), "spine"};
  // A quarter turn mixed with the scales 2, 3 and 4 and the translation 5, 6, 7. The expected
  // rotation has unit axes and no translation, so only the turn may reach the manager.
  const float bone[16] = {2, 0, 0, 5, 0, 0, 3, 6, 0, -4, 0, 7, 0, 0, 0, 1};
  characters_.boneMatrices[{chest.get(), "spine"}] = Matrix44f(bone);
  EXPECT_EQ(table_.AddWeaponEffectOnTarget("fire", caster.handle(), 9, target.handle(), 1), 1);
  EXPECT_EQ(table_.AddWeaponEffectOnTarget("fire", caster.handle(), 9, nullptr, 1), 2);
  EXPECT_EQ(table_.AddWeaponEffectOnTarget("fire", caster.handle(), 5, target.handle(), 1), -1);
  EXPECT_EQ(effects_.calls,
            (std::vector<std::string>{"AddAttach effect:fire sword blade 1 4 matrix 0 1 -> 1",
                                      "AddAttach effect:fire sword blade 1 4 matrix 0 1 -> 2"}));
  const float rotation[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1};
  EXPECT_TRUE(NearMatrix(effects_.matrices[0], Matrix44f(rotation)));
  // Without a target the effect is still placed, with a default matrix in place of a bone
  // rotation.
  EXPECT_TRUE(NearMatrix(effects_.matrices[1], Matrix44f()));
}

TEST_F(EffectResTest, EmissionsWithTheirArrivalAndCollision) {
  write("texiao.xml", texiao());
  TestCharacter caster;
  TestCharacter target;
  NodeRef hand = link("hand");
  caster.points[2] = {hand.get(), "Bip01 R Hand"};
  target.points[13] = {nullptr, "Bip01 Spine"};
  // The character's address doubles as the model handle; the recorder looks it up in modelNames
  // and prints "targetModel".
  auto* animated = reinterpret_cast<orvix::engine::Character*>(&target);
  effects_.modelNames[animated] = "targetModel";
  // A target point resolving to no link node needs an animated model.
  EXPECT_EQ(table_.AddEffectEmission("bolt", caster.handle(), 2, target.handle(), 13), -1);
  target.model = animated;
  // Id 1 shows that the refused request before it used up no id.
  EXPECT_EQ(table_.AddEffectEmission("bolt", caster.handle(), 2, target.handle(), 13), 1);
  EXPECT_EQ(table_.AddEffectEmission("arrow", caster.handle(), 2, target.handle(), 13), 2);
  // The first bolt belongs to the refused request: the model is asked for only after the effect is
  // built. "boom" is missing because a collision effect is handed on by name, while an arrival
  // effect is built.
  EXPECT_EQ(effects_.built, (std::vector<std::string>{"bolt", "bolt", "hit", "arrow", "hit"}));
  // The end of SetArriveEffect mixes two entries: 1.5 is the duration of hit, but the last figure
  // is the stick of the emitting entry, 1 for bolt and 0 for arrow. Arrow names no collision
  // effect, so it gets no SetCollideEffect.
  EXPECT_EQ(effects_.calls,
            (std::vector<std::string>{
                "AddEmission effect:bolt hand Bip01 R Hand null Bip01 Spine 12 1 0 4 1.5,2,0 0.5 "
                "none targetModel -> 1",
                "SetArriveEffect 1 effect:hit 1 1.5 1",
                "SetCollideEffect 1 boom 0.7",
                "AddEmission effect:arrow hand Bip01 R Hand null Bip01 Spine 9 1 0 0 0,0,0 0 "
                "none targetModel -> 2",
                "SetArriveEffect 2 effect:hit 1 1.5 0",
            }));
  // Point 14 or no target: nothing is loaded.
  takeCalls();
  // takeCalls leaves this list alone, so it is emptied here for the check that nothing was built.
  effects_.built.clear();
  EXPECT_EQ(table_.AddEffectEmission("bolt", caster.handle(), 14, target.handle(), 13), -1);
  EXPECT_EQ(table_.AddEffectEmission("bolt", caster.handle(), 2, target.handle(), 14), -1);
  EXPECT_EQ(table_.AddEffectEmission("bolt", caster.handle(), 2, nullptr, 13), -1);
  EXPECT_TRUE(effects_.built.empty());
  EXPECT_TRUE(effects_.calls.empty());
}

TEST_F(EffectResTest, DirectedEmissionsChannelsAndCollisions) {
  write("texiao.xml", texiao());
  TestCharacter caster;
  TestCharacter target;
  NodeRef hand = link("hand");
  NodeRef chest = link("chest");
  caster.points[2] = {hand.get(), "rh"};
  target.points[1] = {chest.get(), "sp"};
  const Vector3f v(1, 2, 3);
  // The vector is recorded as 1,2,3, so a direction is passed on as given and not normalised.
  EXPECT_EQ(table_.AddEffectEmissionToDir("arrow", caster.handle(), 2, v, 0.25f, true), 1);
  EXPECT_EQ(table_.AddEffectEmissionToPos("bolt", caster.handle(), 2, v, 0.5f), 2);
  EXPECT_EQ(table_.AddEffectChannel("fire", caster.handle(), 2, target.handle(), 1), 3);
  EXPECT_EQ(table_.AddEffectChannelToDir("fire", caster.handle(), 2, v, 6, 0.75f, true), 4);
  // Both channel forms reach the manager as AddChannelToPos. The last figure tells them apart
  // here: 1 is the flag passed to the direction form, and the position form sends 0.
  EXPECT_EQ(table_.AddEffectChannelToPos("fire", caster.handle(), 2, v, 6, 0.75f), 5);
  Vector3f at;
  EXPECT_TRUE(table_.CalcCollidePosition(9, "fire", caster.handle(), 2, at, 0.1f, 0.2f, true));
  // The position comes from the manager's answer and has to arrive in the caller's vector.
  EXPECT_EQ(VectorText(at), "7,8,9");
  EXPECT_EQ(effects_.calls, (std::vector<std::string>{
                                "AddEmissionToDir effect:arrow hand rh 1,2,3 9 1 5 0.25 1 -> 1",
                                "SetArriveEffect 1 effect:hit 1 1.5 0",
                                "AddEmissionToPos effect:bolt hand rh 1,2,3 12 1 5 0.5 -> 2",
                                "SetArriveEffect 2 effect:hit 1 1.5 1",
                                "SetCollideEffect 2 boom 0.7",
                                "AddChannel effect:fire hand rh chest sp 1 4 -> 3",
                                "AddChannelToPos effect:fire hand rh 1,2,3 6 1 4 0.75 1 -> 4",
                                "AddChannelToPos effect:fire hand rh 1,2,3 6 1 4 0.75 0 -> 5",
                                "CalcCollidePosition 9 hand rh 0.1 0.2 1 0",
                            }));
  // An unresolved point is found before the effect is loaded.
  takeCalls();
  effects_.built.clear();
  EXPECT_EQ(table_.AddEffectEmissionToDir("arrow", caster.handle(), 3, v, 0.25f, true), -1);
  EXPECT_EQ(table_.AddEffectChannelToPos("fire", nullptr, 2, v, 6, 0.75f), -1);
  EXPECT_EQ(table_.AddEffectChannel("fire", caster.handle(), 2, target.handle(), 2), -1);
  // The caster's point resolves here, so the unknown name alone causes the false, and the manager
  // is not asked.
  EXPECT_FALSE(table_.CalcCollidePosition(9, "nope", caster.handle(), 2, at, 0, 0, false));
  EXPECT_TRUE(effects_.built.empty());
  EXPECT_TRUE(effects_.calls.empty());
}

TEST_F(EffectResTest, WithoutAnEffectsManagerNothingIsPlaced) {
  write("texiao.xml", texiao());
  // Done after SetUp has installed the recorder, so this takes it away again for this test only.
  SetEffectManager(nullptr);
  TestCharacter hero;
  NodeRef hand = link("hand");
  // The point is valid, which leaves the absent manager as the only reason for the -1 results.
  hero.points[2] = {hand.get(), "rh"};
  EXPECT_EQ(table_.AddEffectPosDir("fire", {0, 0, 0}, {0, 0, 1}), -1);
  EXPECT_EQ(table_.AddEffectOnBone("fire", hero.handle(), 2, true), -1);
  EXPECT_EQ(table_.AddEffectEmissionToPos("fire", hero.handle(), 2, {0, 0, 0}, 1), -1);
  table_.DelEffect(1, 0.5f);
  NodeRef node;
  EXPECT_NE(table_.LoadEffect("fire", node), nullptr);  // the entry, no node
  EXPECT_FALSE(node);
  // One line per run (no other test of this suite goes without a manager).
  EXPECT_EQ(count("[CEffectRes]no effects manager yet: no effect is placed\r\n"), 1u);
}

// The draws of the soul effect, computed here from the same seed.
struct SoulDraws {
  Vector3f velocity;
  float delay;
};
// Repeats the table's arithmetic with an equal generator. The order of the six draws per soul is
// part of the expectation: sign of x, x, y, sign of z, z, delay. Swapping two would shift every
// later value. With min 20 a draw of 13 gives 13/10 + 20/10 = 3.3; with a base delay of 0.5 a
// delay draw of 3 gives 0.8. y gets no sign, so only x and z spread to both sides.
std::vector<SoulDraws> soulDraws(uint32_t seed, int count, int32_t min, uint32_t span,
                                 float delay) {
  orvix::kernel::RandomGenerator random(seed);
  std::vector<SoulDraws> out;
  for (int i = 0; i < count; ++i) {
    const bool nx = random.next(2) == 0;
    float x = static_cast<float>(random.next(span)) / 10.0f + static_cast<float>(min) / 10.0f;
    const float y = static_cast<float>(random.next(span)) / 10.0f + static_cast<float>(min) / 10.0f;
    const bool nz = random.next(2) == 0;
    float z = static_cast<float>(random.next(span)) / 10.0f + static_cast<float>(min) / 10.0f;
    const float d = delay + static_cast<float>(random.next(5)) / 10.0f;
    out.push_back({{nx ? -x : x, y, nz ? -z : z}, d});
  }
  return out;
}

TEST_F(EffectResTest, SoulEffectsScatterTheirVelocitiesAndRestoreTheEntry) {
  write("texiao.xml", texiao());
  table_.IsEffectAutoStop("bolt");  // loads: the soul effect does not
  TestCharacter caster;
  TestCharacter target;
  NodeRef hand = link("hand");
  NodeRef chest = link("chest");
  caster.points[2] = {hand.get(), "rh"};
  target.points[1] = {chest.get(), "sp"};
  struct Row {
    int32_t count, min, max;
    uint32_t span;  // what the draws use
  };
  // The span is max - min, here 50 - 20 = 30, and 0 when the maximum is not above the minimum;
  // such rows still expect their two emissions. A count of 0 or below expects none.
  const Row rows[] = {
      {3, 20, 50, 30}, {2, 40, 40, 0},  // equal: Random(0), the generator's default range
      {2, 50, 20, 0},                   // a maximum below the minimum scatters nothing
      {0, 20, 50, 30}, {-2, 20, 50, 30},
  };
  for (const Row& row : rows) {
    takeCalls();
    // Each row starts again from seed 77, so its draws do not depend on the rows before it.
    orvix::kernel::RandomGenerator random(77);
    table_.setRandom(&random);
    table_.AddGetSoulEffectEx(row.count, "bolt", row.min, row.max, caster.handle(), 2,
                              target.handle(), 1);
    // 0.5 is bolt's own accelerate delay from the file, to which the drawn tenths are added. A
    // negative count becomes 0 here to match the absence of emissions.
    const std::vector<SoulDraws> draws =
        soulDraws(77, row.count > 0 ? row.count : 0, row.min, row.span, 0.5f);
    std::vector<std::string> emissions;
    // Each bolt also records its arrival and collision calls, so the emissions are picked out
    // before they are paired with the draws by index.
    for (const std::string& call : effects_.calls)
      if (call.starts_with("AddEmission ")) emissions.push_back(call);
    ASSERT_EQ(emissions.size(), draws.size()) << row.min << " " << row.max;
    for (size_t i = 0; i < draws.size(); ++i) {
      const std::string expected =
          " " + VectorText(draws[i].velocity) + " " + Number(draws[i].delay) + " none none";
      EXPECT_NE(emissions[i].find(expected), std::string::npos) << emissions[i] << expected;
    }
    // Checked after each row: a value left over from a draw would become the base delay of the
    // next row and of later bolts.
    const EffectEntry* entry = table_.FindEffect("bolt");
    EXPECT_EQ(VectorText(entry->muzzleVelocity), "1.5,2,0");
    EXPECT_FLOAT_EQ(entry->accelerateDelay, 0.5f);
  }
  // Absent entry or characters: nothing.
  takeCalls();
  table_.AddGetSoulEffectEx(3, "nope", 1, 5, caster.handle(), 2, target.handle(), 1);
  table_.AddGetSoulEffectEx(3, "bolt", 1, 5, nullptr, 2, target.handle(), 1);
  EXPECT_TRUE(effects_.calls.empty());
  table_.setRandom(nullptr);
}

TEST_F(EffectResTest, TheScatteredEntryIsRestoredWhenAPlacingCallThrows) {
  write("texiao.xml", texiao());
  table_.IsEffectAutoStop("bolt");
  TestCharacter caster;
  TestCharacter target;
  NodeRef hand = link("hand");
  caster.points[2] = {hand.get(), "rh"};
  target.points[1] = {hand.get(), "sp"};
  // The recorder now throws an int out of the emission call, at a moment when the entry is in use
  // for a scatter.
  effects_.throwOnEmission = true;
  EXPECT_THROW(table_.AddGetSoulEffectEx(2, "bolt", 20, 50, caster.handle(), 2, target.handle(), 1),
               int);
  // The file's values must be back on the way out through an exception too, not just after the
  // last soul was placed.
  EXPECT_EQ(VectorText(table_.FindEffect("bolt")->muzzleVelocity), "1.5,2,0");
  EXPECT_FLOAT_EQ(table_.FindEffect("bolt")->accelerateDelay, 0.5f);
}

}  // namespace
}  // namespace cvdata::test
