// The Ogg Vorbis music strategy on pieces written at test time: each failure
// of its preparation with its line, the PCM handed to the recording device
// against libvorbisfile's own decode, short and exact-chunk pieces, a file
// still loading, pause and volume, the operations without a device, the
// decoder's memory callbacks and the error texts, and a piece played
// through the library's loopback device.
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "orvix/engine/audio/bg_music.h"
#include "orvix/engine/audio/bg_music_strategy.h"
#include "orvix/kernel/vfs/file_stream.h"
#include "orvix/kernel/vfs/thread_pool.h"
#include "support/audio_fixture.h"
#include "support/cannot_run.h"
#include "support/ogg_writer.h"

namespace orvix::test {
namespace {

using orvix::engine::BGMusicStrategyOGG;
using Bytes = OggWriter::Bytes;

// Sizes in the cases follow from this: a 16-bit stereo frame takes 4 bytes, so kChunk / 4 frames
// decode to exactly one chunk and 3 * kChunk / 8 frames to one and a half.
constexpr uint32_t kChunk = BGMusicStrategyOGG::kDecodeAreaBytes;

// The strategy's lines carry a space before the line end. The tests compare whole strings, so
// dropping it here would fail each comparison.
std::string line(const std::string& operation, const std::string& text) {
  return "[BGMusicStrategyOGG::" + operation + "]: " + text + " \r\n";
}

// Drives one strategy against a recording device that notes its calls as text and keeps the PCM
// blocks handed to it. On that device the tests move playback forward with finishBuffers, so every
// refill happens at a known update.
class BGMusicStrategyTest : public AudioTest {
 protected:
  void TearDown() override {
    // The strategy goes first: its destroy needs a device to release the source, and without one
    // it logs an error and keeps both file and source. The fixture's own reference to the device
    // is dropped before the base class tears down.
    strategy_.destroy();
    device_ = nullptr;
    AudioTest::TearDown();
  }
  std::string writeOgg(const Bytes& file) {
    // The counter gives each piece its own name, so a test can write several files without one
    // replacing another.
    const std::string name = "piece" + std::to_string(++pieces_) + ".ogg";
    disk_.write(name, file);
    return "/sounds/" + name;
  }
  RecordingAudioDevice& device() {
    // Made on first use. A test that needs the manager to have no device simply never calls this,
    // and setting device_ to null makes the next call install a new one.
    if (!device_) device_ = AutoRef<RecordingAudioDevice>(fakeDevice());
    return *device_;
  }
  // Plays the piece to its end, marking one queued buffer as played before
  // each update; the blocks the device got, joined.
  Bytes playThrough(const std::string& path) {
    // Drops the piece of an earlier call. The handed blocks are not cleared here: a caller that
    // plays several pieces on one device must clear them itself, or the result starts with the
    // previous piece's PCM.
    strategy_.destroy();
    strategy_.open(path.c_str());
    strategy_.play();
    // The limit of 100 rounds turns a piece that never completes into a failed check below instead
    // of an endless loop.
    for (int round = 0; round < 100 && !strategy_.complete(); ++round) {
      device().finishBuffers(strategy_.sourceId(), 1);
      strategy_.update();
    }
    EXPECT_TRUE(strategy_.complete());
    Bytes joined;
    for (const auto& block : device().handed)
      joined.insert(joined.end(), block.begin(), block.end());
    return joined;
  }

