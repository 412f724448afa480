// The GM console on the headless game object: which lines it takes, the
// request every command word sends with its bytes, the commands that send
// nothing, the help lines, the commands of the client alone, the code of
// the client that the configuration must allow, the dump of "crash", and
// the names and texts cut to their room.
#include <gtest/gtest.h>

#include <lua.h>

#include <string>
#include <vector>

#include "gm_console_fixture.h"
#include "script/event_dispatcher.h"

namespace cvgame::world::test {
namespace {

using cvgame::msg::Bytes;

// Feeds chat lines to the game object through line() and checks the traces each one leaves:
// request frames on the recording connection, calls noted in recorder_, notices, system lines and
// log lines. An answer of 0 means the console took the line, 3 that it goes on as chat. A test
// sets the permission word first, since the console takes no line while that word is zero. The
// recorders only grow, so a loop over cases clears the one it compares before each line. Expected
// frames mostly come from command(), while a few are spelled out byte by byte to check the layout
// itself.
class GmConsoleTest : public GmConsoleGameTest {};

// Kept outside the fixture because the event handler is a plain function pointer and cannot
// capture the test object. The test that uses it empties it first.
std::vector<std::string> g_gmEvents;
// Writes type and both data words as one text, so an event of type 26 with zero data becomes "26 0
// 0" and a whole sequence can be compared at once.
void noteGmEvent(const orvix::kernel::CustomEvent* event, uint32_t) {
  g_gmEvents.push_back(std::to_string(event->type) + " " + std::to_string(event->data1) + " " +
                       std::to_string(event->data2));
}

// The answer 3 hands the line back to the chat. Nothing may be printed or sent on the way, or the
// player would see the line twice.
TEST_F(GmConsoleTest, LinesThatAreNoCommandGoOnAsChat) {
  EXPECT_EQ(line("/help"), 3) << "no GM word: the line is an emote";
  EXPECT_TRUE(systemLines_.empty());
  // With every bit set, the lines below can only be refused for their form: an unknown word, a
  // lone slash, no slash, or a blank before the slash.
  setGmWord(kAllBits);
  for (const char* text : {"/w hello", "hello", "/", "/unknown 1 2", "help", " /help"})
    EXPECT_EQ(line(text), 3) << text;
  // A null text must be answered like ordinary chat and not be read.
  EXPECT_EQ(game_->OnDlgChatBtnSend(nullptr), 3);
  EXPECT_TRUE(sent().empty());
  EXPECT_TRUE(systemLines_.empty());
}

// The word is read from the raw record, lowest byte first, so bytes 299 to 302 form it. The offset
// is odd, so a layout change that aligns the field would move it and break this test.
TEST_F(GmConsoleTest, TheGmWordIsTheUserRecordsWordAt299) {
  uint8_t* record = game_->userProperty();
  record[299] = 0x01;
  EXPECT_EQ(game_->gmPermission(), 1u);
  // Byte 302 is the top byte: 0x80 shifted by 24 bits is 0x80000000, and the 1 set before in byte
  // 299 stays, which gives 0x80000001.
  record[302] = 0x80;
  EXPECT_EQ(game_->gmPermission(), 0x80000001u);
}

// Each command word that asks the server, with what it sends; B, C and D
// go out as floats, a named command without a name carries the user's.
TEST_F(GmConsoleTest, EveryRequestWordSendsItsCommandBytes) {
  // All bits are granted so that one table can cover every word, whichever bit it needs.
  setGmWord(kAllBits);
  // Some numbers are packed two to a field. "/addpet 7 3 1" sends 1 * 65536 + 3 = 65539 as B, and
  // "/vsmob 1 2 3 4" sends 2 * 65536 + 1 = 131073 as A and 4 * 65536 + 3 = 262147 as B. Both
  // floats hold their whole number exactly, as they lie below 2^24.
  struct Case {
    // The command word is matched without regard to case, as "/ADDITEM" shows.
    const char* line;
    // Where free text follows the header, a number field holds its length: 7 for "npc.lua" in B, 7
    // for "Bad Guy" in A. Blanks before the text are dropped, so "/luarenew 12   say()" counts 5.
    // "/roll" falls back to 100 when its number is absent or 0.
    Bytes bytes;
  } cases[] = {
      {"/additem 5 2", command(1, 5, 2.0f, 0, 0, "me")},
      {"/ADDITEM 5 2 bob", command(1, 5, 2.0f, 0, 0, "bob")},
      {"/addpet 7 3 1 bob", command(2, 7, 65539.0f, 0, 0, "bob")},
      {"/teleport 2 1.5 2.5 3.5 bob", command(3, 2, 1.5f, 2.5f, 3.5f, "bob")},
      {"/battle 1", command(4, 1)},
      {"/learnskill 9 2", command(5, 9, 2.0f, 0, 0, "me")},
      {"/forgetskill 3 bob", command(6, 3, 0, 0, 0, "bob")},
      {"/learnpro 1 20", command(7, 1, 20.0f, 0, 0, "me")},
      {"/learnrecipe 1 300", command(8, 1, 300.0f, 0, 0, "me")},
      {"/rebirth", command(10, 0, 0, 0, 0, "me")},
      {"/rebirth bob", command(10, 0, 0, 0, 0, "bob")},
      {"/learnpetskill 4 5", command(11, 4, 5.0f, 0, 0, "me")},
      {"/luarenew 1 npc.lua", command(12, 1, 7.0f, 0, 0, nullptr, "npc.lua")},
      {"/luarenew 12   say()", command(12, 12, 5.0f, 0, 0, nullptr, "say()")},
      {"/reduceendure 6 7", command(13, 6, 7.0f)},
      {"/levelup 3", command(14, 3, 0, 0, 0, "me")},
      {"/killmonster 8 9", command(15, 8, 9.0f)},
      {"/playercount", command(16)},
      {"/petlevelup 10", command(17, 10, 0, 0, 0, "me")},
      {"/petinfo", command(18)},
      {"/kick Bad Guy", command(19, 7, 0, 0, 0, nullptr, "Bad Guy")},
      {"/summon Ann", command(20, 3, 0, 0, 0, nullptr, "Ann")},
      {"/addcoin 100", command(21, 100, 0, 0, 0, "me")},
      {"/battlewin", command(22)},
      {"/battleescape", command(23)},
      {"/battleroledead", command(24)},
      {"/battlepetdead", command(25)},
      {"/battlerolepetdead", command(26)},
      {"/nospeaking 5 bob", command(27, 5, 0, 0, 0, "bob")},
      {"/lockrole 6", command(28, 6, 0, 0, 0, "me")},
      {"/lockaccount 7", command(29, 7, 0, 0, 0, "me")},
      {"/addpoint 1 5", command(30, 1, 5.0f)},
      {"/addpetpoint 2 6", command(31, 2, 6.0f)},
      {"/movespeed 5", command(32, 5)},
      {"/movespeed", command(32, 0)},
      {"/woyaoqian 1000", command(33, 1000)},
      {"/taskcomplete 7 1", command(35, 7, 1.0f)},
      {"/taskcomplete 7", command(35, 7)},
      {"/vsmob 1 2 3 4", command(36, 2 * 65536 + 1, 4.0f * 65536.0f + 3.0f)},
      {"/npcstate 1 2", command(43, 1, 2.0f)},
      {"/openbook", command(46)},
      {"/functest 1 2", command(47, 1, 2.0f)},
      {"/invisible 1", command(51, 1)},
      {"/addrp 1 2", command(52, 1, 2.0f, 0, 0, "me")},
      {"/setextdata 5 10", command(55, 5, 10.0f)},
      {"/clearextdata 5", command(56, 5)},
      {"/clearextdata", command(57)},
      {"/addmercenary 9", command(58, 9, 0, 0, 0, "me")},
      {"/kill", command(59)},
      {"/modifyreputation 1 5", command(60, 1, 5.0f)},
      {"/addnpc 11 12", command(61, 11)},
      {"/teleportgroup 2", command(62, 2, 0, 0, 0, "me")},
      {"/revive", command(63, 0, 0, 0, 0, "me")},
      {"/learnemote 3", command(64, 3)},
      {"/roll", command(65, 100)},
      {"/roll 0", command(65, 100)},
      {"/roll 6", command(65, 6)},
  };
  for (const Case& c : cases) {
    // Without this the frames of earlier cases would stay in the list, and the count of one would
    // fail from the second case on.
    connection_.requests.clear();
    EXPECT_EQ(line(c.line), 0) << c.line;
    // Stops the test here if nothing was sent, because the next lines index the first frame.
    ASSERT_EQ(sent().size(), 1u) << c.line;
    EXPECT_EQ(sent()[0], c.bytes) << c.line;
    // The wrap flag is no part of the bytes, so it needs its own check.
    EXPECT_TRUE(connection_.requests[0].wrap) << c.line;
  }
}

// Spelled out by hand, not built with command(): that helper uses the same encoder family as the
// console, so a wrong layout there would agree with itself and go unseen.
TEST_F(GmConsoleTest, TheNamedShapeCarriesTheNameAfterItsHeader) {
  setGmWord(1);
  ASSERT_EQ(line("/additem 5 2"), 0);
  // The id 0x01A6 goes low byte first, then code 1 and A = 5 as four bytes. B is the float 2.0,
  // whose bytes are 00 00 00 40. The following 2 is the length of "me", and the name comes after
  // the 27 header bytes without a closing NUL.
  const Bytes expected = {0xA6, 0x01, 1, 5, 0, 0, 0, 0x00, 0x00, 0x00, 0x40, 2, 0,   0,  0,
                          0,    0,    0, 0, 0, 0, 0, 0,    0,    0,    0,    0, 'm', 'e'};
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(sent()[0], expected);
}

// "/revive" takes no name from the line. A targeted player supplies it, otherwise the user does,
// which is why the table of all words expects "me" for the same line.
TEST_F(GmConsoleTest, ReviveNamesTheTargetPlayerUpToItsFirstBlank) {
  setGmWord(0x80);
  CClientCharPlayer* other = player("Ann Lee", 5);
  // The target is set by kind and MPID, so the player has to be in view under that id for its name
  // to be found.
  me_->setTargetInfo(ENTITY_PLAYER, 0, other->MPID);
  ASSERT_EQ(line("/revive"), 0);
  ASSERT_EQ(sent().size(), 1u);
  // "Ann Lee" goes out as "Ann": the name ends at the blank.
  EXPECT_EQ(sent()[0], command(63, 0, 0, 0, 0, "Ann"));
}

// These four words do not use the GM command frame. Each has its own message id, so the expected
// bytes are written out in full.
TEST_F(GmConsoleTest, TheHomeSettingsSendTheirOwnMessages) {
  setGmWord(1);
  struct Case {
    const char* line;
    // The id comes first, low byte first, then the value as four bytes. "/sethomelimit 2 50" puts
    // the 2 in a single byte before the four bytes of 50, and "/homeweekcheck" is the bare id.
    Bytes bytes;
  } cases[] = {
      {"/sethomechecktime 30", {0x9E, 0x03, 30, 0, 0, 0}},
      {"/sethomefeedtime 40", {0xAE, 0x03, 40, 0, 0, 0}},
      {"/homeweekcheck", {0xB0, 0x03}},
      {"/sethomelimit 2 50", {0xDC, 0x03, 2, 50, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    connection_.requests.clear();
    EXPECT_EQ(line(c.line), 0) << c.line;
    ASSERT_EQ(sent().size(), 1u) << c.line;
    EXPECT_EQ(sent()[0], c.bytes) << c.line;
  }
  // recorder_ is not cleared in the loop, so the count of one covers all four lines.
  EXPECT_EQ(noted("port:feed time 40"), 1u) << "the feed time is stored before it is sent";
}

// A command word whose bit is missing, whose arguments are missing or
// whose number is out of range does nothing, and the line is no chat.
TEST_F(GmConsoleTest, CommandsWithoutTheirBitArgumentsOrRangeSendNothing) {
  // The word is not zero, so the lines count as console commands, but its one bit belongs to none
  // of the words below. That is the difference from a zero word, where the same lines would go on
  // as chat with the answer 3.
  setGmWord(0x80000000u);
  for (const char* text : {"/additem 5 2", "/battlewin", "/kick bob", "/broadcast hi", "/lua x=1",
                           "/crash", "/sethomelimit 1 2", "/revive"})
    EXPECT_EQ(line(text), 0) << text;
  // From here on the bits are all there, so a silent command can only be due to its arguments.
  setGmWord(kAllBits);
  // Both a missing argument and one made only of blanks count as absent: "/additem " and
  // "/luarenew 1   " do nothing. For "/modifyreputation" the value 1000000 is already out of
  // range.
  for (const char* text : {"/modifyreputation 1",
                           "/modifyreputation 1 1000000",
                           "/additem",
                           "/additem ",
                           "/teleportgroup 0",
                           "/nospeaking 0 bob",
                           "/lockrole -1",
                           "/lockaccount 0",
                           "/functest",
                           "/battle",
                           "/invisible",
                           "/kick",
                           "/reload",
                           "/view",
                           "/effect",
                           "/camera",
                           "/co",
                           "/luarenew",
                           "/luarenew 1",
                           "/luarenew 1   ",
                           "/reload nothing",
                           "/view nothing"})
    EXPECT_EQ(line(text), 0) << text;
  // Checked once for both loops, as nothing was cleared in between; a single stray frame from any
  // line fails here.
  EXPECT_TRUE(sent().empty());
  // Covers the local side as well: no dump for "/crash" without its bit, no dialog for "/view
  // nothing", no reload for "/reload nothing".
  EXPECT_TRUE(recorder_.calls.empty());
}

TEST_F(GmConsoleTest, HelpPrintsItsLinesIntoTheChatLog) {
  setGmWord(kAllBits);
  ASSERT_EQ(line("/help"), 0);
  // An ASSERT because the checks below use fixed indexes up to 48. A help line added or removed
  // changes this count and may shift those indexes.
  ASSERT_EQ(systemLines_.size(), 51u);
  EXPECT_EQ(systemLines_.front(), "指令列表,若不是对本人操作,以对方角色名为最后一个参数:");
  EXPECT_EQ(systemLines_[1], "/help                   --指令帮助;");
  EXPECT_EQ(systemLines_[8],
            "/teleportgroup groupid rolename\t --根据玩家设置的副本难度传送到副本组对应的地图。"
            "groupid:副本组ID，rolename:角色名，不填默认为自已;");
  EXPECT_EQ(systemLines_[48], "/learnemote para\t--学习表情动作");
  EXPECT_EQ(systemLines_.back(), "/movespeed n 修改目标的速度为n。有目标时对目标有效（npc可用）");
  for (size_t i = 1; i < systemLines_.size(); ++i) EXPECT_EQ(systemLines_[i][0], '/') << i;
  EXPECT_TRUE(sent().empty());
}

TEST_F(GmConsoleTest, ClientCommandsReachTheirDialogsAndTargets) {
  setGmWord(kAllBits);
  // The player map holds the user and these two.
  player("Ann", 5);
  // With the user this makes three players in the map, the number "/playeraround" reports further
  // down.
  player("Bob", 6);
  struct Case {
    const char* line;
    // The one call expected. A word without its argument may have a default, as "/video" plays
    // ../video/begin.mpg while "/video intro.mpg" plays the named file.
    std::string call;
  } cases[] = {
      {"/view quest", "port:quest log shown"},
      {"/view make", "port:manufacture 1 202"},
      {"/mail", "port:mail list"},
      {"/mall", "port:open mall"},
      {"/reload texiao", "console:reload effects"},
      {"/reload stringres", "console:reload strings"},
      {"/reload skillinfo", "CDlgSkill:LoadSkillBaseInfo 0"},
      {"/reload skillres", "CDlgSkill:LoadSkillRes 0"},
      {"/video", "console:video ../video/begin.mpg"},
      {"/video intro.mpg", "console:video intro.mpg"},
      {"/bloom 1", "console:bloom on"},
      {"/bloom 0", "console:bloom off"},
      {"/portrait3d", "console:portrait3d"},
      {"/showbonus", "console:battle bonus"},
      {"/camera fly.cam", "console:camera fly.cam none"},
      {"/effecttext 3 4 5", "effect me 3"},
  };
  for (const Case& c : cases) {
    recorder_.calls.clear();
    EXPECT_EQ(line(c.line), 0) << c.line;
    // The whole list is compared, so a command that reached a second target besides the right one
    // would fail too.
    EXPECT_EQ(recorder_.calls, std::vector<std::string>{c.call}) << c.line;
  }
  // "/mall" is a toggle that asks the port whether the mall is shown: the table above had it
  // closed and got "open mall", now the same line must hide it.
  port_.mallShownNow = true;
  recorder_.calls.clear();
  EXPECT_EQ(line("/mall"), 0);
  EXPECT_EQ(recorder_.calls, std::vector<std::string>{"port:hide mall"});
  EXPECT_EQ(line("/playeraround"), 0);
  EXPECT_EQ(notices_.shown, std::vector<std::string>{"box Player Around Count: 3.|0|0|0"});
  EXPECT_TRUE(sent().empty());
}

// An effect that does not stop by itself lives for the seconds given, or
// 5 seconds for none (0.001 or less, or no number at all).
TEST_F(GmConsoleTest, EffectsLiveForTheirSeconds) {
  setGmWord(kAllBits);
  // id and stops are what the recording targets answer for the effect; calls is what the console
  // must then ask for. With id 0 no effect was made, so no life is set although "3" was given, and
  // an effect that stops by itself gets no life either.
  struct Case {
    const char* line;
    int32_t id;
    bool stops;
    std::vector<std::string> calls;
  } cases[] = {
      {"/effect fx 2.5", 7, false, {"console:effect fx me -", "console:life 7 2.500000"}},
      {"/effect fx", 7, false, {"console:effect fx me -", "console:life 7 5.000000"}},
      {"/effect fx 0.001", 7, false, {"console:effect fx me -", "console:life 7 5.000000"}},
      {"/effect fx nan", 7, false, {"console:effect fx me -", "console:life 7 5.000000"}},
      {"/effect fx 3", 7, true, {"console:effect fx me -"}},
      {"/effect fx 3", 0, false, {"console:effect fx me -"}},
      {"/effect2 fx 3", 9, false, {"console:effect at fx me", "console:life 9 3.000000"}},
  };
  for (const Case& c : cases) {
    recorder_.calls.clear();
    // Set before the line runs, since the console uses the answers within the same call.
    targets_.effectId = c.id;
    targets_.stopsItself = c.stops;
    EXPECT_EQ(line(c.line), 0) << c.line;
    EXPECT_EQ(recorder_.calls, c.calls) << c.line;
  }
  // With a player targeted, the effect names both ends, "me Ann", where the cases above had "-"
  // for no target.
  CClientCharPlayer* other = player("Ann", 5);
  me_->setTargetInfo(ENTITY_PLAYER, 0, other->MPID);
  recorder_.calls.clear();
  // Keeps the life call out of the list, so that only the two names are compared; effectId is
  // still 9 from the last case.
  targets_.stopsItself = true;
  EXPECT_EQ(line("/effect fx 1"), 0);
  EXPECT_EQ(recorder_.calls, std::vector<std::string>{"console:effect fx me Ann"});
}

// The GM broadcast is a chat line on channel 16: no target, the length
// byte counting the text without a NUL, at most 255 bytes.
TEST_F(GmConsoleTest, BroadcastSendsTheTextOnTheGmChannel) {
  setGmWord(0x100);
  ASSERT_EQ(line("/broadcast hello"), 0);
  Bytes expected = {0xE5, 0x00, 16};
  // Fills the bytes from 3 to 41 with zeros, so the length byte lands at index 42 and the text
  // starts at 43.
  expected.resize(42, 0);
  expected.push_back(5);
  for (char c : std::string("hello")) expected.push_back(static_cast<uint8_t>(c));
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(sent()[0], expected);
  connection_.requests.clear();
  // 300 characters do not fit a length kept in one byte. The text is cut to 255, so the frame has
  // 43 + 255 = 298 bytes and byte 42 reads 255.
  const std::string longText = "/broadcast " + std::string(300, 'x');
  ASSERT_EQ(line(longText.c_str()), 0);
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(sent()[0].size(), 43u + 255u);
  EXPECT_EQ(sent()[0][42], 255);
}

// A %s argument is cut to its 30-byte field, and a name of the text shape
// to what a message leaves after the header.
TEST_F(GmConsoleTest, NamesAndTextsAreCutToTheirRoom) {
  setGmWord(kAllBits);
  const std::string forty(40, 'n');
  ASSERT_EQ(line(("/additem 5 2 " + forty).c_str()), 0);
  ASSERT_EQ(sent().size(), 1u);
  // Of the 40 letters 30 arrive, and the name length in the frame is 30 as well, since command()
  // counts the name it is given.
  EXPECT_EQ(sent()[0], command(1, 5, 2.0f, 0, 0, std::string(30, 'n').c_str()));
  connection_.requests.clear();
  // As long as a whole message, so the header alone guarantees that the text cannot fit and must
  // be cut.
  const std::string huge(cvgame::msg::kMaxMessage, 'k');
  ASSERT_EQ(line(("/kick " + huge).c_str()), 0);
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(sent()[0].size(), cvgame::msg::kMaxMessage);
  cvgame::msg::GmCommand decoded;
  // Decoding must use up exactly the bytes sent. This shows that the length in the header agrees
  // with the text that follows it.
  EXPECT_EQ(cvgame::msg::decode(sent()[0].data(), static_cast<uint32_t>(sent()[0].size()), decoded),
            static_cast<int>(cvgame::msg::kMaxMessage));
  // A carries the length after the cut, not the typed one; otherwise a reader would look for more
  // text than the frame holds.
  EXPECT_EQ(decoded.a, static_cast<int32_t>(cvgame::msg::kGmTextRoom));
}

// "lua", "co" and the local modes of "luarenew" run code of the client:
// only with "GM-LOCAL-SCRIPTS" at 1, else one Info line and nothing run.
TEST_F(GmConsoleTest, LocalCodeRunsOnlyWhenTheConfigurationAllowsIt) {
  setGmWord(kAllBits);
  struct Case {
    const char* line;
    const char* global;  // set by the script when it ran
    const char* call;    // noted by the targets when they were asked
  } cases[] = {
      {"/lua gmConsoleLua = 1", "gmConsoleLua", nullptr},
      {"/luarenew 10 gmConsoleRenew = 1", "gmConsoleRenew", nullptr},
      {"/luarenew 0 scripts/a.lua", nullptr, "console:renew scripts/a.lua"},
      {"/luarenew scripts/b.lua", nullptr, "console:renew scripts/b.lua"},
      {"/co fx.lua", nullptr, "console:effect script fx.lua"},
  };
  // The value 2 shows that only exactly 1 allows local code, not just any value other than 0.
  for (int32_t allowed : {0, 2, 1}) {
    setLocalScripts(allowed);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.line) + " at " + std::to_string(allowed));
      // Both globals go back to nil first, or a value left by an earlier round would look like a
      // script that ran.
      run("gmConsoleLua = nil gmConsoleRenew = nil");
      recorder_.calls.clear();
      log_.clear();
      EXPECT_EQ(line(c.line), 0);
      const bool ran = allowed == 1;
      // Each case leaves its trace in one place only, a script global or a call on the targets;
      // the other pointer is null and its check is skipped.
      if (c.global != nullptr) {
        EXPECT_EQ(evaluate(std::string("return tostring(") + c.global + ")"), ran ? "1" : "nil");
      }
      if (c.call != nullptr) {
        EXPECT_EQ(noted(c.call), ran ? 1u : 0u);
      }
      // The refusal must be logged once and only then, so a GM can tell a blocked command from one
      // that failed.
      EXPECT_EQ(linesWith("while GM-LOCAL-SCRIPTS is not 1"), ran ? 0u : 1u);
    }
  }
  // Even when refused, these modes must not fall back to asking the server, as "/luarenew 1" and
  // "/luarenew 12" do.
  EXPECT_TRUE(sent().empty());
}

// The first chunk fails while it runs, the second does not even compile. Both must end in the same
// kind of log line, and the console line still counts as taken.
TEST_F(GmConsoleTest, AFailingChunkIsLoggedWithItsText) {
  setGmWord(0x40);
  setLocalScripts(1);
  for (const char* text : {"/lua error('boom')", "/lua this is no script"}) {
    log_.clear();
    EXPECT_EQ(line(text), 0) << text;
    // text + 5 skips "/lua ", so the log is expected to quote just the chunk, for example
    // error('boom').
    EXPECT_EQ(linesWith(std::string("[LUA]error occurred when call ") + (text + 5) + ". bug: "), 1u)
        << text;
  }
  // A path of 260 characters is too long for the local renew mode. It is refused with one log line
  // before the targets are asked.
  const std::string path = "/luarenew 0 " + std::string(260, 'p');
  log_.clear();
  EXPECT_EQ(line(path.c_str()), 0);
  EXPECT_EQ(logged("[CGame::OnDlgChatBtnSend]: path too length! \r\n"), 1u);
  EXPECT_TRUE(recorder_.calls.empty());
}

// "crash" writes a dump of the process and goes on.
TEST_F(GmConsoleTest, CrashWritesADumpAndGoesOn) {
  // Bit 0x4 alone is enough for "/crash", and the word stays set for the "/help" at the end.
  setGmWord(0x4);
  EXPECT_EQ(line("/crash"), 0);
  EXPECT_EQ(recorder_.calls, std::vector<std::string>{"console:dump gm_console"});
  EXPECT_EQ(logged("[CGame::OnDlgChatBtnSend] crash: dump gm_console written.\r\n"), 1u);
  EXPECT_EQ(line("/help"), 0) << "the console still answers";
}

TEST_F(GmConsoleTest, ExtraDataIsSetLocallyAndShown) {
  setGmWord(0x80);
  // The script side is defined here so that each call is noted with the unit's name and exactly
  // the arguments it got.
  run(R"(
    PlayerExtData = {
      setExtDataGM = function(u, ...) noteCall("setExtDataGM", unitName(u), ...) end,
      clearAllExtDataGM = function(u, ...) noteCall("clearAllExtDataGM", unitName(u), ...) end,
    }
  )");
  ASSERT_EQ(line("/setextdata 5 10"), 0);
  ASSERT_EQ(line("/clearextdata 5"), 0);
  ASSERT_EQ(line("/clearextdata"), 0);
  // Clearing one entry uses the same script function as setting it, just without a value: "5,10"
  // for the set, "5" alone for the clear. Only "/clearextdata" without a number calls
  // clearAllExtDataGM.
  EXPECT_EQ(scriptsNoted("setExtDataGM"),
            (std::vector<std::string>{"setExtDataGM,me,5,10", "setExtDataGM,me,5"}));
  EXPECT_EQ(scriptsNoted("clearAllExtDataGM"), std::vector<std::string>{"clearAllExtDataGM,me"});
  ASSERT_EQ(notices_.shown.size(), 3u);
  // rfind with position 0 can match only at the very start, so this tests the prefix. The words
  // between prefix and value are left unchecked.
  EXPECT_EQ(notices_.shown[0].rfind("hintM STRING_SET_EXTDATA|", 0), 0u);
  EXPECT_EQ(notices_.shown[0].substr(notices_.shown[0].size() - 3), "|10");
  EXPECT_EQ(notices_.shown[1].rfind("hintM STRING_CLEAR_EXTDATA|", 0), 0u);
  EXPECT_EQ(notices_.shown[2], "hint STRING_CLEAR_ALL_EXTDATA");
  // One refresh for each of the three commands, the clearing ones included.
  EXPECT_EQ(noted("port:refresh HP MP"), 3u);
  run("PlayerExtData = nil");
}

TEST_F(GmConsoleTest, TheConsolesDialogOperationsAnswerNeutrallyWithOneLine) {
  const DefaultPortCase cases[] = {
      {"CItemMall.isShow", [](GameDialogPort& p) { EXPECT_FALSE(p.mallShown()); }},
      {"CItemMall.hide", [](GameDialogPort& p) { p.hideMall(); }},
      {"CItemMall.requestOpen", [](GameDialogPort& p) { p.requestMallOpen(); }},
      {"CDlgMailInbox.requestMailList", [](GameDialogPort& p) { p.requestMailList(); }},
      {"ClientHome.setFeedTime", [](GameDialogPort& p) { p.setHomeFeedTime(3); }},
      {"CDlgManufacture.setProfession",
       [](GameDialogPort& p) { p.setManufactureProfession(1, 202); }},
      {"CDlgEquip.refreshUserHPMP", [](GameDialogPort& p) { p.refreshUserHPMP(); }},
  };
  expectOneLineEach(cases);
}

// The client's own targets of the parts above the game object that are
// not built answer with one Info line each.
TEST_F(GmConsoleTest, TheOwnTargetsOfUnbuiltPartsWriteOneLineEach) {
  GmConsoleTargets own;
  // Two rounds make six calls but only three lines are expected below: each operation reports
  // itself the first time and stays quiet afterwards.
  for (int round = 0; round < 2; ++round) {
    own.togglePortrait3d();
    own.showBattleBonus();
    EXPECT_FALSE(own.runEffectScriptFile("fx.lua"));
  }
  EXPECT_EQ(log_.messages().size(), 3u);
  for (const char* operation : {"togglePortrait3d", "showBattleBonus", "runEffectScriptFile"})
    EXPECT_EQ(loggedStartingWith(std::string("[GmConsole] ") + operation + " is not there yet"), 1u)
        << operation;
}

// "invisible" asks the server and queues the scripts' event: 26 for 1,
// 27 for 0, with two zero data words.
TEST_F(GmConsoleTest, InvisibleQueuesItsScriptEvent) {
  setGmWord(kAllBits);
  orvix::kernel::EventDispatcher& events = orvix::kernel::getScriptListenerRegistry();
  // Runs whatever earlier code left in the queue before the handler is in place, so it cannot end
  // up in g_gmEvents.
  events.dispatchCustomEvents();
  g_gmEvents.clear();
  for (uint32_t type : {26u, 27u})
    events.regCustomEventHandler(type, "gm console test", &noteGmEvent, 0);
  events.dispatchCustomEvents();
  ASSERT_EQ(line("/invisible 1"), 0);
  ASSERT_EQ(line("/invisible 0"), 0);
  // The console only queues the events; they reach the handler with this dispatch, in the order of
  // the two lines.
  events.dispatchCustomEvents();
  EXPECT_EQ(g_gmEvents, (std::vector<std::string>{"26 0 0", "27 0 0"}));
  EXPECT_EQ(sent(), (std::vector<Bytes>{command(51, 1), command(51, 0)}));
  // A null handler under the same type and name takes the registration back, so later dispatches
  // in this process no longer write to g_gmEvents.
  for (uint32_t type : {26u, 27u})
    events.regCustomEventHandler(type, "gm console test", nullptr, 0);
  events.dispatchCustomEvents();
}

}  // namespace
}  // namespace cvgame::world::test
