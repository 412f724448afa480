// The user's chat lines: the channel prefix, the checks that refuse a
// line (each with its hint), and the two chat requests.
#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>

#include "client/characters/client_char_user.h"
#include "client/data/goods.h"
#include "client/game/chat/chat_channel.h"
#include "client/game/chat/chat_links.h"
#include "client/game/messages/chat_messages.h"
#include "client/game/net/client_net_io.h"
#include "client/game/world/game.h"
#include "client/game/world/game_notices.h"
#include "client/scripts/script_values.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"
#include "script_calls.h"

namespace cvgame::world {

using namespace cvgame::chat;

namespace {

// The least time between two chat lines of any channel.
constexpr uint32_t kChatLineMs = 500;
// The character state of a soul.
constexpr int32_t kSoulState = 12;
// The option bit: the world channel's cost needs no confirmation.
constexpr uint32_t kWorldCostConfirmedBit = 1u << 31;
// The money sources of the world channel's cost: carried money and the
// balance.
constexpr bool kTokensFirst = false;

// The process-wide tick of the last chat line, while there was one.
std::optional<uint32_t> g_lastChatLine;

// The text's bytes as a request carries them: with its NUL, or its first
// 255 bytes without one.
cvgame::msg::Bytes requestText(const std::string& text) {
  const size_t length = std::min<size_t>(text.size() + 1, cvgame::msg::kChatTextMost);
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.c_str());
  return cvgame::msg::Bytes(bytes, bytes + length);
}

// The typed line as it goes out: the links' content while they are
// active, else the line.
std::string outgoingText(ChatLinks* links, const char* line) {
  return links != nullptr && links->active() ? links->content() : std::string(line);
}

// The links' block within what the request leaves of its longest size.
cvgame::msg::Bytes linkBlock(ChatLinks* links, uint32_t used) {
  if (links == nullptr || !links->active() || used >= cvgame::msg::kChatRequestMost) return {};
  const uint32_t room = cvgame::msg::kChatRequestMost - used;
  cvgame::msg::Bytes block(room, 0);
  block.resize(std::min(links->encode(block.data(), room), room));
  return block;
}

// A name into its 31-byte field: at most 30 bytes and the NUL.
void copyName(char (&field)[cvgame::msg::kChatNameField], const std::string& name) {
  std::memset(field, 0, sizeof field);
  std::memcpy(field, name.data(), std::min<size_t>(name.size(), cvgame::msg::kChatNameMost));
}

}  // namespace

void CGame::forgetLastChatLine() { g_lastChatLine.reset(); }

bool CGame::requestChat(int32_t channel, const char* text, const char* target, bool confirmed) {
  if (text == nullptr || text[0] == '\0') return false;
  dialogPort().addChatHistory(text);
  ChatPrefixNotice notice = ChatPrefixNotice::kNone;
  const char* line = text;
  const int prefix = parseChatChannelPrefix(&channel, &line, &target, &notice);
  if (notice == ChatPrefixNotice::kSwitchChannel) dialogPort().setChatType(channel);
  if (notice == ChatPrefixNotice::kSpecialChannel) notices().hint("CHAT_IN_SPECIAL_CHANNEL");
  if (prefix == kChatPrefixDone) return true;
  if (prefix == kChatPrefixEmote) {
    dialogPort().playEmoteByCommand(line + 1);
    return true;
  }
  if (m_pUser == nullptr) {
    orvix::kernel::LogInfo("[CGame::requestChat] no user: the line is not sent.\r\n");
    return false;
  }
  const char* refusal = chatRefusal(channel, target, confirmed);
  if (refusal != nullptr) {
    if (refusal[0] != '\0') notices().hint(refusal);
    return false;
  }
  // The game's own prefix leaves the links' content as it left the line.
  if (ChatLinks* links = chatLinks(); links != nullptr && links->active() && line != text)
    links->dropFront(static_cast<uint32_t>(line - text));
  if (channel == CHAT_TEAM) return sendTeamChat(line);
  if (notices().chatKeywordHit(line)) {
    notices().hint("CHAT_FIND_KEYWORD");
    return false;
  }
  return sendPlayerChat(channel, line, target);
}

