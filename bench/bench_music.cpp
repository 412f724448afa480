// The Ogg Vorbis music strategy: a three-minute 16-bit stereo piece at
// 44.1 kHz played through to its end (the file copied into memory, the
// memory callbacks, read_buffer into the decode area, every chunk handed to
// the recording device, which counts the bytes without copying them),
// against libvorbisfile's ov_open_callbacks on a plain memory reader and an
// ov_read loop over the same bytes. Prints the time ratio (strategy / plain
// decode); the target is at most 1.1.
#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "orvix/engine/audio/aud_manager.h"
#include "orvix/engine/audio/audio_device_al.h"
#include "orvix/engine/audio/bg_music_strategy.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "quiet_log.h"
#include "support/ogg_writer.h"
#include "support/recording_audio_device.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"

namespace {

using orvix::engine::audManager;
using orvix::engine::BGMusicStrategyOGG;

constexpr long kRate = 44100;
// 44,100 frames a second for 180 seconds give 7,938,000 frames.
constexpr long kFrames = kRate * 180;

const std::vector<uint8_t>& piece() {
  static const std::vector<uint8_t> bytes = orvix::test::OggWriter::vorbisFile(2, kRate, kFrames);
  return bytes;
}

// A read-only memory file for libvorbisfile. It borrows the bytes, which must outlive it, and
// keeps `at` between 0 and their size; the subtraction in read() relies on that to avoid wrapping
// below zero.
struct Reader {
  const std::vector<uint8_t>* bytes;
  size_t at = 0;
  static size_t read(void* to, size_t size, size_t count, void* self) {
    auto* r = static_cast<Reader*>(self);
    size_t n = size * count;
    // A read past the end is cut to what is left: with 100 bytes remaining, a request for 4096
    // copies 100. At the end it returns 0, which the library takes as end of file.
    if (n > r->bytes->size() - r->at) n = r->bytes->size() - r->at;
    std::memcpy(to, r->bytes->data() + r->at, n);
    r->at += n;
    return n;
  }
  static int seek(void* self, ogg_int64_t offset, int whence) {
    auto* r = static_cast<Reader*>(self);
    const auto size = static_cast<ogg_int64_t>(r->bytes->size());
    ogg_int64_t to = whence == SEEK_SET   ? offset
                     : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r->at) + offset
                                          : size + offset;
    // A target equal to the size is allowed, since libvorbisfile seeks to the end to learn the
    // length. A refused seek leaves the position unchanged.
    if (to < 0 || to > size) return -1;
    r->at = static_cast<size_t>(to);
    return 0;
  }
  static long tell(void* self) { return static_cast<long>(static_cast<Reader*>(self)->at); }
};

// The PCM bytes of the plain decode.
size_t plainDecode(std::vector<char>& area) {
  Reader reader{&piece()};
  OggVorbis_File vf;
  // The close callback is null because the reader lives on the stack and owns nothing that
  // ov_clear would have to release.
  const ov_callbacks callbacks = {&Reader::read, &Reader::seek, nullptr, &Reader::tell};
  if (ov_open_callbacks(&reader, &vf, nullptr, 0, callbacks) < 0) return 0;
  size_t total = 0;
  for (;;) {
    int section = 0;
    // The arguments ask for little-endian, 16-bit, signed samples. One call may fill only part of
    // the area, so the returned byte counts are summed.
    const long got = ov_read(&vf, area.data(), static_cast<int>(area.size()), 0, 2, 1, &section);
    // Zero is the end of the stream and a negative value an error. Both end the loop, so a damaged
    // stream shows up as a short total.
    if (got <= 0) break;
    total += static_cast<size_t>(got);
  }
  ov_clear(&vf);
  return total;
}

// Set in main() once the audio manager is initialized, and needed by strategyDecode(). It only
// points at the manager's device, so it must not be used after destroyInstance().
orvix::test::RecordingAudioDevice* g_device = nullptr;

// The bytes the strategy handed to the device for the whole piece.
size_t strategyDecode() {
  BGMusicStrategyOGG& strategy = BGMusicStrategyOGG::instance();
  g_device->handedBytes = 0;
  // The strategy is a single shared instance, so what an earlier run left is dropped before the
  // file is opened again.
  strategy.destroy();
  strategy.open("/music/piece.ogg");
  strategy.play();
  while (!strategy.complete()) {
    // One buffer is reported finished before each update, with no waiting between passes, so the
    // piece runs at decoding speed and not for three minutes.
    g_device->finishBuffers(strategy.sourceId(), 1);
    strategy.update();
  }
  strategy.destroy();
  return static_cast<size_t>(g_device->handedBytes);
}

void BM_Strategy(benchmark::State& state) {
  for (auto _ : state) {
    const size_t bytes = strategyDecode();
    benchmark::DoNotOptimize(bytes);
    // Two channels of two bytes make 4 bytes a frame, so a full decode is 31,752,000 bytes.
    if (bytes != static_cast<size_t>(kFrames) * 4) state.SkipWithError("short decode");
  }
}

void BM_PlainDecode(benchmark::State& state) {
  // The area has the strategy's own decode size, so both sides ask for chunks of the same limit.
  // It is allocated outside the timed loop.
  std::vector<char> area(BGMusicStrategyOGG::kDecodeAreaBytes);
  for (auto _ : state) {
    const size_t bytes = plainDecode(area);
    benchmark::DoNotOptimize(area.data());
    if (bytes != static_cast<size_t>(kFrames) * 4) state.SkipWithError("short decode");
  }
}

BENCHMARK(BM_Strategy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainDecode)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  orvix::bench::SilenceConsoleLog();
  benchmark::Initialize(&argc, argv);
  static const orvix::test::TempDir disk;
  q5Kernel_GetKernelServer()->Initialize();
  orvix::engine::registerAudioClasses();
  orvix::test::RecordingAudioDevice::registerClass();
  orvix::kernel::ResLoader::instance().setAsyncLoad(false);
  // The piece goes into the temporary folder that is mounted as /music below, which is how
  // strategyDecode() finds it as /music/piece.ogg.
  disk.write("piece.ogg", piece());
  q5Kernel_CreateDirectory("/music");
  if (!q5Kernel_MountVFS("/music", orvix::kernel::VFS_TYPE_PHYSICS, disk.root().c_str()) ||
      !audManager::instance()->initialize("fake", "DirectSound3D")) {
    std::fprintf(stderr, "bench_music: no music folder or device\n");
    return 1;
  }
  g_device = dynamic_cast<orvix::test::RecordingAudioDevice*>(audManager::instance()->device());
  g_device->keepBlocks = false;
  std::vector<char> area(BGMusicStrategyOGG::kDecodeAreaBytes);
  // One untimed run of each side comes first: a time ratio would mean nothing if the two decoded
  // different amounts.
  if (strategyDecode() != plainDecode(area)) {
    std::fprintf(stderr, "bench_music: the strategy and libvorbisfile decode different lengths\n");
    return 1;
  }
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("3 min stereo Ogg (target <= 1.1)", "BM_Strategy", "BM_PlainDecode");
  audManager::destroyInstance();
  benchmark::Shutdown();
  return 0;
}
