// Video playback on GStreamer with a clip the test makes (red, then blue
// from frame 15) and the audio sink a fakesink: play, pause and run again,
// stop; the end of the stream and an error ending the video; the music's
// pause; refused paths; a clip that lives only in a pack; a damaged clip.
#include <gst/check/gsttestclock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "orvix/engine/audio/bg_music.h"
#include "orvix/engine/audio/video_player.h"
#include "orvix/kernel/threads.h"
#include "support/audio_fixture.h"
#include "support/ogg_writer.h"
#include "support/pack_fixtures.h"
#include "support/video_clip.h"

// GLib keeps a block from its own start-up for the whole process; under the
// fast unwinder its stacks end at g_malloc, so its module is named here.
extern "C" const char* __lsan_default_suppressions() { return "leak:libglib-2.0.so\n"; }

namespace orvix::test {
namespace {

using orvix::engine::BGMusic;
using orvix::engine::VideoPlayer;

// The stall check's clock: set by the test, or stepped by each reading.
uint32_t g_videoNow = 0;
uint32_t g_videoStep = 0;
uint32_t testTick() { return g_videoNow += g_videoStep; }

class VideoPlayerTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    clip_ = disk_.file("clip.ogv");
    ASSERT_TRUE(writeVideoClip(clip_));
    player().setAudioSink("fakesink");
    BGMusic::instance().setUseThread(false);
    BGMusic::instance().setDisabled(false);
    BGMusic::instance().update(0, 0);
  }
  void TearDown() override {
    player().stop();
    player().setDrawer(nullptr);
    player().setTickSource(nullptr);
    player().setPipelineClock(nullptr);
    BGMusic::instance().update(0, 0);
    AudioTest::TearDown();
  }
  static VideoPlayer& player() { return VideoPlayer::instance(); }
  // Polls the player each few milliseconds, as the frame loop does, until
  // the condition holds or ten seconds have passed.
  static bool within(const std::function<bool()>& condition) {
    for (int i = 0; i < 2000; ++i) {
      if (condition()) return true;
      q5Kernel_Sleep(5);
    }
    return condition();
  }
  // The colour of the frame's centre pixel as 0xRRGGBB.
  static uint32_t centre(const VideoPlayer::Frame& frame) {
    const size_t at = (static_cast<size_t>(frame.height / 2) * frame.width + frame.width / 2) * 4;
    // Theora's colour conversion rounds: each channel to its nearest level.
    const auto level = [&](int c) { return frame.rgba[at + c] > 127 ? 0xFFu : 0u; };
    return level(0) << 16 | level(1) << 8 | level(2);
  }

  std::string clip_;
};

TEST_F(VideoPlayerTest, PlaysPausesRunsAgainAndStops) {
  ASSERT_TRUE(player().play("/sounds/clip.ogv", nullptr));
  EXPECT_TRUE(player().active());
  EXPECT_FALSE(player().fromMemory());
  EXPECT_EQ(BGMusic::instance().pendingCommands(), std::vector<uint32_t>{BGMusic::kPause});
  player().togglePause();
  EXPECT_TRUE(player().isPaused());
  player().togglePause();
  EXPECT_FALSE(player().isPaused());
  player().stop();
  EXPECT_FALSE(player().active());
  VideoPlayer::Frame frame;
  EXPECT_FALSE(player().newestFrame(frame));
}