const char* CGame::chatRefusal(int32_t channel, const char* target, bool confirmed) {
  const bool spoken = channel == CHAT_NORMAL || channel == CHAT_CUR_MAP || channel == CHAT_PUBLIC;
  if (spoken && m_pUser->_eState == kSoulState) return "CHAT_VALID_IN_SOUL";
  if (userRecord()->nChatBanEnd > static_cast<int64_t>(std::time(nullptr))) return "CHAT_BAN";
  if (channel == CHAT_PRIVATE) {
    if (isBlacklisted(target != nullptr ? target : "", "CGame::loadLevel_SingleThread"))
      return "SOCIALITY_SELECT_BLACKLIST_SELF";
    if (target == nullptr || target[0] == '\0') return "CHATLOG_PRIVATE_FILLTARGET";
    if (m_pUser->Name == target) return "CHAT_WISPER_SELF";
  }
  const uint32_t now = nowMs();
  if (g_lastChatLine && now - *g_lastChatLine < kChatLineMs) return "CHATLOG_OVER_QUICK";
  // A line refused after this point still counts for the next one.
  g_lastChatLine = now;
  if (channel == CHAT_PUBLIC) {
    if (const char* refused = publicChatRefusal(confirmed)) return refused;
  }
  if (channel == CHAT_TEAM && !m_pUser->isInTeam()) return "CHAT_NOTEAM";
  if (channel == CHAT_GUILD && m_pUser->getGuildID() == 0) return "CHAT_NOGUILD";
  return nullptr;
}

const char* CGame::publicChatRefusal(bool confirmed) {
  const client::scripts::ScriptConfigValues& values = client::scripts::scriptConfigValues();
  if (m_pUser->getLevel() < values.worldSpeakLevel) return "CHAT_PUBLIC_LEVEL_LOW";
  auto& inventory = cvdata::GetTradeInventory();
  if (!inventory.checkMoneyEnough ||
      !inventory.checkMoneyEnough(values.worldSpeakCost, kTokensFirst)) {
    notices().hintWith("NO_MONEY_SPEAK_IN_WORLD", notices().tokenMoney(values.worldSpeakCost));
    return "";
  }
  if (!confirmed && (userRecord()->nOptionFlagsLow & kWorldCostConfirmedBit) == 0) {
    dialogPort().showWorldSpeechConfirm();
    return "";
  }
  const uint32_t now = nowMs();
  if (m_nLastPublicChatTick && now - *m_nLastPublicChatTick < m_nPublicChannelInterval)
    return "CHATLOG_OVER_QUICK";
  m_nLastPublicChatTick = now;
  return nullptr;
}

bool CGame::sendTeamChat(const char* line) {
  ChatLinks* links = chatLinks();
  cvgame::msg::TeamChatRequest request;
  copyName(request.name, m_pUser->Name);
  request.text = requestText(outgoingText(links, line));
  request.links = linkBlock(
      links, cvgame::msg::kTeamChatRequestTextAt + static_cast<uint32_t>(request.text.size()));
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(request, bytes);
  if (services_.connection != nullptr)
    services_.connection->SendVia1053(bytes.data(), static_cast<uint32_t>(bytes.size()), true);
  return true;
}

bool CGame::sendPlayerChat(int32_t channel, const char* line, const char* target) {
  ChatLinks* links = chatLinks();
  cvgame::msg::PlayerChatRequest request;
  request.channel = static_cast<uint8_t>(channel);
  if (channel == CHAT_PRIVATE && target != nullptr) copyName(request.target, target);
  request.text = requestText(outgoingText(links, line));
  request.links = linkBlock(
      links, cvgame::msg::kPlayerChatRequestTextAt + static_cast<uint32_t>(request.text.size()));
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(request, bytes);
  if (services_.connection != nullptr)
    services_.connection->Send(bytes.data(), static_cast<uint32_t>(bytes.size()), true);
  return true;
}

}  // namespace cvgame::world
