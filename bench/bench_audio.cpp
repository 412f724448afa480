// The audio manager on the library's loopback device:
// - its per-frame update over 256 sources of which half play (the silent
//   half parked, as the sound table leaves them), against a bare loop of
//   alGetSourcei(AL_SOURCE_STATE) over the same 256 sources. Prints the
//   time ratio (update / bare loop); the target is at most 1.5.
// - 10,000 short sounds started over 500 frames through acquireSource,
//   setBuffer and play, the device mixing each frame's share between the
//   frames: prints how many device sources the process made (the device's
//   source count) against the most sources that ever played at once; the
//   target is no more made than that.
#include <AL/al.h>
#include <benchmark/benchmark.h>

#include <cstdio>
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
#include "orvix/kernel/vfs/vfs.h"
#include "quiet_log.h"
#include "support/loopback_audio_device.h"
#include "support/temp_dir.h"
#include "support/wav_writer.h"
#include "timing_reporter.h"

namespace {

using orvix::engine::audManager;
using orvix::engine::sndBuffer;
using orvix::engine::sndSource;
using orvix::utils::AutoRef;

constexpr int kSources = 256;
constexpr int kSounds = 10000;
constexpr int kFrames = 500;
constexpr int kFrameSamples = orvix::test::LoopbackAudioDevice::kRate / 50;  // 20 ms

struct World {
  orvix::test::TempDir disk;
  orvix::test::LoopbackAudioDevice* device = nullptr;
  AutoRef<sndBuffer> longSound;
  AutoRef<sndBuffer> shortSound;
};

World& world() {
  static World w;
  return w;
}

AutoRef<sndBuffer> load(const char* name, const orvix::test::WavWriter::Bytes& bytes) {
  world().disk.write(name, std::string(bytes.begin(), bytes.end()));
  return AutoRef<sndBuffer>(
      q5Kernel_LoadResource("sndBuffer", (std::string("/sounds/") + name).c_str(), true, 0, true));
}

bool start() {
  orvix::test::useNullAudioOutput();
  q5Kernel_GetKernelServer()->Initialize();
  orvix::engine::registerAudioClasses();
  orvix::engine::registerEngineObjectTypes();
  orvix::test::LoopbackAudioDevice::registerClass();
  orvix::kernel::ResLoader::instance().setAsyncLoad(false);
  q5Kernel_CreateDirectory("/sounds");
  if (!q5Kernel_MountVFS("/sounds", orvix::kernel::VFS_TYPE_PHYSICS, world().disk.root().c_str()))
    return false;
  if (!audManager::instance()->initialize("loopback", "DirectSound3D")) return false;
  world().device =
      dynamic_cast<orvix::test::LoopbackAudioDevice*>(audManager::instance()->device());
  using W = orvix::test::WavWriter;
  world().longSound = load("long.wav", W::tone16File(1, 44100, 44100, 440.0, 0.5));
  return world().device != nullptr && world().longSound &&
         world().longSound->getState() == orvix::kernel::RES_STATE_ON_DEVICE;
}

// 256 sources of the manager, every other one playing its looped sound;
// the silent ones parked by a first update.
std::vector<sndSource*>& frameSources() {
  static std::vector<sndSource*> sources = [] {
    std::vector<sndSource*> made;
    for (int i = 0; i < kSources; ++i) {
      sndSource* source = audManager::instance()->acquireSource();
      if (source == nullptr) break;
      source->setBuffer(world().longSound);
      source->setLoop(true);
      if (i % 2 == 0) source->play();
      made.push_back(source);
    }
    audManager::instance()->update(0, 0.02f);
    return made;
  }();
  return sources;
}

void BM_ManagerUpdate(benchmark::State& state) {
  if (frameSources().size() != kSources || audManager::instance()->parkedCount() != kSources / 2) {
    state.SkipWithError("the sources could not be made");
    return;
  }
  uint32_t tick = 0;
  for (auto _ : state) audManager::instance()->update(tick += 20, 0.02f);
}

void BM_BareStateLoop(benchmark::State& state) {
  std::vector<ALuint> ids;
  for (sndSource* source : frameSources())
    ids.push_back(static_cast<ALuint>(source->getSourceId()));
  for (auto _ : state) {
    int playing = 0;
    for (ALuint id : ids) {
      ALint value = 0;
      alGetSourcei(id, AL_SOURCE_STATE, &value);
      playing += value == AL_PLAYING;
    }
    benchmark::DoNotOptimize(playing);
  }
}

BENCHMARK(BM_ManagerUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareStateLoop)->Unit(benchmark::kMicrosecond);

// The short sounds: the device sources made for them, and the most that
// ever played at once (after each frame's starts, before the mix ends any).
void shortSounds() {
  const int32_t before = orvix::engine::AudioDevice_al::sourceCount();
  int started = 0;
  size_t peak = 0;
  std::vector<sndSource*> inUse;
  for (int frame = 0; frame < kFrames; ++frame) {
    audManager::instance()->update(static_cast<uint32_t>(frame * 20), 0.02f);
    for (int i = 0; i < kSounds / kFrames; ++i, ++started) {
      sndSource* source = audManager::instance()->acquireSource();
      if (source == nullptr) continue;
      source->setGain(0.1f);
      source->setBuffer(world().shortSound);
      source->setLoop(false);
      source->play();
    }
    size_t playing = 0;
    for (const auto& source : audManager::instance()->sources())
      if (!source->isIdle() && source->isPlaying()) ++playing;
    peak = std::max(peak, playing);
    world().device->render(kFrameSamples);
  }
  const int32_t made = orvix::engine::AudioDevice_al::sourceCount() - before;
  std::printf(
      "%d short sounds over %d frames: %d device sources made, at most %zu played at "
      "once (target: made <= at once)%s\n",
      started, kFrames, made, peak, made <= static_cast<int32_t>(peak) ? "" : "   MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  orvix::bench::SilenceConsoleLog();
  benchmark::Initialize(&argc, argv);
  if (!start()) {
    std::fprintf(stderr, "bench_audio: the loopback device or the sounds are not there\n");
    return 1;
  }
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("update of 256, half playing (target <= 1.5)", "BM_ManagerUpdate",
                      "BM_BareStateLoop");
  // The short sounds run on a manager of their own.
  world().longSound = nullptr;
  audManager::destroyInstance();
  if (!audManager::instance()->initialize("loopback", "DirectSound3D")) return 1;
  world().device =
      dynamic_cast<orvix::test::LoopbackAudioDevice*>(audManager::instance()->device());
  // 50 ms: about three frames.
  world().shortSound =
      load("short.wav", orvix::test::WavWriter::tone16File(1, 44100, 44100 / 20, 880.0, 0.5));
  if (!world().shortSound || world().shortSound->getBufferId() < 0) return 1;
  shortSounds();
  world().shortSound = nullptr;
  audManager::destroyInstance();
  benchmark::Shutdown();
  return 0;
}