TEST_F(VideoPlayerTest, TheEndOfTheStreamClearsTheFlagAndReleasesAll) {
  for (const bool withFlag : {true, false}) {
    SCOPED_TRACE(withFlag);
    std::vector<uint32_t> colours;
    ASSERT_TRUE(player().play("/sounds/clip.ogv", nullptr));
    player().setVideoPosition(0, 0, 320, 240);
    player().setDrawer([&](const VideoPlayer::Frame& frame, const VideoPlayer::Rect& where) {
      EXPECT_EQ(where.right, 320);
      const uint32_t colour = centre(frame);
      if (colours.empty() || colours.back() != colour) colours.push_back(colour);
    });
    bool playing = true;
    EXPECT_TRUE(within([&] {
      player().checkEvents(withFlag ? &playing : nullptr);
      return !player().active();
    }));
    if (withFlag) EXPECT_FALSE(playing);
    // Red first; blue from frame 15 on.
    ASSERT_FALSE(colours.empty());
    EXPECT_EQ(colours.front(), 0xFF0000u);
    EXPECT_EQ(colours.back(), 0x0000FFu);
  }
}

TEST_F(VideoPlayerTest, TheMusicPausesUntilItsPauseBetweenSongsHasRunDown) {
  RecordingAudioDevice* device = fakeDevice();
  ASSERT_NE(device, nullptr);
  disk_.write("song.ogg", OggWriter::vorbisFile(2, 22050, 44100));
  BGMusic& music = BGMusic::instance();
  ASSERT_TRUE(music.playFile("/sounds/song.ogg", 300));
  music.update(0, 200);
  ASSERT_TRUE(device->isSourcePlaying(100));
  ASSERT_TRUE(player().play("/sounds/clip.ogv", nullptr));
  music.update(0, 200);  // the pause, and the song counts as complete
  EXPECT_EQ(device->callsOf("pause"), std::vector<std::string>{"pause 100"});
  EXPECT_EQ(music.countdown(), 300u);
  music.update(0, 200);
  EXPECT_FALSE(device->isSourcePlaying(100));
  music.update(0, 200);  // run down: the next pick is posted
  EXPECT_EQ(device->callsOf("createSource").size(), 1u);
  music.update(0, 200);
  EXPECT_EQ(device->callsOf("createSource"),
            (std::vector<std::string>{"createSource 100", "createSource 101"}));
  music.setDisabled(true);
  music.setDisabled(false);
}

TEST_F(VideoPlayerTest, RefusedPathsPlayNothingAndLeaveTheMusic) {
  const char* const refused[] = {nullptr, "", "../a.ogv", "/dir/", "dir/a.ogv"};
  for (const char* path : refused) {
    SCOPED_TRACE(path != nullptr ? path : "(null)");
    EXPECT_FALSE(player().play(path, nullptr));
    EXPECT_FALSE(player().active());
    EXPECT_TRUE(BGMusic::instance().pendingCommands().empty());
    std::string uri = "kept";
    EXPECT_FALSE(VideoPlayer::toNativePath(path, uri));
    EXPECT_EQ(uri, "kept");
  }
  std::string uri;
  ASSERT_TRUE(VideoPlayer::toNativePath("/sounds/clip.ogv", uri));
  EXPECT_EQ(uri, "file://" + clip_);
}

TEST_F(VideoPlayerTest, PlayingAgainReleasesTheRunningVideoFirst) {
  ASSERT_TRUE(player().play("/sounds/clip.ogv", nullptr));
  ASSERT_TRUE(player().play("/sounds/clip.ogv", nullptr));
  EXPECT_TRUE(within([] {
    player().checkEvents(nullptr);
    return !player().active();
  }));
}

TEST_F(VideoPlayerTest, AClipOnlyInAPackPlaysFromMemory) {
  const std::string bytes = disk_.read("clip.ogv");
  disk_.write("videos.bxp", toText(makePack(2, {packEntry("/intro/clip.ogv", toBytes(bytes))})));
  q5Kernel_CreateDirectory("/packed");
  ASSERT_TRUE(
      q5Kernel_MountVFS("/packed", orvix::kernel::VFS_TYPE_BXP, disk_.file("videos.bxp").c_str()));
  std::string uri;
  ASSERT_TRUE(VideoPlayer::toNativePath("/packed/intro/clip.ogv", uri));
  EXPECT_EQ(uri, "appsrc://");
  ASSERT_TRUE(player().play("/packed/intro/clip.ogv", nullptr));
  EXPECT_TRUE(player().fromMemory());
  uint32_t last = 0;
  player().setDrawer(
      [&](const VideoPlayer::Frame& frame, const VideoPlayer::Rect&) { last = centre(frame); });
  bool playing = true;
  EXPECT_TRUE(within([&] {
    player().checkEvents(&playing);
    return !playing;
  }));
  EXPECT_EQ(last, 0x0000FFu);
  EXPECT_FALSE(player().active());
  q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/packed");
}

