// The chat from the server: players', NPCs', pets' and team members'
// lines, the loot notice, the roll, the speaking ban, and the private
// chat's script entry points.
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "chat_fixture.h"
#include "client/characters/client_char_npc.h"

namespace cvgame::world::test {
namespace {

class ChatReceivedTest : public ChatGameTest {
 protected:
  cvgame::msg::PlayerChat playerLine(uint8_t channel, const bxMPID& speaker,
                                     const std::string& text) {
    cvgame::msg::PlayerChat chat;
    chat.channel = channel;
    chat.speaker = wire(speaker);
    std::strcpy(chat.name, "ann");
    chat.speakerId = 77;
    chat.speakerState = 12;
    chat.text.assign(text.begin(), text.end());
    return chat;
  }
  NotedPlayer* ann() { return addPlayer("ann", 9); }
};

TEST_F(ChatReceivedTest, APlayerLineGoesToTheLogAndToABubbleOnTheSpokenChannels) {
  NotedPlayer* speaker = ann();
  const struct {
    uint8_t channel;
    bool bubble;
  } cases[] = {{0, true}, {4, true}, {17, true}, {1, false}, {3, false}};
  for (const auto& one : cases) {
    SCOPED_TRACE(static_cast<int>(one.channel));
    EXPECT_EQ(handle(playerLine(one.channel, speaker->MPID, "hello")), 0);
    std::vector<std::string> expected = {"links begin hello"};
    if (one.bubble) expected.push_back("bubble <hello>|ann");
    expected.push_back("log " + std::to_string(one.channel) + "|<hello>|ann|77|0|12|-1");
    expected.push_back("links end");
    EXPECT_EQ(takeLines(), expected);
  }
}

TEST_F(ChatReceivedTest, APlayerLineWithALinkBlockHasItsLinkLine) {
  cvgame::msg::PlayerChat chat = playerLine(0, bxMPID{99, 1}, "hello");
  chat.links = {7, 0, 1, 2, 3, 4, 5};
  EXPECT_EQ(handle(chat), 0);
  EXPECT_EQ(takeLines(), (std::vector<std::string>{"links begin hello", "links decode 7",
                                                   "log 0|<hello>|ann|77|0|12|3", "links end"}));
}

// Before the client sets its links a line shows as it came, its block
// unread, and a loot notice names no item.
TEST_F(ChatReceivedTest, WithoutLinksALineShowsAsItCameAndItsBlockIsNotRead) {
  cvgame::chat::setChatLinks(nullptr);
  cvgame::msg::PlayerChat chat = playerLine(0, bxMPID{99, 1}, "[#1:2]hi");
  chat.links = {7, 0, 1, 2, 3, 4, 5};
  EXPECT_EQ(handle(chat), 0);
  EXPECT_EQ(takeLines(), (std::vector<std::string>{"log 0|[#1:2]hi|ann|77|0|12|-1"}));
}

// 53 bytes for 5 text bytes, 54 refused, 60 only with 7 at offset 53.
TEST_F(ChatReceivedTest, APlayerLineOfFiveBytesIsTakenAt53AndRefusedAt54) {
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(playerLine(0, bxMPID{99, 1}, "hello"), bytes);
  ASSERT_EQ(bytes.size(), 53u);
  EXPECT_EQ(handleBytes(bytes), 0);
  takeLines();
  bytes.push_back(0);
  EXPECT_EQ(handleBytes(bytes), -1);
  EXPECT_EQ(logged("[CGame::OnA2CChat] chat len error.\r\n"), 1u);
  bytes.resize(60, 0);
  bytes[53] = 6;
  EXPECT_EQ(handleBytes(bytes), -1);
  bytes[53] = 7;
  EXPECT_EQ(handleBytes(bytes), 0);
  EXPECT_EQ(logged("[CGame::OnA2CChat] chat len error.\r\n"), 2u);
  EXPECT_EQ(takeLines().size(), 4u);
}

TEST_F(ChatReceivedTest, APlayerLineOutsideTheGameStageIsIgnored) {
  client::view::SetGameStage(client::view::GAMESTAGE_SELECT);
  EXPECT_EQ(handle(playerLine(0, bxMPID{99, 1}, "hello")), 0);
  EXPECT_TRUE(takeLines().empty());
  EXPECT_EQ(logged(kGameStageIgnored), 1u);
}

// The text ends at its first NUL; a name fills at most its 30 bytes.
TEST_F(ChatReceivedTest, TextsAndNamesStayWithinTheirFields) {
  cvgame::msg::PlayerChat chat = playerLine(1, bxMPID{99, 1}, std::string("ab\0cd", 5));
  std::memset(chat.name, 'n', sizeof chat.name);
  EXPECT_EQ(handle(chat), 0);
  const std::vector<std::string> lines = takeLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "links begin ab");
  EXPECT_EQ(lines[1], "log 1|<ab>|" + std::string(30, 'n') + "|77|0|12|-1");
}

TEST_F(ChatReceivedTest, ATeamLineTakesTheSpeakersStateOrTwoOutOfSight) {
  cvgame::msg::TeamChat chat;
  std::strcpy(chat.name, "ann");
  chat.speakerId = 77;
  chat.text = {'h', 'i'};
  EXPECT_EQ(handle(chat), 0);
  EXPECT_EQ(takeLines(),
            (std::vector<std::string>{"links begin hi", "log 1|<hi>|ann|77|0|2|-1", "links end"}));
  ann()->_eState = 12;
  EXPECT_EQ(handle(chat), 0);
  EXPECT_EQ(takeLines()[1], "log 1|<hi>|ann|77|0|12|-1");
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(chat, bytes);
  bytes.push_back(1);
  EXPECT_EQ(handleBytes(bytes), -1);
  EXPECT_EQ(logged("[CGame::OnT2CTeamChat] chat len error.\r\n"), 1u);
}

TEST_F(ChatReceivedTest, AnNpcLineIsNamedInSightFromTheNpcTableOrByNameNull) {
  auto* npc = new client::characters::CClientCharNPC();
  npc->MPID = bxMPID{5, 2};
  npc->Name = "guard";
  game_->addNPC(npc);
  game_->m_mapNPCInfo[1001].sName = "smith";
  notices_.texts["NAME_NULL"] = "someone";
  cvgame::msg::NpcChat chat{.kind = 0,
                            .speaker = wire(npc->MPID),
                            .npcId = 1001,
                            .channel = 8,
                            .talkGroup = 1,
                            .talkIndex = 4};
  EXPECT_EQ(handle(chat), 0);
  EXPECT_EQ(takeLines(),
            (std::vector<std::string>{"bubble talk 1/4|guard", "log 8|talk 1/4|guard|0|1|2|-1"}));
  chat.speaker = wire(bxMPID{6, 2});
  EXPECT_EQ(handle(chat), 0);
  EXPECT_EQ(takeLines(), std::vector<std::string>{"log 8|talk 1/4|smith|0|1|2|-1"});
  chat.npcId = 1002;
  EXPECT_EQ(handle(chat), 0);
  EXPECT_EQ(takeLines(), std::vector<std::string>{"log 8|talk 1/4|someone|0|1|2|-1"});
  chat.kind = 5;
  EXPECT_EQ(handle(chat), 0);
  EXPECT_TRUE(takeLines().empty());
}

TEST_F(ChatReceivedTest, APetLineNeedsItsOwnerAndItsShownPet) {
  NotedPlayer* owner = ann();
  cvgame::msg::NpcChat chat{.kind = 1,
                            .speaker = wire(owner->MPID),
                            .npcId = 3,
                            .channel = 0,
                            .talkGroup = 2,
                            .talkIndex = 0};
  EXPECT_EQ(handle(chat), 0);
  EXPECT_TRUE(takeLines().empty());
  auto* pet = new NotedChar(recorder_, "fluffy", bxMPID{9, 3});
  owner->_pPetShow = pet;
  EXPECT_EQ(handle(chat), 0);
  EXPECT_EQ(takeLines(),
            (std::vector<std::string>{"bubble talk 2/0|fluffy", "log 0|talk 2/0|fluffy|0|1|2|-1"}));
  owner->_pPetShow = nullptr;
  delete pet;
}

TEST_F(ChatReceivedTest, AShortNpcLineIsRefused) {
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(cvgame::msg::NpcChat{}, bytes);
  bytes.pop_back();
  EXPECT_EQ(handleBytes(bytes), -1);
  EXPECT_EQ(logged("[GMA2C_NPC_CHAT] bad length 23\r\n"), 1u);
  EXPECT_TRUE(takeLines().empty());
}

TEST_F(ChatReceivedTest, TheLootNoticeCallsTheScriptWithTheItemsLinkText) {
  EXPECT_EQ(handle(cvgame::msg::PlayerLootSysChat{.first = 12, .second = 3, .item = {1, 2, 3}}), 0);
  EXPECT_EQ(evaluate("return LOOT_SHOWN"), "12|[item of 3]|3|6");
  cvgame::msg::Bytes bytes = {0x53, 0x05, 1, 0, 0, 0, 2};
  EXPECT_EQ(handleBytes(bytes), -1);
  EXPECT_EQ(logged("[CGame::onA2CPlayerLootSysChat] size error.\r\n"), 1u);
}

TEST_F(ChatReceivedTest, ARollShowsItsHintForAPlayerInSight) {
  notices_.texts["ROLL_HINT"] = "%s rolls %d of %d";
  NotedPlayer* roller = ann();
  roller->setDBID(7);
  EXPECT_EQ(handle(cvgame::msg::Roll{.databaseId = 7, .value = 55, .bound = 100}), 0);
  EXPECT_EQ(handle(cvgame::msg::Roll{.databaseId = 42, .value = 3, .bound = 6}), 0);
  EXPECT_EQ(handle(cvgame::msg::Roll{.databaseId = 8, .value = 3, .bound = 6}), 0);
  // A name longer than a name field is cut to its 30 bytes.
  addPlayer(std::string(40, 'x'), 12)->setDBID(9);
  EXPECT_EQ(handle(cvgame::msg::Roll{.databaseId = 9, .value = 1, .bound = 2}), 0);
  EXPECT_EQ(takeShown(), (std::vector<std::string>{
                             "text ann rolls 55 of 100|0|FFFF00FF", "text  rolls 3 of 6|0|FFFF00FF",
                             "text " + std::string(30, 'x') + " rolls 1 of 2|0|FFFF00FF"}));
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(cvgame::msg::Roll{}, bytes);
  bytes.push_back(0);
  EXPECT_EQ(handleBytes(bytes), -1);
}

TEST_F(ChatReceivedTest, TheSpeakingBanEndsAfterItsMinutesAndZeroLiftsIt) {
  const int64_t before = std::time(nullptr);
  EXPECT_EQ(handle(cvgame::msg::NoSpeaking{.minutes = 5}), 0);
  const int64_t end = game_->userRecord()->nChatBanEnd;
  EXPECT_GE(end, before + 300);
  EXPECT_LE(end, std::time(nullptr) + 300);
  EXPECT_FALSE(game_->requestChat(0, "hello", nullptr, false));
  EXPECT_EQ(takeShown(), std::vector<std::string>{"hint CHAT_BAN"});
  EXPECT_EQ(handle(cvgame::msg::NoSpeaking{.minutes = 0}), 0);
  EXPECT_TRUE(game_->requestChat(0, "hello", nullptr, false));
  EXPECT_EQ(connection_.requests.size(), 1u);
  const cvgame::msg::Bytes shortOne = {0x25, 0x02, 1, 0, 0};
  EXPECT_EQ(handleBytes(shortOne), -1);
}

TEST_F(ChatReceivedTest, TheNewPrivateLinesRebuildTheFriendsListOnTrue) {
  EXPECT_FALSE(game_->P2PchatShowNewMsg());
  EXPECT_EQ(linesWith("[CGame::P2PchatShowNewMsg] - P2PchatShowNewMsg"), 1u);
  script("P2PchatShowNewMsg = function() return 1 end");
  EXPECT_FALSE(game_->P2PchatShowNewMsg());
  script("P2PchatShowNewMsg = function() error('broken') end");
  EXPECT_FALSE(game_->P2PchatShowNewMsg());
  EXPECT_EQ(linesWith("call [CGame::P2PchatShowNewMsg]. bug:"), 1u);
  EXPECT_TRUE(takeLines().empty());
  script("P2PchatShowNewMsg = function() return true end");
  EXPECT_TRUE(game_->P2PchatShowNewMsg());
  EXPECT_EQ(takeLines(), std::vector<std::string>{"friends refresh"});
}

}  // namespace
}  // namespace cvgame::world::test

namespace cvgame::world::test {
namespace {

// Until the chat's dialogs answer, each operation of the port's chat
// group does nothing and says so once.
TEST(ChatPortDefaultTest, EachOperationSaysOnceThatItsDialogIsNotThere) {
  orvix::test::CaptureAppender log;
  GameDialogPort port;
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(port.setChatType(1));
    port.addChatHistory("a");
    EXPECT_FALSE(port.playEmoteByCommand("dance"));
    port.addChatLog(0, "a", "b", 1, false, 2, -1);
    port.showWorldSpeechConfirm();
    port.showSpeechBubble("a", nullptr);
    port.refreshFriendList();
  }
  size_t notes = 0;
  for (const std::string& line : log.messages())
    notes += line.rfind("[GameDialogPort] ", 0) == 0 &&
                     line.find(" is not there yet") != std::string::npos
                 ? 1
                 : 0;
  EXPECT_EQ(notes, 7u);
}

}  // namespace
}  // namespace cvgame::world::test
