// The sound-emitter node on the recording device over frames of a manual
// clock: when it plays and stops against the viewpoint of the collection
// pass, its countdowns from the seeded generator, the setup of its source
// in order, its bounds, its file, the counted reference that keeps its
// source from being handed out, and its attributes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "orvix/engine/audio/nsnd.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/random.h"
#include "support/audio_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::Nsnd;
using orvix::kernel::AttribValue;
using orvix::math::Vector3f;

constexpr float kFrame = 0.25f;  // seconds: exact sums over the frames

class NsndTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    device_ = AutoRef<RecordingAudioDevice>(fakeDevice());
    ASSERT_TRUE(device_);
    orvix::glrender::g_CurrentEyePosition = Vector3f(0, 0, 0);
    orvix::kernel::CSeedRand(1);
  }
  void TearDown() override {
    node_ = nullptr;
    device_ = nullptr;
    AudioTest::TearDown();
  }

  // A node with a loaded sound at (x, 0, 0).
  void makeNode(float x) {
    node_ = AutoRef<Nsnd>(q5Kernel_CreateObject("Nsnd"));
    ASSERT_TRUE(node_);
    const std::string file = writeSound(WavWriter::pcm16File(1, 22050, 64));
    ASSERT_TRUE(q5Kernel_SetObjectAttrib(node_.get(), "file", AttribValue(file)));
    node_->setPosition(x, 0, 0);
  }

  // One frame: sounds whose length is up end, the node's time step, the
  // collection pass seen from the eye, the manager's update. The play and
  // stop calls of the frame are recorded as "frame:play" and "frame:stop".
  void frame(const Vector3f& eye) {
    for (auto it = started_.begin(); it != started_.end();) {
      if (frame_ - it->second >= soundFrames_) {
        device_->playing.erase(it->first);
        it = started_.erase(it);
      } else {
        ++it;
      }
    }
    const size_t before = device_->calls.size();
    node_->updateTime(static_cast<uint32_t>(frame_ * 250), kFrame);
    orvix::glrender::g_CurrentEyePosition = eye;
    node_->cullAndCollect(nullptr, nullptr);
    audManager::instance()->update(static_cast<uint32_t>(frame_ * 250), kFrame);
    for (size_t i = before; i < device_->calls.size(); ++i) {
      const std::string& call = device_->calls[i];
      if (call.rfind("play ", 0) == 0) {
        events_.push_back(std::to_string(frame_) + ":play");
        started_[static_cast<uint32_t>(std::stoul(call.substr(5)))] = frame_;
      } else if (call.rfind("stop ", 0) == 0) {
        events_.push_back(std::to_string(frame_) + ":stop");
      }
    }
    ++frame_;
  }

  AutoRef<RecordingAudioDevice> device_;
  AutoRef<Nsnd> node_;
  std::vector<std::string> events_;
  std::map<uint32_t, int> started_;
  int soundFrames_ = 2;
  int frame_ = 0;
};

