// End to end on the audio library's wave-file output: the client's device
// opening ("al", "DirectSound3D") takes the default device, which here
// writes what it mixes into a WAV file named by a configuration file
// written at test time. A scene file places a sound-emitter node with a
// generated 1 kHz tone; the listener follows the camera as the main view
// gives it each frame. After the frames and the closing of the device the
// file holds the tone at the level the node's gain and the clamped inverse
// distance give, or silence when the camera stands beyond the node's
// maximum distance. The library reads its configuration once per process,
// so each case runs in a process of its own (and may open the device more
// than once: each opening writes the file afresh).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "orvix/engine/audio/nsnd.h"
#include "orvix/engine/group.h"
#include "orvix/engine/scene_io.h"
#include "orvix/glrender/frame_values.h"
#include "support/audio_fixture.h"
#include "support/scene_xml_writer.h"

namespace orvix::test {
namespace {

using orvix::engine::Group;
using orvix::engine::Nsnd;
using orvix::math::Vector3f;

// The configuration the library reads: the wave writer as its only output,
// 16-bit stereo at 44,100 Hz without dither (silence is zeros), into the
// named file.
TempDir& outputFolder() {
  static TempDir folder;
  return folder;
}
std::string outputFile() { return outputFolder().file("out.wav"); }

// The mixed samples of a WAV file the writer completed: 16-bit stereo.
struct Written {
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t bits = 0;
  std::vector<int16_t> samples;
};

Written readWritten(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  Written out;
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                 bytes[at + 3] << 24);
  };
  auto u16 = [&](size_t at) { return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8); };
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id(bytes.begin() + static_cast<long>(at),
                         bytes.begin() + static_cast<long>(at) + 4);
    const uint32_t size = u32(at + 4);
    const size_t body = at + 8;
    if (id == "fmt " && body + 16 <= bytes.size()) {
      out.channels = u16(body + 2);
      out.rate = u32(body + 4);
      out.bits = u16(body + 14);
    } else if (id == "data") {
      const size_t end = std::min(bytes.size(), body + size);
      for (size_t i = body; i + 1 < end; i += 2)
        out.samples.push_back(static_cast<int16_t>(u16(i)));
      break;
    }
    at = body + size + (size & 1);
  }
  return out;
}

class WaveOutputTest : public AudioTest {
 protected:
  static void SetUpTestSuite() {
    const std::string conf = outputFolder().write(
        "alsoft.conf",
        "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\ndither = false\n"
        "frequency = 44100\n[wave]\nfile = " +
            outputFile() + "\n");
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    // The run's choice of the null output gives way to the configuration.
    unsetenv("ALSOFT_DRIVERS");
    AudioTest::SetUpTestSuite();
    unsetenv("ALSOFT_DRIVERS");
  }

  // The scene: one node with every attribute, a quarter second of the tone
  // played once, at the origin; frames seen from the eye, which is also the
  // listener looking down -z, until the sound has played out, then the
  // device closed.
  void playScene(const Vector3f& eye, float gain = 1.0f) {
    ASSERT_TRUE(audManager::instance()->initialize("al", "DirectSound3D"));
    ASSERT_TRUE(log_.contains("Using device '"));
    const std::string tone = writeSound(WavWriter::tone16File(1, 44100, 44100 / 4, 1000.0, 0.5));
    const std::string scene =
        writeSceneXml({SceneXmlNode("Nsnd", "tone")
                           .attr("file", kernel::AttribValue(tone))
                           .attr("loop", kernel::AttribValue(int32_t{0}))
                           .attr("gain", kernel::AttribValue(gain))
                           .attr("gainmin", kernel::AttribValue(0.0f))
                           .attr("gainmax", kernel::AttribValue(1.0f))
                           .attr("pitch", kernel::AttribValue(1.0f))
                           .attr("posrelative", kernel::AttribValue(int32_t{0}))
                           .attr("refdis", kernel::AttribValue(1.0f))
                           .attr("maxdis", kernel::AttribValue(20.0f))
                           .attr("rolloff", kernel::AttribValue(1.0f))
                           .attr("inner", kernel::AttribValue(360.0f))
                           .attr("outer", kernel::AttribValue(360.0f))
                           .attr("outergain", kernel::AttribValue(0.5f))
                           .attr("interval_from", kernel::AttribValue(0.0f))
                           .attr("interval_to", kernel::AttribValue(0.0f))
                           .attr("start", kernel::AttribValue(0.0f))});
    AutoRef<Group> root(q5Kernel_CreateObject("Group"));
    ASSERT_TRUE(root);
    ASSERT_TRUE(
        orvix::engine::SceneIO::instance().loadSceneText(nullptr, scene, "scene.xml", root.get()));
    ASSERT_EQ(root->children().size(), 1u);
    AutoRef<Nsnd> node(root->children()[0]);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->getFile(), tone);
    EXPECT_FLOAT_EQ(node->getMaxDistance(), 20.0f);
    // The device mixes in real time: frames run until the sound has played
    // out (or, silent, until the writer has written half a second).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool played = false;
    for (uint32_t frame = 0; std::chrono::steady_clock::now() < deadline; ++frame) {
      node->updateTime(frame * 20, 0.02f);
      orvix::glrender::g_CurrentEyePosition = eye;
      audManager::instance()->setListenerOrientation(Vector3f(0, 0, -1), Vector3f(0, 1, 0));
      audManager::instance()->setListenerPos(eye);
      node->cullAndCollect(nullptr, nullptr);
      audManager::instance()->update(frame * 20, 0.02f);
      if (node->source()) played = true;
      const bool writing = std::filesystem::exists(outputFile()) &&
                           std::filesystem::file_size(outputFile()) > 44100 * 4 / 2 + 4096;
      if (played ? !node->source() && writing : writing && frame > 10) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    node = nullptr;
    root = nullptr;
    // Closing the device completes the file.
    audManager::destroyInstance();
  }
};

