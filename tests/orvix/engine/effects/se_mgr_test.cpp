// The effects manager's records: ids, storing from nodes and descriptions
// with their timed sounds, removal with and without a fade, lifetimes,
// anchors that die, the follow speed, calls the sound callback makes during
// the frame's walk, clearing and the report.
#include <tinyxml.h>

#include <string>
#include <vector>

#include "se_mgr_fixture.h"

namespace orvix::test {
namespace {

using Record = SEMgr::EffectRecord;

TEST_F(SEMgrTest, IdsGrowByOneAndContinueAfterClear) {
  const int32_t before = manager().lastId();
  EXPECT_EQ(placed(0.0f), before + 1);
  EXPECT_EQ(placed(0.0f), before + 2);
  EXPECT_EQ(placed(0.0f), before + 3);
  ASSERT_EQ(manager().effects().size(), 3u);
  EXPECT_EQ(root_->children().size(), 3u);
  for (const auto& [key, record] : manager().effects()) EXPECT_EQ(record.id, key);
  manager().clear();
  EXPECT_TRUE(manager().effects().empty());
  EXPECT_TRUE(root_->children().empty());  // carriers detached
  EXPECT_EQ(manager().GetRoot(), nullptr);
  manager().SetRoot(root_.get());
  EXPECT_EQ(placed(0.0f), before + 4);
}

TEST_F(SEMgrTest, InsertEffectBuildsTheCarrier) {
  AutoRef<RecordingEffect> effect;
  auto follow = make<Node>("Ntransform");
  const int32_t id = placed(3.0f, &effect, follow.get());
  const Record* record = manager().find(id);
  ASSERT_NE(record, nullptr);
  ASSERT_TRUE(record->carrier);
  EXPECT_STREQ(record->carrier->GetClassName(), "Ntransdyna");
  ASSERT_EQ(record->carrier->children().size(), 1u);
  EXPECT_EQ(record->carrier->children().front().get(), effect.get());
  EXPECT_EQ(record->carrier->getMatrix()[3], 7.0f);
  EXPECT_EQ(record->carrier->getParent(), root_.get());
  EXPECT_EQ(record->kind, SEMgr::SEK_PLACED);
  EXPECT_EQ(record->lifetime, 3.0f);
  EXPECT_EQ(record->carrier->attribMoveTarget(), 1);
  EXPECT_EQ(record->carrier->attribTargetMovingDir(), 1);

  // No parent and no root: stored, hanging nowhere.
  manager().SetRoot(nullptr);
  const int32_t loose = placed(0.0f);
  ASSERT_NE(manager().find(loose), nullptr);
  EXPECT_EQ(manager().find(loose)->carrier->getParent(), nullptr);
}

// A positive last argument chases the followed node at that speed; zero
// keeps the lifetime value as the speed.
TEST_F(SEMgrTest, FollowSpeedIsTheLastArgumentWhenPositive) {
  struct Case {
    float lifetime;
    float followSpeed;
    float expected;
  };
  for (const Case& c :
       {Case{4.0f, 0.0f, 4.0f}, Case{4.0f, 12.0f, 12.0f}, Case{2.5f, -1.0f, 2.5f}}) {
    auto follow = make<Node>("Ntransform");
    const int32_t id = placed(c.lifetime, nullptr, follow.get(), c.followSpeed);
    EXPECT_EQ(manager().find(id)->carrier->moveTargetSpeed, c.expected) << c.followSpeed;
  }
}

// (fade, frame steps) -> present after each update; a fade above 0.01
// pauses the effect nodes at once.
TEST_F(SEMgrTest, RemoveAtOnceOrAfterTheFade) {
  struct Case {
    float fade;
    std::vector<float> steps;
    std::vector<bool> present;
    bool removedAtOnce;
  };
  const std::vector<Case> cases = {
      {0.01f, {}, {}, true},
      {0.0f, {}, {}, true},
      {0.02f, {0.01f, 0.01f, 0.005f}, {true, true, false}, false},
      {1.0f, {0.5f, 0.5f, 0.1f}, {true, true, false}, false},
  };
  for (const Case& c : cases) {
    AutoRef<RecordingEffect> effect;
    const int32_t id = placed(0.0f, &effect);
    manager().Remove(id, c.fade);
    EXPECT_EQ(!alive(id), c.removedAtOnce) << c.fade;
    if (c.removedAtOnce) {
      EXPECT_EQ(effect->getParent(), nullptr);
      EXPECT_TRUE(root_->children().empty());
      continue;
    }
    EXPECT_TRUE(effect->isPaused());
    EXPECT_TRUE(fading(id));
    for (size_t i = 0; i < c.steps.size(); ++i) {
      manager().update(c.steps[i]);
      EXPECT_EQ(alive(id), c.present[i]) << c.fade << " step " << i;
    }
    EXPECT_TRUE(root_->children().empty());
  }
  manager().Remove(123456, 0.0f);  // no such id: nothing
}

// Lifetime 2 in steps of 0.5: the fade starts in the update after which
// elapsed exceeds 2 and the record goes about half a second later; the
// sound at 0 fires once, the one at 3 never, the one at 2 in the frame
// the fade starts.
TEST_F(SEMgrTest, LifetimeFadesAndTimedSoundsFireOnce) {
  TiXmlDocument document;
  document.Parse(
      "<node class=\"RecordingEffect\">"
      "<sound file=\"boom.wav\"/><sound file=\"late.wav\" start=\"3\"/>"
      "<sound start=\"1\"/><sound file=\"two.wav\" start=\"2.2\"/></node>");
  Matrix44f at = translation(5.0f, 0.0f, 0.0f);
  const int32_t id =
      manager().insertEffectFromXml(document.RootElement(), &at, 2.0f, nullptr, nullptr, 0.0f);
  ASSERT_GT(id, 0);
  ASSERT_EQ(manager().find(id)->sounds.size(), 3u);
  EXPECT_EQ(manager().find(id)->sounds[1].start, 3.0f);
  const std::vector<bool> fadingAfter = {false, false, false, false, true, true};
  const std::vector<bool> presentAfter = {true, true, true, true, true, true};
  for (size_t frame = 0; frame < fadingAfter.size(); ++frame) {
    manager().update(0.5f);
    EXPECT_EQ(fading(id), fadingAfter[frame]) << frame;
    EXPECT_EQ(alive(id), presentAfter[frame]) << frame;
  }
  manager().update(0.01f);  // 0.51 past the fade start
  EXPECT_FALSE(alive(id));
  EXPECT_EQ(sounds_, (std::vector<std::string>{"boom.wav 5", "two.wav 5"}));
}

// A placed effect with lifetime 0 stays; (anchor that dies) -> fades or
// goes without a fade.
TEST_F(SEMgrTest, AnchorsThatDie) {
  const int32_t forever = placed(0.0f);
  for (int i = 0; i < 20; ++i) manager().update(1.0f);
  EXPECT_TRUE(alive(forever));
  EXPECT_FALSE(fading(forever));

  {
    auto follow = make<Node>("Ntransform");
    const int32_t id = placed(0.0f, nullptr, follow.get());
    manager().update(0.1f);
    EXPECT_FALSE(fading(id));
    manager().find(id)->carrier->setTargetNode(nullptr);
    follow = nullptr;
    manager().update(0.1f);
    EXPECT_TRUE(fading(id));
    EXPECT_EQ(manager().find(id)->lifetime, 0.5f);
  }
  {
    auto parent = make<Group>("Group");
    auto node = make<RecordingEffect>("RecordingEffect");
    const int32_t id =
        manager().insertEffect(node.get(), nullptr, 0.0f, parent.get(), nullptr, 0.0f);
    manager().update(0.1f);
    EXPECT_TRUE(alive(id));
    parent = nullptr;
    manager().update(0.1f);
    EXPECT_FALSE(alive(id));  // no fade
  }
}

TEST_F(SEMgrTest, TransformAndLifetimeByIdAndUnknownIds) {
  const int32_t id = placed(0.0f);
  manager().SetTransform(id, translation(1.0f, 2.0f, 3.0f));
  manager().SetLifetime(id, 0.25f);
  EXPECT_EQ(manager().find(id)->carrier->getMatrix()[7], 2.0f);
  EXPECT_EQ(manager().find(id)->lifetime, 0.25f);
  manager().SetTransform(id + 100, translation(1.0f, 2.0f, 3.0f));
  manager().SetLifetime(id + 100, 9.0f);
  manager().update(0.3f);
  EXPECT_TRUE(fading(id));
}

// Descriptions: a loaded node with its sounds, or -1 with no id used.
TEST_F(SEMgrTest, AddTransformLoadsDescriptionsOrRefusesThem) {
  struct Case {
    const char* text;
    bool stored;
    size_t sounds;
  };
  const std::vector<Case> cases = {
      {"<node class=\"RecordingEffect\"><sound file=\"a\"/><sound/><sound file=\"b\"/></node>",
       true, 2},
      {"<node class=\"RecordingEffect\"/>", true, 0},
      {"<node class=\"NoSuchClass\"><sound file=\"a\"/></node>", false, 0},
      {"<node class=\"RecordingEffect\"", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    const int32_t before = manager().lastId();
    const int32_t id = SEMgr::AddTransform(&manager(), c.text, translation(0, 0, 0), 1.0f, nullptr);
    if (!c.stored) {
      EXPECT_EQ(id, -1) << c.text;
      EXPECT_EQ(manager().lastId(), before) << c.text;
      continue;
    }
    ASSERT_EQ(id, before + 1) << c.text;
    EXPECT_EQ(manager().find(id)->sounds.size(), c.sounds) << c.text;
  }
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "<node class=\"Group\">";
  EXPECT_EQ(SEMgr::AddTransform(&manager(), deep.c_str(), translation(0, 0, 0), 1.0f, nullptr), -1);
}

TEST_F(SEMgrTest, AddNodePlacesTheNodeAndAddNeedsTheRenderDevice) {
  auto node = make<RecordingEffect>("RecordingEffect");
  const int32_t id =
      SEMgr::AddNode(&manager(), node.get(), Vector3f(1.0f, 2.0f, 3.0f), 9.0f, 0.0f, nullptr);
  const float* m = manager().find(id)->carrier->getMatrix();
  EXPECT_EQ(m[11], 3.0f);
  EXPECT_EQ(m[0], 1.0f);  // the scale is not applied
  const int32_t before = manager().lastId();
  EXPECT_EQ(SEMgr::Add(&manager(), "/fx/a.cluster", Vector3f(0, 0, 0), 1.0f, 0.0f, nullptr), -1);
  EXPECT_EQ(manager().lastId(), before);
}

// A missing "file" prints an empty text; a loaded cluster is reset, any
// other node is not; both are never culled by distance.
TEST_F(SEMgrTest, LoadEffectNodeResetsClustersOnly) {
  TiXmlDocument document;
  document.Parse("<node class=\"NoSuchClass\"/>");
  EXPECT_FALSE(manager().LoadEffectNode(document.RootElement()));
  const auto messages = log_.messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), "[SEMgr::LoadEffectNode]load faild ().\r\n.");