  BGMusicStrategyOGG strategy_;
  AutoRef<RecordingAudioDevice> device_;
  int pieces_ = 0;
};

TEST_F(BGMusicStrategyTest, EachFailedPreparationGivesItsLine) {
  // 2205 frames at 22050 Hz, a tenth of a second. The piece itself is valid, so in the cases using
  // it the refusal set on the device is what fails.
  const Bytes good = OggWriter::vorbisFile(2, 22050, 2205);
  struct Case {
    const char* name;
    Bytes file;
    // Sets the device's refusal before the piece is opened; null where the file alone causes the
    // failure.
    std::function<void(RecordingAudioDevice&)> arrange;
    std::string error;
  };
  const std::string notOgg = "Could not open Ogg stream. Error: ";
  const Case cases[] = {
      {"not ogg", Bytes(5000, 'x'), nullptr, line("create", notOgg + "Not Vorbis data.")},
      {"cut header", OggWriter::cutHeader(), nullptr, line("create", notOgg + "Not Vorbis data.")},
      {"foreign first page", OggWriter::foreignFirstPage(), nullptr,
       line("create", notOgg + "Not Vorbis data.")},
      {"no source", good, [](RecordingAudioDevice& d) { d.refuseSources = true; },
       line("create", "createSource failed!")},
      {"no buffer", good, [](RecordingAudioDevice& d) { d.refuse = true; },
       line("create", "no buffer!")},
      {"queue refused", good, [](RecordingAudioDevice& d) { d.refuseQueue = true; },
       line("create", "queueSourceBuffers failed!")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both references must go before device() is called: with device_ still set it would return
    // the old device, and the refusal flags of the previous case would still apply.
    device_ = nullptr;
    audManager::destroyInstance();
    device();
    if (c.arrange) c.arrange(device());
    log_.clear();
    // Runs after the new device is in place, since destroy without a device keeps the old file. It
    // also runs after the log is cleared, so an error line from it would show in the comparison
    // below.
    strategy_.destroy();
    strategy_.open(writeOgg(c.file).c_str());
    EXPECT_FALSE(strategy_.create());
    EXPECT_EQ(log_.errorMessages(), std::vector<std::string>{c.error});
    EXPECT_FALSE(log_.contains("playing"));
    // Prepared once: the failure is not retried, and the piece counts as
    // played.
    EXPECT_TRUE(strategy_.create());
    EXPECT_TRUE(strategy_.complete());
    EXPECT_TRUE(strategy_.holdsFile());
  }
}

// After a refused createSource the id reads 0, and the later operations must treat that as having
// no source instead of passing an id to the device.
TEST_F(BGMusicStrategyTest, AFailedSourceIsNeverUsedAsOne) {
  device().refuseSources = true;
  strategy_.open(writeOgg(OggWriter::vorbisFile(1, 22050, 2205)).c_str());
  strategy_.play();
  EXPECT_EQ(strategy_.sourceId(), 0u);
  // Counted after play, so the refused createSource is already included. The five operations that
  // follow may not add a single call, yet destroy still has to let go of the file.
  const size_t before = device().calls.size();
  strategy_.update();
  strategy_.pause();
  strategy_.volumn(0.5f);
  strategy_.stop();
  EXPECT_TRUE(strategy_.complete());
  strategy_.destroy();
  EXPECT_EQ(device().calls.size(), before);  // no call names the failed id
  EXPECT_FALSE(strategy_.holdsFile());
}

// Plays each piece to its end and compares the joined blocks byte for byte with a direct decode of
// the same file. This catches lost, repeated or reordered data at chunk borders, which a check of
// the sizes would miss.
TEST_F(BGMusicStrategyTest, TheDeviceGetsLibvorbisfilesOwnDecode) {
  struct Case {
    const char* name;
    Bytes file;
    int32_t format;
    uint32_t rate;
    // Buffers filled before playback starts: 1 when the whole piece fits in one chunk, otherwise
    // 2. The short stereo piece is 4410 * 4 = 17640 bytes and needs one.
    uint32_t buffersAtStart;
  };
  Bytes twoLinks = OggWriter::vorbisFile(2, 44100, 300000, 1);
  const Bytes second = OggWriter::vorbisFile(1, 22050, 30000, 2);
  // Two complete Ogg streams back to back form one chained file. The second is mono at 22050 Hz,
  // but the source keeps the format code 3 and the 44100 Hz taken from the first.
  twoLinks.insert(twoLinks.end(), second.begin(), second.end());
  const Case cases[] = {
      {"mono", OggWriter::vorbisFile(1, 22050, 600000), 1, 22050, 2},
      {"stereo", OggWriter::vorbisFile(2, 44100, 700000), 3, 44100, 2},
      {"shorter than a chunk", OggWriter::vorbisFile(2, 44100, 4410), 3, 44100, 1},
      {"exactly one chunk", OggWriter::vorbisFile(2, 44100, kChunk / 4), 3, 44100, 1},
      {"two links, the first one's format", twoLinks, 3, 44100, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one device, and playThrough joins everything it has been handed, so the
    // blocks of the previous case must go first.
    device().handed.clear();
    const OggWriter::Decode reference = OggWriter::decode(c.file);
    ASSERT_TRUE(reference.ok);
    log_.clear();
    const std::string path = writeOgg(c.file);
    const Bytes got = playThrough(path);
    // The start names the piece (the audio output may be silent).
    EXPECT_EQ(log_.messages(),
              std::vector<std::string>{"[BGMusicStrategyOGG::create]: playing " + path + " \r\n"});
    EXPECT_EQ(strategy_.formatCode(), c.format);
    EXPECT_EQ(strategy_.sampleRate(), c.rate);
    EXPECT_EQ(strategy_.bufferCount(), c.buffersAtStart);
    // The sizes are compared separately, so a decode that is too short or too long shows by how
    // much; the next check only tells that some byte differs.
    EXPECT_EQ(got.size(), reference.pcm.size());
    EXPECT_TRUE(got == reference.pcm);
    for (const auto& block : device().handed) EXPECT_LE(block.size(), kChunk);
    // Every buffer has left the queue, and the source stopped by itself.
    EXPECT_TRUE(device().queues[strategy_.sourceId()].empty());
  }
}

// The end of the data falls exactly on the end of the first buffer. The strategy must neither
// queue an empty second buffer nor count the piece as complete while the full one is still
// playing.
TEST_F(BGMusicStrategyTest, AnExactChunkPieceEndsWithItsBufferLeavingTheQueue) {
  const Bytes file = OggWriter::vorbisFile(2, 44100, kChunk / 4);
  ASSERT_EQ(OggWriter::decode(file).pcm.size(), kChunk);
  device();
  strategy_.open(writeOgg(file).c_str());
  strategy_.play();
  ASSERT_EQ(strategy_.bufferCount(), 1u);
  EXPECT_EQ(device().callsOf("queueSourceBuffers"),
            std::vector<std::string>{"queueSourceBuffers 100 1"});
  EXPECT_FALSE(strategy_.complete());
  // 100 is the id the recording device gave the source. Marking its one buffer as played lets the
  // next update unqueue it; with nothing left to decode, the buffer is neither refilled nor queued
  // again.
  device().finishBuffers(100, 1);
  strategy_.update();
  EXPECT_EQ(device().callsOf("unqueueSourceBuffers"),
            std::vector<std::string>{"unqueueSourceBuffers 100 1"});
  EXPECT_EQ(device().callsOf("queueSourceBuffers").size(), 1u);  // not re-queued
  EXPECT_TRUE(device().callsOf("updateBuffer").empty());
  EXPECT_TRUE(strategy_.complete());
}

TEST_F(BGMusicStrategyTest, PlayWhileTheFileLoadsStartsNothingUntilAnUpdate) {
  device();
  // Twice as many waiting jobs as the pool can have workers, ahead of the
  // stream's load by their priority: however many workers there are and
  // whichever jobs they took, one of these is next, so the load stays
  // queued until the gate opens.
  orvix::kernel::ThreadPool& pool = orvix::kernel::GlobalThreadPool();
  // Lives on this test's stack while the pool's jobs hold its address, so it must outlast them:
  // waitUntilIdle has to return before the test ends.
  struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
  } gate;
  // With 4 workers, for example, 8 jobs are added: 4 block on the gate and 4 stay queued ahead of
  // the load.
  for (uint32_t i = 0; i < 2 * pool.maxWorkers(); ++i)
    pool.addJob(
        [](void* argument) {
          auto* g = static_cast<Gate*>(argument);
          std::unique_lock<std::mutex> hold(g->mutex);
          g->changed.wait(hold, [g] { return g->open; });
        },
        &gate, 1000);
  // Has to be set before open, which starts the load.
  orvix::kernel::SetStreamLoadsInBackground(true);
  strategy_.open(writeOgg(OggWriter::vorbisFile(2, 44100, 4410)).c_str());
  strategy_.play();
  // The checks up to the opening of the gate are EXPECT and not ASSERT: an early return would
  // destroy the gate while workers still wait on it.
  EXPECT_TRUE(strategy_.loading());
  EXPECT_FALSE(strategy_.complete());
  EXPECT_TRUE(device().callsOf("createSource").empty());
  EXPECT_TRUE(device().callsOf("play").empty());
  {
    // The flag changes under the mutex, so a worker that has just found it false cannot miss the
    // notification before it starts to wait.
    std::lock_guard<std::mutex> hold(gate.mutex);
    gate.open = true;
  }
  gate.changed.notify_all();
  pool.waitUntilIdle();
  // The switch is global and would otherwise stay on for the tests that follow.
  orvix::kernel::SetStreamLoadsInBackground(false);
  // The earlier play was remembered: this update finds the file loaded, prepares the piece and
  // starts the source without a second call to play.
  strategy_.update();
  EXPECT_FALSE(strategy_.loading());
  EXPECT_EQ(device().callsOf("play"), std::vector<std::string>{"play 100"});
  EXPECT_FALSE(strategy_.complete());
}

TEST_F(BGMusicStrategyTest, PauseCompletesAndTheGainIsThePlayersUntilPrepared) {
  orvix::engine::BGMusic::instance().setVolume(0.25f);
  strategy_.open(writeOgg(OggWriter::vorbisFile(2, 44100, 44100)).c_str());
  strategy_.volumn(0.75f);  // nothing prepared: no effect
  EXPECT_TRUE(device().callsOf("setSourceGain").empty());
  strategy_.play();
  // One gain call with the player's 0.25: preparation takes the volume from BGMusic, and the 0.75
  // given earlier was not kept.
  EXPECT_EQ(device().callsOf("setSourceGain"), std::vector<std::string>{"setSourceGain 100 0.25"});
  EXPECT_EQ(device().settings[100]["setSourcePosRelated"], "0");
  EXPECT_FALSE(strategy_.complete());
  strategy_.pause();
  // Complete means that the source is not playing, so a paused piece counts as complete although
  // data is left. A caller that moves on when a piece completes must tell the two apart; play
  // takes the answer back to false.
  EXPECT_TRUE(strategy_.complete());
  strategy_.play();
  EXPECT_FALSE(strategy_.complete());
  // BGMusic is a single shared instance, so the volume is put back for later tests.
  orvix::engine::BGMusic::instance().setVolume(1.0f);
}

// The test never calls device(), so the manager has none. Note that complete answers false here,
// while a preparation that failed with a device present counts as complete.
TEST_F(BGMusicStrategyTest, WithoutADeviceEachOperationSaysSo) {
  const std::string path = writeOgg(OggWriter::vorbisFile(1, 22050, 2205));
  struct Case {
    const char* operation;
    // Prepared first (without a device, so without a source): the
    // operation meets the missing device itself, not create's.
    bool prepared;
    std::function<void(BGMusicStrategyOGG&)> call;
  };
  const Case cases[] = {
      {"create", false, [](BGMusicStrategyOGG& s) { EXPECT_FALSE(s.create()); }},
      {"update", true, [](BGMusicStrategyOGG& s) { s.update(); }},
      {"complete", true, [](BGMusicStrategyOGG& s) { EXPECT_FALSE(s.complete()); }},
      {"play", true, [](BGMusicStrategyOGG& s) { s.play(); }},
      {"stop", false, [](BGMusicStrategyOGG& s) { s.stop(); }},
      {"pause", false, [](BGMusicStrategyOGG& s) { s.pause(); }},
      {"volumn", false, [](BGMusicStrategyOGG& s) { s.volumn(0.5f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    BGMusicStrategyOGG fresh;
    fresh.open(path.c_str());
    // This create logs its own missing-device line, which the clear below removes. It also marks
    // the piece as prepared, so play does not run create again and report under that name.
    if (c.prepared) fresh.create();
    log_.clear();
    c.call(fresh);
    EXPECT_EQ(log_.errorMessages(),
              std::vector<std::string>{line(c.operation, "IAudioDevice is NULL!")});
    fresh.destroy();
  }
}

TEST_F(BGMusicStrategyTest, DestroyWithoutADeviceKeepsEverything) {
  device();
  strategy_.open(writeOgg(OggWriter::vorbisFile(1, 22050, 2205)).c_str());
  strategy_.play();
  ASSERT_NE(strategy_.sourceId(), 0u);
  device_ = nullptr;
  audManager::destroyInstance();
  log_.clear();
  // Without a device the source cannot be deleted, so nothing is released and the id is not
  // forgotten. The same call works once a device is back, as the second destroy shows.
  strategy_.destroy();
  EXPECT_EQ(log_.errorMessages(),
            std::vector<std::string>{line("destroy", "IAudioDevice is NULL!")});
  EXPECT_TRUE(strategy_.holdsFile());
  EXPECT_NE(strategy_.sourceId(), 0u);
  fakeDevice();
  strategy_.destroy();
  EXPECT_FALSE(strategy_.holdsFile());
  EXPECT_EQ(strategy_.sourceId(), 0u);
}

// Positions outside the file end at its nearest border: from 3, a step of -4 gives -1 and becomes
// 0, and a step of 100 gives 103 and becomes 10. The INT64 limits must give the same borders
// without the sum overflowing. An unknown origin answers -1 and leaves the position at 3.
TEST(BGMusicStrategyMemory, SeeksClampToTheFile) {
  struct Case {
    int origin;
    int64_t offset;
    size_t size;
    size_t position;
    int answer;
    size_t expected;
  };
  const Case cases[] = {
      {SEEK_SET, 5, 10, 3, 0, 5},
      {SEEK_SET, 10, 10, 3, 0, 10},
      {SEEK_SET, 11, 10, 3, 0, 10},
      {SEEK_SET, -1, 10, 3, 0, 0},
      {SEEK_CUR, 4, 10, 3, 0, 7},
      {SEEK_CUR, -4, 10, 3, 0, 0},
      {SEEK_CUR, 100, 10, 3, 0, 10},
      {SEEK_CUR, INT64_MIN, 10, 3, 0, 0},
      {SEEK_CUR, INT64_MAX, 10, 3, 0, 10},
      {SEEK_END, 0, 10, 3, 0, 10},
      {SEEK_END, -4, 10, 3, 0, 10},
      {SEEK_END, 4, 10, 3, 0, 10},
      {3, 1, 10, 3, -1, 3},
      {SEEK_SET, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.origin << " " << c.offset << " " << c.size);
    CaptureAppender log;
    // The data pointer is null because these seeks work on size and position alone.
    BGMusicStrategyOGG::MemorySource memory{nullptr, c.size, c.position};
    EXPECT_EQ(BGMusicStrategyOGG::memorySeek(&memory, c.offset, c.origin), c.answer);
    EXPECT_EQ(memory.position, c.expected);
    EXPECT_EQ(BGMusicStrategyOGG::memoryTell(&memory), static_cast<long>(c.expected));
    EXPECT_EQ(log.errorMessages(),
              c.answer == 0
                  ? std::vector<std::string>{}
                  : std::vector<std::string>{"The 'whence' argument must be one of the following "
                                             "constants, defined in STDIO.H!\r\n"});
  }
}

TEST(BGMusicStrategyMemory, ReadsCopyWhatIsLeftAndCloseFrees) {
  // Ownership passes to the memory source: memoryClose frees the array, so the test must not
  // delete it.
  auto* data = new uint8_t[6]{1, 2, 3, 4, 5, 6};
  BGMusicStrategyOGG::MemorySource memory{data, 6, 0};
  uint8_t out[8] = {};
  EXPECT_EQ(BGMusicStrategyOGG::memoryRead(out, 1, 4, &memory), 4u);
  // Six bytes in reads of four give 4, then 2, then 0. The last read starts at the front of out,
  // and the comparison below also shows that it wrote nothing there.
  EXPECT_EQ(BGMusicStrategyOGG::memoryRead(out + 4, 1, 4, &memory), 2u);
  EXPECT_EQ(BGMusicStrategyOGG::memoryRead(out, 1, 4, &memory), 0u);
  EXPECT_EQ(Bytes(out, out + 6), (Bytes{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(BGMusicStrategyOGG::memoryClose(&memory), 0);
  EXPECT_EQ(memory.data, nullptr);
  EXPECT_EQ(memory.size, 0u);
  EXPECT_EQ(memory.position, 0u);
  // A null source gives each callback's failure answer: no bytes for the read, -1 for the other
  // three.
  EXPECT_EQ(BGMusicStrategyOGG::memoryRead(out, 1, 4, nullptr), 0u);
  EXPECT_EQ(BGMusicStrategyOGG::memorySeek(nullptr, 0, SEEK_SET), -1);
  EXPECT_EQ(BGMusicStrategyOGG::memoryClose(nullptr), -1);
  EXPECT_EQ(BGMusicStrategyOGG::memoryTell(nullptr), -1);
}

TEST(BGMusicStrategyMemory, ErrorTextsOfTheLibrarysCodes) {
  // Codes without a text of their own share the last one, including 0 and -1, so the lookup never
  // returns null for the values listed.
  const std::pair<int, const char*> cases[] = {
      {OV_EBADLINK,
       "An invalid stream section was supplied to libvorbisfile, or the requested link is "
       "corrupt."},
      {OV_EVERSION, "Vorbis version mismatch."},
      {OV_EBADHEADER, "Invalid Vorbis header."},
      {OV_ENOTVORBIS, "Not Vorbis data."},
      {OV_EINVAL,
       "The initial file headers couldn't be read or are corrupt, or that the initial open call "
       "for vf failed."},
      {OV_EFAULT, "Internal logic fault (bug or heap/stack corruption."},
      {OV_EREAD, "Read from media."},
      {OV_HOLE, "There was an interruption in the data"},
      {OV_EIMPL, "Unknown Ogg error."},
      {OV_ENOSEEK, "Unknown Ogg error."},
      {0, "Unknown Ogg error."},
      {-1, "Unknown Ogg error."},
  };
  for (const auto& [code, text] : cases)
    EXPECT_STREQ(BGMusicStrategyOGG::errorText(code), text) << code;
}

TEST_F(BGMusicStrategyTest, APiecePlaysThroughTheLibrarysLoopbackDevice) {
  if (!LoopbackAudioDevice::available())
    ORVIX_TEST_CANNOT_RUN("OpenAL Soft offers no loopback device");
  ASSERT_TRUE(audManager::instance()->initialize("loopback", "DirectSound3D"));
  auto* loopback = dynamic_cast<LoopbackAudioDevice*>(audManager::instance()->device());
  ASSERT_NE(loopback, nullptr);
  // 1.5 chunks of stereo at the device's rate: two buffers, then one refill.
  const long frames = 3 * kChunk / 8;
  // Written at the device's own rate, so one rendered frame uses up one frame of the piece and the
  // two counts can be compared directly.
  strategy_.open(writeOgg(OggWriter::vorbisFile(2, LoopbackAudioDevice::kRate, frames)).c_str());
  strategy_.play();
  ASSERT_EQ(strategy_.bufferCount(), 2u);
  const int step = LoopbackAudioDevice::kRate / 10;
  long rendered = 0;
  double loudest = 0.0;
  // A loopback device advances only when it is rendered, so the loop renders a tenth of a second
  // and then lets the strategy refill. The second condition stops a piece that never ends at twice
  // its length.
  while (!strategy_.complete() && rendered < 2 * frames) {
    const ChannelLevels levels = loopback->renderLevels(step);
    loudest = std::max({loudest, levels.left, levels.right});
    rendered += step;
    strategy_.update();
  }
  EXPECT_TRUE(strategy_.complete());
  EXPECT_GT(loudest, 0.1);
  // The source stops once the whole piece has played, within one step.
  EXPECT_GE(rendered, frames);
  // The end is noticed at the update after a step, so up to one step too late: a piece 3.4 steps
  // long is complete after 4.
  EXPECT_LE(rendered, frames + step);
  EXPECT_TRUE(log_.errorMessages().empty());
}

}  // namespace
}  // namespace orvix::test
