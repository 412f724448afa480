// Sound buffers: WAV files loaded through the resource loader into a
// recording audio device, refused with their lines, and deleted through
// the device that made them.
#include "orvix/engine/sound_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "scene_fixture.h"
#include "support/background_loads.h"
#include "support/recording_audio_device.h"
#include "support/temp_dir.h"
#include "support/wav_writer.h"

namespace orvix::test {
namespace {

using orvix::engine::sndBuffer;
using orvix::kernel::q5Resource;
using orvix::utils::AutoRef;
using Bytes = WavWriter::Bytes;

constexpr const char* kReadFailed = "[sndBuffer::ReadFromFile]: load audio file failed.\r\n";
constexpr const char* kCreateFailed =
    "[sndBuffer::ReadFromFile]: IAudioDevice::createBuffer failed.\r\n";
// The loader's own line after a failed device step of a load at once.
constexpr const char* kStepFailed = "[loadToDevice]failed. /sounds/sound";

class SoundBufferTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    q5Kernel_CreateDirectory("/sounds");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/sounds", orvix::kernel::VFS_TYPE_PHYSICS, disk_.root().c_str()));
  }
  void TearDown() override {
    q5Resource::clearCache();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/sounds");
    SceneTest::TearDown();
  }

  // The file written under a new name and loaded at once.
  AutoRef<sndBuffer> load(const Bytes& file) {
    const std::string name = "sound" + std::to_string(++files_) + ".wav";
    disk_.write(name, std::string(file.begin(), file.end()));
    return AutoRef<sndBuffer>(
        q5Kernel_LoadResource("sndBuffer", ("/sounds/" + name).c_str(), true, 0, true));
  }

  TempDir disk_;
  int files_ = 0;
};

const Bytes kSamples = WavWriter::pattern(64);

struct LoadCase {
  const char* label;
  Bytes file;
  bool device;  // an audio device is registered
  bool refuse;  // it refuses every buffer
  bool onDevice;
  int32_t format;
  uint32_t frequency;
  std::vector<const char*> errors;  // texts of the Error lines, in order
};

std::vector<LoadCase> loadCases() {
  using W = WavWriter;
  const Bytes stereo = W().pcm(2, 44100, 16).data(kSamples).bytes();
  // clang-format off
  return {
      {"16-bit stereo", stereo, true, false, true, 3, 44100, {}},
      {"8-bit mono", W().pcm(1, 11025, 8).data(kSamples).bytes(), true, false, true, 0, 11025, {}},
      {"no samples: the device refuses missing data", W().pcm(2, 44100, 16).bytes(),
       true, false, false, 3, 44100, {kCreateFailed, kStepFailed}},
      {"samples cut short", W().pcm(1, 8000, 8).chunkDeclaring("data", 900, kSamples).bytes(),
       true, false, false, 0, 8000, {"runs past the end of the file", kCreateFailed, kStepFailed}},
      {"the device refuses", stereo, true, true, false, 3, 44100, {kCreateFailed, kStepFailed}},
      {"no device", stereo, false, false, false, 0, 0, {kStepFailed}},
  };
  // clang-format on
}

TEST_F(SoundBufferTest, FilesBecomeDeviceBuffersOrAreRefused) {
  const AutoRef<sndBuffer> made(q5Kernel_CreateObject("sndBuffer"));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->getBufferId(), -1);
  for (const LoadCase& c : loadCases()) {
    SCOPED_TRACE(c.label);
    AutoRef<RecordingAudioDevice> device;
    if (c.device) {
      device = RecordingAudioDevice::publish();
      ASSERT_TRUE(device);
      device->refuse = c.refuse;
      device->nextId = 5;
    }
    log_.clear();
    AutoRef<sndBuffer> buffer = load(c.file);
    ASSERT_TRUE(buffer);
    EXPECT_TRUE(buffer->canLoadAsync());
    EXPECT_EQ(buffer->getState(),
              c.onDevice ? orvix::kernel::RES_STATE_ON_DEVICE : orvix::kernel::RES_STATE_FAILED);
    EXPECT_EQ(buffer->getSourceStream(), nullptr);
    EXPECT_EQ(buffer->getBufferId(), c.onDevice ? 5 : -1);
    EXPECT_EQ(buffer->getFormat(), c.format);
    EXPECT_EQ(buffer->getFrequency(), c.frequency);
    const std::vector<std::string> lines = log_.lines();
    ASSERT_EQ(lines.size(), c.errors.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_NE(lines[i].find("<Error>"), std::string::npos) << lines[i];
      EXPECT_NE(lines[i].find(c.errors[i]), std::string::npos) << lines[i];
    }
    if (device) {
      EXPECT_EQ(device->createCalls, 1);
      EXPECT_EQ(device->buffers.size(), c.onDevice ? 1u : 0u);
      if (c.onDevice) {
        const RecordingAudioDevice::Buffer& made = device->buffers.at(5);
        EXPECT_EQ(made.format, c.format);
        EXPECT_EQ(made.frequency, c.frequency);
        EXPECT_EQ(made.samples, kSamples);
      }
    }
    buffer = nullptr;
    q5Resource::clearCache();
    if (device)
      EXPECT_EQ(device->deletes, c.onDevice ? std::vector<uint32_t>{5} : std::vector<uint32_t>{});
  }
  EXPECT_FALSE(log_.contains(kReadFailed));
}