  TiXmlDocument cluster;
  cluster.Parse(
      "<node class=\"Ncluster\" file=\"fx/fire.cluster\">"
      "<node class=\"RecordingEffect\"/></node>");
  auto loaded = manager().LoadEffectNode(cluster.RootElement());
  ASSERT_TRUE(loaded);
  auto* group = dynamic_cast<Group*>(loaded.get());
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->children().size(), 1u);
  auto* inside = dynamic_cast<RecordingEffect*>(group->children().front().get());
  ASSERT_NE(inside, nullptr);
  EXPECT_EQ(inside->resets, 1);
  EXPECT_EQ(loaded->getCullDistance(false), -1.0f);

  TiXmlDocument plain;
  plain.Parse("<node class=\"RecordingEffect\" StartTime=\"0\"/>");
  auto effect = manager().LoadEffectNode(plain.RootElement());
  ASSERT_TRUE(effect);
  EXPECT_EQ(dynamic_cast<RecordingEffect*>(effect.get())->resets, 1);  // StartTime's own reset
  EXPECT_EQ(effect->getCullDistance(false), -1.0f);
}

// The sound callback removes its own effect, stores a new one and clears
// nothing else; the walk carries the requests out after it, with an Error
// line for each call.
TEST_F(SEMgrTest, CallsFromTheSoundCallbackWaitForTheEndOfTheWalk) {
  TiXmlDocument document;
  document.Parse("<node class=\"RecordingEffect\"><sound file=\"go\"/></node>");
  const int32_t first =
      manager().insertEffectFromXml(document.RootElement(), nullptr, 0.0f, nullptr, nullptr, 0.0f);
  const int32_t second = placed(0.0f);
  int32_t made = -1;
  manager().SetSoundCallback([&](const char*, const float*) {
    manager().Remove(first, 0.0f);
    manager().Remove(second, 0.0f);
    made = placed(0.0f);
    manager().Remove(made + 1000, 0.0f);
  });
  manager().update(0.1f);
  EXPECT_FALSE(alive(first));
  EXPECT_FALSE(alive(second));
  ASSERT_GT(made, second);
  EXPECT_TRUE(alive(made));
  EXPECT_EQ(manager().find(made)->elapsed, 0.0f);  // not walked in the frame it was made
  EXPECT_EQ(root_->children().size(), 1u);
  int notes = 0;
  for (const std::string& line : log_.messages())
    if (line.find("called during the frame's walk") != std::string::npos) ++notes;
  EXPECT_EQ(notes, 4);
}

TEST_F(SEMgrTest, ReportListsClustersOnly) {
  TiXmlDocument cluster;
  cluster.Parse("<node class=\"Ncluster\" file=\"fx/fire.cluster\"/>");
  const int32_t withCluster =
      manager().insertEffectFromXml(cluster.RootElement(), nullptr, 0.0f, nullptr, nullptr, 0.0f);
  placed(0.0f);
  const size_t start = log_.messages().size();
  manager().report(true);
  manager().report(false);
  std::vector<std::string> lines = log_.messages();
  lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(start));
  const std::string cluster_line = "[" + std::to_string(withCluster) +
                                   "]id=" + std::to_string(withCluster) + ", fx/fire.cluster\r\n";
  EXPECT_EQ(lines, (std::vector<std::string>{"SEMgr::report begin --------------------- \r\n",
                                             "effect still active count = 2\r\n", cluster_line,
                                             "SEMgr::report end  ---------------------\r\n",
                                             "SEMgr::report begin --------------------- \r\n",
                                             "effect still active count = 2\r\n",
                                             "SEMgr::report end  ---------------------\r\n"}));
}

}  // namespace
}  // namespace orvix::test
