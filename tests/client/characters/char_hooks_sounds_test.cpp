// The capped sounds of the characters (the footsteps): a sound plays
// through "SoundEx.playSoundByNameXYZ" while at most five of them still
// play, and the handles of those that ended are forgotten first.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/characters/client_char_base.h"
#include "client/data/sound_db.h"
#include "kind_points_fixture.h"
#include "support/recording_audio.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharBase;
using cvdata::SoundDB;

class CharHooksSoundsTest : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    character_ = std::make_unique<CClientCharBase>(0);
    audio_.files["step.wav"] = 1;
    cvdata::SetAudioOutput(&audio_);
    // The script's plays hand out the tags of flat sounds that the sound
    // table really plays, one after another (0 when none is left).
    ASSERT_TRUE(
        run("tags = {}\n"
            "SoundEx = { playSoundByNameXYZ = function(name, flag, x, y, z, option, char, only)\n"
            "  rec('play', name, flag, x, y, z, option, char, only)\n"
            "  return table.remove(tags, 1) or 0\n"
            "end }"));
  }
  void TearDown() override {
    SoundDB::instance().clear();
    cvdata::SetAudioOutput(nullptr);
    EXPECT_TRUE(run("tags = nil; SoundEx = nil"));
    character_.reset();
    KindTest::TearDown();
  }
  // A flat sound that plays until the test stops it; its tag goes to the
  // script's list.
  uint32_t startSound() {
    const uint32_t tag = SoundDB::instance().playSoundByName("step.wav", false, {}, false);
    EXPECT_NE(tag, 0u);
    EXPECT_TRUE(run("tags[#tags + 1] = " + std::to_string(tag)));
    return tag;
  }
  void endSound(size_t source) {
    audio_.source(source)->playing = false;
    SoundDB::instance().update();
  }

  cvdata::test::RecordingAudio audio_;
  // Made after the character classes are registered.
  std::unique_ptr<CClientCharBase> character_;
};

TEST_F(CharHooksSoundsTest, SixStillPlayingRefuseAndFivePlay) {
  const orvix::math::Vector3f at(1, 2, 3);
  std::vector<uint32_t> tags;
  for (int i = 0; i < 8; ++i) tags.push_back(startSound());
  // Six plays fill the list; the seventh is refused without asking the
  // script.
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(character_->playLimitedSound("step.wav", at), tags[i]);
    EXPECT_EQ(CClientCharBase::limitedSoundCount(), i + 1);
  }
  EXPECT_EQ(calls().size(), 6u);
  EXPECT_EQ(calls().front(), "play step.wav true 1 2 3 false nil false");
  EXPECT_EQ(character_->playLimitedSound("step.wav", at), 0u);
  EXPECT_EQ(calls().size(), 6u);
  // One ends: five remain and the next plays, six again.
  endSound(2);
  EXPECT_EQ(CClientCharBase::limitedSoundCount(), 5u);
  EXPECT_EQ(character_->playLimitedSound("step.wav", at), tags[6]);
  EXPECT_EQ(CClientCharBase::limitedSoundCount(), 6u);
  EXPECT_EQ(calls().size(), 7u);
  // The seven end: only the next play is kept.
  for (size_t source = 1; source <= 7; ++source) endSound(source);
  EXPECT_EQ(character_->playLimitedSound("step.wav", at), tags[7]);
  EXPECT_EQ(CClientCharBase::limitedSoundCount(), 1u);
}

TEST_F(CharHooksSoundsTest, APlayThatFailsIsNotKept) {
  const orvix::math::Vector3f at(0, 0, 0);
  // No tag left: the script answers 0.
  EXPECT_EQ(character_->playLimitedSound("step.wav", at), 0u);
  EXPECT_EQ(CClientCharBase::limitedSoundCount(), 0u);
  // Without the script's function nothing plays.
  ASSERT_TRUE(run("SoundEx = nil"));
  startSound();
  EXPECT_EQ(character_->playLimitedSound("step.wav", at), 0u);
  EXPECT_EQ(CClientCharBase::limitedSoundCount(), 0u);
  // A raising script is the failure line and 0.
  ASSERT_TRUE(run("SoundEx = { playSoundByNameXYZ = function() error('no sound') end }"));
  log_.clear();
  EXPECT_EQ(character_->playLimitedSound("step.wav", at), 0u);
  EXPECT_EQ(linesWith(failureLine("[SoundDB::playSound] SoundEx.playSoundByNameXYZ", "")), 1);
  EXPECT_EQ(CClientCharBase::limitedSoundCount(), 0u);
}

}  // namespace
}  // namespace cvchars::test
