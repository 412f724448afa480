// The chat that arrives from the server: players', NPCs' and pets' and
// team members' lines, the loot notice of the chat log, a dice roll and
// the order that the user may not speak; and the private chat's two
// script entry points.
#include <cstring>
#include <ctime>
#include <string>

#include "client/characters/client_char_user.h"
#include "client/data/text_format.h"
#include "client/game/chat/chat_channel.h"
#include "client/game/chat/chat_links.h"
#include "client/game/messages/chat_messages.h"
#include "client/game/world/game.h"
#include "client/game/world/game_notices.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "script_calls.h"
#include "wire_mpid.h"

namespace cvgame::world {

using namespace cvgame::chat;
using orvix::kernel::LogError;

namespace {

// An NPC's or pet's line: its speaker's state and the speaker kinds.
constexpr int32_t kNpcSpeakerState = 2;
// The kind byte of an NPC chat message picks one of these two; OnA2CNPCChat drops a line of
// another kind without an error.
constexpr uint8_t kNpcSpeaker = 0;
constexpr uint8_t kPetSpeaker = 1;
// The roll's hint goes to the chat system log in yellow.
constexpr uint8_t kRollHintFlags = 0;
constexpr uint32_t kRollHintColour = 0xFFFF00FF;

// The text bytes of a line as a C text: up to its first NUL.
std::string lineText(const cvgame::msg::Bytes& text) {
  // The size bounds the read, so a text that arrives without a NUL is taken whole.
  return cvgame::msg::fieldText(reinterpret_cast<const char*>(text.data()), text.size());
}

// A name field: at most its 30 bytes, up to its NUL.
std::string nameText(const char (&field)[cvgame::msg::kChatNameField]) {
  // The limit passed is the 30 name bytes, not the field's 31, so a field filled to its last byte
  // still gives a name of at most 30.
  return cvgame::msg::fieldText(field, cvgame::msg::kChatNameMost);
}

// A link pass over a received line: the links' content of the text and
// the link line of the block (-1 without one); the pass ends with it.
// Without links the text is shown as it came and its block is not read.
class LinkPass {
 public:
  // The steps depend on their order: beginReceived gives the links the text, decodeReceived then
  // applies the block to it, and only after that is content() read. The text is copied into
  // content_, so it no longer depends on the links' own state.
  LinkPass(const cvgame::msg::Bytes& text, const cvgame::msg::Bytes& block) : links_(chatLinks()) {
    if (links_ == nullptr) {
      content_ = lineText(text);
      return;
    }
    links_->beginReceived(lineText(text));
    // An empty block leaves line_ at -1, which the chat log receives as no link line.
    if (!block.empty())
      line_ = links_->decodeReceived(block.data(), static_cast<uint32_t>(block.size()));
    content_ = links_->content();
  }
  ~LinkPass() {
    // Ends the pass that the constructor began. The handlers therefore keep the pass in a named
    // local, which lives until after addChatLog; an unnamed temporary would end it at once.
    if (links_ != nullptr) links_->end();
  }
  // A copy would call end() a second time for the same pass.
  LinkPass(const LinkPass&) = delete;
  LinkPass& operator=(const LinkPass&) = delete;
  const std::string& content() const { return content_; }
  int32_t line() const { return line_; }

