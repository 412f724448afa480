// The sound table over generated soundres.xml files, a recording audio
// output and a test world.
#include <gtest/gtest.h>
#include <lauxlib.h>
#include <lua.h>

#include "client/data/sound_db.h"
#include "data_folder.h"
#include "script/lua_manager.h"
#include "support/recording_audio.h"

namespace cvdata::test {
namespace {

// Every test drives one SoundDB against a recording audio output and a test world, so a sound is
// judged by the tag it returns and by the lines its source logs. Flat sounds get a source inside
// the play call; positioned ones wait in a queue until startQueued runs, and update then serves
// the playing ones. The table member is built before SetUp writes soundres.xml, so these tests
// rely on the file being read at first use. Audio output, world, sound parameters and Lua globals
// outlive a test, which is why TearDown resets them.
class SoundDBTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    SetAudioOutput(&audio_);
    SetSoundWorld(&world_);
    // The parameters are static, shared by all tables, so they are set here and again in TearDown
    // for tests that change them.
    SoundDB::setSoundParam(10.0f, 30.0f, 1.0f);
    // The order of elements matters: id 5 appears twice to show which path is kept, and id 6 has
    // no path, which ends the reading before id 7. The music elements stand ahead of that break,
    // with the two login tracks apart from each other.
    write("soundres.xml", dataXml({{"sound", {{"id", "5"}, {"path", "five.wav"}}},
                                   {"sound", {{"id", "5"}, {"path", "other.wav"}}},
                                   {"sound", {{"id", "8"}, {"path", "click.wav"}}},
                                   {"bgm_login", {{"path", "login1.ogg"}}},
                                   {"bgm_battle", {{"path", "battle.ogg"}}},
                                   {"bgm_login", {{"path", "login2.ogg"}}},
                                   {"bgm_select", {{"path", "select.ogg"}}},
                                   {"sound", {{"id", "6"}}},
                                   {"sound", {{"id", "7"}, {"path", "seven.wav"}}}}));
    // Loads succeed for the files named here. The path other.wav is left out, and step.wav is in
    // no element, so it can be played by name but not by id.
    for (const char* file : {"five.wav", "click.wav", "seven.wav", "step.wav"})
      audio_.files[file] = 1;
  }
  void TearDown() override {
    // The output and world are detached before the fixture's members are destroyed, so no global
    // pointer to them is left behind.
    SetAudioOutput(nullptr);
    SetSoundWorld(nullptr);
    SoundDB::setSoundParam(10.0f, 30.0f, 1.0f);
    run("SoundEx = nil; heard = nil");
    DataFolderTest::TearDown();
  }
  // A failed ASSERT leaves this helper but not the calling test, which goes on after the failure
  // is recorded. Chunks passed here should return no values, because luaL_dostring would leave
  // them on the stack that later checks measure.
  void run(const std::string& chunk) {
    lua_State* L = LuaManager::getInstance()->getCurrentState();
    ASSERT_EQ(luaL_dostring(L, chunk.c_str()), 0) << lua_tostring(L, -1);
  }
  // Hands back the log and leaves it empty, so a test can drop the start-up lines and then compare
  // what a single update wrote.
  std::vector<std::string> takeLog() { return std::exchange(audio_.log, {}); }
  // The log lines of one source.
  std::vector<std::string> of(const std::string& source) const {
    std::vector<std::string> lines;
    // The space after the name keeps "s1" from also matching the lines of "s10"; the name and that
    // space are then cut off.
    for (const std::string& line : audio_.log)
      if (line.starts_with(source + " ")) lines.push_back(line.substr(source.size() + 1));
    return lines;
  }

  RecordingAudio audio_;
  TestSoundWorld world_;
  SoundDB table_;
};

