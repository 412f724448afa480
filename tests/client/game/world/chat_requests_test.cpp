// The user's chat lines: the channel prefixes, each check that refuses a
// line with its hint, and the bytes of the two chat requests.
#include <algorithm>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "chat_fixture.h"

namespace cvgame::world::test {
namespace {

class ChatRequestTest : public ChatGameTest {
 protected:
  void sendEarlierLine() {
    ASSERT_TRUE(game_->requestChat(0, "earlier", nullptr, false));
    connection_.requests.clear();
  }
  static std::string text(const cvgame::msg::Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
  }
};

// Every refusal shows its one hint (or the world channel's confirmation),
// sends nothing and leaves the line in the input's history.
TEST_F(ChatRequestTest, EachCheckRefusesWithItsHint) {
  const std::string money = "money 10000 0";
  const struct Case {
    const char* name;
    std::function<void()> arrange;
    int32_t channel;
    const char* target;
    std::vector<std::string> shown;
    // The port's and the inventory's lines after the history's.
    std::vector<std::string> lines;
  } cases[] = {
      {"soul on the normal channel",
       [this] { user_->_eState = 12; },
       0,
       nullptr,
       {"hint CHAT_VALID_IN_SOUL"},
       {}},
      {"soul on the current map",
       [this] { user_->_eState = 12; },
       17,
       nullptr,
       {"hint CHAT_VALID_IN_SOUL"},
       {}},
      {"soul on the world channel",
       [this] { user_->_eState = 12; },
       4,
       nullptr,
       {"hint CHAT_VALID_IN_SOUL"},
       {}},
      {"chat ban",
       [this] { game_->userRecord()->nChatBanEnd = std::time(nullptr) + 3600; },
       0,
       nullptr,
       {"hint CHAT_BAN"},
       {}},
      {"blacklisted target",
       [this] { script("BLACKLISTED.bob = true"); },
       3,
       "bob",
       {"hint SOCIALITY_SELECT_BLACKLIST_SELF"},
       {}},
      {"empty target", [] {}, 3, "", {"hint CHATLOG_PRIVATE_FILLTARGET"}, {}},
      {"no target", [] {}, 3, nullptr, {"hint CHATLOG_PRIVATE_FILLTARGET"}, {}},
      {"whisper to oneself", [] {}, 3, "me", {"hint CHAT_WISPER_SELF"}, {}},
      {"400 ms after a line",
       [this] {
         sendEarlierLine();
         now_ += 400;
       },
       0,
       nullptr,
       {"hint CHATLOG_OVER_QUICK"},
       {}},
      {"world channel at level 29",
       [this] { user_->Level = 29; },
       4,
       nullptr,
       {"hint CHAT_PUBLIC_LEVEL_LOW"},
       {}},
      {"world channel without money",
       [this] { money_ = 9999; },
       4,
       nullptr,
       {"hintM NO_MONEY_SPEAK_IN_WORLD|token10000"},
       {money}},
      {"world channel not confirmed", [] {}, 4, nullptr, {}, {money, "confirm world"}},
      {"world channel within its interval",
       [this] {
         game_->userRecord()->nOptionFlagsLow = 1u << 31;
         ASSERT_TRUE(game_->requestChat(4, "earlier", nullptr, false));
         connection_.requests.clear();
         now_ += 4999;
       },
       4,
       nullptr,
       {"hint CHATLOG_OVER_QUICK"},
       {money}},
      {"team channel outside a team", [] {}, 1, nullptr, {"hint CHAT_NOTEAM"}, {}},
      {"guild channel without a guild", [] {}, 2, nullptr, {"hint CHAT_NOGUILD"}, {}},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(one.name);
    TearDown();
    SetUp();
    one.arrange();
    lines_.clear();
    notices_.shown.clear();
    EXPECT_FALSE(game_->requestChat(one.channel, "hello", one.target, false));
    EXPECT_EQ(takeShown(), one.shown);
    std::vector<std::string> expected = {"history hello"};
    expected.insert(expected.end(), one.lines.begin(), one.lines.end());
    EXPECT_EQ(takeLines(), expected);
    EXPECT_EQ(sentCount(), 0u);
  }
}

TEST_F(ChatRequestTest, AKeywordHitIsRefusedButATeamLineIsNotFiltered) {
  EXPECT_FALSE(game_->requestChat(0, "a badword here", nullptr, false));
  EXPECT_EQ(takeShown(), std::vector<std::string>{"hint CHAT_FIND_KEYWORD"});
  EXPECT_EQ(sentCount(), 0u);
  now_ += 500;
  user_->_mpidTeamLocal = bxMPID{7, 1};
  EXPECT_TRUE(game_->requestChat(1, "a badword here", nullptr, false));
  EXPECT_TRUE(takeShown().empty());
  EXPECT_EQ(connection_.teamRoute.size(), 1u);
}

TEST_F(ChatRequestTest, AnEmptyLineIsRefusedSilently) {
  EXPECT_FALSE(game_->requestChat(0, "", nullptr, false));
  EXPECT_FALSE(game_->requestChat(0, nullptr, nullptr, false));
  EXPECT_TRUE(takeLines().empty());
  EXPECT_TRUE(takeShown().empty());
}

TEST_F(ChatRequestTest, PrefixesSwitchTheInputOrPlayAnEmoteAndSendNothing) {
  EXPECT_TRUE(game_->requestChat(0, "/w", nullptr, false));
  EXPECT_EQ(takeLines(), (std::vector<std::string>{"history /w", "chatType 4"}));
  EXPECT_TRUE(game_->requestChat(0, "/x", nullptr, false));
  EXPECT_EQ(takeShown(), std::vector<std::string>{"hint CHAT_IN_SPECIAL_CHANNEL"});
  EXPECT_TRUE(game_->requestChat(0, "/ttext", nullptr, false));
  EXPECT_EQ(takeLines(), (std::vector<std::string>{"history /x", "history /ttext", "emote ttext"}));
  EXPECT_EQ(sentCount(), 0u);
}

TEST_F(ChatRequestTest, ATeamPrefixSendsTheTextThroughTheTeamRoute) {
  user_->_mpidTeamLocal = bxMPID{7, 1};
  EXPECT_TRUE(game_->requestChat(4, "/t text", nullptr, false));
  ASSERT_EQ(connection_.teamRoute.size(), 1u);
  EXPECT_TRUE(connection_.requests.empty());
  cvgame::msg::TeamChatRequest request;
  const auto& bytes = connection_.teamRoute[0];
  ASSERT_EQ(cvgame::msg::decode(bytes.data(), static_cast<uint32_t>(bytes.size()), request),
            static_cast<int>(bytes.size()));
  EXPECT_STREQ(request.name, "me");
  EXPECT_EQ(text(request.text), std::string("text", 5));
  EXPECT_TRUE(request.links.empty());
  EXPECT_EQ(bytes.size(), 51u);
}

TEST_F(ChatRequestTest, AReplyGoesPrivatelyToTheWhisperTarget) {
  EXPECT_TRUE(game_->requestChat(0, "/r text", "bob", false));
  const cvgame::msg::PlayerChatRequest request = lastRequest();
  EXPECT_EQ(request.channel, 3);
  EXPECT_STREQ(request.target, "bob");
  EXPECT_EQ(text(request.text), std::string("text", 5));
  EXPECT_TRUE(connection_.requests.back().wrap);
  now_ += 500;
  EXPECT_FALSE(game_->requestChat(0, "/r text", "", false));
  EXPECT_EQ(takeShown(), std::vector<std::string>{"hint CHATLOG_PRIVATE_FILLTARGET"});
  EXPECT_TRUE(game_->requestChat(0, "/r text", nullptr, false));
  EXPECT_EQ(connection_.requests.size(), 1u);
}

// The name comparison is byte for byte: another case is another player.
TEST_F(ChatRequestTest, AWhisperToOnesOwnNameInAnotherCaseIsSent) {
  EXPECT_TRUE(game_->requestChat(3, "hi", "Me", false));
  EXPECT_STREQ(lastRequest().target, "Me");
  EXPECT_TRUE(takeShown().empty());
}

TEST_F(ChatRequestTest, LinesHalfASecondApartAreBothSent) {
  EXPECT_TRUE(game_->requestChat(0, "one", nullptr, false));
  now_ += 400;
  EXPECT_FALSE(game_->requestChat(0, "two", nullptr, false));
  EXPECT_EQ(takeShown(), std::vector<std::string>{"hint CHATLOG_OVER_QUICK"});
  now_ += 100;
  EXPECT_TRUE(game_->requestChat(0, "three", nullptr, false));
  EXPECT_EQ(connection_.requests.size(), 2u);
}

// The first line of a run is never too quick, even while the clock is
// still below half a second.
TEST_F(ChatRequestTest, TheFirstLineGoesOutWhateverTheClock) {
  now_ = 100;
  EXPECT_TRUE(game_->requestChat(0, "first", nullptr, false));
  now_ = 300;
  EXPECT_FALSE(game_->requestChat(0, "second", nullptr, false));
  EXPECT_EQ(connection_.requests.size(), 1u);
}

// A world line refused after the half-second check still counts for it.
TEST_F(ChatRequestTest, ARefusedWorldLineCountsForTheNextLine) {
  user_->Level = 29;
  EXPECT_FALSE(game_->requestChat(4, "world", nullptr, false));
  now_ += 100;
  EXPECT_FALSE(game_->requestChat(0, "near", nullptr, false));
  EXPECT_EQ(takeShown(),
            (std::vector<std::string>{"hint CHAT_PUBLIC_LEVEL_LOW", "hint CHATLOG_OVER_QUICK"}));
}

TEST_F(ChatRequestTest, AWorldLineGoesOutConfirmedOrWithTheOptionBit) {
  EXPECT_TRUE(game_->requestChat(4, "world", nullptr, true));
  EXPECT_EQ(lastRequest().channel, 4);
  now_ += 5000;
  game_->userRecord()->nOptionFlagsLow = 1u << 31;
  EXPECT_TRUE(game_->requestChat(4, "again", nullptr, false));
  EXPECT_EQ(connection_.requests.size(), 2u);
  EXPECT_TRUE(takeShown().empty());
}

// The local player's guild is the one its scripts' guild data names.
TEST_F(ChatRequestTest, AGuildLineNeedsAGuild) {
  script(
      "Sociality = {getGuildData = function() "
      "return {GetGroupDBID = function(data) return 5 end} end}");
  EXPECT_TRUE(game_->requestChat(2, "guild", nullptr, false));
  EXPECT_EQ(lastRequest().channel, 2);
  EXPECT_EQ(lastRequest().target[0], '\0');
  script("Sociality = nil");
}

TEST_F(ChatRequestTest, ALongQuickPhraseGoesOutAsItsFirst255Bytes) {
  const std::string phrase(300, 'q');
  EXPECT_TRUE(game_->requestChat(0, phrase.c_str(), nullptr, false));
  const auto& bytes = connection_.requests.back().bytes;
  ASSERT_EQ(bytes.size(), 43u + 255u);
  EXPECT_EQ(bytes[42], 255);
  EXPECT_EQ(bytes.back(), 'q');
  EXPECT_EQ(lastRequest().target[0], '\0');
}

TEST_F(ChatRequestTest, ALineWithLinksCarriesTheContentAndTheBlockWithinItsRoom) {
  links_.isActive = true;
  links_.passContent = "see #0";
  links_.block = {5, 0, 1, 2, 3};
  EXPECT_TRUE(game_->requestChat(0, "see [sword]", nullptr, false));
  const cvgame::msg::PlayerChatRequest request = lastRequest();
  EXPECT_EQ(text(request.text), std::string("see #0", 7));
  EXPECT_EQ(request.links, links_.block);
  EXPECT_EQ(takeLines(), (std::vector<std::string>{"history see [sword]",
                                                   "links encode " + std::to_string(1512 - 50)}));
  now_ += 500;
  user_->_mpidTeamLocal = bxMPID{7, 1};
  links_.block.assign(2000, 7);
  EXPECT_TRUE(game_->requestChat(1, "see [sword]", nullptr, false));
  EXPECT_EQ(connection_.teamRoute.back().size(), 1512u);
}

// The game's own prefix ("/a " for the current map) leaves the links'
// content as it leaves the line: the request carries the text after it.
TEST_F(ChatRequestTest, TheGamesOwnPrefixLeavesTheLinksContentToo) {
  links_.isActive = true;
  links_.passContent = "/a see #0";
  EXPECT_TRUE(game_->requestChat(0, "/a see [sword]", nullptr, false));
  const cvgame::msg::PlayerChatRequest request = lastRequest();
  EXPECT_EQ(request.channel, 17) << "the current map's channel";
  EXPECT_EQ(text(request.text), std::string("see #0", 7));
  const std::vector<std::string> lines = takeLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "links drop 3"), 1);
}

TEST_F(ChatRequestTest, WithoutAUserNothingIsSent) {
  game_->setUser(nullptr);
  EXPECT_FALSE(game_->requestChat(0, "hello", nullptr, false));
  EXPECT_EQ(sentCount(), 0u);
  EXPECT_EQ(linesWith("[CGame::requestChat] no user"), 1u);
}

}  // namespace
}  // namespace cvgame::world::test