 private:
  ChatLinks* links_;
  std::string content_;
  int32_t line_ = -1;
};

}  // namespace

int CGame::OnA2CChat(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::PlayerChat chat;
  // A null message and a negative decode result are handled alike: the handler returns -1 before
  // anything is shown. 0 means that the message was dealt with, even when there was nothing to
  // show.
  if (message == nullptr || cvgame::msg::decode(message, length, chat) < 0) {
    LogError("[CGame::OnA2CChat] chat len error.\r\n");
    return -1;
  }
  const LinkPass pass(chat.text, chat.links);
  const int32_t channel = chat.channel;
  // Only these three channels raise a bubble over the speaker; a private or guild line goes to the
  // log alone. A speaker who is not found costs the bubble, not the log entry.
  if (channel == CHAT_NORMAL || channel == CHAT_PUBLIC || channel == CHAT_CUR_MAP) {
    if (CClientCharPlayer* speaker = LookupPlayer(toMpid(chat.speaker)))
      dialogPort().showSpeechBubble(pass.content(), speaker);
  }
  dialogPort().addChatLog(channel, pass.content(), nameText(chat.name), chat.speakerId, false,
                          chat.speakerState, pass.line());
  return 0;
}

int CGame::OnT2CTeamChat(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::TeamChat chat;
  if (message == nullptr || cvgame::msg::decode(message, length, chat) < 0) {
    LogError("[CGame::OnT2CTeamChat] chat len error.\r\n");
    return -1;
  }
  const std::string name = nameText(chat.name);
  const CClientCharPlayer* speaker = LookupPlayerByName(name);
  // The log wants a speaker state, but here it comes from the character found by name, not from
  // the message. A team member who is not among the known players is logged with the state used
  // for NPC lines, 2.
  const int32_t state = speaker != nullptr ? speaker->_eState : kNpcSpeakerState;
  const LinkPass pass(chat.text, chat.links);
  dialogPort().addChatLog(CHAT_TEAM, pass.content(), name, chat.speakerId, false, state,
                          pass.line());
  return 0;
}

int CGame::OnA2CNPCChat(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::NpcChat chat;
  if (message == nullptr || cvgame::msg::decode(message, length, chat) < 0) return -1;
  // The message carries no text of its own, only a group and an index into the talk texts, so
  // there is no link pass here.
  const std::string text = notices().talk(chat.talkGroup, chat.talkIndex);
  std::string name;
  if (chat.kind == kNpcSpeaker) {
    // The name is looked for in three steps: the NPC present in the world, then the map record for
    // its npcId, then the NAME_NULL text. Only the first can show a bubble, but the line is logged
    // in each case.
    if (CClientCharBase* npc = LookupNPC(toMpid(chat.speaker))) {
      dialogPort().showSpeechBubble(text, npc);
      name = npc->Name;
    } else if (const zephrin::NPC_In_Map* info = GetNPCInfo(static_cast<int32_t>(chat.npcId))) {
      name = info->sName;
    } else {
      name = notices().text("NAME_NULL");
    }
  } else if (chat.kind == kPetSpeaker) {
    // For a pet the speaker id is its owner's. Without the owner or a shown pet the line is
    // dropped, log included, and still counts as handled.
    CClientCharPlayer* owner = LookupPlayer(toMpid(chat.speaker));
    CClientCharBase* pet = owner != nullptr ? owner->GetPetShow() : nullptr;
    if (pet == nullptr) return 0;
    dialogPort().showSpeechBubble(text, pet);
    name = pet->Name;
  } else {
    return 0;
  }
  // Speaker id 0 and link line -1 are fixed here, since these lines bring neither a speaker's
  // database id nor a link block.
  dialogPort().addChatLog(chat.channel, text, name, 0, true, kNpcSpeakerState, -1);
  return 0;
}

int CGame::onA2CPlayerLootSysChat(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::PlayerLootSysChat notice;
  if (message == nullptr || cvgame::msg::decode(message, length, notice) < 0) {
    LogError("[CGame::onA2CPlayerLootSysChat] size error.\r\n");
    return -1;
  }
  std::string text;
  // Both values keep their defaults when there are no chat links, so the script is still called,
  // with an empty text and -1.
  int32_t linkLine = -1;
  if (ChatLinks* links = chatLinks())
    links->addItemLootLink(notice.item.data(), static_cast<uint32_t>(notice.item.size()), text,
                           linkLine);
  else
    orvix::kernel::LogInfo(
        "[CGame::onA2CPlayerLootSysChat] no chat links: the item is not named\r\n");
  orvix::script::ScriptCall("[CGame::onA2CPlayerLootSysChat]", [&](lua_State* L) {
    // Returning before the pushes matters: without the function on the stack, the four arguments
    // would have nothing to be called on.
    if (!pushScriptFunction(L, "LOOT.showLootItemC")) return;
    lua_pushnumber(L, notice.first);
    lua_pushstring(L, text.c_str());
    lua_pushnumber(L, notice.second);
    lua_pushnumber(L, linkLine);
    // The count must match the pushes above: first, text, second and link line.
    callPushed(L, 4);
  });
  return 0;
}

int CGame::onA2CRoll(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::Roll roll;
  if (message == nullptr || cvgame::msg::decode(message, length, roll) < 0) return -1;
  CClientCharPlayer* roller = LookupPlayerByDBID(roll.databaseId);
  // A roll by a player who is not known here is ignored, not treated as a bad message.
  if (roller == nullptr) return 0;
  const bool own = m_pUser != nullptr && m_pUser->getDBID() == roll.databaseId;
  // The user's own roll fills the name's place in ROLL_HINT with an empty text; another roller's
  // name is cut to 30 bytes.
  const std::string name = own ? std::string() : roller->Name.substr(0, cvgame::msg::kChatNameMost);
  const std::string format = notices().text("ROLL_HINT");
  const std::string text = cvdata::FormatText(format.c_str(), {name, roll.value, roll.bound});
  notices().hintText(text, kRollHintFlags, kRollHintColour);
  return 0;
}

int CGame::OnA2CNoSpeaking(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::NoSpeaking order;
  if (message == nullptr || cvgame::msg::decode(message, length, order) < 0) return -1;
  // The ban is stored as an absolute time in seconds, which chatRefusal compares with the current
  // time: an order of 10 minutes ends 600 seconds from now. A new order replaces the old end and
  // does not add to it, so 0 minutes lifts a running ban, because the end must be later than now
  // to refuse a line.
  userRecord()->nChatBanEnd =
      static_cast<int64_t>(std::time(nullptr)) + static_cast<int64_t>(order.minutes) * 60;
  return 0;
}

bool CGame::P2PchatShowNewMsg() {
  const bool shown =
      orvix::script::ScriptCallResult("[CGame::P2PchatShowNewMsg]", false, [](lua_State* L) {
        lua_getfield(L, LUA_GLOBALSINDEX, "P2PchatShowNewMsg");
        if (!::LuaManager::checkStackType(L, -1, LUA_TFUNCTION, true,
                                          "[CGame::P2PchatShowNewMsg] - P2PchatShowNewMsg"))
          return false;
        callPushedFor(L, 0, 1);
        // Only a real boolean true counts. In Lua a number or a string, even 0, is also true to
        // lua_toboolean, so the type is tested first.
        return lua_isboolean(L, -1) && lua_toboolean(L, -1) != 0;
      });
  // The friend list is refreshed only when the script reports that it showed a message.
  if (shown) dialogPort().refreshFriendList();
  return shown;
}

void CGame::P2PchatDoSend() {
  orvix::script::ScriptCall("P2PchatDoSend", [](lua_State* L) {
    if (!pushGlobalFunction(L, "P2PchatDoSend")) {
      orvix::kernel::LogInfo("[CGame::OnKeyDown]: P2PchatDoSend is not function! \r\n");
      return;
    }
    callPushed(L, 0);
  });
}

}  // namespace cvgame::world