// What the audio device's name and life do between the load and the
// buffer's end. The buffer deletes through the device that made it, even
// when no object is named "$AudioDevice" any more, and never through
// another device that took the name; a device that has gone is not called.
enum class Between { kNothing, kNameDropped, kNameTaken, kDeviceGone, kNeverLoaded };

TEST_F(SoundBufferTest, TheBufferIsDeletedThroughTheDeviceThatMadeIt) {
  struct Case {
    const char* label;
    Between between;
    std::vector<uint32_t> deletes;       // on the device that made the buffer
    std::vector<uint32_t> otherDeletes;  // on a second device named "$AudioDevice"
  };
  const Case cases[] = {
      {"device still registered", Between::kNothing, {7}, {}},
      {"its name dropped", Between::kNameDropped, {7}, {}},
      {"another device took the name", Between::kNameTaken, {7}, {}},
      {"device gone", Between::kDeviceGone, {}, {}},
      {"no buffer was made", Between::kNeverLoaded, {}, {}},
  };
  const Bytes file = WavWriter().pcm(1, 22050, 16).data(kSamples).bytes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    AutoRef<RecordingAudioDevice> maker = RecordingAudioDevice::publish();
    ASSERT_TRUE(maker);
    maker->nextId = 7;
    maker->refuse = c.between == Between::kNeverLoaded;
    AutoRef<sndBuffer> buffer = load(file);
    ASSERT_TRUE(buffer);
    AutoRef<RecordingAudioDevice> other;
    switch (c.between) {
      case Between::kNameDropped: maker->SetObjectName(nullptr); break;
      case Between::kNameTaken:
        maker->SetObjectName(nullptr);
        other = RecordingAudioDevice::publish();
        ASSERT_TRUE(other);
        break;
      case Between::kDeviceGone: maker = nullptr; break;
      default: break;
    }
    buffer = nullptr;
    q5Resource::clearCache();
    if (maker) EXPECT_EQ(maker->deletes, c.deletes);
    if (other) EXPECT_EQ(other->deletes, c.otherDeletes);
  }
}

// With background loading on, the loader threads read the file and the
// device step runs where the buffer is awaited.
TEST_F(SoundBufferTest, LoadsInTheBackgroundAndReachesTheDeviceWhenAwaited) {
  AutoRef<RecordingAudioDevice> device = RecordingAudioDevice::publish();
  ASSERT_TRUE(device);
  orvix::kernel::ResLoader::instance().setAsyncLoad(true);
  orvix::kernel::loadToDeviceTicks.store(0);
  disk_.write("background.wav", [] {
    const Bytes file = WavWriter::pcm16File(2, 44100, 100);
    return std::string(file.begin(), file.end());
  }());
  AutoRef<sndBuffer> buffer(
      q5Kernel_LoadResource("sndBuffer", "/sounds/background.wav", true, 0, false));
  ASSERT_TRUE(buffer);
  EXPECT_TRUE(buffer->waitLoaded());
  EXPECT_EQ(buffer->getBufferId(), 1);
  EXPECT_EQ(buffer->getSize(), 400u);
  ASSERT_EQ(device->buffers.count(1), 1u);
  EXPECT_EQ(device->buffers.at(1).samples.size(), 400u);
  buffer = nullptr;
  SettleBackgroundLoads();
  q5Resource::clearCache();
  EXPECT_EQ(device->deletes, std::vector<uint32_t>{1});
}

}  // namespace
}  // namespace orvix::test
