// The background-music player on the recording device: frame-driven with a
// test clock for exact timing, and on its own thread for switching off.
// Posted commands against the strategy's calls, the random picks of the
// seeded generator, file types by name, the volume's clamp, the pause
// between songs and the switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvix/engine/audio/bg_music.h"
#include "orvix/engine/audio/bg_music_strategy.h"
#include "orvix/kernel/random.h"
#include "support/audio_fixture.h"
#include "support/ogg_writer.h"

namespace orvix::test {
namespace {

using orvix::engine::BGMusic;

// Kept at namespace scope because setClock takes a plain function pointer, and testClock has no
// way to reach a fixture member. SetUp zeroes it for each test and frames() moves it on.
uint32_t g_now = 0;
uint32_t testClock() { return g_now; }

class BGMusicTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    device_ = AutoRef<RecordingAudioDevice>(fakeDevice());
    ASSERT_TRUE(device_);
    music().setUseThread(false);
    // The player is a singleton, so queued commands, volume and clock carry over from one test to
    // the next. The order matters here: setVolume changes nothing while the player is disabled, so
    // the volume can be reset only after switching back on.
    music().setDisabled(true);
    music().update(0, 0);  // drops what earlier tests left queued
    music().setDisabled(false);
    music().setVolume(1.0f);
    music().update(0, 0);
    music().setClock(&testClock);
    g_now = 0;
    // A tick with the clock at zero makes frames() count from zero.
    // CommandsAndFramesDriveTheStrategy depends on it, as its first two steps must add up to
    // exactly 100 ms.
    music().tick(0);
    music().update(0, 0);
    // Cleared last, so that calls and messages caused by the set-up itself don't show up in a
    // test's expectations.
    device_->calls.clear();
    log_.clear();
  }
  void TearDown() override {
    // Switching off comes first, while the device is still held, because a song left playing has
    // its source deleted on that device.
    music().setDisabled(true);
    music().setClock(nullptr);
    device_ = nullptr;
    AudioTest::TearDown();
  }
  static BGMusic& music() { return BGMusic::instance(); }
  // Writes under the bare name on the test disk but returns the path the player opens, below
  // /sounds. At 22050 Hz the default of 44100 frames is two seconds of sound.
  std::string writeOgg(const std::string& name, long frames = 44100) {
    disk_.write(name, OggWriter::vorbisFile(2, 22050, frames));
    return "/sounds/" + name;
  }
  // Frames of the view: the clock advances by step before each tick.
  void frames(int count, uint32_t step) {
    for (int i = 0; i < count; ++i) {
      g_now += step;
      music().tick(0.0f);
    }
  }

  AutoRef<RecordingAudioDevice> device_;
};

TEST_F(BGMusicTest, WhileDisabledNothingIsPostedOrChanged) {
  music().setDisabled(true);
  // The file really is written, so both refusals come from the switch and not from a missing song.
  EXPECT_FALSE(music().setPlaylist({writeOgg("a.ogg")}, 0));
  EXPECT_FALSE(music().playFile("/sounds/a.ogg", 0));
  music().setVolume(0.5f);
  EXPECT_TRUE(music().pendingCommands().empty());
  EXPECT_EQ(music().getVolume(), 1.0f);
  // Switching on plays nothing until the next playlist.
  music().setDisabled(false);
  // Each step of 101 ms is past the 100 ms bound, so a command kept from the disabled time would
  // have been carried out by now.
  frames(5, 101);
  EXPECT_TRUE(device_->callsOf("createSource").empty());
  EXPECT_EQ(music().strategy(), nullptr);
}