TEST_F(VideoPlayerTest, ADamagedClipEndsAndHoldsNothing) {
  disk_.write("noise.ogv", std::string(4000, '\x17'));
  disk_.write("garbage.ogv", std::string(64, '\0') + disk_.read("clip.ogv"));
  const std::string whole = disk_.read("clip.ogv");
  disk_.write("cut.ogv", whole.substr(0, whole.size() / 2));
  // Each poll is 50 ms on the stall check's clock: a pipeline that waits
  // for ever ends after 200 polls without progress.
  g_videoStep = 50;
  player().setTickSource(&testTick);
  struct Case {
    const char* path;
    bool errorLine;  // ends on GStreamer's error rather than its end of stream
  };
  for (const Case& c : {Case{"/sounds/noise.ogv", true}, Case{"/sounds/garbage.ogv", false},
                        Case{"/sounds/cut.ogv", false}}) {
    SCOPED_TRACE(c.path);
    log_.clear();
    if (!player().play(c.path, nullptr)) {
      EXPECT_FALSE(player().active());
      continue;
    }
    bool playing = true;
    EXPECT_TRUE(within([&] {
      player().checkEvents(&playing);
      return !player().active();
    }));
    EXPECT_FALSE(playing);
    int named = 0;
    for (const std::string& line : log_.messages())
      named += line.rfind(std::string("[VideoPlayer::checkEvents]: ") + c.path, 0) == 0;
    // One line however many elements report the failure.
    EXPECT_LE(named, 1);
    if (c.errorLine) EXPECT_EQ(named, 1);
  }
}

TEST_F(VideoPlayerTest, AStalledVideoEndsAfterTheBoundUnlessPaused) {
  // Time stands still on the pipeline's clock: it plays, but no frame ever
  // comes due, the position stays, and neither an end nor an error comes.
  GstClock* still = gst_test_clock_new();
  player().setPipelineClock(still);
  gst_object_unref(still);
  g_videoStep = 0;
  player().setTickSource(&testTick);
  for (const bool paused : {true, false}) {
    SCOPED_TRACE(paused);
    log_.clear();
    g_videoNow = 1000;
    ASSERT_TRUE(player().play("/sounds/clip.ogv", nullptr));
    // Waits (without a time limit) until the pipeline plays: from here on
    // it stands still there.
    ASSERT_FALSE(player().isPaused());
    if (paused) player().togglePause();
    bool playing = true;
    uint32_t endedAt = 0;
    // One check a second on the stall check's clock.
    for (int second = 0; second < 60 && endedAt == 0; ++second) {
      g_videoNow += 1000;
      player().checkEvents(&playing);
      if (!player().active()) endedAt = g_videoNow;
    }
    int lines = 0;
    for (const std::string& line : log_.messages())
      lines += line.rfind("[VideoPlayer::checkEvents]: /sounds/clip.ogv stalled: no new frame for ",
                          0) == 0;
    if (paused) {
      EXPECT_EQ(endedAt, 0u);
      EXPECT_TRUE(playing);
      EXPECT_EQ(lines, 0);
      player().stop();
      continue;
    }
    ASSERT_NE(endedAt, 0u);
    EXPECT_GE(endedAt - 1000, VideoPlayer::kStallMs);
    EXPECT_FALSE(playing);
    EXPECT_EQ(lines, 1);
  }
}

}  // namespace
}  // namespace orvix::test
