// The sounds a character plays: by the sound table's id, by name at its
// position, the file form that falls back to the look's first speech, and
// the look's speeches by kind. The exclusive sounds and the speeches wait while the character's
// first speech tag is held; the others play anyway.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/characters/char_model_config.h"
#include "client/characters/client_char_base.h"
#include "client/data/data_writer.h"
#include "client/data/sound_db.h"
#include "kind_points_fixture.h"
#include "suite_data_folder.h"
#include "support/recording_audio.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharBase;
using cvdata::SoundDB;

class CharSoundMembersTest : public KindTest {
 protected:
  // The sound table of the process reads its file from this folder on its
  // first need.
  static void SetUpTestSuite() {
    data_.open({{"soundres.xml",
                 cvdata::test::dataXml({{"sound", {{"id", "5"}, {"path", "boom.wav"}}},
                                        {"sound", {{"id", "6"}, {"path", "gone.wav"}}}})}});
  }
  static void TearDownTestSuite() { data_.close(); }
  void SetUp() override {
    KindTest::SetUp();
    for (const char* file : {"hi.wav", "atk.wav", "boom.wav", "idle.wav"}) audio_.files[file] = 1;
    cvdata::SetAudioOutput(&audio_);
    look_._strSpeakHi = "hi.wav";
    look_._strAtkSpeak = "atk.wav";
    look_._strIdleSpeak = "idle.wav";
    look_._strDieSpeak = "missing.wav";
    character_._pModelConfig = &look_;
    luabind::globals(L)["c"] = luabind::object(L, &character_);
  }
  void TearDown() override {
    // The process's sound table lets go of this test's sources.
    while (SoundDB::instance().pendingCount() > 0) SoundDB::instance().startQueued(0, 0.0f);
    SoundDB::instance().clear();
    cvdata::SetAudioOutput(nullptr);
    character_._pModelConfig = nullptr;
    EXPECT_TRUE(run("c = nil; got = nil"));
    KindTest::TearDown();
  }

  cvdata::test::RecordingAudio audio_;
  client::characters::CharModelConfig look_;
  CClientCharBase character_{0};
  static SuiteDataFolder data_;
};

SuiteDataFolder CharSoundMembersTest::data_;

TEST_F(CharSoundMembersTest, SpeechesWaitForTheOneHeldAndTheOthersPlay) {
  struct Step {
    const char* call;
    bool plays;
    const char* loads;  // the file loaded, "" none
    int speech;         // the speech tag after it: -1 as before, 0 none, 1 this call's
    bool ended;         // the held speech ended before the call
  };
  const Step steps[] = {
      {"c:playSound(5, false, true)", true, "boom.wav", 1, false},
      {"c:playSound(5, false, true)", false, "", -1, false},
      {"c:playSound(5, true, false)", true, "", -1, false},
      {"c:playModelSpeakByType(2)", false, "", -1, false},
      {"c:playSound(6, false, true)", false, "gone.wav", 0, true},
      {"c:playSound(7, false, false)", false, "", 0, true},
      {"c:playModelSpeakByType(2)", true, "atk.wav", 1, false},
      {"c:playModelSpeakByType(1)", false, "", -1, false},
      {"c:playSoundByName('boom.wav', false, true)", false, "", -1, false},
      {"c:playSoundFile(nil, false, true)", false, "", -1, false},
      {"c:playSoundByName('boom.wav', false, false)", true, "boom.wav", -1, false},
      {"c:playSoundFile('boom.wav', true, false)", true, "boom.wav", -1, false},
      {"c:playSoundFile(nil, false, true)", true, "hi.wav", 1, true},
      {"c:playSoundFile('', false, false)", true, "hi.wav", 0, true},
      {"c:playSoundByName('boom.wav', false, true)", true, "boom.wav", 1, true},
      {"c:playSoundByName('gone.wav', false, true)", false, "gone.wav", 0, true},
      {"c:playModelSpeakByType(10)", true, "idle.wav", 1, true},
      {"c:playModelSpeakByType(9)", false, "missing.wav", 0, true},
      {"c:playModelSpeakByType(8)", false, "", 0, true},
      {"c:playModelSpeakByType(0)", false, "", 0, true},
      {"c:playModelSpeakByType(11)", false, "", 0, true},
  };
  for (const Step& s : steps) {
    if (s.ended) character_._anLinkedId[0] = 0;
    const uint32_t held = character_._anLinkedId[0];
    audio_.loads.clear();
    const uint32_t tag = value<uint32_t>(s.call);
    EXPECT_EQ(tag != 0, s.plays) << s.call;
    std::map<std::string, int> loads;
    if (*s.loads != '\0') loads[s.loads] = 1;
    EXPECT_EQ(audio_.loads, loads) << s.call;
    const uint32_t expected = s.speech < 0 ? held : s.speech == 0 ? 0 : tag;
    EXPECT_EQ(character_._anLinkedId[0], expected) << s.call;
    SoundDB::instance().startQueued(0, 0.0f);
  }
  // Without a look there is no speech to fall back to.
  character_._pModelConfig = nullptr;
  character_._anLinkedId[0] = 0;
  audio_.loads.clear();
  EXPECT_EQ(shown("c:playSoundFile(nil, false, false) .. ' ' .. c:playModelSpeakByType(1)"), "0 0");
  EXPECT_TRUE(audio_.loads.empty());
}

}  // namespace
}  // namespace cvchars::test