TEST_F(SoundDBTest, TheFileGivesSoundsUpToTheBrokenElementAndTheMusicLists) {
  EXPECT_EQ(table_.playSoundByID(5, false, {0, 0, 0}, false), 1u);
  EXPECT_EQ(table_.playSoundByID(5, false, {0, 0, 0}, true), 2u);
  EXPECT_EQ(audio_.loads["five.wav"], 1);  // loaded once, the first path kept
  EXPECT_EQ(audio_.loads.count("other.wav"), 0u);
  // A refused play returns 0 and uses up no tag: after tags 1 and 2 and two refusals, the play of
  // id 8 further down gets 3.
  EXPECT_EQ(table_.playSoundByID(7, false, {0, 0, 0}, false), 0u);  // after the broken element
  EXPECT_EQ(table_.loadSndBuffer(6), nullptr);
  // Comparing the whole log also shows that the file was parsed once, since its error line appears
  // a single time ahead of both lookups.
  EXPECT_EQ(log_.messages(),
            (std::vector<std::string>{"[SoundDB::loadRes] some error in xml file",
                                      "[SoundDB::loadSndBuffer] can't find sound 7.\r\n",
                                      "[SoundDB::loadSndBuffer] can't find sound 6.\r\n"}));
  using List = std::vector<std::string>;
  // Lists 0, 1 and 2 are login, select and battle, with tracks in file order. An index outside
  // them, above or below, falls back to list 0.
  EXPECT_EQ(table_.getMusicList(0), (List{"login1.ogg", "login2.ogg"}));
  EXPECT_EQ(table_.getMusicList(1), (List{"select.ogg"}));
  EXPECT_EQ(table_.getMusicList(2), (List{"battle.ogg"}));
  EXPECT_EQ(table_.getMusicList(7), (List{"login1.ogg", "login2.ogg"}));
  EXPECT_EQ(table_.getMusicList(-1), (List{"login1.ogg", "login2.ogg"}));
  // A sound whose file does not load is tried again at the next play.
  audio_.files.erase("click.wav");
  EXPECT_EQ(table_.playSoundByID(8, false, {0, 0, 0}, false), 0u);
  EXPECT_EQ(count("[SoundDB::loadSndBuffer] load sound click.wav failed.\r\n"), 1u);
  audio_.files["click.wav"] = 1;
  EXPECT_EQ(table_.playSoundByID(8, false, {0, 0, 0}, false), 3u);
  // The count is 2 because the failed attempt counts as well as the one that worked.
  EXPECT_EQ(audio_.loads["click.wav"], 2);
}

TEST_F(SoundDBTest, AFileWithoutRootGivesAnEmptyTableReadOnce) {
  write("soundres.xml", dataXml({{"sound", {{"id", "5"}, {"path", "five.wav"}}}}, "sounds"));
  // The first play finds no usable root and the second does not read again: the empty result is
  // kept, so the error is logged once.
  EXPECT_EQ(table_.playSoundByID(5, false, {0, 0, 0}, false), 0u);
  EXPECT_EQ(table_.playSoundByID(5, false, {0, 0, 0}, false), 0u);
  EXPECT_EQ(count("[SoundDB::loadRes]no root. \n"), 1u);
  EXPECT_TRUE(table_.getMusicList(0).empty());
}

TEST_F(SoundDBTest, FlatSoundsPlayAtOnceRelativeToTheListener) {
  // Values unlike those of SetUp prove that the current parameters reach the source.
  SoundDB::setSoundParam(2.0f, 50.0f, 0.5f);
  // The position passed here is ignored for a flat sound: the source is set to 0,0,0 and made
  // relative to the listener.
  EXPECT_EQ(table_.playSoundByName("step.wav", false, {4, 5, 6}, true), 1u);
  EXPECT_EQ(of("s1"),
            (std::vector<std::string>{"reference 2", "maximum 50", "rolloff 0.5", "relative 1",
                                      "position 0,0,0", "buffer step.wav", "loop 1", "play"}));
  EXPECT_TRUE(table_.isTagPlaying(1));
  // A file that cannot be loaded gives 0 and takes no tag, so the next sound gets 2.
  EXPECT_EQ(table_.playSoundByName("none.wav", false, {0, 0, 0}, false), 0u);
  // The interface's own sound, or the default click for an element without one.
  EXPECT_EQ(table_.playInterfaceSound(5), 2u);
  EXPECT_EQ(table_.playInterfaceSound(0), 3u);
  EXPECT_EQ(of("s3").at(5), "buffer click.wav");
  // A character sound without a character plays flat.
  EXPECT_EQ(table_.playSoundByIDOnChar(5, nullptr, false), 4u);
  EXPECT_EQ(of("s4").at(3), "relative 1");
  // Flat sounds skip the queue, so nothing waits although four have started.
  EXPECT_EQ(table_.pendingCount(), 0u);
  // No source: nothing plays.
  audio_.refuseSources = true;
  EXPECT_EQ(table_.playSoundByID(5, false, {0, 0, 0}, false), 0u);
  SetAudioOutput(nullptr);
  EXPECT_EQ(table_.playSoundByName("step.wav", false, {0, 0, 0}, false), 0u);
}

