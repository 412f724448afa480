#pragma once
// The chat on the headless game object: a dialog port that notes the chat
// input's, log's, emote panel's, bubbles' and friends' calls as lines,
// notices that note every hint (with a keyword filter, a talk table and
// the ready hint texts), a connection that keeps the plain and the team
// route's sends apart, recording chat links, a clock the test sets, the
// inventory's money answer and the scripts' "BlackList" and "LOOT".
#include <gtest/gtest.h>

#include <lauxlib.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <luabind/luabind.hpp>

#include "client/data/goods.h"
#include "client/game/chat/chat_links.h"
#include "client/game/messages/chat_messages.h"
#include "client/scripts/cached_functions.h"
#include "player_notice_fixture.h"

namespace cvgame::world::test {

class ChatRecordingPort : public GameDialogPort {
 public:
  explicit ChatRecordingPort(std::vector<std::string>& lines) : lines_(lines) {}
  bool setChatType(int32_t channel) override {
    lines_.push_back("chatType " + std::to_string(channel));
    return channel >= 0 && channel <= 4;
  }
  void addChatHistory(const std::string& line) override { lines_.push_back("history " + line); }
  bool playEmoteByCommand(const std::string& command) override {
    lines_.push_back("emote " + command);
    return true;
  }
  void addChatLog(int32_t channel, const std::string& text, const std::string& speaker,
                  uint32_t speakerId, bool npcSpeaker, int32_t speakerState,
                  int32_t linkLine) override {
    lines_.push_back("log " + std::to_string(channel) + "|" + text + "|" + speaker + "|" +
                     std::to_string(speakerId) + "|" + std::to_string(npcSpeaker) + "|" +
                     std::to_string(speakerState) + "|" + std::to_string(linkLine));
  }
  void showWorldSpeechConfirm() override { lines_.push_back("confirm world"); }
  void showSpeechBubble(const std::string& text, CClientCharBase* character) override {
    lines_.push_back("bubble " + text + "|" + (character != nullptr ? character->Name : "-"));
  }
  void refreshFriendList() override { lines_.push_back("friends refresh"); }

 private:
  std::vector<std::string>& lines_;
};

class ChatNotices : public RecordingNotices {
 public:
  bool chatKeywordHit(const std::string& line) override {
    return line.find("badword") != line.npos;
  }
  std::string talk(uint32_t groupId, uint32_t index) override {
    return "talk " + std::to_string(groupId) + "/" + std::to_string(index);
  }
  void hintText(const std::string& text, uint8_t flags, uint32_t colour) override {
    char colourText[16];
    std::snprintf(colourText, sizeof colourText, "%08X", colour);
    shown.push_back("text " + text + "|" + std::to_string(flags) + "|" + colourText);
  }
};

// Links that note their pass and answer what the test sets.
class RecordingChatLinks : public cvgame::chat::ChatLinks {
 public:
  explicit RecordingChatLinks(std::vector<std::string>& lines) : lines_(lines) {}
  bool active() override { return isActive; }
  std::string content() override { return passContent; }
  uint32_t encode(uint8_t* buffer, uint32_t room) override {
    lines_.push_back("links encode " + std::to_string(room));
    const uint32_t size = std::min<uint32_t>(room, static_cast<uint32_t>(block.size()));
    if (size > 0) std::memcpy(buffer, block.data(), size);
    return size;
  }
  void beginReceived(const std::string& text) override {
    lines_.push_back("links begin " + text);
    passContent = "<" + text + ">";
  }
  int32_t decodeReceived(const uint8_t*, uint32_t size) override {
    lines_.push_back("links decode " + std::to_string(size));
    return decodedLine;
  }
  void end() override { lines_.push_back("links end"); }
  void dropFront(uint32_t bytes) override {
    lines_.push_back("links drop " + std::to_string(bytes));
    passContent.erase(0, std::min<size_t>(bytes, passContent.size()));
  }
  bool addItemLootLink(const uint8_t*, uint32_t size, std::string& text,
                       int32_t& linkLine) override {
    text = "[item of " + std::to_string(size) + "]";
    linkLine = 6;
    return true;
  }

  bool isActive = false;
  std::string passContent;
  cvgame::msg::Bytes block;
  int32_t decodedLine = 3;

