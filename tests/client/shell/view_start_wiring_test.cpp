// What the program's wiring gives the main view's start-up: the message
// boxes' captions from the string table, the background music's thread,
// and the sounds that the dialog manager plays by id and effects by name,
// each through the sound table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "client/data/sound_db.h"
#include "client/data/string_res.h"
#include "client/shell/audio_wiring.h"
#include "client/shell/message_box_wiring.h"
#include "client/view/my_view.h"
#include "orvix/engine/audio/aud_manager.h"
#include "orvix/engine/audio/audio_device_al.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/kernel/kernel_server.h"
#include "support/capture_appender.h"
#include "support/data_config_mount.h"
#include "support/recording_audio.h"
#include "support/temp_dir.h"

namespace client::shell::test {
namespace {

using orvix::engine::CMsgBox;

class ViewStartWiring : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("ALSOFT_DRIVERS", "null", 0);
    q5Kernel_GetKernelServer()->Initialize();
    // The audio classes join the engine's table before it goes to the
    // factory.
    orvix::engine::registerAudioClasses();
    orvix::engine::registerEngineObjectTypes();
  }
  void TearDown() override {
    // The hooks hold the view, which goes with the test.
    CMsgBox::SetCaptionProvider(nullptr);
    CMsgBox::SetShownHook(nullptr);
    orvix::engine::CDlgMgr::instance().setSoundCallout(nullptr);
  }

  client::view::MyView view;
};

// The boxes' captions come from the string table once the view starts.
TEST_F(ViewStartWiring, TheMessageBoxesTakeTheirCaptionsFromTheStringTable) {
  orvix::test::TempDir data;
  data.write("stringres.xml",
             "<?xml version=\"1.0\" encoding=\"utf-8\"?><root>"
             "<string id=\"STRING_OK\" str=\"Fine\"/><string id=\"STRING_WILL\" "
             "str=\"Gladly\"/></root>");
  orvix::test::DataConfigMount mount(data.path().string());
  ASSERT_TRUE(mount.mounted());
  cvdata::StringRes::instance().load();
  WireMessageBoxes(view);
  ASSERT_TRUE(view.services().installMessageBoxHooks);
  EXPECT_EQ(CMsgBox::buttonCaption(0), "OK");  // the box's own until the view starts
  view.initialize();                           // false: no connection
  // The string table's captions (their rules are the message boxes' own).
  EXPECT_EQ(CMsgBox::buttonCaption(0), "Fine");
  EXPECT_EQ(CMsgBox::buttonCaption(4), "Gladly");
}

// The music gets its thread at the view's start, so its failure line is
// gone; a dialog's sound of the table plays at the origin and an effect's
// sound by name at its place, both as placed sounds of the sound table.
TEST_F(ViewStartWiring, TheMusicStartsAndDialogAndEffectSoundsPlayThroughTheSoundTable) {
  orvix::test::TempDir data;
  data.write("soundres.xml",
             "<?xml version=\"1.0\" encoding=\"utf-8\"?><root>"
             "<sound id=\"8\" path=\"click.wav\"/></root>");
  orvix::test::DataConfigMount mount(data.path().string());
  ASSERT_TRUE(mount.mounted());
  WireAudio(view);
  cvdata::test::RecordingAudio audio;
  audio.files = {{"click.wav", 1}, {"hit.wav", 1}};
  cvdata::test::TestSoundWorld world;
  cvdata::SetAudioOutput(&audio);
  cvdata::SetSoundWorld(&world);
  cvdata::SoundDB::setSoundParam(10.0f, 30.0f, 1.0f);
  cvdata::SoundDB& sounds = cvdata::SoundDB::instance();
  sounds.loadRes();

  orvix::test::CaptureAppender log;
  view.initialize();
  EXPECT_FALSE(log.contains("init background music failed."));
  EXPECT_FALSE(log.contains("init audio failed."));

  orvix::engine::CDlgMgr::instance().playSound(8);
  ASSERT_TRUE(view.services().playSoundByName);
  view.services().playSoundByName("hit.wav", orvix::math::Vector3f(1, 2, 3), 1);
  sounds.startQueued(0, 0.0f);
  std::map<std::string, std::string> placeOf;
  for (const auto& source : audio.sources) {
    std::string buffer;
    bool placed = false;
    for (const std::string& line : audio.log) {
      if (line == source->name + " buffer click.wav") buffer = "click.wav";
      if (line == source->name + " buffer hit.wav") buffer = "hit.wav";
      placed |= line == source->name + " relative 0";
    }
    if (placed && source->playing) placeOf[buffer] = cvdata::test::SoundVector(source->position);
  }
  EXPECT_EQ(placeOf,
            (std::map<std::string, std::string>{{"click.wav", "0,0,0"}, {"hit.wav", "1,2,3"}}));

  for (const auto& source : audio.sources) source->playing = false;
  sounds.update();  // the finished sources leave the table
  cvdata::SetAudioOutput(nullptr);
  cvdata::SetSoundWorld(nullptr);
  orvix::engine::audManager::destroyInstance();
}

}  // namespace
}  // namespace client::shell::test
