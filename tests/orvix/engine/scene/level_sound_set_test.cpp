// The level's ambient sound set over a stand-in "Nsnd" that records every
// attribute it is given: each source maps onto its node in the fixed order,
// direction and "posrelative" are fixed, the interval flag chooses between
// a replay interval and "loop", and the set's update, stop, clear and
// reload keep or drop the nodes as the view expects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvix/engine/level_sound_set.h"
#include "orvix/kernel/attrib_accessor.h"
#include "scene_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::LevelSoundSet;
using orvix::engine::LevelSoundSource;

// Setters and overrides append a name to calls in the order they run, and the fields keep the last
// values, so a test can check order and content separately. Getters leave no trace, and stop and
// updateTime are kept out of the list because they belong to the running set, not to its setup.
class StandInNsnd : public orvix::engine::SoundEmitterNode {
 public:
  class Table : public orvix::kernel::ScriptInterfaceTable {
   public:
    // The table is built on first use and shared by every node of this class. Node's table is its
    // parent, so the attributes of a plain Node stay reachable.
    static Table& instance() {
      static Table table;
      return table;
    }

   private:
    Table() : ScriptInterfaceTable(&Node::Node_ScriptInterface::instance()) {
      add(std::make_unique<orvix::kernel::AttribAccessor<StandInNsnd, std::string>>(
          "file", nullptr, &StandInNsnd::setFile, &StandInNsnd::getFile));
      add(std::make_unique<orvix::kernel::AttribAccessor<StandInNsnd, float>>(
          "gain", nullptr, &StandInNsnd::setGain, &StandInNsnd::getGain));
      add(std::make_unique<orvix::kernel::AttribAccessor<StandInNsnd, float>>(
          "pitch", nullptr, &StandInNsnd::setPitch, &StandInNsnd::getPitch));
      add(std::make_unique<orvix::kernel::AttribAccessor<StandInNsnd, int32_t>>(
          "posrelative", nullptr, &StandInNsnd::setPosRelative, &StandInNsnd::getPosRelative));
      add(std::make_unique<orvix::kernel::AttribAccessor<StandInNsnd, float>>(
          "refdis", nullptr, &StandInNsnd::setRefDis, &StandInNsnd::getRefDis));
      add(std::make_unique<orvix::kernel::AttribAccessor<StandInNsnd, float>>(
          "maxdis", nullptr, &StandInNsnd::setMaxDis, &StandInNsnd::getMaxDis));
      add(std::make_unique<orvix::kernel::AttribAccessor<StandInNsnd, float>>(
          "rolloff", nullptr, &StandInNsnd::setRollOff, &StandInNsnd::getRollOff));
      add(std::make_unique<orvix::kernel::AttribAccessor<StandInNsnd, int32_t>>(
          "loop", nullptr, &StandInNsnd::setLoop, &StandInNsnd::getLoop));
    }
  };

  std::vector<std::string> calls;
  std::string file;
  float gain = 0, pitch = 0, refDis = 0, maxDis = 0, rollOff = 0;
  // The starting values differ from what a load writes: a posRelative of 0 or a direction of (0,
  // 0, 1) can only be seen if the set really wrote it. Loop starts at 0, so an interval source
  // must leave it untouched.
  int32_t posRelative = -1, loop = 0;
  orvix::math::Vector3f direction{9, 9, 9};
  float from = -1, to = -1;
  int stops = 0;
  uint32_t lastTick = 0;