double rms(const std::vector<int16_t>& samples) {
  double sum = 0;
  for (int16_t s : samples) sum += static_cast<double>(s) * s;
  return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// The loud stretch of a written file: each channel from the first to the
// last sample above 500 of the left channel.
struct Tone {
  std::vector<int16_t> left, right;
  double seconds() const { return static_cast<double>(left.size()) / 44100.0; }
};

Tone loudStretch(const Written& file) {
  Tone tone;
  size_t first = file.samples.size(), last = 0;
  for (size_t i = 0; i + 1 < file.samples.size(); i += 2)
    if (std::abs(file.samples[i]) > 500) {
      first = std::min(first, i);
      last = i;
    }
  for (size_t i = first; i <= last; i += 2) {
    tone.left.push_back(file.samples[i]);
    tone.right.push_back(file.samples[i + 1]);
  }
  return tone;
}

TEST_F(WaveOutputTest, ANodeNearTheCameraWritesItsToneAtTheLevelOfItsGains) {
  // At the reference distance the inverse distance gives 1: the level of
  // the tone itself, shared between the channels by the library's pan.
  playScene(Vector3f(0, 0, 1));
  const Written file = readWritten(outputFile());
  EXPECT_EQ(file.channels, 2);
  EXPECT_EQ(file.rate, 44100u);
  EXPECT_EQ(file.bits, 16);
  const Tone near = loudStretch(file);
  ASSERT_GT(near.left.size(), 1u) << "no tone in " << file.samples.size() / 2 << " frames";
  // About a quarter second of 1 kHz.
  EXPECT_NEAR(near.seconds(), 0.25, 0.02);
  int crossings = 0;
  for (size_t i = 1; i < near.left.size(); ++i)
    if ((near.left[i - 1] < 0) != (near.left[i] < 0)) ++crossings;
  EXPECT_NEAR(crossings / (2.0 * near.seconds()), 1000.0, 30.0);
  // Straight ahead: both channels alike, each between the linear (one
  // half) and the constant-power (0.71) share of the half-scale tone.
  const double toneLevel = 0.5 * 32767 / std::sqrt(2.0);
  const double level = rms(near.left);
  EXPECT_NEAR(rms(near.right), level, 0.01 * level);
  EXPECT_GE(level, 0.5 * toneLevel);
  EXPECT_LE(level, 0.71 * toneLevel);

  // Reference 1, rolloff 1: distance 2 gives 1 / (1 + (2 - 1)) = one half,
  // and the node's gain multiplies.
  struct Case {
    float distance, gain;
    double ratio;
  };
  for (const Case& c : {Case{2, 1, 0.5}, Case{4, 1, 0.25}, Case{2, 0.5f, 0.25}}) {
    SCOPED_TRACE(testing::Message() << c.distance << " " << c.gain);
    playScene(Vector3f(0, 0, c.distance), c.gain);
    const Tone far = loudStretch(readWritten(outputFile()));
    ASSERT_GT(far.left.size(), 1u);
    EXPECT_NEAR(rms(far.left) / level, c.ratio, 0.01 * c.ratio);
    EXPECT_NEAR(rms(far.right) / level, c.ratio, 0.01 * c.ratio);
  }
}

TEST_F(WaveOutputTest, ACameraBeyondTheMaximumDistanceHearsNothing) {
  playScene(Vector3f(0, 0, 25));
  const Written file = readWritten(outputFile());
  EXPECT_EQ(file.channels, 2);
  EXPECT_GT(file.samples.size(), 44100u);
  EXPECT_EQ(rms(file.samples), 0.0);
}

}  // namespace
}  // namespace orvix::test
