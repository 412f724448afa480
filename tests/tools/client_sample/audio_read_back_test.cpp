// The sample's sound and music read back: each piece through
// libvorbisfile's own decode (one channel at 22,050 Hz, its length, not
// silent, the same bytes when encoded again), each sound through the
// engine's WAV reader (16-bit mono at 22,050 Hz, its length, not silent,
// not clipped, the looping ones without a jump where they start again),
// the world map's music and sound source through the level configuration
// node, the look's footstep, and the words the makers refuse.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "orvix/basic/wav_reader.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/environment/nlevelconfig.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/stream_buffer.h"
#include "sample_audio.h"
#include "sample_tree.h"
#include "support/ogg_writer.h"

namespace orvix::sample {
namespace {

using orvix::test::OggWriter;

// The samples of a 16-bit little-endian block.
std::vector<int16_t> samplesOf(const uint8_t* bytes, size_t size) {
  std::vector<int16_t> samples(size / 2);
  std::memcpy(samples.data(), bytes, samples.size() * 2);
  return samples;
}

double rootMeanSquare(const std::vector<int16_t>& samples) {
  double sum = 0.0;
  for (const int16_t s : samples) sum += static_cast<double>(s) * s;
  return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size())) / 32768.0;
}

struct Wav {
  bool read = false;
  int32_t format = -1;
  uint32_t frequency = 0;
  std::vector<int16_t> samples;
};

Wav readWav(const std::string& file) {
  std::vector<uint8_t> bytes(file.begin(), file.end());
  kernel::MemoryStreamBuffer stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
  Wav wav;
  uint8_t* block = nullptr;
  uint32_t size = 0;
  wav.read = basic::LoadWAV(&stream, &wav.format, &block, &size, &wav.frequency);
  if (block != nullptr) wav.samples = samplesOf(block, size);
  basic::FreeWAVData(block);
  return wav;
}

class ClientSampleAudio : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(tree_.ok()) << tree_.error(); }
  test::SampleTree tree_;
};

TEST_F(ClientSampleAudio, EachPieceDecodesAsOneChannelOfTenToTwentySecondsOfSound) {
  struct Case {
    const char* file;
    const char* piece;
  } cases[] = {{"/data/music/login.ogg", "login"},
               {"/data/music/select.ogg", "select"},
               {"/data/music/valley.ogg", "valley"}};
  for (const Case& c : cases) {
    const std::string served = tree_.served(c.file);
    const OggWriter::Decode decoded =
        OggWriter::decode(OggWriter::Bytes(served.begin(), served.end()));
    ASSERT_TRUE(decoded.ok) << c.file;
    EXPECT_EQ(decoded.channels, 1) << c.file;
    EXPECT_EQ(decoded.rate, kSampleAudioRate) << c.file;
    const std::vector<int16_t> samples = samplesOf(decoded.pcm.data(), decoded.pcm.size());
    const double seconds = static_cast<double>(samples.size()) / kSampleAudioRate;
    EXPECT_GE(seconds, 10.0) << c.file;
    EXPECT_LE(seconds, 20.0) << c.file;
    EXPECT_GT(rootMeanSquare(samples), 0.05) << c.file;
    // Each second of the melody sounds (none of it silent).
    for (size_t second = 0; second + 1 < static_cast<size_t>(seconds); ++second) {
      const std::vector<int16_t> part(samples.begin() + second * kSampleAudioRate,
                                      samples.begin() + (second + 1) * kSampleAudioRate);
      EXPECT_GT(rootMeanSquare(part), 0.02) << c.file << " second " << second;
    }
    // Small, and the same bytes from a second encode.
    EXPECT_LT(served.size(), 200u * 1024u) << c.file;
    const Bytes again = EncodeSampleMusic(c.piece);
    EXPECT_TRUE(served == std::string(again.begin(), again.end())) << c.file;
  }
}

