// The chat log's lines: the format of each channel with its speaker, the
// pane a line goes to, the neighbours a line reaches, the blacklist, the
// length limit, the system lines and the closing of open colour codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat_log_fixture.h"

namespace client::dialogs::test {
namespace {

// One call of AddChatLog() with the text "hi" and the line it must give. State 12 turns the colour
// to 808080, and where the format prints a display name it adds the soul suffix: channel 3 keeps
// the plain name twice and gives "Bob(soul)" last. An NPC line has neither. An empty or null name
// selects the script format on the channels that have one, and a channel without a format gives a
// fixed text.
struct ChatLogFormatCase {
  int32_t channel;
  const char* name;
  bool npc;
  int32_t state;
  const char* line;
  bool publicPane;
};

// (channel, name, NPC, state) -> line and pane. The channel colours are
// white until the chat input has read its colour file.
const ChatLogFormatCase kFormatCases[] = {
    {0, "Bob", false, 2, "NORMAL FFFFFF|Bob|Bob|hi", false},
    {0, "Guard", true, 2, "NORMALNPC Guard|hi", false},
    {0, "", false, 2, "NORMAL_LUA hi", false},
    {0, nullptr, false, 2, "NORMAL_LUA hi", false},
    {0, "Bob", false, 12, "NORMAL 808080|Bob|Bob(soul)|hi", false},
    {1, "Bob", false, 2, "TEAM FFFFFF|Bob|Bob|hi", false},
    {1, "", false, 2, "TEAM_LUA hi", false},
    {2, "Bob", false, 2, "GUILD FFFFFF|Bob|Bob|hi", false},
    {2, "", false, 2, "ORGANIZE_LUA hi", false},
    {3, "Bob", false, 2, "PLAYER FFFFFF|Bob|Bob|Bob|hi", false},
    {3, "Bob", false, 12, "PLAYER 808080|Bob|Bob|Bob(soul)|hi", false},
    {4, "Guard", true, 12, "PUBLICNPC Guard|hi", true},
    {4, "Bob", false, 2, "PUBLIC FFFFFF|Bob|Bob|hi", true},
    {4, "", false, 2, "PUBLIC_LUA hi", true},
    {5, "Bob", false, 12, "BUGLE 808080|Bob(soul)|Bob(soul)|hi", true},
    {6, "", false, 2, "TELL FFFFFF|hi", true},
    {7, "", false, 2, "GM FFFFFF|hi", false},
    {16, "", false, 2, "GM FFFFFF|hi", true},
    {8, "Guard", false, 2, "NPC FFFFFF|Guard|hi", false},
    {9, "", false, 2, "BATTLE FFFFFF|hi", false},
    {10, "", false, 12, "SYSTEM 808080|hi", false},
    {11, "Bob", false, 2, "FEEDBACK FFFFFF|Bob|Bob|Bob|hi", false},
    {12, "Bob", false, 2, "unknow message*_*!", false},
    {13, "Bob", false, 2, "unknow message*_*!", false},
    {25, "Bob", false, 2, "unknow message*_*!", false},
    {-1, "Bob", false, 2, "unknow message*_*!", false},
    {14, "Bob", false, 2, "NOTARGET Bob", false},
    // The text of the key itself, never used as a format.
    {15, "Bob", false, 2, "too fast %s", false},
    {17, "Bob", false, 12, "CUR_MAP Bob|Bob(soul)|hi", false},
    {17, "", false, 2, "CUR_MAP_LUA hi", false},
    {18, "Bob", false, 2, "HELP hi", false},
};

class ChatLogFormatTest : public ChatLogTest,
                          public ::testing::WithParamInterface<ChatLogFormatCase> {};

TEST_P(ChatLogFormatTest, TheChannelGivesTheLineAndThePane) {
  const ChatLogFormatCase& row = GetParam();
  log().AddChatLog(row.channel, "hi", row.name, 77, row.npc, row.state, -1);
  const std::vector<std::string> shown = row.publicPane ? publicLines() : mainLines();
  const std::vector<std::string> other = row.publicPane ? mainLines() : publicLines();
  EXPECT_EQ(shown, std::vector<std::string>{row.line});
  // The other pane must stay empty, so a line sent to both would fail here.
  EXPECT_TRUE(other.empty());
  // Public lines are not kept in the tabs; the others in every tab that
  // shows the channel.
  for (int32_t tab = 0; tab < CDlgChatLog::kTabCount; ++tab)
    EXPECT_EQ(tabTexts(tab).size(), row.publicPane ? 0u : 1u) << tab;
}

INSTANTIATE_TEST_SUITE_P(Channels, ChatLogFormatTest, ::testing::ValuesIn(kFormatCases));

TEST_F(ChatLogTest, EachPaneCountsItsLinesAsLinkLinesOfItsType) {
  // Asking for the dialog is enough to make it announce its limits: 50 lines each for type 1, the
  // main pane, and type 0, the public one.
  log();
  EXPECT_EQ(links.take(), (std::vector<std::string>{"max 1 50", "max 0 50"}));
  // take() emptied the record, so only the calls for this line remain. The type has to come before
  // the count, so that the line already belongs to its type when that type is aged.
  say(0, "hi", "Bob", 4);
  EXPECT_EQ(links.take(), (std::vector<std::string>{"type 4 1", "count 1"}));
  say(4, "hi", "Bob", 5);
  EXPECT_EQ(links.take(), (std::vector<std::string>{"type 5 0", "count 0"}));
}

TEST_F(ChatLogTest, AWhisperMakesTheReplyTargetAndATemporaryFriend) {
  // Channel 3 is a whisper received and 11 the echo of one sent. Both add a temporary friend, but
  // only the first changes the reply target.
  say(3, "psst", "Alice", -1, false, 2, 41);
  say(11, "sent", "Carol", -1, false, 2, 42);
  EXPECT_EQ(log().lastWhisperSender(), "Alice") << "an own echo is no reply target";
  ASSERT_EQ(tempFriends.size(), 2u);
  EXPECT_EQ(tempFriends[0].id, 41u);
  EXPECT_EQ(tempFriends[0].name, "Alice");
  EXPECT_EQ(tempFriends[0].values, (std::vector<int32_t>{102, 0, 0, 0}));
  EXPECT_EQ(tempFriends[1].name, "Carol");
}

TEST_F(ChatLogTest, AnEchoIsStoredAndShownAsAWhisper) {
  // The tabs are asked about channel 3 although the line came in on 11. Tab 0 hides only 11 and
  // keeps the line, tabs 1 and 2 hide 3 and drop it, and tab 3 hides neither. The format is still
  // that of the echo.
  hidden = {{0, 11}, {1, 3}, {2, 3}, {2, 11}};
  say(11, "sent", "Carol");
  EXPECT_EQ(mainLines(), std::vector<std::string>{"FEEDBACK FFFFFF|Carol|Carol|Carol|sent"})
      << "tab 0 hides 11, not 3";
  EXPECT_EQ(tabTexts(1).size(), 0u);
  EXPECT_EQ(tabTexts(2).size(), 0u);
  EXPECT_EQ(tabTexts(3).size(), 1u);
}

TEST_F(ChatLogTest, BugleAndGMLinesReachTheirNeighbours) {
  say(5, "buy swords", "Bob");
  say(6, "tell", "");
  // State 12 greys the hint as well: 808080 with full alpha becomes 0x808080FF.
  say(7, "gm", "", -1, false, 12);
  say(16, "world gm", "");
  // The bugle neighbour gets the formatted line, while the hints get the bare text.
  EXPECT_EQ(bugleLines, std::vector<std::string>{"BUGLE FFFFFF|Bob|Bob|buy swords"});
  ASSERT_EQ(gmHints.size(), 3u);
  EXPECT_EQ(gmHints[0].text, "tell") << "the text, not the formatted line";
  EXPECT_EQ(gmHints[0].rgba, 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(gmHints[0].seconds, 60.0f);
  EXPECT_EQ(gmHints[1].rgba, 0x808080FFu);
  EXPECT_EQ(gmHints[2].text, "world gm");
}

TEST_F(ChatLogTest, AFormattedLineKeepsAtMost1023Bytes) {
  const std::string text(2000, 'x');
  // "HELP " and 2000 letters make 2005 bytes, so the cut leaves the prefix and 1018 letters.
  say(18, text.c_str());
  ASSERT_EQ(tabTexts(0).size(), 1u);
  EXPECT_EQ(tabTexts(0)[0].size(), CDlgChatLog::kMaxLineBytes);
  EXPECT_EQ(tabTexts(0)[0].substr(0, 6), "HELP x");
}

// A script setup and what becomes of Bob's line. A null `logged` means that the row makes no check
// on the log.
struct BlacklistCase {
  const char* what;
  const char* script;
  bool kept;
  const char* logged;
};

// Only a function that returns true drops the line; whatever goes wrong on the way keeps it. A
// missing or mistyped table is simply passed over, while a mistyped field or a raised error is
// also logged.
const BlacklistCase kBlacklistCases[] = {
    {"listed", "BlackList = {IsInBlackList = function(n) return n == 'Bob' end}", false, nullptr},
    {"not listed", "BlackList = {IsInBlackList = function(n) return n == 'Eve' end}", true,
     nullptr},
    {"no table", "BlackList = nil", true, nullptr},
    {"table of the wrong type", "BlackList = 5", true, nullptr},
    {"field of the wrong type", "BlackList = {IsInBlackList = 5}", true, "objfun is not function"},
    {"raising", "BlackList = {IsInBlackList = function() error('list broke') end}", true,
     "[LUA]error occurred when call CDlgChatLog::AddChatLog. bug:"},
};

class ChatLogBlacklistTest : public ChatLogTest,
                             public ::testing::WithParamInterface<BlacklistCase> {};

TEST_P(ChatLogBlacklistTest, OnlyTheScriptsTrueDropsTheLine) {
  const BlacklistCase& row = GetParam();
  runScript(row.script);
  say(0, "hi", "Bob");
  EXPECT_EQ(mainLines().size(), row.kept ? 1u : 0u) << row.what;
  if (row.logged != nullptr) {
    EXPECT_EQ(logLines(row.logged), 1) << row.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Stubs, ChatLogBlacklistTest, ::testing::ValuesIn(kBlacklistCases));

TEST_F(ChatLogTest, AnNpcNeverAsksTheBlacklist) {
  // The function notes each name and blocks everyone, so a line that appears was never put to it.
  // The NPC's line does appear; Bob is asked about and dropped, which leaves the count at 1.
  runScript(
      "calls = {} BlackList = {IsInBlackList = function(n) table.insert(calls, n) return true "
      "end}");
  say(0, "hi", "Guard", -1, true);
  EXPECT_EQ(TakeScriptCalls(lua_), "");
  EXPECT_EQ(mainLines(), std::vector<std::string>{"NORMALNPC Guard|hi"});
  say(0, "hi", "Bob");
  EXPECT_EQ(TakeScriptCalls(lua_), "Bob");
  EXPECT_EQ(mainLines().size(), 1u);
}

TEST_F(ChatLogTest, TheKeptBlacklistFunctionIsAskedFirst) {
  // The two functions disagree about Bob: the table's lets him through and the kept one blocks
  // him. An empty pane therefore proves that the kept one decided.
  runScript(
      "BlackList = {IsInBlackList = function() return false end} "
      "keptList = function(n) return n == 'Bob' end");
  client::scripts::cachedFunction("BlackList.IsInBlackList") =
      LuaManager::getInstance()->getGlobals()["keptList"];
  say(0, "hi", "Bob");
  EXPECT_TRUE(mainLines().empty());
  // TearDown() clears only BlackList, Global_Config and calls, so this global has to be removed
  // here.
  runScript("keptList = nil");
}

TEST_F(ChatLogTest, ASystemLineIsFormattedIntoTheSystemFormat) {
  CDlgChatLog::AddSysLog(&log(), "%d coins for %s", 12, "Bob");
  // Without a log the call falls back to the dialog's own instance, so both lines end up in the
  // same pane.
  CDlgChatLog::AddSysLog(nullptr, "no log given");
  EXPECT_EQ(mainLines(), (std::vector<std::string>{"SYSTEM FFFFFF|12 coins for Bob",
                                                   "SYSTEM FFFFFF|no log given"}));
  EXPECT_EQ(links.take().back(), "count 1");
}

TEST_F(ChatLogTest, ASystemLineBeyond1024BytesIsLoggedAndNotShown) {
  // 1023 characters and the terminator fill 1024 bytes exactly; one more does not fit. The limit
  // applies to the message alone: with the 14 bytes of "SYSTEM FFFFFF|" the accepted one is longer
  // than 1024, and it is still shown.
  const std::string fits(1023, 'a');
  const std::string over(1024, 'a');
  // A std::string is accepted for %s, which a C variadic function could not take.
  CDlgChatLog::AddSysLog(&log(), "%s", over);
  EXPECT_TRUE(mainLines().empty());
  EXPECT_EQ(logLines("[CDlgChatLog::AddSysLog]Not enough buffer."), 1);
  CDlgChatLog::AddSysLog(&log(), "%s", fits);
  EXPECT_EQ(mainLines().size(), 1u);
}

TEST_F(ChatLogTest, ADataFormatWithoutArgumentsPrintsItsConversion) {
  // With no arguments the text is taken as it is, so a conversion in it reads no argument that was
  // never passed.
  CDlgChatLog::AddSysLog(&log(), "left %s open");
  EXPECT_EQ(mainLines(), std::vector<std::string>{"SYSTEM FFFFFF|left %s open"});
  // A null format is logged and adds no line, so the count below is still 1.
  CDlgChatLog::AddSysLog(&log(), nullptr);
  EXPECT_EQ(mainLines().size(), 1u);
  EXPECT_EQ(logLines("[CDlgChatLog::AddSysLog]no format."), 1);
}

TEST_F(ChatLogTest, OpenColourCodesAreClosedOncePerCode) {
  // Two codes are opened and none closed, so two closing codes are added at the end. The second
  // text has a close without an open; nothing is left open there, and it stays unchanged.
  say(18, "[^c=ff0000]red [^c=00ff00]green");
  say(18, "stray [^] close");
  ASSERT_EQ(tabTexts(0).size(), 2u);
  EXPECT_EQ(tabTexts(0)[0], "HELP [^c=ff0000]red [^c=00ff00]green[^][^]");
  EXPECT_EQ(tabTexts(0)[1], "HELP stray [^] close");
}

}  // namespace
}  // namespace client::dialogs::test