TEST_F(BGMusicTest, FileTypesComeFromTheLastDotOfThePath) {
  struct Case {
    std::string file;
    bool plays;
    std::string error;
  };
  // The suffix is whatever follows the last dot, in upper case, even when that dot belongs to a
  // directory: "/sounds/music.old/track" yields ".OLD/TRACK". Case doesn't matter for a match, so
  // "mixed.Ogg" plays.
  const Case cases[] = {
      {writeOgg("lower.ogg"), true, ""},
      {writeOgg("mixed.Ogg"), true, ""},
      {"/sounds/song.mp3", false, ".MP3 not support.\r\n"},
      {"/sounds/music.old/track", false, ".OLD/TRACK not support.\r\n"},
      {"/sounds/track", false, "[BGMusic::playCurFile]: no suffix found! file: /sounds/track \r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    device_->calls.clear();
    log_.clear();
    // Posting succeeds even for a type that will be refused; the type is judged in the update,
    // which sets currentFile either way.
    ASSERT_TRUE(music().playFile(c.file.c_str(), 0));
    music().update(0, 200);
    EXPECT_EQ(music().currentFile(), c.file);
    EXPECT_EQ(music().strategy() != nullptr, c.plays);
    EXPECT_EQ(device_->callsOf("createSource").size(), c.plays ? 1u : 0u);
    EXPECT_EQ(log_.errorMessages(),
              c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error});
    // Refused: silent, and no pause counts down to another pick.
    if (!c.plays) {
      music().update(0, 100000);
      EXPECT_EQ(music().countdown(), 0u);
      EXPECT_TRUE(music().pendingCommands().empty());
    }
  }
}

TEST_F(BGMusicTest, ThePickedSongPlaysOnWhenPickedAgain) {
  const std::string file = writeOgg("one.ogg");
  ASSERT_TRUE(music().playFile(file.c_str(), 0));
  music().update(0, 200);
  ASSERT_EQ(device_->callsOf("createSource"), std::vector<std::string>{"createSource 100"});
  ASSERT_TRUE(music().playFile(file.c_str(), 0));
  music().update(0, 200);
  // The call list isn't cleared between the two picks, so a count of one means the second pick
  // made no new source.
  EXPECT_EQ(device_->callsOf("createSource").size(), 1u);
  EXPECT_TRUE(device_->callsOf("deleteSource").empty());
  EXPECT_EQ(music().playingFile(), file);
}

