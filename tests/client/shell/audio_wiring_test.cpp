// The client's audio wiring on the audio library's null output: the view's
// start-up service opens the default device under the system name, the
// camera's listener reaches the device, the view's frame step updates the
// manager, and the sound table's point hands out the manager's sources,
// one wrapper per source; the view's music services and the sound table's
// music calls reach the background-music player, which runs on its thread.
#include "client/shell/audio_wiring.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "client/view/my_view.h"
#include "orvix/engine/audio/aud_manager.h"
#include "orvix/engine/audio/audio_device_al.h"
#include "orvix/engine/audio/bg_music.h"
#include "orvix/engine/audio/video_player.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/view.h"
#include "orvix/kernel/kernel_server.h"
#include "support/capture_appender.h"

namespace client::shell {
namespace {

using orvix::engine::audManager;
using orvix::math::Vector3f;

TEST(AudioWiring, TheViewOpensTheDefaultDeviceAndPlacesTheListener) {
  setenv("ALSOFT_DRIVERS", "null", 0);
  q5Kernel_GetKernelServer()->Initialize();
  orvix::engine::registerAudioClasses();
  orvix::engine::registerEngineObjectTypes();
  orvix::test::CaptureAppender log;
  client::view::MyView view;
  WireAudio(view);
  ASSERT_TRUE(view.services().initAudio);
  ASSERT_TRUE(view.services().initAudio("DirectSound3D"));
  EXPECT_TRUE(log.contains("q5Info[AudioDevice_al::initialize]: Using device '"));
  auto* device = dynamic_cast<orvix::engine::AudioDevice_al*>(audManager::instance()->device());
  ASSERT_NE(device, nullptr);
  EXPECT_NE(device->deviceHandle(), nullptr);

  // Forward and up first, then the place.
  view.services().placeListener(Vector3f(1, 2, 3), Vector3f(0, 0, -1), Vector3f(0, 1, 0));
  ALfloat position[3] = {};
  alGetListenerfv(AL_POSITION, position);
  EXPECT_FLOAT_EQ(position[0], 1.0f);
  EXPECT_FLOAT_EQ(position[2], 3.0f);
  ALfloat orientation[6] = {};
  alGetListenerfv(AL_ORIENTATION, orientation);
  EXPECT_FLOAT_EQ(orientation[2], -1.0f);
  EXPECT_FLOAT_EQ(orientation[4], 1.0f);

  // The sound table's sources are the manager's, one wrapper each; a
  // finished source the table only points at goes back to the pool at the
  // view's frame step.
  cvdata::AudioOutput* output = cvdata::GetAudioOutput();
  ASSERT_NE(output, nullptr);
  cvdata::SoundSource* first = output->allocSource();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(audManager::instance()->sources().size(), 1u);
  ASSERT_NE(orvix::engine::GetViewFrameHooks().audioUpdate, nullptr);
  orvix::engine::GetViewFrameHooks().audioUpdate(16, 0.016f);
  EXPECT_EQ(audManager::instance()->parkedCount(), 1u);
  EXPECT_EQ(output->allocSource(), first);
  audManager::destroyInstance();
  // Without a manager the frame step does nothing (and makes none).
  orvix::engine::GetViewFrameHooks().audioUpdate(32, 0.016f);
  EXPECT_EQ(audManager::existing(), nullptr);
  cvdata::SetAudioOutput(nullptr);
}

TEST(AudioWiring, TheMusicServicesReachTheMusicPlayer) {
  q5Kernel_GetKernelServer()->Initialize();
  client::view::MyView view;
  WireAudio(view);
  orvix::engine::BGMusic& music = orvix::engine::BGMusic::instance();
  music.setDisabled(false);  // an earlier view's teardown shut the music down
  cvdata::AudioOutput* output = cvdata::GetAudioOutput();
  ASSERT_NE(output, nullptr);
  ASSERT_TRUE(view.services().musicEnabled && view.services().playMusic);
  EXPECT_NE(orvix::engine::GetViewFrameHooks().musicUpdate, nullptr);

  output->musicSetVolume(0.4f);
  EXPECT_FLOAT_EQ(music.getVolume(), 0.4f);
  output->musicSetDisabled(true);
  EXPECT_FALSE(view.services().musicEnabled());
  view.services().playMusic({"/music/a.ogg"}, 20000);
  EXPECT_FALSE(music.threadRunning());
  output->musicSetDisabled(false);
  EXPECT_TRUE(view.services().musicEnabled());
  // The start-up's thread mode: the first playlist starts the thread.
  ASSERT_TRUE(view.services().initMusic);
  EXPECT_TRUE(view.services().initMusic());
  view.services().playMusic({"/music/a.ogg", "/music/b.ogg"}, 20000);
  EXPECT_TRUE(music.threadRunning());
  EXPECT_EQ(music.songDelay(), 20000u);
  output->musicPlayOne("/music/c.ogg", 5000);
  EXPECT_EQ(music.playlist(), std::vector<std::string>{"/music/c.ogg"});
  output->musicSetDisabled(true);
  EXPECT_FALSE(music.threadRunning());
  EXPECT_EQ(orvix::engine::BGMusic::liveThreads(), 0);
  cvdata::SetAudioOutput(nullptr);

  // The video services reach the player: a path it refuses starts nothing,
  // and the other services are harmless without a video.
  client::view::ViewServices& video = view.services();
  ASSERT_TRUE(video.startVideo && video.stopVideoPlayer && video.toggleVideoPause &&
              video.updateVideo && video.videoResize && video.videoRepaint);
  EXPECT_FALSE(video.startVideo("../intro.ogv"));
  EXPECT_FALSE(orvix::engine::VideoPlayer::instance().active());
  video.toggleVideoPause();
  video.videoResize(640, 480);
  video.videoRepaint();
  video.stopVideoPlayer();
}

}  // namespace
}  // namespace client::shell