TEST_F(SoundDBTest, PositionedSoundsAreHeardCloserThanTheMaximum) {
  // The listener stands away from the origin, so a check that measured from 0,0,0 instead would
  // fail these rows.
  world_.at = {100, 0, 100};
  struct Row {
    float distance;
    float reference, maximum, rolloff;
    bool queued;
  };
  // The limit itself is out of hearing: 29.9 is queued and 30.0 is not. Both limits fit reference
  // + (maximum - reference) / rolloff: 10 + 20 / 1 = 30 and 10 + 20 / 0.5 = 50, so a lower rolloff
  // carries further than the maximum.
  const Row rows[] = {
      {29.9f, 10, 30, 1, true},    {30.0f, 10, 30, 1, false},    {0.0f, 10, 30, 1, true},
      {49.0f, 10, 30, 0.5f, true}, {50.0f, 10, 30, 0.5f, false},
  };
  for (const Row& row : rows) {
    // A new table for each row keeps earlier requests out of the pending count.
    SoundDB table;
    SoundDB::setSoundParam(row.reference, row.maximum, row.rolloff);
    const uint32_t tag = table.playSoundByID(5, true, {100, 0, 100 + row.distance}, false);
    EXPECT_EQ(tag != 0, row.queued) << row.distance << " " << row.rolloff;
    EXPECT_EQ(table.pendingCount(), row.queued ? 1u : 0u);
  }
  EXPECT_TRUE(audio_.sources.empty());  // nothing starts before the frame
}

TEST_F(SoundDBTest, AFrameStartsTheEightNearestAndDropsTheRest) {
  std::vector<uint32_t> tags;
  for (int i = 0; i < 10; ++i) {
    // Multiplying by 7 modulo 10 yields each distance from 0 to 9 once, out of order, so starting
    // in request order would be noticed.
    const float distance = static_cast<float>((i * 7) % 10);  // 0, 7, 4, 1, 8, 5, 2, 9, 6, 3
    tags.push_back(table_.playSoundByID(5, true, {distance, 0, 0}, i == 0));
  }
  EXPECT_EQ(table_.pendingCount(), 10u);
  // One call empties the queue: eight requests get sources and the other two are discarded, not
  // kept for the next frame. The two arguments reappear in each source's update line.
  table_.startQueued(4321, 0.016f);
  EXPECT_EQ(table_.pendingCount(), 0u);
  ASSERT_EQ(audio_.sources.size(), 8u);
  // Nearest first: distances 0 to 7, the requests 0, 3, 6, 9, 2, 5, 8, 1.
  const int order[8] = {0, 3, 6, 9, 2, 5, 8, 1};
  for (int n = 0; n < 8; ++n) {
    const std::string source = "s" + std::to_string(n + 1);
    const std::string x = std::to_string(n);
    EXPECT_EQ(of(source),
              (std::vector<std::string>{"reference 10", "maximum 30", "rolloff 1", "relative 0",
                                        "position " + x + ",0,0", "buffer five.wav",
                                        std::string("loop ") + (order[n] == 0 ? "1" : "0"), "play",
                                        "update 4321 0.016"}))
        << source;
    EXPECT_TRUE(table_.isTagPlaying(tags[order[n]])) << n;
  }
  // The two farthest (8 and 9: requests 4 and 7) are forgotten.
  EXPECT_FALSE(table_.stopSound(tags[4]));
  EXPECT_FALSE(table_.stopSound(tags[7]));
  // Tags count from 1, so request 4 holds tag 5.
  EXPECT_TRUE(logged("[SoundDB::stopSound]: no sound tag found! nIndex<5> \r\n"));
  EXPECT_TRUE(table_.stopSound(tags[0]));
  EXPECT_EQ(audio_.source(1)->playing, false);
}

