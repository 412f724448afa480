// The shown level's sound on the recording audio device: the view reads a
// level's configuration node (its music list, the camera's own planes), a
// map's level handed over by the game starts its music, and the level's
// sound sources become emitters that the view's frame step starts within
// their range, that stay silent while the sound page's sound is off, and
// that go with the level.
#include "client/shell/level_sound_wiring.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "client/game/world/game_view_port.h"
#include "client/view/my_view.h"
#include "orvix/engine/environment/nlevelconfig.h"
#include "orvix/engine/group.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/glrender/frame_values.h"
#include "support/audio_fixture.h"

namespace client::shell {
namespace {

using orvix::engine::Group;
using orvix::engine::Nlevelconfig;
using orvix::engine::Node;
using orvix::math::Vector3f;
using orvix::utils::AutoRef;

class LevelSoundWiringTest : public orvix::test::AudioTest {
 protected:
  static void SetUpTestSuite() {
    AudioTest::SetUpTestSuite();
    orvix::engine::registerWorldClasses();
    orvix::engine::registerEngineObjectTypes();
  }
  void SetUp() override {
    AudioTest::SetUp();
    device_ = fakeDevice();
    ASSERT_NE(device_, nullptr);
    // Without a connection the start-up answers false; the scene roots
    // stand, the level's holder among them.
    view_.initialize();
    ASSERT_NE(view_.getRootLevel(), nullptr);
    WireLevelSounds(view_, sounds_);
    view_.services().musicEnabled = [] { return true; };
    view_.services().playMusic = [this](const std::vector<std::string>& playlist, uint32_t gapMs) {
      std::string played = std::to_string(gapMs);
      for (const std::string& file : playlist) played += " " + file;
      music_.push_back(played);
    };
    water_ = writeSound(orvix::test::WavWriter::pcm16File(1, 22050, 2205));
    orvix::glrender::g_CurrentEyePosition = Vector3f(0, 0, 0);
  }
  void TearDown() override {
    view_.setLevel(nullptr);
    sounds_.clear();
    AudioTest::TearDown();
  }

  // A level group holding a configuration node read from its element's
  // text.
  AutoRef<Node> level(const std::string& configuration) {
    AutoRef<Group> group(dynamic_cast<Group*>(q5Kernel_CreateObject("Group").get()));
    AutoRef<Nlevelconfig> config(
        dynamic_cast<Nlevelconfig*>(q5Kernel_CreateObject("Nlevelconfig").get()));
    EXPECT_TRUE(group && config);
    if (!group || !config) return AutoRef<Node>();
    TiXmlDocument document;
    document.Parse(configuration.c_str());
    EXPECT_TRUE(config->loadAttribute(document.RootElement()));
    group->append(AutoRef<Node>(config.get()));
    return AutoRef<Node>(group.get());
  }
  std::string waterSource(const char* position, const char* dismax) const {
    return std::string("<soundsource position=\"") + position + "\" dismax=\"" + dismax +
           "\" file=\"" + water_ + "\"/>";
  }
  // The view's frame step for the ambient sounds, then the manager's.
  void frame() {
    view_.services().ambientSoundsUpdate(16, 0.016f);
    orvix::engine::audManager::instance()->update(16, 0.016f);
  }
  size_t plays() const { return device_->callsOf("play").size(); }

  client::view::MyView view_;
  LevelSounds sounds_;
  orvix::test::RecordingAudioDevice* device_ = nullptr;
  std::string water_;
  std::vector<std::string> music_;
};

TEST_F(LevelSoundWiringTest, AMapsLevelPlaysItsMusicAndStartsItsSoundSources) {
  const AutoRef<Node> shown =
      level("<node class=\"Nlevelconfig\"><BGMusic value=\"/music/valley.ogg\"/>" +
            waterSource("4,0,3", "30") + waterSource("500,0,0", "30") + "</node>");
  view_.getMainCamera().setPerspective(0.7854f, 1.0f, 0.01f, 300.0f);
  cvgame::world::MyViewPort port(view_);
  port.setLevel(shown.get());

  // The configuration's music plays with the view's gap; the camera keeps
  // the planes that the scripts gave it.
  EXPECT_EQ(music_, (std::vector<std::string>{"20000 /music/valley.ogg"}));
  EXPECT_EQ(view_.defaultPlaylist(), (std::vector<std::string>{"/music/valley.ogg"}));
  EXPECT_FLOAT_EQ(view_.getMainCamera().nearPlane, 0.01f);
  EXPECT_FLOAT_EQ(view_.getMainCamera().farPlane, 300.0f);

  // One emitter a source; the frame starts the one within its range, once
  // (its first start is logged), and the other stays silent.
  ASSERT_TRUE(view_.services().ambientSoundsUpdate);
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(plays(), 1u);
  EXPECT_TRUE(log_.contains("[Nsnd::play] playing " + water_ + " \r\n"));

  // The same map again keeps its sounds and its song.
  port.setLevel(shown.get());
  frame();
  EXPECT_EQ(plays(), 1u);
  EXPECT_EQ(music_.size(), 2u);
  EXPECT_EQ(music_.back(), "20000 /music/valley.ogg");

  // A level without music stops the song; its lone source is out of range.
  const AutoRef<Node> quiet =
      level("<node class=\"Nlevelconfig\">" + waterSource("90,0,0", "20") + "</node>");
  port.setLevel(quiet.get());
  EXPECT_EQ(music_.back(), "20000");
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_EQ(plays(), 1u);
  EXPECT_EQ(device_->callsOf("stop").size(), 1u);  // the first level's water stopped
}

// A level without a configuration gives the view none; the sound page's
// switch keeps a built set silent.
TEST_F(LevelSoundWiringTest, ConfigurationsAreFoundInTheLevelAndSoundOffKeepsTheSetSilent) {
  AutoRef<Group> bare(dynamic_cast<Group*>(q5Kernel_CreateObject("Group").get()));
  client::view::LevelConfig config;
  EXPECT_FALSE(ReadLevelConfig(bare.get(), view_.getMainCamera(), config));
  EXPECT_FALSE(ReadLevelConfig(nullptr, view_.getMainCamera(), config));
  const AutoRef<Node> shown =
      level("<node class=\"Nlevelconfig\">" + waterSource("1,0,0", "30") +
            "<BGMusic value=\"/a.ogg\"/><BGMusic value=\"/b.ogg\"/></node>");
  ASSERT_TRUE(ReadLevelConfig(shown.get(), view_.getMainCamera(), config));
  EXPECT_EQ(config.identity, orvix::engine::LookupNlevelconfig(shown.get()));
  EXPECT_EQ(config.music, (std::vector<std::string>{"/a.ogg", "/b.ogg"}));

  bool soundOn = false;
  LevelSounds sounds([&soundOn] { return soundOn; });
  sounds.build(config);
  ASSERT_EQ(sounds.set().nodes().size(), 1u);
  for (int i = 0; i < 3; ++i) sounds.update(16, 0.016f);
  EXPECT_EQ(plays(), 0u);
  soundOn = true;
  for (int i = 0; i < 3; ++i) sounds.update(16, 0.016f);
  EXPECT_EQ(plays(), 1u);
  sounds.clear();
  EXPECT_TRUE(sounds.set().nodes().empty());
  EXPECT_EQ(device_->callsOf("stop").size(), 1u);
}

}  // namespace
}  // namespace client::shell