TEST_F(BGMusicTest, CommandsAndFramesDriveTheStrategy) {
  const std::string file = writeOgg("drive.ogg", 600000);  // more than two chunks
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> calls;  // the device's calls that follow
  };
  // The steps build on each other and can't be reordered. The delay of 300 ms begins in the update
  // that completes the song; two frames of 101 ms leave 98, the third runs it down and posts the
  // pick, and the fourth carries it out. The new source 101 starts with the gain of 0.5 set
  // earlier.
  const Step steps[] = {
      {"a playlist waits for the update", [&] { music().setPlaylist({file}, 300); }, {}},
      {"100 ms are not more than 100", [&] { frames(2, 50); }, {}},
      {"the update picks and starts the song",
       [&] { frames(1, 1); },
       {"createSource 100", "setSourcePosRelated 100 0", "setSourceGain 100 1",
        "queueSourceBuffers 100 2", "play 100", "play 100"}},
      {"volume",
       [&] {
         music().setVolume(0.5f);
         frames(1, 101);
       },
       {"setSourceGain 100 0.5"}},
      {"refill while playing",
       [&] {
         // One of the two queued buffers counts as played. The clip is longer than two chunks, so
         // there is still data to refill it with.
         device_->finishBuffers(100, 1);
         frames(1, 101);
       },
       {"unqueueSourceBuffers 100 1", "queueSourceBuffers 100 1"}},
      {"pause completes the song",
       [&] {
         music().pause();
         frames(1, 101);
       },
       {"pause 100"}},
      {"the pause between songs runs", [&] { frames(2, 101); }, {}},
      {"then the next pick restarts the song",
       [&] { frames(2, 101); },
       {"stop 100", "deleteSource 100", "createSource 101", "setSourcePosRelated 101 0",
        "setSourceGain 101 0.5", "queueSourceBuffers 101 2", "play 101", "play 101"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    device_->calls.clear();
    step.act();
    std::vector<std::string> calls;
    // Buffer fills are left out by their prefix; the steps compare only the calls that control the
    // source.
    for (const std::string& call : device_->calls)
      if (call.rfind("updateBuffer", 0) != 0) calls.push_back(call);
    EXPECT_EQ(calls, step.calls);
  }
}

TEST_F(BGMusicTest, VolumesOutsideTheRangeAreClamped) {
  struct Case {
    float asked;
    float kept;
    bool error;
  };
  const Case cases[] = {{1.5f, 1.0f, true},
                        {-0.5f, 0.0f, true},
                        {0.3f, 0.3f, false},
                        {1.0f, 1.0f, false},
                        {0.0f, 0.0f, false}};
  for (const Case& c : cases) {
    log_.clear();
    music().setVolume(c.asked);
    EXPECT_EQ(music().getVolume(), c.kept) << c.asked;
    char text[128];
    // The message names the volume asked for, not the clamped one: 1.5 prints as 1.500000 while
    // 1.0 is kept.
    std::snprintf(text, sizeof text, "[BGMusic::setVolume]: volume<%f> out of range[0,1]! \r\n",
                  static_cast<double>(c.asked));
    EXPECT_EQ(log_.errorMessages(),
              c.error ? std::vector<std::string>{text} : std::vector<std::string>{})
        << c.asked;
  }
}

TEST_F(BGMusicTest, ASongDelayOfZeroPausesOneMillisecond) {
  // 2205 frames are a tenth of a second, which fits into a single buffer.
  ASSERT_TRUE(music().playFile(writeOgg("short.ogg", 2205).c_str(), 0));
  music().update(0, 200);
  ASSERT_NE(music().strategy(), nullptr);
  device_->finishBuffers(100, 1);  // its one buffer has played: the source stops
  music().update(0, 200);
  // The update that notices the end starts the countdown without taking its own 200 ms off it.
  EXPECT_EQ(music().countdown(), 1u);
  music().update(0, 1);
  EXPECT_EQ(music().pendingCommands(), std::vector<uint32_t>{BGMusic::kPlayRandom});
}

TEST_F(BGMusicTest, PicksFollowTheSeededGenerator) {
  std::vector<std::string> playlist;
  for (const char* name : {"p0.ogg", "p1.ogg", "p2.ogg", "p3.ogg", "p4.ogg"})
    playlist.push_back("/missing/" + std::string(name));  // complete at once
  // The expected picks are drawn first with the same formula, then the generator is seeded again
  // so the player sees the same sequence. A value of 41 would give index 1, "p1.ogg". One extra
  // draw in the player would shift every later pick.
  orvix::kernel::CSeedRand(1234);
  std::vector<std::string> expected;
  for (int i = 0; i < 12; ++i)
    expected.push_back(playlist[static_cast<uint32_t>(orvix::kernel::CRand()) % 5u]);
  orvix::kernel::CSeedRand(1234);
  ASSERT_TRUE(music().setPlaylist(playlist, 0));
  std::vector<std::string> picked;
  // The bound makes a player that stops picking fail the comparison instead of looping for ever.
  for (int round = 0; round < 200 && picked.size() < expected.size(); ++round) {
    // Read before the update, which consumes the command. Watching for a change of currentFile
    // would miss a song drawn twice in a row.
    const bool pick = !music().pendingCommands().empty();
    music().update(0, 5);
    if (pick) picked.push_back(music().currentFile());
  }
  EXPECT_EQ(picked, expected);
}

TEST_F(BGMusicTest, AnEmptyPlaylistStopsTheSong) {
  ASSERT_TRUE(music().playFile(writeOgg("stop.ogg").c_str(), 0));
  music().update(0, 200);
  ASSERT_TRUE(device_->isSourcePlaying(100));
  // An empty list is accepted like any other playlist, and the stop happens in the update that
  // follows.
  ASSERT_TRUE(music().setPlaylist({}, 0));
  music().update(0, 200);
  EXPECT_EQ(music().currentFile(), "");
  EXPECT_EQ(device_->callsOf("stop"), std::vector<std::string>{"stop 100"});
  EXPECT_FALSE(device_->isSourcePlaying(100));
}

TEST_F(BGMusicTest, SwitchingOffReturnsOnceTheThreadHasEnded) {
  // Set before playFile, since posting the playlist is what starts the thread.
  music().setUseThread(true);
  ASSERT_TRUE(music().playFile(writeOgg("thread.ogg").c_str(), 0));
  EXPECT_TRUE(music().threadRunning());
  music().setDisabled(true);
  EXPECT_FALSE(music().threadRunning());
  EXPECT_EQ(BGMusic::liveThreads(), 0);
  EXPECT_EQ(music().strategy(), nullptr);
  EXPECT_EQ(music().currentFile(), "");
  EXPECT_TRUE(music().pendingCommands().empty());
  // The thread applied the playlist before it saw the quit, whichever
  // came first to its first pass: what it created is gone again.
  EXPECT_EQ(device_->callsOf("createSource").size(), device_->callsOf("deleteSource").size());
  // Switching on again starts no thread by itself.
  music().setDisabled(false);
  EXPECT_FALSE(music().threadRunning());
  music().setUseThread(false);
}

}  // namespace
}  // namespace orvix::test