TEST_F(SoundDBTest, AtMostThirteenRequestsWaitAndNoSourceDropsARequest) {
  // The limit is tested before a request is added: with 12 waiting the 13th still enters, and with
  // 13 waiting the next is refused.
  for (int i = 0; i < 13; ++i) EXPECT_NE(table_.playSoundByID(5, true, {1, 0, 0}, false), 0u);
  EXPECT_EQ(table_.playSoundByID(5, true, {1, 0, 0}, false), 0u);  // more than 12 wait
  EXPECT_EQ(table_.pendingCount(), 13u);
  audio_.refuseSources = true;
  // A request that gets no source is dropped rather than retried, so its tag is unknown
  // afterwards.
  table_.startQueued(0, 0);
  EXPECT_EQ(table_.pendingCount(), 0u);
  EXPECT_EQ(table_.playingCount(), 0u);
  EXPECT_FALSE(table_.stopSound(1));
}

TEST_F(SoundDBTest, StopAndResetReachPendingAndPlayingSounds) {
  SoundCharacter hero{{1, 42}, {3, 0, 0}};
  SoundCharacter other{{1, 43}, {5, 0, 0}};
  world_.characters = {&hero, &other};
  const uint32_t pending = table_.playSoundByID(5, true, {2, 0, 0}, false);
  const uint32_t moved = table_.playSoundByID(5, true, {1, 0, 0}, false);
  // The character is bound before any source exists, and the binding must survive the start: the
  // first update below places the sound at the hero and not at 1,0,0.
  EXPECT_TRUE(table_.resetSoundEntity(moved, hero.entity));  // while pending
  EXPECT_TRUE(table_.stopSound(pending));                    // a pending one leaves the queue
  EXPECT_EQ(table_.pendingCount(), 1u);
  EXPECT_FALSE(table_.resetSoundEntity(pending, hero.entity));
  EXPECT_TRUE(logged("[SoundDB::resetSoundEntity]: no sound tag found! nIndex<1> \r\n"));
  table_.startQueued(0, 0);
  ASSERT_EQ(audio_.sources.size(), 1u);
  takeLog();
  hero.position = {4, 0, 0};
  // Each update looks up the bound character's current position, so moving the hero is enough to
  // move the source.
  table_.update();
  EXPECT_EQ(audio_.log, (std::vector<std::string>{"s1 position 4,0,0"}));  // follows the hero
  EXPECT_TRUE(table_.resetSoundEntity(moved, other.entity));
  takeLog();
  table_.update();
  EXPECT_EQ(audio_.log, (std::vector<std::string>{"s1 position 5,0,0"}));
  // Outside the game no character is followed.
  world_.game = false;
  takeLog();
  table_.update();
  EXPECT_TRUE(audio_.log.empty());
  world_.game = true;
  // A finished source: the character forgets the tag and so does the table.
  audio_.source(1)->playing = false;
  table_.update();
  // The character bound last is told about the end of the sound, with the tag it should forget.
  EXPECT_EQ(other.cleared, (std::vector<uint32_t>{moved}));
  EXPECT_EQ(table_.playingCount(), 0u);
  EXPECT_FALSE(table_.isTagPlaying(moved));
  EXPECT_FALSE(table_.stopSound(moved));
}

TEST_F(SoundDBTest, CharacterSoundsAndRecycledSources) {
  SoundCharacter hero{{2, 7}, {0, 0, 12}};
  world_.characters = {&hero};
  const uint32_t tag = table_.playSoundByIDOnChar(5, hero.handle(), true);
  table_.startQueued(0, 0);
  EXPECT_TRUE(table_.isTagPlaying(tag));
  // The position comes from the character, whose distance of 12 is within the limit of 30.
  EXPECT_EQ(of("s1").at(4), "position 0,0,12");
  // The audio manager hands the same source out again: its old tag goes.
  audio_.freed.push_back(audio_.source(1));
  const uint32_t next = table_.playSoundByID(5, false, {0, 0, 0}, false);
  // Two tags on one source would let a stop of the old tag silence the new sound, so the old tag
  // must be unknown and the playing count stay at 1.
  EXPECT_FALSE(table_.isTagPlaying(tag));
  EXPECT_TRUE(table_.isTagPlaying(next));
  EXPECT_FALSE(table_.stopSound(tag));
  EXPECT_EQ(table_.playingCount(), 1u);
  table_.clear();
  EXPECT_EQ(table_.playingCount(), 0u);
  EXPECT_FALSE(table_.stopSound(next));
}

