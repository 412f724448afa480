// Levels rendered on the loopback device through the audio manager and its
// sources: gain and master volume, the clamped inverse distance, the side
// a source is heard on, and the cone's outer gain behind the source.
#include <gtest/gtest.h>

#include <cmath>

#include "support/audio_fixture.h"
#include "support/cannot_run.h"

namespace orvix::test {
namespace {

using orvix::math::Vector3f;

class AudioLevelsTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    if (!LoopbackAudioDevice::available()) ORVIX_TEST_CANNOT_RUN("the library has no loopback");
    ASSERT_TRUE(audManager::instance()->initialize("loopback", "DirectSound3D"));
    device_ = dynamic_cast<LoopbackAudioDevice*>(audManager::instance()->device());
    ASSERT_NE(device_, nullptr);
    // A second of a 1 kHz mono tone at half scale, looped.
    tone_ = loadedBuffer(WavWriter::tone16File(1, LoopbackAudioDevice::kRate,
                                               LoopbackAudioDevice::kRate, 1000.0, 0.5));
    ASSERT_TRUE(tone_);
    ASSERT_EQ(tone_->getState(), orvix::kernel::RES_STATE_ON_DEVICE);
  }

  // A looping source of the tone, set up by the caller before it plays.
  sndSource* tone(const Vector3f& position) {
    sndSource* source = audManager::instance()->acquireSource();
    EXPECT_NE(source, nullptr);
    EXPECT_TRUE(source->setBuffer(tone_));
    EXPECT_TRUE(source->setLoop(true));
    EXPECT_TRUE(source->setPos(position));
    return source;
  }
  // The steady level of what plays now: the mixer's fades are rendered
  // away first.
  ChannelLevels level(sndSource* source) {
    EXPECT_TRUE(source->play());
    device_->render(8192);
    const ChannelLevels out = device_->renderLevels(LoopbackAudioDevice::kRate / 5);
    EXPECT_TRUE(source->stop());
    device_->render(4096);
    return out;
  }
  static double mean(const ChannelLevels& l) { return (l.left + l.right) / 2; }

  LoopbackAudioDevice* device_ = nullptr;
  AutoRef<sndBuffer> tone_;
};

TEST_F(AudioLevelsTest, GainAndMasterVolumeMultiply) {
  sndSource* source = tone(Vector3f(0, 0, -1));
  const double full = mean(level(source));
  ASSERT_GT(full, 0.01);
  source->setGain(0.5f);
  audManager::instance()->setMasterVolume(0.5f);
  EXPECT_NEAR(mean(level(source)) / full, 0.25, 0.0025);
  // A silent source stays silent.
  device_->render(4096);
  EXPECT_EQ(mean(device_->renderLevels(4096)), 0.0);
}

TEST_F(AudioLevelsTest, InverseDistanceIsClampedBetweenReferenceAndMaximum) {
  sndSource* source = tone(Vector3f(0, 0, -1));
  ASSERT_TRUE(source->setReferenceDistance(1.0f));
  ASSERT_TRUE(source->setRolloffFactor(1.0f));
  ASSERT_TRUE(source->setMaxDistance(10.0f));
  struct Case {
    float distance;
    double ratio;  // to the level at distance 1
  };
  const double atOne = mean(level(source));
  ASSERT_GT(atOne, 0.01);
  const Case cases[] = {{0.5f, 1.0}, {2.0f, 0.5}, {4.0f, 0.25}, {10.0f, 0.1}, {40.0f, 0.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    ASSERT_TRUE(source->setPos(Vector3f(0, 0, -c.distance)));
    EXPECT_NEAR(mean(level(source)) / atOne, c.ratio, 0.02 * c.ratio);
  }
}

TEST_F(AudioLevelsTest, ASourceOnTheRightIsLouderOnTheRight) {
  struct Case {
    Vector3f position;
    bool rightLouder;
  };
  const Case cases[] = {{Vector3f(3, 0, 0), true}, {Vector3f(-3, 0, 0), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position.x);
    const ChannelLevels l = level(tone(c.position));
    EXPECT_GT(l.left + l.right, 0.01);
    EXPECT_EQ(l.right > 2 * l.left, c.rightLouder);
    EXPECT_EQ(l.left > 2 * l.right, !c.rightLouder);
  }
}

TEST_F(AudioLevelsTest, BehindTheConeTheOuterGainApplies) {
  sndSource* source = tone(Vector3f(0, 0, -2));
  const double omni = mean(level(source));
  ASSERT_GT(omni, 0.01);
  // The source faces away from the listener.
  ASSERT_TRUE(source->setDir(Vector3f(0, 0, -1)));
  ASSERT_TRUE(source->setConeInnerAngle(30.0f));
  ASSERT_TRUE(source->setConeOuterAngle(60.0f));
  ASSERT_TRUE(source->setConeOuterGain(0.25f));
  EXPECT_NEAR(mean(level(source)) / omni, 0.25, 0.005);
  // Turned to the listener it is inside the cone again.
  ASSERT_TRUE(source->setDir(Vector3f(0, 0, 1)));
  EXPECT_NEAR(mean(level(source)) / omni, 1.0, 0.01);
}

}  // namespace
}  // namespace orvix::test