  void setFile(const std::string& v) { file = v, calls.push_back("file"); }
  std::string getFile() const { return file; }
  void setGain(const float& v) { gain = v, calls.push_back("gain"); }
  float getGain() const { return gain; }
  void setPitch(const float& v) { pitch = v, calls.push_back("pitch"); }
  float getPitch() const { return pitch; }
  void setPosRelative(const int32_t& v) { posRelative = v, calls.push_back("posrelative"); }
  int32_t getPosRelative() const { return posRelative; }
  void setRefDis(const float& v) { refDis = v, calls.push_back("refdis"); }
  float getRefDis() const { return refDis; }
  void setMaxDis(const float& v) { maxDis = v, calls.push_back("maxdis"); }
  float getMaxDis() const { return maxDis; }
  void setRollOff(const float& v) { rollOff = v, calls.push_back("rolloff"); }
  float getRollOff() const { return rollOff; }
  void setLoop(const int32_t& v) { loop = v, calls.push_back("loop"); }
  int32_t getLoop() const { return loop; }

  // The call goes on to Node after being logged; without that, getWorldMatrix would not return the
  // position the test reads back.
  void setMatrices(const orvix::engine::Matrix44& world, const orvix::engine::Matrix44& inverse,
                   bool notify) override {
    calls.push_back("position");
    Node::setMatrices(world, inverse, notify);
  }
  void setDirection(const orvix::math::Vector3f& d) override {
    direction = d;
    calls.push_back("direction");
  }
  void setInterval(float a, float b) override {
    from = a, to = b;
    calls.push_back("interval");
  }
  void stop() override { ++stops; }
  bool load(orvix::glrender::IRenderDevice* device, const char* name) override {
    // The dash stands for two null arguments and a question mark for anything else, so comparing
    // the call order also checks what load was given.
    calls.push_back(std::string("load ") + (device == nullptr && name == nullptr ? "-" : "?"));
    return true;
  }
  void updateTime(uint32_t tick, float) override { lastTick = tick; }
};

// The level hands out a reference to its own list, so it must outlive whatever reads it.
class SoundLevel : public orvix::engine::LevelSoundSources {
 public:
  const std::vector<LevelSoundSource>& soundSources() const override { return sources; }
  std::vector<LevelSoundSource> sources;
};

// The interval range of 5 to 9 is filled in even when the flag is off. A looped source therefore
// shows that the flag decides, not the presence of a range.
LevelSoundSource soundSource(const char* file, float x, bool interval) {
  LevelSoundSource s;
  s.position[0] = x, s.position[1] = 2, s.position[2] = 3;
  s.gain = 0.5f, s.pitch = 1.25f, s.referenceDistance = 4, s.maxDistance = 40, s.rollOff = 0.75f;
  s.file = file;
  s.interval = interval, s.intervalStart = 5, s.intervalEnd = 9;
  return s;
}

class LevelSoundSetTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // SetUp runs before each test, but the static initialiser registers the type just once per
    // process.
    static bool registered = [] {
      q5Kernel_RegisterObjectType("Nsnd", &orvix::engine::createEngineObject<StandInNsnd>,
                                  &orvix::engine::destroyEngineObject<StandInNsnd>,
                                  &StandInNsnd::Table::instance());
      return true;
    }();
    (void)registered;
  }
  // The cast is unchecked. It holds because "Nsnd" is registered above to create this class, and
  // the index must be below the number of nodes.
  StandInNsnd* node(const LevelSoundSet& set, size_t i) {
    return static_cast<StandInNsnd*>(set.nodes()[i].get());
  }
};

