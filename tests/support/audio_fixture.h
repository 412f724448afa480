#pragma once
// The audio tests' world: the kernel started with the audio classes and the
// test devices registered ("fake": the recording device, "loopback": the
// library's loopback device), resources loaded at once, WAV files written
// into a folder mounted at "/sounds", log lines captured, and the audio
// manager destroyed after each test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvix/engine/audio/aud_manager.h"
#include "orvix/engine/audio/audio_device_al.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/sound_buffer.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/resource.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/capture_appender.h"
#include "support/loopback_audio_device.h"
#include "support/recording_audio_device.h"
#include "support/temp_dir.h"
#include "support/wav_writer.h"

namespace orvix::test {

using orvix::engine::audManager;
using orvix::engine::sndBuffer;
using orvix::engine::sndSource;
using orvix::utils::AutoRef;

class AudioTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    useNullAudioOutput();
    q5Kernel_GetKernelServer()->Initialize();
    orvix::engine::registerAudioClasses();
    orvix::engine::registerEngineObjectTypes();
    RecordingAudioDevice::registerClass();
    LoopbackAudioDevice::registerClass();
  }
  void SetUp() override {
    wasAsync_ = orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    q5Kernel_CreateDirectory("/sounds");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/sounds", orvix::kernel::VFS_TYPE_PHYSICS, disk_.root().c_str()));
  }
  void TearDown() override {
    audManager::destroyInstance();
    orvix::kernel::q5Resource::clearCache();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/sounds");
    orvix::kernel::ResLoader::instance().setAsyncLoad(wasAsync_);
  }

  // The manager on the recording device; the device itself.
  RecordingAudioDevice* fakeDevice() {
    audManager* manager = audManager::instance();
    if (!manager->device()) EXPECT_TRUE(manager->initialize("fake", "DirectSound3D"));
    return dynamic_cast<RecordingAudioDevice*>(manager->device());
  }

  // A WAV file written under a new name below "/sounds"; its VFS path.
  std::string writeSound(const WavWriter::Bytes& file) {
    const std::string name = "sound" + std::to_string(++files_) + ".wav";
    disk_.write(name, std::string(file.begin(), file.end()));
    return "/sounds/" + name;
  }
  // A short sound loaded at once into the current device.
  AutoRef<sndBuffer> loadedBuffer(const WavWriter::Bytes& file = WavWriter::pcm16File(1, 22050,
                                                                                      64)) {
    return AutoRef<sndBuffer>(
        q5Kernel_LoadResource("sndBuffer", writeSound(file).c_str(), true, 0, true));
  }

  CaptureAppender log_;
  TempDir disk_;

 private:
  bool wasAsync_ = true;
  int files_ = 0;
};

}  // namespace orvix::test
