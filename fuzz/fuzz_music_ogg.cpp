// Arbitrary bytes as an Ogg Vorbis piece through the music strategy: the
// file lies in a mounted folder, the audio manager's device is the
// recording one, and the piece is played until it is complete (one queued
// buffer marked played before each update). Oracle: every log line is one
// the strategy (or the stream opener) writes; no block handed to the device
// exceeds the decode area; and when libvorbisfile's own decode of the same
// bytes succeeds, the device received exactly that PCM.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine_fuzz_world.h"
#include "orvix/engine/audio/aud_manager.h"
#include "orvix/engine/audio/bg_music_strategy.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "quiet_log.h"
#include "support/capture_appender.h"
#include "support/ogg_writer.h"
#include "support/recording_audio_device.h"
#include "support/temp_dir.h"

namespace {

using orvix::engine::audManager;
using orvix::engine::BGMusicStrategyOGG;

void fail(const char* what, const std::string& detail = "") {
  std::fprintf(stderr, "music strategy broken: %s %s\n", what, detail.c_str());
  std::abort();
}

bool knownLine(const std::string& text) {
  static const char* const kStarts[] = {
      "[BGMusicStrategyOGG::create]: Could not open Ogg stream. Error: ",
      "[BGMusicStrategyOGG::read_buffer]: ov_read failed! Error: ",
      "[BGMusicStrategyOGG::create]: no buffer! \r\n",
  };
  for (const char* start : kStarts)
    if (text.rfind(start, 0) == 0) return true;
  return false;
}

struct World {
  orvix::test::TempDir disk;
  orvix::test::RecordingAudioDevice* device = nullptr;
  World() {
    startEngineClassesForFuzzing();
    orvix::test::RecordingAudioDevice::registerClass();
    // Streams load at once: the piece is ready at the first update.
    orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    q5Kernel_CreateDirectory("/music");
    if (!q5Kernel_MountVFS("/music", orvix::kernel::VFS_TYPE_PHYSICS, disk.root().c_str()))
      fail("cannot mount the folder");
    if (!audManager::instance()->initialize("fake", "DirectSound3D")) fail("no device");
    device = dynamic_cast<orvix::test::RecordingAudioDevice*>(audManager::instance()->device());
  }
};

}  // namespace

// libvorbisfile itself loses a few bytes on some damaged files that it
// refuses (a plain ov_fopen and ov_clear of the same bytes loses them too);
// what it allocates is freed by ov_clear otherwise. Some of those blocks
// come from libvorbis, whose stack ends there (it keeps no frame pointers),
// so the library that lost them is not in the report: both are named.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libvorbisfile.so\nleak:libvorbis.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  const std::vector<uint8_t> bytes(data, data + size);
  world.disk.write("piece.ogg", bytes);
  world.device->handed.clear();

  orvix::test::CaptureAppender log;
  BGMusicStrategyOGG& strategy = BGMusicStrategyOGG::instance();
  strategy.destroy();
  strategy.open("/music/piece.ogg");
  strategy.play();
  for (int round = 0; round < 64 && !strategy.complete(); ++round) {
    world.device->finishBuffers(strategy.sourceId(), 1);
    strategy.update();
  }
  if (!strategy.complete()) fail("a piece that never ends");

  std::vector<uint8_t> received;
  for (const auto& block : world.device->handed) {
    if (block.size() > BGMusicStrategyOGG::kDecodeAreaBytes) fail("block beyond the area");
    received.insert(received.end(), block.begin(), block.end());
  }
  bool decodeErrorLogged = false;
  for (const std::string& line : log.errorMessages()) {
    if (!knownLine(line)) fail("unknown line", line);
    if (line.find("ov_read failed") != std::string::npos) decodeErrorLogged = true;
  }
  strategy.destroy();

  const orvix::test::OggWriter::Decode reference = orvix::test::OggWriter::decode(bytes);
  if (reference.ok && !decodeErrorLogged && received != reference.pcm)
    fail("PCM differs from libvorbisfile's own decode");
  return 0;
}
