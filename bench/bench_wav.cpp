// The WAV reader: LoadWAV of a one-minute 16-bit stereo file at 44.1 kHz
// from memory (the chunk walk and the new sample block), against
// libsndfile's sf_open_virtual and sf_readf_short over the same bytes into
// a buffer the caller keeps. Prints the time ratio (LoadWAV / libsndfile);
// the target is at most 1.2.
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "orvix/basic/wav_reader.h"
#include "orvix/kernel/vfs/stream_buffer.h"
#include "quiet_log.h"
#include "support/wav_writer.h"
#include "timing_reporter.h"

namespace {

constexpr uint32_t kRate = 44100;
// 44,100 x 60 = 2,646,000 frames. With two channels of two bytes the samples take 10,584,000
// bytes, the size BM_LoadWAV checks for.
constexpr size_t kFrames = size_t{kRate} * 60;
constexpr int kChannels = 2;

// Built once, on the first call. That call comes from sameSamples in main, so generating the file
// never falls into a timed pass, and both readers see the same bytes.
const std::vector<uint8_t>& file() {
  static const std::vector<uint8_t> bytes =
      orvix::test::WavWriter::pcm16File(kChannels, kRate, kFrames);
  return bytes;
}

// The read position libsndfile works with through the callbacks. It points at the bytes without
// owning them, and must live until sf_close.
struct MemoryFile {
  const std::vector<uint8_t>* bytes;
  sf_count_t at = 0;
};

sf_count_t fileLength(void* user) {
  return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes->size());
}
// The target is clamped to the file: with 100 bytes, -10 from the end gives 90 and +20 gives 100.
// Because the position never leaves 0 to size, the remainder computed in fileRead cannot be
// negative.
sf_count_t fileSeek(sf_count_t offset, int whence, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const sf_count_t size = fileLength(user);
  sf_count_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? f->at + offset : size + offset;
  f->at = to < 0 ? 0 : (to > size ? size : to);
  return f->at;
}
// A request past the end is cut short: at 90 of 100 bytes, asking for 64 returns 10, and at the
// end 0.
sf_count_t fileRead(void* out, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const sf_count_t left = fileLength(user) - f->at;
  if (count > left) count = left;
  std::memcpy(out, f->bytes->data() + f->at, static_cast<size_t>(count));
  f->at += count;
  return count;
}
// The file is opened for reading only; this fills the write slot of the callback table and accepts
// no bytes.
sf_count_t fileWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t fileTell(void* user) { return static_cast<MemoryFile*>(user)->at; }

// The frames libsndfile reads from the bytes into out; 0 when it refuses
// them.
sf_count_t readWithSndfile(std::vector<short>& out) {
  // The order is that of the fields in SF_VIRTUAL_IO: length, seek, read, write, tell.
  SF_VIRTUAL_IO io{fileLength, fileSeek, fileRead, fileWrite, fileTell};
  MemoryFile source{&file()};
  // libsndfile wants the format field zero when opening for reading, which the empty braces
  // ensure.
  SF_INFO info{};
  SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &source);
  if (sound == nullptr) return 0;
  // The frame count comes from the file's header, so out must already hold that many frames times
  // the channels; both callers size it from kFrames and kChannels.
  const sf_count_t frames = sf_readf_short(sound, out.data(), info.frames);
  sf_close(sound);
  return frames;
}

void BM_LoadWAV(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = file();
  for (auto _ : state) {
    // A new stream in each pass starts again at the first byte.
    orvix::kernel::MemoryStreamBuffer stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    int32_t format = 0;
    uint8_t* samples = nullptr;
    uint32_t size = 0, frequency = 0;
    orvix::basic::LoadWAV(&stream, &format, &samples, &size, &frequency);
    benchmark::DoNotOptimize(samples);
    if (samples == nullptr || size != kFrames * kChannels * 2) state.SkipWithError("no samples");
    // LoadWAV hands over a new block each time, so it is released in every pass. Allocation and
    // release are part of its measured time, while BM_SndfileRead fills one buffer made before its
    // loop.
    orvix::basic::FreeWAVData(samples);
  }
}

void BM_SndfileRead(benchmark::State& state) {
  std::vector<short> out(kFrames * kChannels);
  for (auto _ : state) {
    const sf_count_t frames = readWithSndfile(out);
    benchmark::DoNotOptimize(out.data());
    if (frames != static_cast<sf_count_t>(kFrames)) state.SkipWithError("libsndfile refused");
  }
}

// Both readers give the same samples, or the comparison means nothing.
bool sameSamples() {
  std::vector<short> theirs(kFrames * kChannels);
  if (readWithSndfile(theirs) != static_cast<sf_count_t>(kFrames)) return false;
  orvix::kernel::MemoryStreamBuffer stream(file().data(), static_cast<uint32_t>(file().size()));
  int32_t format = 0;
  uint8_t* ours = nullptr;
  uint32_t size = 0, frequency = 0;
  orvix::basic::LoadWAV(&stream, &format, &ours, &size, &frequency);
  // The tests run in this order for a reason: memcmp is reached only with a block present and both
  // sizes equal, so it stays inside both buffers.
  const bool same = ours != nullptr && format == 3 && frequency == kRate &&
                    size == theirs.size() * sizeof(short) &&
                    std::memcmp(ours, theirs.data(), size) == 0;
  orvix::basic::FreeWAVData(ours);
  return same;
}

BENCHMARK(BM_LoadWAV)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SndfileRead)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  orvix::bench::SilenceConsoleLog();
  benchmark::Initialize(&argc, argv);
  // Runs before any timing and ends the program with 1 on a difference, so no ratio is printed for
  // readers that disagree.
  if (!sameSamples()) {
    std::fprintf(stderr, "bench_wav: LoadWAV and libsndfile read different samples\n");
    return 1;
  }
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("1 min 16-bit stereo WAV (target <= 1.2)", "BM_LoadWAV", "BM_SndfileRead");
  benchmark::Shutdown();
  return 0;
}