TEST_F(ClientSampleAudio, EachSoundReadsBackThroughTheWavReader) {
  struct Case {
    const char* file;
    double seconds;
    bool loops;
  } cases[] = {{"/data/sound/fire.wav", 2.0, true},
               {"/data/sound/step.wav", 0.2, false},
               {"/data/sound/water.wav", 3.0, true}};
  for (const Case& c : cases) {
    const Wav wav = readWav(tree_.served(c.file));
    ASSERT_TRUE(wav.read) << c.file;
    EXPECT_EQ(wav.format, 1) << c.file;  // mono, 16-bit
    EXPECT_EQ(wav.frequency, static_cast<uint32_t>(kSampleAudioRate)) << c.file;
    ASSERT_EQ(wav.samples.size(), static_cast<size_t>(std::lround(c.seconds * kSampleAudioRate)))
        << c.file;
    EXPECT_GT(rootMeanSquare(wav.samples), 0.02) << c.file;
    int peak = 0;
    for (const int16_t s : wav.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LT(peak, 32767) << c.file;
    // A loop starts again where it ended: the step from its last sample to
    // its first is no larger than its steps inside.
    if (!c.loops) continue;
    int largest = 0;
    for (size_t i = 1; i < wav.samples.size(); ++i)
      largest = std::max(largest, std::abs(wav.samples[i] - wav.samples[i - 1]));
    EXPECT_LE(std::abs(wav.samples.front() - wav.samples.back()), largest) << c.file;
  }
  // The step is a thud: loud at once, gone at its end.
  const Wav step = readWav(tree_.served("/data/sound/step.wav"));
  const std::vector<int16_t> start(step.samples.begin(), step.samples.begin() + 441);
  const std::vector<int16_t> end(step.samples.end() - 441, step.samples.end());
  EXPECT_GT(rootMeanSquare(start), 10.0 * rootMeanSquare(end));
}

// The world map's configuration and the look name the generated files
// (the sound table's music lists: tables_read_back_test.cpp).
TEST_F(ClientSampleAudio, TheWorldAndTheLookNameTheGeneratedFiles) {
  q5Kernel_GetKernelServer()->Initialize();
  using List = std::vector<std::string>;
  orvix::engine::registerWorldClasses();
  orvix::engine::registerEngineObjectTypes();
  TiXmlDocument scene;
  scene.Parse(tree_.served("/data/level/field/field.3sg").c_str());
  TiXmlElement* element = scene.FirstChildElement("node");
  ASSERT_NE(element, nullptr);
  ASSERT_STREQ(element->Attribute("class"), "Nlevelconfig");
  orvix::utils::AutoRef<orvix::engine::Nlevelconfig> config(
      dynamic_cast<orvix::engine::Nlevelconfig*>(q5Kernel_CreateObject("Nlevelconfig").get()));
  ASSERT_TRUE(config);
  ASSERT_TRUE(config->loadAttribute(element));
  EXPECT_EQ(config->bgMusic(), (List{"/data/music/valley.ogg"}));
  ASSERT_EQ(config->soundSources().size(), 1u);
  EXPECT_EQ(config->soundSources()[0].file, "/data/sound/water.wav");
  EXPECT_FALSE(config->soundSources()[0].interval);  // it loops

  TiXmlDocument looks;
  looks.Parse(tree_.served("/data/config/charlook.xml").c_str());
  const TiXmlElement* effectCase = looks.RootElement()->FirstChildElement("effectcase");
  ASSERT_NE(effectCase, nullptr);
  EXPECT_STREQ(effectCase->Attribute("id"), "1");
  ASSERT_NE(effectCase->Attribute("sound_2"), nullptr);
  EXPECT_TRUE(readWav(tree_.served(effectCase->Attribute("sound_2"))).read);
}

TEST(ClientSampleAudioMakers, RefuseWordsTheyDoNotKnow) {
  struct Case {
    bool music;
    std::vector<std::string> words;
    const char* expected;
  } cases[] = {
      {true, {}, "not one word naming a piece (login, select, valley)"},
      {true, {"battle"}, "not one word naming a piece (login, select, valley)"},
      {true, {"login", "2"}, "not one word naming a piece"},
      {false, {"rain"}, "not one word naming a sound (fire, step, water)"},
      {false, {"fire", "fire"}, "not one word naming a sound"},
  };
  for (const Case& c : cases) {
    ManifestEntry entry;
    entry.arguments = c.words;
    Bytes bytes;
    std::string error;
    EXPECT_FALSE(c.music ? MakeSampleMusic(entry, bytes, error)
                         : MakeSampleSound(entry, bytes, error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  EXPECT_TRUE(EncodeSampleMusic("battle").empty());
}

}  // namespace
}  // namespace orvix::sample