 private:
  std::vector<std::string>& lines_;
};

class ChatConnection : public RecordingConnection {
 public:
  using RecordingConnection::RecordingConnection;
  bool SendVia1053(const void* data, uint32_t length, bool) override {
    const auto* bytes = static_cast<const uint8_t*>(data);
    teamRoute.emplace_back(bytes, bytes + length);
    return true;
  }
  std::vector<std::vector<uint8_t>> teamRoute;
};

class ChatGameTest : public HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    now_ = 100000;
    money_ = 1000000;
    lines_.clear();
    notices_.shown.clear();
    connection_.requests.clear();
    connection_.teamRoute.clear();
    game_.reset();
    GameServices made = services();
    made.notices = &notices_;
    made.connection = &connection_;
    made.dialogPort = &port_;
    made.tickMs = [this] { return now_; };
    game_ = std::make_unique<CGame>(std::move(made));
    CGame::forgetLastChatLine();
    cvgame::chat::setChatLinks(&links_);
    savedMoney_ = cvdata::GetTradeInventory().checkMoneyEnough;
    cvdata::GetTradeInventory().checkMoneyEnough = [this](int32_t need, bool tokensFirst) {
      lines_.push_back("money " + std::to_string(need) + " " + std::to_string(tokensFirst));
      return money_ >= need;
    };
    script(
        "BLACKLISTED = {} "
        "BlackList = {IsInBlackList = function(name) return BLACKLISTED[name] == true end} "
        "LOOT = {showLootItemC = function(a, b, c, d) "
        "  LOOT_SHOWN = tostring(a) .. '|' .. b .. '|' .. tostring(c) .. '|' .. tostring(d) end}");
    for (const char* name : {kBlackList, kShowLoot}) {
      const std::string dotted(name);
      const size_t dot = dotted.find('.');
      client::scripts::cachedFunction(name) =
          luabind::globals(lua_)[dotted.substr(0, dot)][dotted.substr(dot + 1)];
    }
    user_ = new NotedUser(recorder_, "me", bxMPID{1, 1});
    user_->Level = 30;
    user_->setDBID(42);
    game_->addPlayer(user_);
    game_->setUser(user_);
    client::view::SetGameStage(client::view::GAMESTAGE_GAME);
    log_.clear();
  }
  void TearDown() override {
    for (const char* name : {kBlackList, kShowLoot})
      client::scripts::cachedFunction(name) = luabind::object();
    script("BLACKLISTED = nil BlackList = nil LOOT = nil LOOT_SHOWN = nil P2PchatShowNewMsg = nil");
    cvdata::GetTradeInventory().checkMoneyEnough = savedMoney_;
    cvgame::chat::setChatLinks(nullptr);
    CGame::forgetLastChatLine();
    HeadlessGameTest::TearDown();
  }
  void script(const std::string& chunk) {
    ASSERT_EQ(luaL_dostring(lua_, chunk.c_str()), 0) << lua_tostring(lua_, -1);
  }
  // The hints and the port's lines, then forgotten.
  std::vector<std::string> takeShown() {
    std::vector<std::string> out = notices_.shown;
    notices_.shown.clear();
    return out;
  }
  std::vector<std::string> takeLines() {
    std::vector<std::string> out = lines_;
    lines_.clear();
    return out;
  }
  size_t sentCount() const { return connection_.requests.size() + connection_.teamRoute.size(); }
  cvgame::msg::PlayerChatRequest lastRequest() const {
    cvgame::msg::PlayerChatRequest request;
    const auto& bytes = connection_.requests.back().bytes;
    EXPECT_GE(cvgame::msg::decode(bytes.data(), static_cast<uint32_t>(bytes.size()), request), 0);
    return request;
  }
  template <typename Message>
  int handle(const Message& message) {
    cvgame::msg::Bytes bytes;
    cvgame::msg::encode(message, bytes);
    return handleBytes(bytes);
  }
  int handleBytes(const cvgame::msg::Bytes& bytes) {
    uint16_t id = 0;
    cvgame::msg::messageId(bytes.data(), static_cast<uint32_t>(bytes.size()), id);
    return game_->handleMessage(id, nullptr, bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
  static cvgame::msg::Mpid wire(const bxMPID& id) {
    cvgame::msg::Mpid mpid;
    mpid.words[0] = id.key;
    mpid.words[1] = id.index;
    return mpid;
  }

  static constexpr const char* kBlackList = "BlackList.IsInBlackList";
  static constexpr const char* kShowLoot = "LOOT.showLootItemC";
  std::vector<std::string> lines_;
  ChatNotices notices_;
  ChatConnection connection_{recorder_};
  ChatRecordingPort port_{lines_};
  RecordingChatLinks links_{lines_};
  uint32_t now_ = 100000;
  int32_t money_ = 1000000;
  std::function<bool(int32_t, bool)> savedMoney_;
  NotedUser* user_ = nullptr;
};

}  // namespace cvgame::world::test