TEST_F(NsndTest, PlaysAndStopsByTheViewpointsDistanceAndItsCountdown) {
  struct Case {
    const char* label;
    int loop;
    float from, to, start;
    int soundFrames;
    // The eye's distance from the node in each frame (maximum distance 10).
    std::vector<float> distances;
    std::vector<std::string> events;
  };
  const std::vector<float> near8(8, 3.0f);
  // clang-format off
  const std::vector<Case> cases = {
      {"looping without pauses plays back to back", 1, 0, 0, 0, 2, near8,
       {"0:play", "2:play", "4:play", "6:play"}},
      {"out of range it waits; leaving stops", 1, 0, 0, 0, 2, {20, 20, 10.5f, 10, 20},
       {"3:play", "4:stop"}},
      {"once when the start is first reached in range", 0, 0, 0, 0.75f, 2,
       {3, 3, 3, 3, 20, 20, 3, 3}, {"2:play"}},
      {"once waits in range for its start", 0, 0, 0, 0.5f, 2,
       {20, 20, 20, 3, 3, 3}, {"3:play"}},
      // The countdown of 1 s drawn at the play is untouched while the
      // sound plays and while the eye is away: back in range it runs its
      // four frames.
      {"leaving stops at once; back in range the countdown goes on", 1, 1, 1, 0, 100,
       {3, 3, 3, 3, 3, 20, 20, 3, 3, 3, 3, 3}, {"3:play", "5:stop", "10:play"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    makeNode(0.0f);
    ASSERT_TRUE(q5Kernel_SetObjectAttrib(node_.get(), "maxdis", AttribValue(10.0f)));
    ASSERT_TRUE(q5Kernel_SetObjectAttrib(node_.get(), "loop", AttribValue(int32_t{c.loop})));
    ASSERT_TRUE(q5Kernel_SetObjectAttrib(node_.get(), "start", AttribValue(c.start)));
    node_->setInterval(c.from, c.to);
    ASSERT_FLOAT_EQ(node_->countdown(), c.from);  // equal pauses: no random part
    soundFrames_ = c.soundFrames;
    events_.clear();
    started_.clear();
    frame_ = 0;
    for (float distance : c.distances) frame(Vector3f(0, distance, 0));
    EXPECT_EQ(events_, c.events);
    node_ = nullptr;
    audManager::instance()->update(0, 0.0f);
  }
}

TEST_F(NsndTest, CountdownsAreDrawnFromTheSeededGenerator) {
  makeNode(0.0f);
  node_->setInterval(2.0f, 10.0f);
  // The seeded generator's values are 41, 18467, ...
  EXPECT_FLOAT_EQ(node_->countdown(), 2.0f + 41.0f * 8.0f / 32767.0f);
  // A countdown that has run out plays and draws the next value.
  node_->setInterval(0.0f, 0.0f);
  ASSERT_TRUE(q5Kernel_SetObjectAttrib(node_.get(), "interval_to", AttribValue(4.0f)));
  frame(Vector3f(0, 0, 0));
  EXPECT_EQ(events_, std::vector<std::string>{"0:play"});
  EXPECT_FLOAT_EQ(node_->countdown(), 6334.0f * 4.0f / 32767.0f);
}

TEST_F(NsndTest, PlaySetsTheSourceUpInOrder) {
  makeNode(5.0f);
  // The node turned a quarter about x: its forward (0, 0, 1) points to -y.
  orvix::engine::Matrix44 world = node_->getWorldMatrix();
  float* w = world.data();
  w[5] = 0;
  w[6] = -1;
  w[9] = 1;
  w[10] = 0;
  node_->setMatrices(world, world, false);
  const std::vector<std::pair<const char*, AttribValue>> values = {
      {"posrelative", AttribValue(int32_t{1})},
      {"gain", AttribValue(0.5f)},
      {"gainmin", AttribValue(0.125f)},
      {"gainmax", AttribValue(0.75f)},
      {"pitch", AttribValue(1.5f)},
      {"rolloff", AttribValue(2.0f)},
      {"refdis", AttribValue(3.0f)},
      {"maxdis", AttribValue(40.0f)},
      {"inner", AttribValue(90.0f)},
      {"outer", AttribValue(180.0f)},
      {"outergain", AttribValue(0.25f)}};
  for (const auto& [key, value] : values)
    ASSERT_TRUE(q5Kernel_SetObjectAttrib(node_.get(), key, value)) << key;
  audManager::instance()->setMasterVolume(0.5f);
  device_->calls.clear();
  frame(Vector3f(0, 0, 0));
  const std::string buffer = std::to_string(node_->buffer()->getBufferId());
  // A source made for the node has its device source at once, so the first
  // play's settings reach the device.
  EXPECT_EQ(device_->calls,
            (std::vector<std::string>{
                "createSource 100", "setSourcePosRelated 100 1", "setSourceLoop 100 0",
                "setSourceGain 100 0.25", "setSourceMinGain 100 0.125", "setSourceMaxGain 100 0.75",
                "setSourcePitch 100 1.5", "setSourceRolloffFactor 100 2",
                "setSourceRefrenceDistance 100 3", "setSourceMaxDistance 100 40",
                "setSourceConeInnerAngle 100 90", "setSourceConeOuterAngle 100 180",
                "setSourceConeOuterGain 100 0.25", "setSourceBuffer 100 " + buffer,
                "setSourcePos 100 5,0,0", "setSourceDir 100 0,-1,0", "setSourceSpeed 100 0,0,0",
                "setSourceGain 100 0.25", "play 100"}));
  EXPECT_EQ(device_->settings[100]["setSourceMaxDistance"], "40");
}

TEST_F(NsndTest, ItsSourceIsParkedOnlyAfterTheNodeLetsGo) {
  makeNode(0.0f);
  soundFrames_ = 1;
  frame(Vector3f(0, 0, 0));
  ASSERT_TRUE(node_->source());
  orvix::engine::sndSource* source = node_->source().get();
  // The sound ends; the manager's update comes before the node has noticed.
  device_->playing.clear();
  audManager::instance()->update(0, kFrame);
  EXPECT_FALSE(source->isIdle());
  EXPECT_NE(audManager::instance()->acquireSource(), source);
  // The node's time step lets go; the next update parks it.
  node_->updateTime(0, kFrame);
  EXPECT_FALSE(node_->source());
  audManager::instance()->update(0, kFrame);
  EXPECT_TRUE(source->isIdle());
}

TEST_F(NsndTest, StopSoundAndDestructionStopAPlayingSource) {
  makeNode(0.0f);
  soundFrames_ = 100;
  EXPECT_TRUE(node_->stopSound());  // nothing plays
  frame(Vector3f(0, 0, 0));
  ASSERT_TRUE(node_->source());
  EXPECT_TRUE(node_->stopSound());
  EXPECT_FALSE(node_->source());
  EXPECT_EQ(device_->callsOf("stop"), std::vector<std::string>{"stop 100"});
  frame(Vector3f(0, 0, 0));
  ASSERT_TRUE(node_->source());
  const std::string second = std::to_string(node_->source()->getSourceId());
  node_ = nullptr;
  EXPECT_EQ(device_->callsOf("stop"), (std::vector<std::string>{"stop 100", "stop " + second}));
}

TEST_F(NsndTest, ARelativeNodeIsStillRangeTestedAtItsWorldPosition) {
  makeNode(50.0f);
  ASSERT_TRUE(q5Kernel_SetObjectAttrib(node_.get(), "posrelative", AttribValue(int32_t{1})));
  ASSERT_TRUE(q5Kernel_SetObjectAttrib(node_.get(), "maxdis", AttribValue(10.0f)));
  frame(Vector3f(0, 0, 0));
  EXPECT_TRUE(events_.empty());
  frame(Vector3f(45, 0, 0));
  EXPECT_EQ(events_, std::vector<std::string>{"1:play"});
  EXPECT_EQ(device_->settings[100]["setSourcePosRelated"], "1");
}

TEST_F(NsndTest, MaxDistanceSetsTheBoundsAndTheFileLoadsOncePerName) {
  makeNode(0.0f);
  orvix::glrender::g_FrameTick = 7;
  node_->getBoundingBox(true);
  EXPECT_FALSE(node_->isBoundsDirty());
  ASSERT_TRUE(q5Kernel_SetObjectAttrib(node_.get(), "maxdis", AttribValue(100.0f)));
  EXPECT_FALSE(node_->isBoundsDirty());  // the same value
  ASSERT_TRUE(q5Kernel_SetObjectAttrib(node_.get(), "maxdis", AttribValue(40.0f)));
  EXPECT_TRUE(node_->isBoundsDirty());
  orvix::glrender::g_FrameTick = 8;
  const orvix::engine::Box& box = node_->getBoundingBox(true);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_FLOAT_EQ(box.center[axis], 0.0f);
    EXPECT_FLOAT_EQ(box.extent[axis], 20.0f);
  }

  // A name whose file is not there yet: nothing loads.
  const std::string late = "/sounds/late.wav";
  ASSERT_TRUE(q5Kernel_SetObjectAttrib(node_.get(), "file", AttribValue(late)));
  const int before = device_->createCalls;
  EXPECT_TRUE(node_->load(nullptr, nullptr));
  EXPECT_EQ(device_->createCalls, before);
  // The file arrives; the same name again is no change and loads nothing.
  const WavWriter::Bytes wav = WavWriter::pcm16File(1, 22050, 64);
  disk_.write("late.wav", std::string(wav.begin(), wav.end()));
  ASSERT_TRUE(q5Kernel_SetObjectAttrib(node_.get(), "file", AttribValue(late)));
  node_->cullAndCollect(nullptr, nullptr);
  EXPECT_EQ(device_->createCalls, before);
  // Another name loads at the next pass, not before.
  ASSERT_TRUE(q5Kernel_SetObjectAttrib(node_.get(), "file", AttribValue(writeSound(wav))));
  EXPECT_EQ(device_->createCalls, before);
  node_->cullAndCollect(nullptr, nullptr);
  EXPECT_EQ(device_->createCalls, before + 1);
  ASSERT_TRUE(node_->buffer());
  EXPECT_EQ(node_->buffer()->getState(), orvix::kernel::RES_STATE_ON_DEVICE);
}

TEST_F(NsndTest, AttributesStartAtTheConstructorsValues) {
  AutoRef<Nsnd> fresh(q5Kernel_CreateObject("Nsnd"));
  struct Case {
    const char* key;
    AttribValue value;
  };
  const std::vector<Case> cases = {{"file", AttribValue(std::string())},
                                   {"loop", AttribValue(int32_t{1})},
                                   {"gain", AttribValue(1.0f)},
                                   {"gainmin", AttribValue(0.0f)},
                                   {"gainmax", AttribValue(1.0f)},
                                   {"pitch", AttribValue(1.0f)},
                                   {"posrelative", AttribValue(int32_t{0})},
                                   {"refdis", AttribValue(1.0f)},
                                   {"maxdis", AttribValue(100.0f)},
                                   {"rolloff", AttribValue(0.5f)},
                                   {"inner", AttribValue(360.0f)},
                                   {"outer", AttribValue(360.0f)},
                                   {"outergain", AttribValue(0.5f)},
                                   {"interval_from", AttribValue(0.0f)},
                                   {"interval_to", AttribValue(0.0f)},
                                   {"start", AttribValue(0.0f)}};
  // Node's attributes follow the node's own 16.
  ASSERT_GT(q5Kernel_GetAttribCount("Nsnd"), 16);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].key);
    EXPECT_STREQ(q5Kernel_GetAttribName("Nsnd", static_cast<int32_t>(i)), cases[i].key);
    AttribValue value;
    ASSERT_TRUE(q5Kernel_GetObjectAttrib(fresh.get(), cases[i].key, value));
    EXPECT_TRUE(value == cases[i].value);
  }
  // The flags take any non-zero integer; the members are read directly.
  ASSERT_TRUE(q5Kernel_SetObjectAttrib(fresh.get(), "loop", AttribValue(int32_t{7})));
  EXPECT_EQ(fresh->getLoop(), 1);
  ASSERT_TRUE(q5Kernel_SetObjectAttrib(fresh.get(), "interval_from", AttribValue(2.5f)));
  EXPECT_FLOAT_EQ(fresh->intervalFrom(), 2.5f);
}

}  // namespace
}  // namespace orvix::test