TEST_F(LevelSoundSetTest, EverySourceBecomesAConfiguredNodeInOrder) {
  SoundLevel level;
  level.sources = {soundSource("wind.wav", 1, false), soundSource("bird.wav", 7, true)};
  LevelSoundSet set;
  ASSERT_TRUE(set.loadFromLevel(&level));
  // The count is asserted because the lines below index the nodes and would read past the end if
  // one were missing.
  ASSERT_EQ(set.nodes().size(), 2u);

  StandInNsnd* looped = node(set, 0);
  // File comes first and load last, so every attribute is in place before the node loads. Entry 9,
  // counted from 0, is the only one that depends on the interval flag.
  const std::vector<std::string> loopedOrder = {"file",      "gain",        "pitch",  "position",
                                                "direction", "posrelative", "refdis", "maxdis",
                                                "rolloff",   "loop",        "load -"};
  EXPECT_EQ(looped->calls, loopedOrder);
  EXPECT_EQ(looped->file, "wind.wav");
  EXPECT_FLOAT_EQ(looped->gain, 0.5f);
  EXPECT_FLOAT_EQ(looped->pitch, 1.25f);
  EXPECT_FLOAT_EQ(looped->refDis, 4);
  EXPECT_FLOAT_EQ(looped->maxDis, 40);
  EXPECT_FLOAT_EQ(looped->rollOff, 0.75f);
  EXPECT_EQ(looped->loop, 1);
  EXPECT_EQ(looped->posRelative, 0);
  EXPECT_EQ(looped->direction.x, 0);
  EXPECT_EQ(looped->direction.z, 1);
  // The matrix is stored row by row with the translation in the fourth column, so x, y and z sit
  // at 3, 7 and 11. The inverse must match it: x is 1 in one and -1 in the other.
  const float* world = looped->getWorldMatrix().data();
  EXPECT_EQ(world[3], 1);
  EXPECT_EQ(world[7], 2);
  EXPECT_EQ(world[11], 3);
  EXPECT_EQ(looped->getInverseWorldMatrix().data()[3], -1);

  StandInNsnd* timed = node(set, 1);
  // The interval call takes the very place that "loop" has for the other source.
  EXPECT_EQ(timed->calls[9], "interval");
  EXPECT_EQ(timed->loop, 0);  // no "loop" for an interval source
  EXPECT_FLOAT_EQ(timed->from, 5);
  EXPECT_FLOAT_EQ(timed->to, 9);
  EXPECT_EQ(timed->getWorldMatrix().data()[3], 7);
}

TEST_F(LevelSoundSetTest, UpdateStopClearAndReload) {
  SoundLevel level;
  level.sources = {soundSource("a.wav", 0, false), soundSource("b.wav", 0, false)};
  LevelSoundSet set;
  set.loadFromLevel(&level);
  // This reference keeps the node alive after the set drops it, so its stop count can still be
  // read below.
  orvix::utils::AutoRef<orvix::engine::SoundEmitterNode> first = set.nodes()[0];
  set.updateAll(77, 0.02f);
  EXPECT_EQ(node(set, 0)->lastTick, 77u);
  EXPECT_EQ(node(set, 1)->lastTick, 77u);
  // Stopping keeps the nodes in the set, unlike clear. Each node's count is now 1.
  set.stopAll();
  EXPECT_EQ(set.nodes().size(), 2u);
  EXPECT_EQ(node(set, 1)->stops, 1);

  // No level: the sounds go on.
  set.loadFromLevel(nullptr);
  EXPECT_EQ(set.nodes().size(), 2u);
  // A level without sources: every node stopped and dropped.
  SoundLevel silent;
  // An empty source list is not the same as no level: it replaces the old sounds with none. The
  // first node is stopped once more on the way out, which brings its count from 1 to 2.
  set.loadFromLevel(&silent);
  EXPECT_TRUE(set.nodes().empty());
  EXPECT_EQ(static_cast<StandInNsnd*>(first.get())->stops, 2);

  // A set emptied this way can be loaded again, and clear empties it without a level.
  set.loadFromLevel(&level);
  set.clear();
  EXPECT_TRUE(set.nodes().empty());
}

TEST_F(LevelSoundSetTest, DestructionStopsEveryNode) {
  SoundLevel level;
  level.sources = {soundSource("a.wav", 0, true)};
  // Declared outside the block so that the node outlives the set. Its single stop can then only
  // come from the set's destructor, as nothing else here stops it.
  orvix::utils::AutoRef<orvix::engine::SoundEmitterNode> kept;
  {
    LevelSoundSet set;
    set.loadFromLevel(&level);
    kept = set.nodes()[0];
  }
  EXPECT_EQ(static_cast<StandInNsnd*>(kept.get())->stops, 1);
}

}  // namespace
}  // namespace orvix::test