TEST_F(SoundDBTest, TagsNeverWrapToZero) {
  // Zero means that nothing played, so the counter has to step over it: after 0xFFFFFFFF comes 1.
  // Queued sounds draw from the same counter, hence 2.
  table_.setLastTag(0xFFFFFFFEu);
  EXPECT_EQ(table_.playSoundByID(5, false, {0, 0, 0}, false), 0xFFFFFFFFu);
  EXPECT_EQ(table_.playSoundByID(5, false, {0, 0, 0}, false), 1u);
  EXPECT_EQ(table_.playSoundByID(5, true, {1, 0, 0}, false), 2u);
}

TEST_F(SoundDBTest, TheScriptSoundCallOut) {
  SoundCharacter hero{{1, 42}, {0, 0, 0}};
  const Vector3f at(1.5f, 2, 3);
  // A missing SoundEx table and a table without the function both give 0 instead of an error.
  EXPECT_EQ(table_.playSoundByNameScript("a.wav", true, &at, false, nullptr, true), 0);
  run("SoundEx = {}");
  EXPECT_EQ(table_.playSoundByNameScript("a.wav", true, &at, false, nullptr, true), 0);
  // The stub writes its arguments into the global heard and returns 17. It counts them with
  // select('#', ...), which includes nil ones, whereas the length of a table holding nil is
  // unreliable.
  run("SoundEx = { playSoundByNameXYZ = function(...)\n"
      "  local a = {...}\n"
      "  heard = string.format('%s %s %g %g %g %s %s %s %d', tostring(a[1]), tostring(a[2]),\n"
      "    a[3], a[4], a[5], tostring(a[6]), a[7] and tostring(a[7].id) or 'nil',\n"
      "    tostring(a[8]), select('#', ...))\n"
      "  return 17 end }");
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  // The call-out must leave the Lua stack as it found it; the same height is checked again at the
  // end, after a script error.
  const int top = lua_gettop(L);
  EXPECT_EQ(table_.playSoundByNameScript("a.wav", true, &at, false, hero.handle(), true), 17);
  EXPECT_EQ(lua_gettop(L), top);
  lua_getglobal(L, "heard");
  EXPECT_STREQ(lua_tostring(L, -1), "a.wav true 1.5 2 3 false 42 true 8");
  lua_pop(L, 1);
  // A null position becomes three zeros and a null character becomes nil, so the script still
  // receives eight arguments in fixed places.
  EXPECT_EQ(table_.playSoundByNameScript("b.wav", false, nullptr, true, nullptr, false), 17);
  lua_getglobal(L, "heard");
  EXPECT_STREQ(lua_tostring(L, -1), "b.wav false 0 0 0 true nil false 8");
  lua_pop(L, 1);
  run("SoundEx.playSoundByNameXYZ = function() error('muted') end");
  EXPECT_EQ(table_.playSoundByNameScript("a.wav", true, &at, false, nullptr, true), 0);
  bool found = false;
  // Start and end are compared separately because Lua puts the chunk name and line in front of the
  // error text.
  for (const std::string& line : log_.messages())
    found = found || (line.starts_with("[LUA]error occurred when call [SoundDB::playSound] "
                                       "SoundEx.playSoundByNameXYZ. bug: ") &&
                      line.ends_with("muted !\r\n"));
  EXPECT_TRUE(found);
  EXPECT_EQ(lua_gettop(L), top);
}

// The results for id 3 fit blocks starting at 1000, 1200 and 1400. No fixture is needed, as these
// static functions are called without a table.
TEST(SoundIdBlocks, EventSuccessAndFailure) {
  EXPECT_EQ(SoundDB::eventSoundId(3), 1003);
  EXPECT_EQ(SoundDB::successSoundId(3), 1203);
  EXPECT_EQ(SoundDB::failSoundId(3), 1403);
}

}  // namespace
}  // namespace cvdata::test
